// Menu building blocks over the widget model.
#include "scenes/ui_kit.hpp"

#include <algorithm>
#include <cmath>

#include "menus/back_key.hpp"
#include "menus/currency_manager.hpp"
#include "menus/key_navigation.hpp"
#include "menus/profile.hpp"
#include "menus/text_fit.hpp"
#include "platform/ads/ad_units.hpp"
#include "platform/core/log.hpp"
#include "platform/core/screen.hpp"
#include "platform/prefs/prefs.hpp"
#include "platform/ui/canvas_scaler.hpp"
#include "platform/render/sprite.hpp"
#include "scenes/art/sprites.hpp"

namespace scenes::kit {

using namespace engine;
using namespace engine::ui;
using engine::ui::TextAnchor;

namespace {

}  // namespace

// An exact palette colour, alpha included, takes its sprite at once. Otherwise the painted sprite
// with the smallest squared RGB distance wins, alpha ignored: white is about 0.52 from ButtonGrey
// and 0.54 from ButtonPurple, so it gets grey.
std::string ButtonSprite(Vec4 color) {
  if (color == palette::kButtonGo) return "ButtonGreen";
  if (color == palette::kButtonAlt) return "ButtonBlue";
  if (color == palette::kButton) return "ButtonOrange";
  struct Painted {
    const char* name;
    Vec3 rgb;
  };
  static const Painted kPainted[] = {
      {"ButtonGreen", {0.36f, 0.72f, 0.25f}},  {"ButtonBlue", {0.30f, 0.62f, 0.86f}},
      {"ButtonOrange", {0.96f, 0.62f, 0.13f}}, {"ButtonRed", {0.91f, 0.33f, 0.31f}},
      {"ButtonGrey", {0.55f, 0.58f, 0.63f}},   {"ButtonYellow", {0.99f, 0.80f, 0.25f}},
      {"ButtonPurple", {0.58f, 0.43f, 0.80f}}};
  const Painted* best = &kPainted[0];
  float bestDistance = 1e9f;
  for (const Painted& p : kPainted) {
    const Vec3 d = Vec3(color) - p.rgb;
    const float distance = glm::dot(d, d);
    if (distance < bestDistance) {
      bestDistance = distance;
      best = &p;
    }
  }
  return best->name;
}

void EnsureSprites() {
  if (!Sprites::Find("Coin")) art::RegisterGameSprites();
}

GameObject& Canvas(const std::string& name, int sortingOrder) {
  EnsureSprites();
  GameObject& go = CreateCanvas(name, sortingOrder);
  // The whole 1280x720 layout (720x1280 when built upright) fits every screen; the spare room
  // goes to the long side, where the anchors spread it. The reference is the one the layout was
  // built for, so a window turned while a screen is up keeps that screen whole until it is
  // built again (the menus at once, the two games at their next screen).
  go.AddComponent<CanvasScaler>().SetReferenceResolution(Reference());
  return go;
}

// The offsets are measured from the two anchor corners, so a positive offsetMin and a negative
// offsetMax inset the box. With full anchors, (8, 4) and (-8, -4) in a 200x80 parent leave 184x72.
GameObject& Box(Transform& parent, const std::string& name, Vec2 anchorMin, Vec2 anchorMax,
                Vec2 offsetMin, Vec2 offsetMax) {
  GameObject& go = CreateWidget(name, &parent);
  auto* rt = go.GetComponent<RectTransform>();
  rt->SetAnchors(anchorMin, anchorMax);
  rt->SetOffsetMin(offsetMin);
  rt->SetOffsetMax(offsetMax);
  return go;
}

GameObject& Place(Transform& parent, const std::string& name, Vec2 anchor, Vec2 offset, Vec2 size) {
  GameObject& go = CreateWidget(name, &parent);
  auto* rt = go.GetComponent<RectTransform>();
  rt->SetAnchors(anchor, anchor);
  rt->SetSizeDelta(size);
  rt->SetAnchoredPosition(offset);
  return go;
}

// Adds a new Image on each call. With a sprite the colour tints it, which is why the button makers
// pass white and use their colour only to pick the sprite.
engine::ui::Image& Fill(GameObject& go, Vec4 color, const std::string& sprite) {
  auto& img = go.AddComponent<engine::ui::Image>();
  img.SetColor(color);
  if (!sprite.empty()) {
    img.SetSprite(Sprites::Get(sprite));
    const Sprite* s = img.sprite();
    if (s && (s->border.x > 0 || s->border.y > 0)) img.SetType(ImageType::Sliced);
  }
  return img;
}

// A TextFit on the label is updated too, or it would go on working from the old size. Size 20 at
// 125% wants 25 and may shrink to 20; where a unit is half a pixel, the floor rises to 24.
void SetLabelSize(Text& t, float size) {
  t.SetFontSize(std::max(size * TextScale(), MinTextUnits()));
  if (auto* fit = t.GetComponent<TextFit>()) {
    fit->wanted = t.fontSize();
    fit->least = std::max(size, MinTextUnits());
  }
}

// At 100% no TextFit is added, so a label that must shrink there needs OneLine.
Text& Label(GameObject& go, const std::string& text, float size, Vec4 color, TextAnchor align) {
  auto& t = go.AddComponent<Text>();
  t.SetText(text);
  t.SetFontSize(std::max(size * TextScale(), MinTextUnits()));
  // Grown by the text-size setting, it gives back what its box cannot hold.
  if (TextScale() > 1) {
    auto& fit = go.AddComponent<TextFit>();
    fit.wanted = t.fontSize();
    fit.least = std::max(size, MinTextUnits());
  }
  t.SetColor(color);
  t.SetAlignment(align);
  t.SetRaycastTarget(false);
  return t;
}

// Call it after the label's size is set: the wanted size is copied from the current font size, and
// a later SetLabelSize replaces the floor given here.
void OneLine(Text& label, float least) {
  label.SetWrap(false);
  auto* fit = label.GetComponent<TextFit>();
  if (fit == nullptr) fit = &label.gameObject().AddComponent<TextFit>();
  fit->wanted = label.fontSize();
  fit->least = std::max(least, MinTextUnits());
}

engine::ui::Button& Button(Transform& parent, const std::string& name, const std::string& label,
                           Vec2 anchor, Vec2 offset, Vec2 size, Vec4 color,
                           std::function<void()> onClick) {
  // Grown before anything is placed, so the label's size follows the real height: 64 high gives
  // 28.8, and from about 76 up it stays at 34, before the text-size setting.
  size = TouchSize(size);
  GameObject& go = Place(parent, name, anchor, offset, size);
  auto& img = Fill(go, Vec4(1), ButtonSprite(color));
  auto& b = go.AddComponent<engine::ui::Button>();
  b.SetTargetGraphic(&img);
  if (onClick) b.onClick().AddListener(std::move(onClick));
  GameObject& text = Box(go.transform(), "Label", Vec2(0), Vec2(1), Vec2(8, 4), Vec2(-8, -4));
  Label(text, label, std::min(34.0f, size.y * 0.45f), palette::kWhite);
  AddButtonFeel(go);
  return b;
}

ButtonAnimation& AddButtonFeel(GameObject& button) {
  if (auto* feel = button.GetComponent<ButtonAnimation>()) return *feel;
  return button.AddComponent<ButtonAnimation>();
}

engine::ui::Button& IconButton(Transform& parent, const std::string& name, const std::string& icon,
                               const std::string& label, Vec2 anchor, Vec2 offset, Vec2 size,
                               Vec4 color, std::function<void()> onClick) {
  size = TouchSize(size);
  GameObject& go = Place(parent, name, anchor, offset, size);
  auto& img = Fill(go, Vec4(1), ButtonSprite(color));
  auto& b = go.AddComponent<engine::ui::Button>();
  b.SetTargetGraphic(&img);
  if (onClick) b.onClick().AddListener(std::move(onClick));
  // With a caption the icon hangs from the top edge, a tenth of the height below it: on a 120x120
  // button it is 60 wide with its centre 42 down. Without one it is 84 wide and centred.
  const float iconSize = std::min(size.x, size.y) * (label.empty() ? 0.7f : 0.5f);
  GameObject& pic =
      Place(go.transform(), "Icon", Vec2(0.5f, label.empty() ? 0.5f : 1.0f),
            Vec2(0, label.empty() ? 0 : -iconSize * 0.5f - size.y * 0.1f), Vec2(iconSize));
  Fill(pic, Vec4(1), icon).SetPreserveAspect(true);
  pic.GetComponent<engine::ui::Image>()->SetRaycastTarget(false);
  if (!label.empty()) {
    GameObject& text =
        Box(go.transform(), "Label", Vec2(0), Vec2(1, 0.42f), Vec2(4, 4), Vec2(-4, 0));
    Label(text, label, std::min(26.0f, size.y * 0.24f), palette::kWhite);
  }
  AddButtonFeel(go);
  return b;
}

void Main(engine::ui::Button& button, int rank) {
  auto* mark = button.GetComponent<MainButton>();
  if (mark == nullptr) mark = &button.gameObject().AddComponent<MainButton>();
  mark->rank = rank;
}

void Closable(GameObject& modal, std::vector<engine::ui::Button*> closeButtons, bool tapOutside) {
  auto& back = modal.AddComponent<BackKeyClose>();
  for (engine::ui::Button* b : closeButtons) back.closeButtons.emplace_back(b);
  back.closeOnTapOutside = tapOutside;
}

CurrencyUi& CurrencyBar(Transform& parent, Vec2 anchor, Vec2 offset) {
  GameObject& bar = Place(parent, "CurrencyBar", anchor, offset, Vec2(380, 64));
  engine::ui::Text* texts[2] = {};
  const char* icons[2] = {"Coin", "Gem"};
  const char* names[2] = {"Coins", "Gems"};
  for (int k = 0; k < 2; ++k) {
    // The coins cover about 1 to 197 of the bar's 380 units and the gems 204 to 374, leaving 7
    // between them; widening either pill means moving the anchors.
    GameObject& pill = Place(bar.transform(), names[k], Vec2(k == 0 ? 0.26f : 0.76f, 0.5f), Vec2(0),
                             Vec2(k == 0 ? 196 : 170, 58));
    Fill(pill, Vec4(1), "PanelDark");
    Fill(Place(pill.transform(), "Icon", Vec2(0, 0.5f), Vec2(28, 0), Vec2(46)), Vec4(1), icons[k])
        .SetPreserveAspect(true);
    GameObject& value =
        Box(pill.transform(), "Value", Vec2(0), Vec2(1), Vec2(56, 2), Vec2(-12, -2));
    texts[k] = &Label(value, "0", 30, palette::kWhite, TextAnchor::MiddleRight);
  }
  auto& ui = bar.AddComponent<CurrencyUi>();
  ui._coinsText = texts[0];
  ui._gemsText = texts[1];
  return ui;
}

// Works out where the card would stand at home, tests that rectangle against the banner, and sets
// the card to home plus the shift. Starting from home keeps shifts from adding up and lets the
// card return when there is room.
void ClearOfBigBanner::LateUpdate() {
  auto* rt = GetComponent<RectTransform>();
  if (rt == nullptr) return;
  // Home is taken on the first frame this runs, so the builder must have placed the card by then.
  if (!placed_) {
    home_ = rt->anchoredPosition();
    placed_ = true;
  }
  const auto corners = rt->GetWorldCorners();
  const float units = rt->rect().height;
  if (units <= 0) return;
  const float ppu = glm::length(corners[3] - corners[0]) / units;
  if (ppu <= 0) return;
  // Where the card stands at its own place, in screen pixels.
  const Vec2 moved = (rt->anchoredPosition() - home_) * ppu;
  // The shift already applied is taken off again. Testing the moved card instead would find it
  // clear, send it home and move it again a frame later.
  UiRect r = rt->GetWorldRect();
  r.x -= moved.x;
  r.y -= moved.y;
  const engine::AdSize ad = engine::AdSize::MediumRectangle();
  const float adRight = static_cast<float>(ad.width) + kGapPx;
  const float adTop = static_cast<float>(ad.height) + kGapPx;
  const float w = static_cast<float>(Screen::width());
  const float h = static_cast<float>(Screen::height());
  Vec2 shift(0);
  // A 300x250 banner with the gap reaches to 312 and 262. On a 1280x720 screen a low card from x
  // 200 to 900 moves right by 112 and ends at 1012, within the limit of 1268. With no room either
  // way it stays at home.
  if (r.x < adRight && r.y < adTop) {
    if (r.xMax() + (adRight - r.x) <= w - kGapPx) {
      shift.x = adRight - r.x;
    } else if (r.yMax() + (adTop - r.y) <= h - kGapPx) {
      shift.y = adTop - r.y;
    }
  }
  const Vec2 want = home_ + shift / ppu;
  if (glm::length(want - rt->anchoredPosition()) > 0.01f) rt->SetAnchoredPosition(want);
}

bool Portrait() { return Screen::height() > Screen::width(); }

Vec2 Reference() { return Portrait() ? kPortrait : kLandscape; }

// The smaller ratio wins, so the whole reference fits: 1920x1080 gives 1.5. The screen sides count
// as at least 1 because the minimums below divide by the result.
float PixelsPerUnit() {
  const Vec2 screen(static_cast<float>(std::max(1, Screen::width())),
                    static_cast<float>(std::max(1, Screen::height())));
  const Vec2 ref = Portrait() ? kPortrait : kLandscape;
  return std::min(screen.x / ref.x, screen.y / ref.y);
}

// With nothing stored it reads 100 and writes nothing. Otherwise the nearest listed size wins, 112
// reading as 100 and 113 as 125, and is stored so the next read does not warn again.
int TextSizePercent() {
  if (!Prefs::HasKey(kTextSizeKey)) return 100;
  const int stored = Prefs::GetInt(kTextSizeKey, 100);
  int best = kTextSizes[0];
  for (int s : kTextSizes)
    if (std::abs(s - stored) < std::abs(best - stored)) best = s;
  if (best != stored) {
    Log::Warningf("the stored text size {} is not one of 100, 125, 150: it reads as {}", stored, best);
    Prefs::SetInt(kTextSizeKey, best);
  }
  return best;
}

float TextScale() { return static_cast<float>(TextSizePercent()) / 100.0f; }

// A fixed pixel size takes more units on a smaller screen: at 640x360 a unit is half a pixel, so
// the least text is 24 units.
float MinTextUnits() { return kMinTextPx / PixelsPerUnit(); }
float MinTouchUnits() { return kMinTouchPx / PixelsPerUnit(); }
Vec2 TouchSize(Vec2 size) { return glm::max(size, Vec2(MinTouchUnits())); }

}  // namespace scenes::kit
