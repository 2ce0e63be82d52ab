// Layout of the settings panel.
#include "scenes/menus/settings_panel.hpp"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "audio/game_sounds.hpp"
#include "menus/scene_flow.hpp"
#include "platform/core/engine.hpp"
#include "platform/prefs/prefs.hpp"
#include "platform/app/application.hpp"
#include "platform/core/screen.hpp"
#include "platform/render/sprite.hpp"
#include "platform/ui/full_screen_button.hpp"
#include "scenes/ui_kit.hpp"
#include "settings/settings_manager.hpp"

namespace scenes {

using namespace engine;
using namespace scenes::kit;
using engine::ui::TextAnchor;

namespace {

// On a desktop there is no motion sensor: the tilt scheme steers with the keys or the stick.
std::string TiltCaption() { return settings::HasMotionSensor() ? "Tilt" : "Tilt\nkeys/stick"; }

GameObject& RowTitle(Transform& card, const std::string& text, float y, bool portrait) {
  GameObject& go = portrait
                       ? Place(card, text + "Title", Vec2(0.5f, 1),
                               Vec2(0, y + TouchSize(Vec2(56)).y * 0.5f + 24), Vec2(560, 40))
                       : Place(card, text + "Title", Vec2(0, 1), Vec2(125, y), Vec2(210, 50));
  Label(go, text, 28, palette::kInk, portrait ? TextAnchor::MiddleCenter : TextAnchor::MiddleLeft);
  return go;
}

// A row of choice buttons; returns their images so the manager can mark the chosen one.
std::vector<Ref<ui::Image>> Choices(Transform& card, const std::string& name,
                                    const std::vector<std::string>& labels, float y, float left,
                                    float width, const std::function<void(int)>& pick) {
  std::vector<Ref<ui::Image>> images;
  const float n = static_cast<float>(labels.size());
  const float gap = 10;
  const float w = (width - gap * (n - 1)) / n;
  for (size_t k = 0; k < labels.size(); ++k) {
    const int index = static_cast<int>(k);
    const float x = left + w * 0.5f + (w + gap) * static_cast<float>(k);
    auto& b = Button(card, name + std::to_string(k), labels[k], Vec2(0, 1), Vec2(x, y), Vec2(w, 56),
                     palette::kButtonAlt, [pick, index] { pick(index); });
    images.emplace_back(b.gameObject().GetComponent<ui::Image>());
    if (auto* t = b.gameObject().transform().Find("Label"))
      SetLabelSize(*t->gameObject().GetComponent<ui::Text>(),
                   labels[k].find('\n') != std::string::npos ? 19.0f : (w < 130 ? 20.0f : 24.0f));
  }
  return images;
}

// The chosen text size's button is the green one.
void MarkTextSize(const std::vector<Ref<ui::Image>>& images) {
  const int chosen = TextSizePercent();
  for (size_t k = 0; k < images.size(); ++k)
    if (ui::Image* img = images[k].get())
      img->SetSprite(Sprites::Get(kTextSizes[k] == chosen ? "ButtonGreen" : "ButtonBlue"));
}

constexpr int kMainMenuScene = 1;

// Marks which full screen button is in force, following the screen itself: the player may
// also leave full screen with the browser's own key or F11.
class FullScreenChoice : public Component {
 public:
  struct Choice {
    Ref<ui::Image> image;
    bool fullScreen;  // the state the button stands for
  };
  std::vector<Choice> choices;
  const Sprite* chosen = nullptr;
  const Sprite* other = nullptr;
  void OnEnable() override { shown_ = -1; }
  void Update() override {
    const int now = Screen::fullScreen() ? 1 : 0;
    if (now == shown_) return;
    shown_ = now;
    for (const Choice& c : choices)
      if (ui::Image* img = c.image.get()) img->SetSprite(c.fullScreen == (now == 1) ? chosen : other);
  }

