// The menu scenes' layouts and wiring.
#include "scenes/menus/menu_scenes.hpp"

#include <algorithm>
#include <memory>
#include <utility>

#include "ads/ads_manager.hpp"
#include "ads/custom_ad_data.hpp"
#include "ads/custom_ad_manager.hpp"
#include "audio/audio_manager.hpp"
#include "audio/game_sounds.hpp"
#include "menus/app_controller.hpp"
#include "menus/currency_manager.hpp"
#include "menus/key_navigation.hpp"
#include "menus/level_selection.hpp"
#include "menus/profile.hpp"
#include "menus/scene_flow.hpp"
#include "platform/core/prefab.hpp"
#include "platform/render/sprite.hpp"
#include "platform/resources/resources.hpp"
#include "rewards/spin_manager.hpp"
#include "scenes/layout/layout_rules.hpp"
#include "scenes/menus/garage_panel.hpp"
#include "scenes/menus/profile_panel.hpp"
#include "scenes/menus/settings_panel.hpp"
#include "scenes/rewards/reward_panels.hpp"
#include "scenes/ui_kit.hpp"
#include "settings/settings_manager.hpp"

namespace scenes {

using namespace engine;
using namespace scenes::kit;
using engine::ui::TextAnchor;

namespace {

// The openers to press again after a menu is built anew, in order (a panel inside another
// after the one it lies in); kept across the scene load.
std::vector<std::string>& ReopenAfterTurn() {
  static std::vector<std::string> openers;
  return openers;
}

// A window turned between landscape and portrait while a menu is up: the menu is built again
// at once for the new shape, and the panels that were open open again by their own buttons,
// so the player finds the screen as it was, laid out for the shape it now has.
class RelayOutOnTurn : public Behaviour {
 public:
  int scene = 0;
  bool builtPortrait = false;
  // Each panel the menu can have open and the button that opens it.
  std::vector<std::pair<std::string, std::string>> panels;

  void Start() override {
    std::vector<std::string> openers = std::move(ReopenAfterTurn());
    ReopenAfterTurn().clear();
    for (const std::string& name : openers)
      if (GameObject* go = layout::FindShown(name))
        if (auto* b = go->GetComponent<engine::ui::Button>()) b->onClick().Invoke();
  }

  void Update() override {
    if (Portrait() == builtPortrait || leaving_) return;
    leaving_ = true;
    std::vector<std::string>& openers = ReopenAfterTurn();
    openers.clear();
    for (const auto& [panel, opener] : panels)
      if (layout::FindShown(panel)) openers.push_back(opener);
    engine::SceneManager::LoadScene(scene);
  }