 private:
  int shown_ = -1;
};

}  // namespace

GameObject& BuildSettingsPanel(Transform& parent, std::function<void()> onClose) {
  EnsureSprites();
  const bool portrait = Portrait();
  GameObject& panel = Box(parent, "SettingsPanel", Vec2(0), Vec2(1));
  Fill(panel, palette::kShade);  // holds the pointer so nothing behind is pressed
  // Six rows (seven upright); on a small landscape screen the buttons grow to the touch minimum
  // and the rows part to keep the slider's numbers clear of the row under it.
  const float step = portrait ? 136 : std::max(92.0f, TouchSize(Vec2(56)).y + 36);
  const Vec2 cardSize =
      portrait ? Vec2(680, 1136) : Vec2(900, std::max(700.0f, 140 + 5 * step + 80));
  GameObject& cardGo = Place(panel.transform(), "Card", Vec2(0.5f), Vec2(0), cardSize);
  Fill(cardGo, Vec4(1), "PanelCream");
  Transform& card = cardGo.transform();
  Label(Place(card, "Title", Vec2(0.5f, 1), Vec2(0, -50), Vec2(500, 70)), "Settings", 48);

  auto& m = panel.AddComponent<SettingsManager>();
  m._OnBtnSprite = Sprites::Get("ButtonGreen");
  m._OffBtnSprite = Sprites::Get("ButtonBlue");
  m._mixer = GameSounds::Mixer();
  SettingsManager* sm = &m;

  // Landscape: a title column on the left and the choices beside it. Portrait: each title
  // above its choices, the full width of the card.
  const float left = portrait ? 30 : 250;
  const float width = cardSize.x - left - 30;
  float y = portrait ? -190 : -140;

  RowTitle(card, "Sound effects", y, portrait);
  m.sfxImage = Choices(card, "Sfx", {"On", "Off"}, y, left, width, [sm](int k) {
    if ((k == 0) != settings::StoredSfxOn()) sm->SwithcSFX();
  });
  y -= step;
  RowTitle(card, "Music", y, portrait);
  m.musicImage = Choices(card, "Music", {"On", "Off"}, y, left, width, [sm](int k) {
    if ((k == 0) != settings::StoredMusicOn()) sm->SwithcMusic();
  });
  y -= step;
  RowTitle(card, "Quality", y, portrait);
  m.QualityImage = Choices(card, "Quality", QualitySettings::names(), y, left, width,
                           [sm](int k) { sm->SetQuality(k); });
  y -= step;
  // Full screen: a row of its own upright; across, where the rows fill the card, a switch in
  // the card's top corner. A page switches only in its own handling of the tap, so the buttons
  // carry FullScreenButton.
  auto& fullScreen = panel.AddComponent<FullScreenChoice>();
  fullScreen.chosen = m._OnBtnSprite;
  fullScreen.other = m._OffBtnSprite;
  if (portrait) {
    RowTitle(card, "Full screen", y, portrait);
    const auto images = Choices(card, "FullScreen", {"On", "Off"}, y, left, width,
                                [](int k) { Screen::SetFullScreen(k == 0); });
    for (size_t k = 0; k < images.size(); ++k) {
      fullScreen.choices.push_back({images[k], k == 0});
      if (ui::Image* img = images[k].get())
        img->gameObject().AddComponent<ui::FullScreenButton>(
            k == 0 ? ui::FullScreenAction::Enter : ui::FullScreenAction::Leave);
    }
    y -= step;
  } else {
    auto& b = Button(card, "FullScreenSwitch", "Full screen", Vec2(0, 1), Vec2(125, -50),
                     TouchSize(Vec2(200, 56)), palette::kButtonAlt,
                     [] { Screen::SetFullScreen(!Screen::fullScreen()); });
    fullScreen.choices.push_back({b.gameObject().GetComponent<ui::Image>(), true});
    b.gameObject().AddComponent<ui::FullScreenButton>(ui::FullScreenAction::Toggle);
  }
  RowTitle(card, "Controls", y, portrait);
  m.ControllerImages = Choices(card, "Control", {"Buttons", TiltCaption(), "Wheel", "Joystick"}, y,
                               left, width, [sm](int k) { sm->SetMobileController(k); });
  y -= step;
  RowTitle(card, "Sensitivity", y, portrait);

  GameObject& sliderGo = Place(card, "SensitivitySlider", Vec2(0, 1), Vec2(left + width * 0.5f, y),
                               TouchSize(Vec2(width - 40, 56)));
  Fill(Box(sliderGo.transform(), "Track", Vec2(0, 0.3f), Vec2(1, 0.7f)), Vec4(1), "BarBack");
  GameObject& fillArea = Box(sliderGo.transform(), "FillArea", Vec2(0, 0.3f), Vec2(1, 0.7f));
  GameObject& fillGo = Box(fillArea.transform(), "Fill", Vec2(0), Vec2(1));
  Fill(fillGo, Vec4(1), "BarFill");
  GameObject& handleArea = Box(sliderGo.transform(), "HandleArea", Vec2(0), Vec2(1));
  GameObject& handle =
      Place(handleArea.transform(), "Handle", Vec2(0, 0.5f), Vec2(0), Vec2(44, 44));
  Fill(handle, Vec4(1), "Circle").SetColor(palette::kButton);
  auto& slider = sliderGo.AddComponent<ui::Slider>();
  slider.SetMinValue(settings::kMinSensitivity);
  slider.SetMaxValue(settings::kMaxSensitivity);
  slider.SetWholeNumbers(true);
  slider.SetValueWithoutNotify(settings::kDefaultSensitivity);
  slider.SetFillRect(fillGo.GetComponent<ui::RectTransform>());
  slider.SetHandleRect(handle.GetComponent<ui::RectTransform>());
  slider.SetTargetGraphic(handle.GetComponent<ui::Image>());
  slider.onValueChanged().AddListener([sm](float) { sm->SetSenstivity(); });
  m.senstivitySlider = &slider;
  Label(Place(sliderGo.transform(), "SlowLabel", Vec2(0, 0), Vec2(0, -16), Vec2(60, 30)), "1", 22);
  Label(Place(sliderGo.transform(), "FastLabel", Vec2(1, 0), Vec2(0, -16), Vec2(60, 30)), "5", 22);

  // The text size: stored at once; the main menu is built again at the new size, other screens
  // take it the next time they are built.
  y -= step;
  RowTitle(card, "Text size", y, portrait);
  auto sizeImages = std::make_shared<std::vector<Ref<ui::Image>>>();
  *sizeImages = Choices(card, "TextSize", {"100%", "125%", "150%"}, y, left, width,
                        [sizeImages](int k) {
                          menus::PlaySound("BtnClick");
                          engine::Prefs::SetInt(kTextSizeKey, kTextSizes[k]);
                          MarkTextSize(*sizeImages);
                          if (engine::SceneManager::activeSceneIndex() == kMainMenuScene)
                            engine::SceneManager::LoadScene(kMainMenuScene);
                        });
  MarkTextSize(*sizeImages);

  GameObject* self = &panel;
  auto& close = IconButton(card, "SettingsCloseButton", "Close", "", Vec2(1, 1), Vec2(-40, -40),
                           Vec2(64, 64), palette::kButton, [self, onClose] {
                             if (onClose)
                               onClose();
                             else
                               self->SetActive(false);
                           });
  Closable(panel, {&close}, true);
  return panel;
}

}  // namespace scenes