 private:
  bool leaving_ = false;
};

void RelayOutOnTurnIn(Scene& scene, int index,
                      std::vector<std::pair<std::string, std::string>> panels) {
  auto& watch = scene.Create("RelayOutOnTurn").AddComponent<RelayOutOnTurn>();
  watch.scene = index;
  watch.builtPortrait = Portrait();
  watch.panels = std::move(panels);
}

// Sky above a strip of field: the backdrop every menu shares.
void Backdrop(Transform& canvas) {
  // The order matters: the sky covers the whole canvas, and the field and then the furrows are
  // laid over it. The furrows take the top 0.02 of the field's height, from 0.30 to 0.32.
  Fill(Box(canvas, "Sky", Vec2(0), Vec2(1)), palette::kSky);
  Fill(Box(canvas, "Field", Vec2(0), Vec2(1, 0.32f)), palette::kField);
  Fill(Box(canvas, "Furrows", Vec2(0, 0.30f), Vec2(1, 0.32f)), palette::kSoil);
}

engine::ui::Text& Title(Transform& parent, const std::string& text, float y, float size,
                        float width = 700) {
  GameObject& go = Place(parent, "Title", Vec2(0.5f, 1), Vec2(0, y), Vec2(width, size * 1.5f));
  return Label(go, text, size, palette::kInk);
}

Ref<CaptureScreenshot>& ScreenshotKey() {
  static Ref<CaptureScreenshot> key;
  return key;
}

}  // namespace

void EnsureProcessServices(Scene& scene) {
  if (!AudioManager::instance) {
    GameSounds::AddAudioManager(scene);
    // The first scene of the process: the stored settings take effect before anything plays.
    settings::ApplyStored(GameSounds::Mixer().get());
  }
  if (!AdsManager::instance) {
    auto& ads = scene.Create("AdsManager").AddComponent<AdsManager>();
    const auto json = Resources::LoadJson("ads");
    ads.ReadSettings(engine::ObjectFieldOr(json, "manager", Resources::Context("ads")),
                     Resources::Context("ads"));
  }
  if (!CurrencyManager::instance) scene.Create("CurrencyManager").AddComponent<CurrencyManager>();
  KeyNavigation::Ensure();
  if (!ScreenshotKey()) {
    GameObject& key = scene.Create("CaptureScreenshot");
    ScreenshotKey() = &key.AddComponent<CaptureScreenshot>();
    DontDestroyOnLoad(key);
  }
}

void BuildSplash(Scene& scene) {
  GameObject& canvas = Canvas("SplashCanvas");
  Backdrop(canvas.transform());
  Title(canvas.transform(), "Furrow", -250, 120);
  Fill(Place(canvas.transform(), "Tractor", Vec2(0.5f, 0.32f), Vec2(0, 70), Vec2(220, 220)),
       Vec4(1), "Tractor")
      .SetPreserveAspect(true);
  GameObject& sub =
      Place(canvas.transform(), "Tagline", Vec2(0.5f, 1), Vec2(0, -360), Vec2(1000, 60));
  Label(sub, "Plough, sow and harvest", 40, palette::kInk);
  scene.Create("Splash").AddComponent<Splash>();
}

void BuildLoadingHub(Scene& scene) {
  GameObject& canvas = Canvas("LoadingCanvas");
  Backdrop(canvas.transform());
  GameObject& panel = Box(canvas.transform(), "LoadingPanel", Vec2(0), Vec2(1));
  // The panel starts hidden and is handed to the Loading component below, along with the bar and
  // the text inside it.
  panel.SetActive(false);
  Title(panel.transform(), "Loading", -260, 80);
  GameObject& track =
      Place(panel.transform(), "BarTrack", Vec2(0.5f, 0.5f), Vec2(0, -40), Vec2(700, 44));
  Fill(track, Vec4(1), "BarBack");
  // Insets of 4 pixels on each side leave a 692 by 36 bar inside the 700 by 44 track.
  GameObject& barGo = Box(track.transform(), "Bar", Vec2(0), Vec2(1), Vec2(4), Vec2(-4));
  auto& bar = Fill(barGo, Vec4(1), "BarFill");
  // The bar keeps its full size and shows only a share of its picture, set through the fill
  // amount. It starts at 0 to agree with the "0%" text.
  bar.SetType(engine::ui::ImageType::Filled);
  bar.SetFillMethod(engine::ui::FillMethod::Horizontal);
  bar.SetFillAmount(0);
  GameObject& pct =
      Place(panel.transform(), "Percent", Vec2(0.5f, 0.5f), Vec2(0, 30), Vec2(300, 60));
  auto& text = Label(pct, "0%", 40, palette::kInk);

  auto& loading = scene.Create("Loading").AddComponent<Loading>();
  loading.loadingPanel = &panel;
  loading.sliderBar = &bar;
  loading.loadingText = &text;
}

namespace {

// The rotating banner of the maker's other games.
void PromoBanner(Transform& parent, Vec2 anchor, Vec2 offset, Vec2 size, MainManager* menu) {
  GameObject& banner = Place(parent, "PromoBanner", anchor, offset, size);
  auto& img = Fill(banner, Vec4(1));
  auto& outline = banner.AddComponent<engine::ui::Outline>();
  outline.SetEffectDistance(Vec2(3, -3));
  GameObject& next = Box(banner.transform(), "Next", Vec2(0), Vec2(1));
  auto& nextImg = Fill(next, Vec4(1, 1, 1, 0));  // the incoming picture waits unseen
  nextImg.SetRaycastTarget(false);
  GameObject& nameBg = Box(banner.transform(), "NameBG", Vec2(0.28f, 0.05f), Vec2(0.98f, 0.42f));
  auto& nameBgImg = Fill(nameBg, Vec4(1), "RoundedRect");
  nameBgImg.SetRaycastTarget(false);
  auto& nameText =
      Label(Box(nameBg.transform(), "Name", Vec2(0), Vec2(1), Vec2(8, 2), Vec2(-8, -2)), "", 24,
            palette::kWhite);
  GameObject& icon = Place(banner.transform(), "AdIcon", Vec2(0, 1), Vec2(22, -20), Vec2(30));
  auto& iconImg = Fill(icon, Vec4(1), "AdIcon");
  iconImg.SetRaycastTarget(false);
  auto& m = banner.AddComponent<Tovo_CustomAdManager>();
  m._AdsData = Tovo_CustomAdData::Load("banner");
  m.AdImg = &img;
  m.NextImg = &nextImg;
  m.AdIcon = &iconImg;
  m.NameBG = &nameBgImg;
  m.NameText = &nameText;
  m._outline = &outline;
  Tovo_CustomAdManager* mp = &m;
  auto& b = banner.AddComponent<engine::ui::Button>();
  b.SetTargetGraphic(&img);
  b.onClick().AddListener([mp, menu] {
    menus::PlaySound("BtnClick");
    const bool opened = mp->OpenAd();
    if (menu) menu->PromotionOpened(opened);
  });
  AddButtonFeel(banner);
}

// The fixed tile of one promoted game.
void PromoTile(Transform& parent, Vec2 anchor, Vec2 offset, float size, MainManager* menu) {
  GameObject& tile = Place(parent, "PromoTile", anchor, offset, Vec2(size));
  auto& img = Fill(tile, Vec4(1));
  img.SetPreserveAspect(true);
  GameObject& icon = Place(tile.transform(), "AdIcon", Vec2(1, 1), Vec2(-16, -16), Vec2(28));
  auto& iconImg = Fill(icon, Vec4(1), "AdIcon");
  iconImg.SetRaycastTarget(false);
  auto& m = tile.AddComponent<Tovo_CustomIconAdManager>();
  m._AdsData = Tovo_CustomAdData::Load("icons");
  m._rotate = true;
  m.AdImg = &img;
  m.AdIcon = &iconImg;
  Tovo_CustomIconAdManager* mp = &m;
  auto& b = tile.AddComponent<engine::ui::Button>();
  b.SetTargetGraphic(&img);
  b.onClick().AddListener([mp, menu] {
    menus::PlaySound("BtnClick");
    const bool opened = mp->OpenAd();
    if (menu) menu->PromotionOpened(opened);
  });
  AddButtonFeel(tile);
}

}  // namespace

void BuildMainMenu(Scene& scene) {
  const bool portrait = Portrait();
  GameObject& canvas = Canvas("MainMenuCanvas");
  Transform& root = canvas.transform();
  Backdrop(root);
  auto& manager = scene.Create("MainManager").AddComponent<MainManager>();
  MainManager* m = &manager;

  GameObject& mainPanel = Box(root, "MainMenuPanel", Vec2(0), Vec2(1));
  Transform& mp = mainPanel.transform();
  // Upright, the title stays clear of the gear in the corner above it.
  Title(mp, "Furrow", portrait ? -230 : -150, 110, portrait ? 440 : 700);
  CurrencyBar(mp, Vec2(1, 1), Vec2(-205, -48));
  // On a wide screen the pictures flank Play, below the line under the title: that line is
  // wide at the largest text size and must not run across them.
  const float decoX = portrait ? 220 : 330;
  const float decoY = portrait ? 250 : 0;
  const Vec2 decoSize(portrait ? 170 : 150);
  Fill(Place(mp, "Tractor", Vec2(0.5f), Vec2(-decoX, decoY), decoSize), Vec4(1), "Tractor")
      .SetPreserveAspect(true);
  Fill(Place(mp, "Harvester", Vec2(0.5f), Vec2(decoX, decoY), decoSize), Vec4(1), "Harvester")
      .SetPreserveAspect(true);
  for (const char* n : {"Tractor", "Harvester"})
    mp.Find(n)->gameObject().GetComponent<engine::ui::Image>()->SetRaycastTarget(false);
  Main(Button(mp, "PlayButton", "Play", Vec2(0.5f), Vec2(0, 20), Vec2(360, 110),
              palette::kButtonGo, [m] { m->Playbtn(); }));
  const float linkX = portrait ? 170 : 200;
  const float linkY = portrait ? -110 : -122;
  auto& rate = Button(mp, "RateUsButton", "Rate us", Vec2(0.5f), Vec2(-linkX, linkY), Vec2(300, 76),
                      palette::kButtonAlt, [m] { m->RateUs(); });
  auto& more = Button(mp, "MoreGamesButton", "More games", Vec2(0.5f), Vec2(linkX, linkY),
                      Vec2(300, 76), palette::kButtonAlt, [m] { m->MoreGames(); });

  // Garage, daily reward and spin wheel: a column at the left, or a row under the links.
  const Vec2 sideSize = portrait ? Vec2(190, 110) : Vec2(170, 100);
  auto side = [&](int k) {
    return portrait ? std::pair{Vec2(0.5f), Vec2(-220.0f + 220.0f * static_cast<float>(k), -260)}
                    : std::pair{Vec2(0, 0.5f), Vec2(115, 115.0f - 115.0f * static_cast<float>(k))};
  };
  // Its click is bound once the garage exists, below.
  auto& garageBtn = IconButton(mp, "GarageButton", "Tractor", "Garage", side(0).first,
                               side(0).second, sideSize, palette::kButton, nullptr);
  auto& dailyBtn =
      IconButton(mp, "DailyRewardButton", "Gift", "Daily reward", side(1).first, side(1).second,
                 sideSize, palette::kButton, [m] { m->DailyActive(); });
  auto& spinBtn = IconButton(mp, "SpinWheelButton", "Star", "Spin wheel", side(2).first,
                             side(2).second, sideSize, palette::kButton, nullptr);

  if (portrait) {
    PromoTile(mp, Vec2(0.5f, 0), Vec2(0, 235), 140, m);
    PromoBanner(mp, Vec2(0.5f, 0), Vec2(0, 75), Vec2(480, 120), m);
  } else {
    PromoTile(mp, Vec2(1, 0.5f), Vec2(-110, 80), 160, m);
    PromoBanner(mp, Vec2(1, 0), Vec2(-215, 62), Vec2(400, 100), m);
  }
  // The locked features carry a padlock until the first level is finished.
  for (auto* b : {&garageBtn, &dailyBtn, &spinBtn}) {
    GameObject& lock =
        Place(b->gameObject().transform(), "Lock", Vec2(1, 1), Vec2(-14, -14), Vec2(34));
    Fill(lock, Vec4(1), "Lock").SetRaycastTarget(false);
    lock.SetActive(false);
  }

  // First run: a ring around Play and a hint, the other buttons held back until a level is won.
  GameObject& focus = Place(mp, "FocusImg", Vec2(0.5f), Vec2(0, 20), Vec2(400, 150));
  Fill(focus, Vec4(1, 0.95f, 0.3f, 0.55f), "RoundedRect").SetRaycastTarget(false);
  focus.transform().SetSiblingIndex(mp.Find("PlayButton")->GetSiblingIndex());
  focus.SetActive(false);
  GameObject& hint = Place(mp, "TutorialHint", Vec2(0.5f), Vec2(0, 115), Vec2(700, 60));
  Label(hint, "Tap Play to start your first harvest", 34, palette::kInk);
  hint.SetActive(false);
  // Once a level is finished the same line tells how far the player has come.
  GameObject& progress = Place(mp, "ProgressLine", Vec2(0.5f), Vec2(0, 115),
                               portrait ? Vec2(660, 50) : Vec2(900, 50));
  auto& progressText = Label(progress, "", portrait ? 24 : 28, palette::kInk);
  progress.SetActive(false);
  // What a press did, or why it did nothing, for a moment over the menu.
  GameObject& notice = Place(mp, "MenuNotice", Vec2(0.5f, 1), Vec2(0, -230),
                             portrait ? Vec2(660, 90) : Vec2(760, 70));
  Fill(notice, Vec4(1), "PanelDark").SetRaycastTarget(false);
  auto& noticeText =
      Label(Box(notice.transform(), "Text", Vec2(0), Vec2(1), Vec2(12, 4), Vec2(-12, -4)), "", 28,
            palette::kWhite);
  noticeText.SetWrap(true);
  notice.SetActive(false);

  // The profile chip, its panel and the name box.
  BuildProfile(scene, mp, root);

  // Settings: the gear opens and closes the panel.
  GameObject& gear = Place(mp, "SettingsButton", Vec2(1, 1),
                           portrait ? Vec2(-60, -130) : Vec2(-445, -48), TouchSize(Vec2(72, 72)));
  auto& gearImg = Fill(gear, Vec4(1), "ButtonBlue");
  auto& gearBtn = gear.AddComponent<engine::ui::Button>();
  gearBtn.SetTargetGraphic(&gearImg);
  GameObject& gearIcon = Box(gear.transform(), "Icon", Vec2(0), Vec2(1), Vec2(12), Vec2(-12));
  auto& gearIconImg = Fill(gearIcon, Vec4(1), "Settings");
  gearIconImg.SetRaycastTarget(false);
  AddButtonFeel(gear);
  auto& toggle = gear.AddComponent<SettingsBtn>();
  SettingsBtn* t = &toggle;
  GameObject& settingsPanel = BuildSettingsPanel(root, [t] { t->OnSettingsBtn(); });
  settingsPanel.SetActive(false);
  toggle._panel = &settingsPanel;
  toggle._btnImage = &gearIconImg;
  toggle._settingBtnSprite = Sprites::Get("Settings");
  // The gear stays a gear while its panel is open: under the shade a close mark would read as
  // a second way out next to the card's own.
  toggle._closeBtnSprite = Sprites::Get("Settings");
  gearBtn.onClick().AddListener([t] {
    menus::PlaySound("BtnClick");
    t->OnSettingsBtn();
  });

  // The spin wheel and the daily calendar, over the menu.
  const RewardPanels rewards = BuildRewardPanels(root);

  // The garage, waiting behind the main menu.
  GarageParts garage = BuildGarage(scene, root, {&mainPanel});
  SpinManager* wheel = rewards.spin;
  spinBtn.onClick().AddListener([m, wheel] {
    if (!m->Unlocked("the spin wheel")) return;
    m->SpinActive();
    if (wheel) wheel->OpenSpinPanel();
  });
  GameObject* gp = garage.panel;
  garageBtn.onClick().AddListener([m, gp] {
    if (!m->Unlocked("the garage")) return;
    m->CharacterPanel();
    gp->SetActive(true);
  });

  manager.MainMenuPanel = &mainPanel;
  manager.CharacterSelectionPanel = garage.panel;
  manager.CharacterSpawnPoint = garage.turntable;
  manager.DailyReward = rewards.dailyPanel;
  manager.DailyRewardPanel = rewards.dailyPanel;
  manager.SpinPanel = rewards.spinPanel;
  manager.FocusImg = &focus;
  manager.TutorialImg = {Ref<GameObject>(&hint)};
  // Rate us and More games are links and always answer; the features wait for a first level.
  (void)rate;
  (void)more;
  manager.Btns = {Ref<engine::ui::Button>(&garageBtn), Ref<engine::ui::Button>(&dailyBtn),
                  Ref<engine::ui::Button>(&spinBtn)};
  manager.Notice = &notice;
  manager.NoticeText = &noticeText;
  manager.Subtitle = &progressText;
  manager.TurnOffObject = {Ref<GameObject>(&mainPanel)};
  RelayOutOnTurnIn(scene, 1,
                   {{"SettingsPanel", "SettingsButton"},
                    {"ProfilePanel", "ProfileButton"},
                    {"DailyPanel", "DailyRewardButton"},
                    {"DailyGiftPopup", "DailyGiftButton"},
                    {"SpinPanel", "SpinWheelButton"},
                    {"CharacterSelectionPanel", "GarageButton"}});
}

void BuildModeScreen(Scene& scene) {
  const bool portrait = Portrait();
  RelayOutOnTurnIn(scene, 2, {});
  GameObject& canvas = Canvas("ModeCanvas");
  Transform& root = canvas.transform();
  Backdrop(root);
  auto& mode = scene.Create("ModeManager").AddComponent<ModeManager>();
  ModeManager* m = &mode;
  // Wide, the title keeps left of the wallet in the corner at the largest text size.
  Title(root, "Choose a mode", portrait ? -150 : -55, 64, portrait ? 700 : 460);
  CurrencyBar(root, Vec2(1, 1), Vec2(-205, -48));

  // The farm career: a mode, then one of its levels.
  const Vec2 cardSize = portrait ? Vec2(700, 560) : Vec2(800, 500);
  GameObject& farmGo =
      Place(root, "FarmCard", Vec2(0.5f), portrait ? Vec2(0, 170) : Vec2(-170, -20), cardSize);
  Fill(farmGo, Vec4(1), "PanelCream");
  Transform& farm = farmGo.transform();

  auto& next = Button(root, "NextButton", "Next", Vec2(1, 0), Vec2(-150, 60), Vec2(240, 84),
                      palette::kButtonGo, [m] { m->Nextbtn(); });
  // The keys go to Next once a level is picked, and to the mode's first level before.
  Main(next, 1);
  next.gameObject().SetActive(false);
  GameObject* nextGo = &next.gameObject();

  static const char* kModeNames[menus::kFarmModes] = {"Crops", "Transport", "Contracts"};
  const float modeStep = portrait ? 220 : 240;
  std::vector<GameObject*> grids;
  std::vector<engine::ui::Image*> modeImages;
  auto pick = std::make_shared<std::function<void(int)>>();
  for (int k = 0; k < menus::kFarmModes; ++k) {
    auto& b = Button(farm, "ModeButton" + std::to_string(k), kModeNames[k], Vec2(0.5f, 1),
                     Vec2(modeStep * static_cast<float>(k - 1), -60), Vec2(210, 66),
                     palette::kButtonAlt, [pick, k] { (*pick)(k); });
    modeImages.push_back(b.gameObject().GetComponent<engine::ui::Image>());
    // Each mode's picture sits on its button: its crop, its trolley run, its contract work.
    static const char* kModePictures[menus::kFarmModes] = {"Wheat", "Tractor", "Wrench"};
    auto& picture =
        Fill(Place(b.gameObject().transform(), "Picture", Vec2(0, 0.5f), Vec2(22, 0), Vec2(36)),
             Vec4(1), kModePictures[k]);
    picture.SetRaycastTarget(false);
    picture.SetPreserveAspect(true);
    // The name stands right of its picture, on one line at every text size.
    if (auto* caption = b.gameObject().transform().Find("Label")) {
      caption->gameObject().GetComponent<engine::ui::RectTransform>()->SetOffsetMin(Vec2(42, 4));
      OneLine(*caption->gameObject().GetComponent<engine::ui::Text>(), 20);
    }
  }

  const float col = portrait ? 132 : 145;
  for (int g = 0; g < menus::kFarmModes; ++g) {
    GameObject& grid =
        Box(farm, "LevelGrid" + std::to_string(g), Vec2(0), Vec2(1, 1), Vec2(0), Vec2(0, -110));
    auto& mlm = grid.AddComponent<ModeLevelManager>();
    mlm.Nextbtn = nextGo;
    for (int id = 0; id < menus::kLevelsPerMode; ++id) {
      const int c = id % 5;
      const int r = id / 5;
      const Vec2 at(col * static_cast<float>(c - 2), 70.0f - 150.0f * static_cast<float>(r));
      GameObject& cell =
          Place(grid.transform(), "Mode" + std::to_string(g) + "Level" + std::to_string(id),
                Vec2(0.5f), at, Vec2(124, 116));
      GameObject& outline = Box(cell.transform(), "Outline", Vec2(0), Vec2(1), Vec2(-8), Vec2(8));
      // Green as a picked mode's button is: the keys' focus ring is yellow and must show on it.
      Fill(outline, palette::kButtonGo, "RoundedRect").SetRaycastTarget(false);
      auto& img = Fill(Box(cell.transform(), "Face", Vec2(0), Vec2(1)), Vec4(1), "ButtonOrange");
      auto& btnGo = img.gameObject();
      auto& btn = btnGo.AddComponent<engine::ui::Button>();
      btn.SetTargetGraphic(&img);
      AddButtonFeel(btnGo);
      if (id == 0) Main(btn);
      auto& text =
          Label(Box(btnGo.transform(), "Label", Vec2(0, 0.42f), Vec2(1), Vec2(6, 0), Vec2(-6, -6)),
                "", 28, palette::kWhite);
      // "Level 10" stays one line above its padlock.
      OneLine(text, 20);
      GameObject& lock = Box(btnGo.transform(), "Lock", Vec2(0), Vec2(1));
      Fill(lock, Vec4(0.15f, 0.12f, 0.1f, 0.55f), "RoundedRect").SetRaycastTarget(false);
      Fill(Place(lock.transform(), "Icon", Vec2(0.5f, 0.28f), Vec2(0), Vec2(46)), Vec4(1), "Lock")
          .SetRaycastTarget(false);
      auto& lb = cell.AddComponent<LevelBtn>();
      lb.id = id;
      lb.Leveltext = &text;
      lb._lockObj = &lock;
      lb._btn = &btn;
      lb._outLine = &outline;
      LevelBtn* lbp = &lb;
      btn.onClick().AddListener([lbp] { lbp->SelectLevel(); });
      mlm.LevelBtn.emplace_back(&lb);
    }
    grid.SetActive(false);
    grids.push_back(&grid);
  }
  // A mode shows its own grid; a level picked in another mode does not carry over.
  *pick = [m, grids, modeImages, nextGo](int k) {
    m->Selectmode(k);
    for (int g = 0; g < static_cast<int>(grids.size()); ++g) {
      grids[static_cast<size_t>(g)]->SetActive(g == k);
      modeImages[static_cast<size_t>(g)]->SetSprite(
          Sprites::Get(g == k ? "ButtonGreen" : "ButtonBlue"));
    }
    nextGo->SetActive(false);
  };
  const int current = std::clamp<int>(AppController::SelectedMode, 0, menus::kFarmModes - 1);
  AppController::SelectedMode = current;
  for (int g = 0; g < menus::kFarmModes; ++g) {
    grids[static_cast<size_t>(g)]->SetActive(g == current);
    modeImages[static_cast<size_t>(g)]->SetSprite(
        Sprites::Get(g == current ? "ButtonGreen" : "ButtonBlue"));
  }

  // The harvest mode.
  // In landscape the card ends above the Next button below it.
  const Vec2 harvestSize = portrait ? Vec2(600, 300) : Vec2(340, 470);
  GameObject& card = Place(root, "HarvestCard", Vec2(0.5f),
                           portrait ? Vec2(0, -290) : Vec2(440, -5), harvestSize);
  Fill(card, Vec4(1), "PanelCream");
  Label(
      Place(card.transform(), "Heading", Vec2(0.5f, 1), Vec2(0, -50), Vec2(harvestSize.x - 40, 60)),
      "Harvest rush", 42, palette::kInk);
  Fill(Place(card.transform(), "Picture", Vec2(0.5f), portrait ? Vec2(-180, 0) : Vec2(0, 70),
             Vec2(150)),
       Vec4(1), "Harvester")
      .SetPreserveAspect(true);
  Label(Place(card.transform(), "About", Vec2(0.5f), portrait ? Vec2(80, 10) : Vec2(0, -60),
              portrait ? Vec2(380, 120) : Vec2(300, 120)),
        "Swipe the harvester across the field and cut every crop.", 24, palette::kInk);
  Button(card.transform(), "HarvestButton", "Harvest", Vec2(0.5f, 0), Vec2(0, 60), Vec2(260, 84),
         palette::kButtonGo, [m] { m->GlanvoyBtn(); });

  auto& back = Button(root, "BackButton", "Back", Vec2(0, 0), Vec2(130, 60), Vec2(220, 80),
                      palette::kButton, [m] { m->BackBtn(); });
  Closable(canvas, {&back}, false);
}

}  // namespace scenes
