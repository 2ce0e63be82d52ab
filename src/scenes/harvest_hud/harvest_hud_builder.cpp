// The harvest HUD layouts: panels, rounded buttons, icons and readable text for a 1280x720
// canvas. Views are wired to their widgets here exactly as the mediators expect them.
#include "scenes/harvest_hud/harvest_hud_builder.hpp"

#include <algorithm>
#include <string>

#include "harvest/hud/collectible_slot_view.hpp"
#include "harvest/hud/fields_regrown_hud.hpp"
#include "harvest/hud/game_menu_hud.hpp"
#include "harvest/hud/game_over_hud.hpp"
#include "harvest/hud/game_play_hud.hpp"
#include "harvest/hud/hint_texts.hpp"
#include "harvest/hud/level_complete_hud.hpp"
#include "harvest/hud/not_enough_cash_hud.hpp"
#include "harvest/hud/players_hud.hpp"
#include "harvest/hud/settings_hud.hpp"
#include "harvest/hud/shop_hud.hpp"
#include "harvest/hud/splash_screen_hud.hpp"
#include "platform/core/screen.hpp"
#include "platform/render/camera.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/input_hint.hpp"
#include "platform/ui/layout.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/scroll_rect.hpp"
#include "platform/ui/ui_system.hpp"
#include "menus/text_fit.hpp"
#include "scenes/layout/layout_rules.hpp"
#include "scenes/ui_kit.hpp"

namespace Scenes::HarvestHud {

namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vec2;
using engine::Vec4;
using engine::ui::Button;
using engine::ui::Image;
using engine::ui::RectTransform;
using engine::ui::Text;
using engine::ui::TextAnchor;

// Colours of the harvest HUDs.
const Vec4 kInk(0.13f, 0.15f, 0.20f, 1);
// Also the neutral tint: an image multiplied by white keeps its sprite's own colours, which is
// what KitPanel and the default of Icon rely on.
const Vec4 kWhite(1, 1, 1, 1);
const Vec4 kPill(0.10f, 0.13f, 0.19f, 0.78f);
const Vec4 kCard(1.0f, 1.0f, 1.0f, 0.95f);
const Vec4 kGreen(0.30f, 0.71f, 0.29f, 1);
const Vec4 kOrange(0.98f, 0.62f, 0.13f, 1);
const Vec4 kBlue(0.22f, 0.52f, 0.93f, 1);
const Vec4 kRed(0.88f, 0.30f, 0.28f, 1);
const Vec4 kGrey(0.55f, 0.58f, 0.63f, 1);
const Vec4 kGold(1.0f, 0.80f, 0.20f, 1);
const Vec4 kHighlight(1.0f, 0.78f, 0.10f, 1);

// Dereferences the lookup without a check, so the object must already carry a RectTransform.
// Widgets made by Node have one; a prefab root has to be given its own first, as the two slot
// builders do.
RectTransform& RectOf(GameObject& go) { return *go.GetComponent<RectTransform>(); }

// A widget anchored between aMin and aMax of its parent, offset by pos, sizeDelta size.
GameObject& Node(Transform& parent, const std::string& name, Vec2 aMin, Vec2 aMax,
                 Vec2 pos = Vec2(0), Vec2 size = Vec2(0), Vec2 pivot = Vec2(0.5f)) {
  // How `size` reads depends on the anchors, since a size delta is added to the distance between
  // them. With equal anchors it is the plain size; with stretched anchors it is a difference from
  // the parent, so negative values inset: (-48, 64) on a full-width strip in a 600-unit window
  // gives 552 by 64.
  GameObject& go = engine::ui::CreateWidget(name, &parent);
  RectTransform& rt = RectOf(go);
  rt.SetAnchors(aMin, aMax);
  rt.SetPivot(pivot);
  rt.SetSizeDelta(size);
  rt.SetAnchoredPosition(pos);
  return go;
}

GameObject& Stretch(Transform& parent, const std::string& name) {
  // Zero offset and zero size delta between the corner anchors cover the parent exactly and keep
  // doing so when the parent is resized.
  return Node(parent, name, Vec2(0), Vec2(1));
}

// A widget of a fixed size at one anchor point of its parent.
GameObject& At(Transform& parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size,
               Vec2 pivot = Vec2(0.5f)) {
  // `pos` runs from the anchor point to the widget's pivot, not to its centre. A widget hung in a
  // corner therefore passes that corner as both anchor and pivot, and `pos` becomes its margin.
  return Node(parent, name, anchor, anchor, pos, size, pivot);
}

// Images ignore presses unless asked to take them, so decoration laid over a button does not
// swallow the press meant for the face below.
Image& Paint(GameObject& go, Vec4 color, const engine::Sprite* sprite, bool raycast = false) {
  Image& image = go.AddComponent<Image>();
  image.SetSprite(sprite);
  // A sprite with a border is drawn sliced, so its corners keep their shape while the middle
  // stretches to any panel size. One without a border, or no sprite at all, is drawn simple.
  image.SetType(sprite != nullptr && sprite->border != Vec4(0) ? engine::ui::ImageType::Sliced
                                                               : engine::ui::ImageType::Simple);
  image.SetColor(color);
  image.SetRaycastTarget(raycast);
  return image;
}

Image& Panel(GameObject& go, Vec4 color, bool raycast = false) {
  return Paint(go, color, HudSprite("Rounded"), raycast);
}

// The menus' painted panels: cream cards, dark pills, a wooden title strip.
Image& KitPanel(GameObject& go, const char* sprite, bool raycast = false) {
  return Paint(go, kWhite, engine::Sprites::Get(sprite), raycast);
}

Image& Icon(GameObject& go, const char* sprite, Vec4 color = kWhite) {
  Image& image = Paint(go, color, HudSprite(sprite));
  // The box passed for an icon is an upper limit: a sprite of another shape is fitted inside it
  // rather than stretched to it.
  image.SetPreserveAspect(true);
  return image;
}

Text& Write(GameObject& go, const std::string& text, float size, Vec4 color,
            TextAnchor alignment = TextAnchor::MiddleCenter, bool outline = false) {
  Text& label = go.AddComponent<Text>();
  label.SetText(text);
  // At a text scale of 1 or less the labels carry no fitting component; it is added just when
  // enlarged text could outgrow the boxes laid out here.
  if (scenes::kit::TextScale() > 1) go.AddComponent<TextFit>();
  scenes::kit::SetLabelSize(label, size);
  label.SetColor(color);
  label.SetAlignment(alignment);
  // A caption lies over its button's face; as a raycast target it would catch the press before the
  // face does.
  label.SetRaycastTarget(false);
  if (outline) {
    auto& edge = go.AddComponent<engine::ui::Outline>();
    edge.SetEffectColor(Vec4(0, 0, 0, 0.55f));
    edge.SetEffectDistance(Vec2(2, -2));
  }
  return label;
}

// A text filling its parent.
Text& Label(Transform& parent, const std::string& name, const std::string& text, float size,
            Vec4 color, TextAnchor alignment = TextAnchor::MiddleCenter, bool outline = false) {
  // Label makes a child to hold the text, while Write puts the text on the object it is given. An
  // object that already has an image needs Label, as the shop's price panel does.
  return Write(Stretch(parent, name), text, size, color, alignment, outline);
}

struct ButtonParts {
  // The label is handed back for the buttons whose caption the view also holds, such as buy and
  // upgrade; other callers take just `button`.
  Button* button = nullptr;
  Text* label = nullptr;
};

// The menus' button (its painted face nearest to the colour, its label, its press feel).
ButtonParts MakeButton(Transform& parent, const std::string& name, const std::string& text,
                       Vec2 anchor, Vec2 pos, Vec2 size, Vec4 color, float fontSize = 30) {
  Button& button = scenes::kit::Button(parent, name, text, anchor, pos, size, color, nullptr);
  // Depends on the kit's button having a child named "Label" with a Text on it. Neither lookup is
  // checked, so a rename in the kit must be followed here.
  Text* label = button.transform().Find("Label")->gameObject().GetComponent<Text>();
  // The caption is capped at half the button's height. The close cross sits right at the cap, 32
  // on a height of 64; a 72-unit button asking for 26 keeps 26, because its cap is 36.
  scenes::kit::SetLabelSize(*label, std::min(fontSize, size.y * 0.5f));
  return {&button, label};
}

// A full-screen view root with a dimmed backdrop that keeps presses off what lies below.
GameObject& ModalRoot(Transform& canvas, const std::string& name) {
  // The backdrop is the root's first child, so whatever a builder adds later is drawn over it and
  // gets presses first. Presses that miss those widgets end on the backdrop instead of reaching
  // the HUD underneath.
  GameObject& root = Stretch(canvas, name);
  Paint(Stretch(root.transform(), "Backdrop"), scenes::kit::palette::kShade,
        engine::Sprites::White(), true);
  return root;
}

// A cream panel with a rim and a title strip.
GameObject& Window(Transform& parent, const std::string& title, Vec2 size, Vec2 pos = Vec2(0)) {
  GameObject& window = At(parent, "Window", Vec2(0.5f), pos, size);
  KitPanel(window, "PanelCream", true);
  // The strip hangs from the window's top edge, 14 down and 64 high, so it ends 78 units below the
  // edge. Content placed at -96, such as the shop's cash pill and the settings note, clears it by
  // 18.
  GameObject& strip = Node(window.transform(), "Title", Vec2(0, 1), Vec2(1, 1), Vec2(0, -14),
                           Vec2(-48, 64), Vec2(0.5f, 1));
  Label(strip.transform(), "Text", title, 40, scenes::kit::palette::kInk);
  return window;
}

// A dark rounded pill with an optional icon at its left and a text.
Text& Pill(Transform& parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size,
           const char* icon, const std::string& text, Vec2 pivot = Vec2(0.5f)) {
  GameObject& pill = At(parent, name, anchor, pos, size, pivot);
  KitPanel(pill, "PanelDark");
  // Left edge of the text, measured from the pill's left: a plain margin of 16, or the icon's
  // square plus a gap when there is an icon.
  float textLeft = 16;
  if (icon != nullptr) {
    // The icon is 12 units smaller than the pill's height and starts 10 from its left. In a pill
    // 64 high it is 52 wide with its centre at 36, so it covers 10 to 62 and the text begins at
    // 68.
    Icon(At(pill.transform(), "Icon", Vec2(0, 0.5f), Vec2(10 + (size.y - 12) / 2, 0),
            Vec2(size.y - 12)),
         icon);
    textLeft = size.y + 4;
  }
  // The offset and size delta together put the text box from `textLeft` to 12 units short of the
  // right edge. For a 240 by 64 pill with an icon, the offset is 28 and the delta -80, giving a
  // box 160 wide from 68 to 228.
  GameObject& textBox = Node(pill.transform(), "Text", Vec2(0), Vec2(1), Vec2(textLeft / 2 - 6, 0),
                             Vec2(-textLeft - 12, 0));
  // The text size follows the pill's height, 35.2 for a height of 64, so resizing a pill rescales
  // its text as well.
  return Write(textBox, text, size.y * 0.55f, kWhite,
               icon != nullptr ? TextAnchor::MiddleLeft : TextAnchor::MiddleCenter);
}

// A close "X" at the window's top-right corner.
Button* CloseCross(Transform& window) {
  return MakeButton(window, "CloseButton", "X", Vec2(1, 1), Vec2(-10, -10), Vec2(64, 64), kRed, 32)
      .button;
}

template <typename T>
engine::Ref<T> RefTo(T* p) {
  return engine::Ref<T>(p);
}

// --- templates

void BuildCollectibleSlot(GameObject& root) {
  // The root is handed in by the prefab rather than made by Node, so it gets its RectTransform
  // here, before RectOf dereferences it.
  root.AddComponent<RectTransform>();
  RectTransform& rt = RectOf(root);
  // Anchor and pivot are both the top-left corner, so a slot's position is measured from the top
  // left of the list that holds it, and positions further down are negative.
  rt.SetAnchors(Vec2(0, 1), Vec2(0, 1));
  rt.SetPivot(Vec2(0, 1));
  rt.SetSizeDelta(Vec2(kCollectibleSlotWidth, kCollectibleSlotHeight));
  auto& view = root.AddComponent<Game::UI::Hud::CollectibleSlotView>();
  GameObject& icon = At(root.transform(), "Icon", Vec2(0, 0.5f),
                        Vec2(kCollectibleSlotHeight / 2, 0), Vec2(kCollectibleSlotHeight - 2));
  view._icon.Reset(&Icon(icon, "Rounded"));
  // The label starts 6 units past the square that holds the icon and ends at the slot's right
  // edge. Both of its numbers derive from kCollectibleSlotHeight, so a taller slot moves the text
  // along with the icon.
  GameObject& label =
      Node(root.transform(), "Label", Vec2(0), Vec2(1), Vec2(kCollectibleSlotHeight / 2 + 3, 0),
           Vec2(-kCollectibleSlotHeight - 6, 0));
  view._labelText.Reset(&Write(label, "", 19, kInk, TextAnchor::MiddleLeft));
}

// Stacks the crop slots put under `go` from top to bottom with 2 units between them. The player
// slot uses it twice, for the current crops and for those of the next level.
engine::ui::VerticalLayoutGroup& CropList(GameObject& go) {
  auto& group = go.AddComponent<engine::ui::VerticalLayoutGroup>();
  group.SetSpacing(2);
  group.SetPadding({0, 0, 2, 0});
  return group;
}

void BuildPlayerSlot(GameObject& root) {
  // As in the crop slot, the RectTransform has to exist before RectOf is used on this root.
  root.AddComponent<RectTransform>();
  RectTransform& rt = RectOf(root);
  // Stretches across the list's width and hangs from its top. The size delta of -24 leaves 12
  // units at both sides, the same as the padding of the garage list.
  rt.SetAnchors(Vec2(0, 1), Vec2(1, 1));
  rt.SetPivot(Vec2(0.5f, 1));
  rt.SetSizeDelta(Vec2(-24, kPlayerSlotHeight));
  auto& slot = root.AddComponent<Game::UI::Hud::PlayerSlotView>();
  Transform& t = root.transform();

  // Built before the card and 10 units larger in both directions, so the card covers its middle
  // and a rim of 5 units shows all around. Built after the card, it would hide the card's face.
  GameObject& highlight = Node(t, "Highlight", Vec2(0), Vec2(1), Vec2(0), Vec2(10, 10));
  Panel(highlight, kHighlight);
  slot._highlightedImage.Reset(&highlight);

  GameObject& card = Stretch(t, "Card");
  // The face takes the presses while the Button sits on the root above it; a press on the child is
  // passed up to the root. The root has no image of its own, so without this flag the slot could
  // not be clicked.
  Image& face = Panel(card, kCard, true);
  Button& button = root.AddComponent<Button>();
  button.SetTargetGraphic(&face);
  scenes::kit::AddButtonFeel(root);
  slot._button.Reset(&button);

  // Left column: icon, with the lock over it while not owned.
  GameObject& iconBack =
      At(t, "IconBack", Vec2(0, 0.5f), Vec2(16, 14), Vec2(120, 120), Vec2(0, 0.5f));
  // The square covers 16 to 136 from the left edge. The label, level and speed texts start at 150,
  // which keeps 14 units between them and the icon; widen the square and that column has to move
  // too.
  Panel(iconBack, Vec4(0.86f, 0.92f, 0.80f, 1));
  slot._icon.Reset(&Icon(Stretch(iconBack.transform(), "Icon"), "Rounded"));
  GameObject& label = At(t, "Label", Vec2(0, 1), Vec2(150, -10), Vec2(240, 40), Vec2(0, 1));
  slot._labelText.Reset(&Write(label, "", 30, kInk, TextAnchor::MiddleLeft));
  // Lock icon and word share one holder, and the view is given the holder, so both are switched
  // together. The icon ends at 35 and the text box starts at 44.
  GameObject& locked = At(t, "Locked", Vec2(0, 0), Vec2(16, 12), Vec2(160, 40), Vec2(0, 0));
  Icon(At(locked.transform(), "LockIcon", Vec2(0, 0.5f), Vec2(18, 0), Vec2(34)), "LockIcon", kInk);
  Write(Node(locked.transform(), "Text", Vec2(0), Vec2(1), Vec2(22, 0), Vec2(-44, 0)), "Locked", 24,
        kInk, TextAnchor::MiddleLeft);
  slot._lockedText.Reset(&locked);

  // Selected marks at the top right.
  GameObject& check = At(t, "CheckMark", Vec2(1, 1), Vec2(-14, -10), Vec2(40, 40), Vec2(1, 1));
  Icon(check, "CheckIcon");
  slot._checkMarkIcon.Reset(&check);
  GameObject& selected = At(t, "Selected", Vec2(1, 1), Vec2(-60, -10), Vec2(130, 40), Vec2(1, 1));
  Write(selected, "Selected", 24, kGreen, TextAnchor::MiddleRight);
  slot._selectedText.Reset(&selected);

  // Middle: level and speed; right: the crops.
  GameObject& lvl = At(t, "Level", Vec2(0, 1), Vec2(150, -52), Vec2(190, 34), Vec2(0, 1));
  slot._lvlText.Reset(&Write(lvl, "", 24, kInk, TextAnchor::MiddleLeft));
  // Speed, current crops and next crops all hang under this one holder, so hiding it removes the
  // whole block and leaves the label and level in place.
  GameObject& stats = Stretch(t, "Stats");
  slot._statsHolder.Reset(&stats);
  GameObject& speed =
      At(stats.transform(), "Speed", Vec2(0, 1), Vec2(150, -92), Vec2(200, 64), Vec2(0, 1));
  slot._speedText.Reset(&Write(speed, "", 22, kInk, TextAnchor::UpperLeft));
  GameObject& heading =
      At(stats.transform(), "CropsHeading", Vec2(1, 1), Vec2(-16, -52), Vec2(170, 28), Vec2(1, 1));
  slot._collectiblesText.Reset(&Write(heading, "Crops:", 22, kInk, TextAnchor::MiddleLeft));
  GameObject& crops =
      At(stats.transform(), "Crops", Vec2(1, 1), Vec2(-16, -82), Vec2(170, 60), Vec2(1, 1));
  CropList(crops);
  slot._container.Reset(&RectOf(crops));
  // What the next level adds, under the speed line.
  GameObject& next = Stretch(stats.transform(), "NextCrops");
  // Holds the caption and the list of next crops together, so the view can drop the "Next" row as
  // one, for instance when there is nothing to add.
  slot._collectiblesNextHolder.Reset(&next);
  Write(At(next.transform(), "Caption", Vec2(0, 0), Vec2(150, 16), Vec2(80, 28), Vec2(0, 0)),
        "Next:", 22, kGreen, TextAnchor::MiddleLeft);
  // The list hangs from its top edge at 44, which is the caption's bottom of 16 plus its height of
  // 28. The first crop thus lines up with "Next:", and further ones go below it.
  GameObject& nextCrops =
      At(next.transform(), "Crops", Vec2(0, 0), Vec2(225, 44), Vec2(170, 28), Vec2(0, 1));
  CropList(nextCrops);
  slot._containerNext.Reset(&RectOf(nextCrops));

  // The prefab is just a name and a builder function, so nothing is built yet. The height handed
  // over next must match what that builder makes; both come from the same constant, so change the
  // constant and not one of the uses.
  slot._collectibleSlotPrefab = CollectibleSlotPrefab();
  slot._collectibleSlotPrefabHeight = kCollectibleSlotHeight;
  slot.CurrentValueColor = Vec4(0.13f, 0.35f, 0.75f, 1);
}

// --- views

Game::UI::Hud::GamePlayHudView& BuildGamePlay(Transform& canvas) {
  GameObject& root = Stretch(canvas, "GamePlayHud");
  auto& view = root.AddComponent<Game::UI::Hud::GamePlayHudView>();
  Transform& t = root.transform();
  // Upright, the level cash sits under the two corner pills and the buttons under it.
  const bool portrait = scenes::kit::Portrait();
  view._lvlText.Reset(&Pill(t, "LevelPill", Vec2(0, 1), Vec2(24, -20), Vec2(220, 64), nullptr,
                            "Level 1", Vec2(0, 1)));
  // The corner pills end at 20 + 64 = 84 below the top, so -96 puts this one 12 units under them
  // when upright. Sideways it shares their row at -20.
  view._levelCashText.Reset(&Pill(t, "LevelCashPill", Vec2(0.5f, 1),
                                  Vec2(0, portrait ? -96 : -20), Vec2(330, 64), "CashIcon",
                                  "Level Cash:0", Vec2(0.5f, 1)));
  view._cashText.Reset(
      &Pill(t, "CashPill", Vec2(1, 1), Vec2(-24, -20), Vec2(240, 64), "CashIcon", "0", Vec2(1, 1)));
  // Upright, the level cash pill ends at 96 + 64 = 160, so the buttons have to start lower than
  // they do sideways, where just the corner pills at 84 are above them.
  const float buttonsY = portrait ? -230 : -140;
  // The x offsets of the buttons are the margin of 24 plus half the button's width, which lines
  // their outer edges up with the pills above.
  view._settingsButton.Reset(MakeButton(t, "SettingsButton", "Settings", Vec2(0, 1),
                                        Vec2(24 + 90, buttonsY), Vec2(180, 72), kGrey, 26)
                                 .button);
  view._shopButton.Reset(MakeButton(t, "ShopButton", "Shop", Vec2(1, 1),
                                    Vec2(-24 - 90, buttonsY), Vec2(180, 72), kOrange)
                             .button);
  view._menuButton.Reset(MakeButton(t, "MenuButton", "Garage", Vec2(0, 0), Vec2(24 + 100, 60),
                                    Vec2(200, 80), kGreen, 32)
                             .button);
  return view;
}

GameObject& BuildTutorial(Transform& canvas, HarvestHudLayout& layout) {
  GameObject& root = Stretch(canvas, "TutorialPanel");
  // Between the bottom corner buttons; upright, the hint wraps to three lines and the card
  // stands above them. The field keeps clear of the card (`tutorialTop`).
  const bool portrait = scenes::kit::Portrait();
  // Two lines of hint at the largest text size fill their box to the brim, so a gap under
  // the title keeps the title's descenders off the hint's first line.
  const Vec2 size = portrait ? Vec2(560, 230) : Vec2(660, 164);
  // Upright there is no room beside the garage button, whose top is at 60 + 40 = 100, so the card
  // starts at 120.
  const float bottom = portrait ? 120 : 24;
  // Height of the card's top above the canvas' bottom: 24 + 164 = 188 sideways, 120 + 230 = 350
  // upright. It is derived from the same numbers that place the card, so it stays right when they
  // change.
  layout.tutorialTop = bottom + size.y;
  GameObject& card =
      At(root.transform(), "Card", Vec2(0.5f, 0), Vec2(0, bottom), size, Vec2(0.5f, 0));
  KitPanel(card, "PanelDark");
  GameObject& titleBox =
      At(card.transform(), "Title", Vec2(0.5f, 1), Vec2(0, -10), Vec2(size.x - 40, 52), Vec2(0.5f, 1));
  // The text and the InputHint on the same object take their wording from the same HarvestHints
  // entry; change the entry rather than one of the two uses. The hint below is set up the same
  // way.
  Write(titleBox, HarvestHints::Title().keys, 40, kGold, TextAnchor::MiddleCenter, true);
  titleBox.AddComponent<engine::ui::InputHint>(HarvestHints::Title());
  GameObject& hint = Node(card.transform(), "Hint", Vec2(0), Vec2(1));
  // The title ends 10 + 52 = 62 below the card's top and the hint starts at 76, a gap of 14. The
  // hint box is then 164 - 12 - 76 = 76 high sideways and 142 upright.
  RectOf(hint).SetOffsetMin(Vec2(30, 12));
  RectOf(hint).SetOffsetMax(Vec2(-30, -76));
  Write(hint, HarvestHints::HowToDrive().keys, 24, kWhite);
  hint.AddComponent<engine::ui::InputHint>(HarvestHints::HowToDrive());
  // Arrows at both ends of the card.
  GameObject& left = At(card.transform(), "ArrowLeft", Vec2(0, 0.5f), Vec2(-40, 0), Vec2(64, 64));
  Icon(left, "ArrowIcon", kGold);
  // Both arrows use the same sprite. Half a turn about the centred pivot flips this one without
  // moving it.
  left.transform().SetLocalEulerAngles(engine::Vec3(0, 0, 180));
  Icon(At(card.transform(), "ArrowRight", Vec2(1, 0.5f), Vec2(40, 0), Vec2(64, 64)), "ArrowIcon",
       kGold);
  return root;
}

Game::UI::Hud::GameMenuHudView& BuildGameMenu(Transform& canvas) {
  GameObject& root = Stretch(canvas, "GameMenuHud");
  auto& view = root.AddComponent<Game::UI::Hud::GameMenuHudView>();
  Transform& t = root.transform();
  GameObject& picture = Stretch(t, "Preview");
  auto& raw = picture.AddComponent<engine::ui::RawImage>();
  raw.SetRaycastTarget(false);
  // The picture keeps its proportions and grows until it covers the whole parent. On a screen of
  // another shape its edges are cut off rather than leaving bars.
  picture.AddComponent<engine::ui::AspectRatioFitter>().SetAspectMode(
      engine::ui::AspectMode::EnvelopeParent);
  // Picture and camera both start switched off, and the view is given references to them. Without
  // this the picture would cover the menu from the start, and the camera would render with no
  // preview to show.
  picture.SetActive(false);
  view._rawImage.Reset(&raw);

  // The preview camera stands far above the field, one canvas unit to a pixel.
  GameObject& cameraObject = GameObject::Create("PreviewCamera", &t);
  // The stage lies at z 0. At a canvas scale of 1, with the camera 2000 in front of it and clip
  // planes at 1 and 4000, the stage sits in the middle of the visible depth, so a vehicle turning
  // there is not cut at the front or back.
  cameraObject.transform().SetLocalPosition(engine::Vec3(0, kPreviewStageHeight, -2000));
  auto& camera = cameraObject.AddComponent<engine::Camera>();
  // With no perspective, distance does not change the vehicle's size, so the garage can work out
  // its scale from canvas units alone.
  camera.orthographic = true;
  camera.nearClipPlane = 1;
  camera.farClipPlane = 4000;
  camera.backgroundColor = engine::Color::Hex(0x9cc7e8);
  // Cameras render in rising order of depth, so this one goes before any with a depth above -10.
  camera.depth = -10;
  cameraObject.SetActive(false);
  view._camera.Reset(&camera);

  view._backButton.Reset(
      MakeButton(t, "BackButton", "Back", Vec2(0, 1), Vec2(24 + 80, -52), Vec2(160, 64), kRed)
          .button);
  view._cashText.Reset(
      &Pill(t, "CashPill", Vec2(1, 1), Vec2(-24, -20), Vec2(240, 64), "CashIcon", "0", Vec2(1, 1)));
  return view;
}

Game::UI::Hud::PlayersHudView& BuildGarage(Transform& canvas) {
  GameObject& root = Stretch(canvas, "PlayersHud");
  auto& view = root.AddComponent<Game::UI::Hud::PlayersHudView>();
  Transform& t = root.transform();

  Label(Node(t, "Title", Vec2(0.5f, 1), Vec2(0.5f, 1), Vec2(0, -20), Vec2(400, 64), Vec2(0.5f, 1))
            .transform(),
        "Text", "Garage", 48, kWhite, TextAnchor::MiddleCenter, true);

  // The list: a masked viewport on the left holding the slots' content (upright, across the
  // top, the preview and the actions under it).
  const bool portrait = scenes::kit::Portrait();
  // The two offset calls that follow fix all four edges and replace the position and size given
  // here; adjust the list through the offsets.
  GameObject& list = Node(t, "List", Vec2(0, 0), portrait ? Vec2(1, 1) : Vec2(0, 1), Vec2(24, 24),
                          Vec2(560, -132), Vec2(0, 0));
  RectOf(list).SetOffsetMin(portrait ? Vec2(24, 700) : Vec2(24, 24));
  // The top edge stays 108 below the canvas' top, 24 under the title that ends at 84. Sideways the
  // list is 560 wide, from 24 to 584; upright it runs from 700 up to that edge. The numbers 584
  // and 700 are used again for the preview stage, so change them together.
  RectOf(list).SetOffsetMax(portrait ? Vec2(-24, -108) : Vec2(584, -108));
  // The panel takes presses so that a drag begun in the gap between two slots still scrolls the
  // list.
  Panel(list, Vec4(0.10f, 0.13f, 0.19f, 0.55f), true);
  // Cuts off the slots that are scrolled past the list's edges; otherwise they would be drawn over
  // the title and the preview.
  list.AddComponent<engine::ui::RectMask2D>();
  auto& scroll = list.AddComponent<engine::ui::ScrollRect>();
  // Hung from the viewport's top with its pivot on the top edge, so a change of height moves the
  // lower edge and the first slot keeps its place.
  GameObject& content = Node(list.transform(), "Container", Vec2(0, 1), Vec2(1, 1), Vec2(0, 0),
                             Vec2(0, 0), Vec2(0.5f, 1));
  auto& group = content.AddComponent<engine::ui::VerticalLayoutGroup>();
  group.SetSpacing(14);
  group.SetPadding({12, 12, 12, 12});
  group.SetChildAlignment(TextAnchor::UpperCenter);
  scroll.SetContent(&RectOf(content));
  scroll.SetVertical(true);
  scroll.SetHorizontal(false);
  view._container.Reset(&RectOf(content));
  view._playerSlotPrefab = PlayerSlotPrefab();

  // The preview spot, seen by the menu's camera and slightly tilted toward it: the vehicle
  // turns in the stage the list leaves free (right of it, or under it upright), between the
  // actions and the top bar. The stage is placed in this canvas' own units, which grow past the
  // reference on a screen of another shape, so the vehicle never reaches into the list.
  const float ppu = scenes::kit::PixelsPerUnit();
  // Screen pixels divided by pixels per unit give canvas units: 1920 by 1080 at 1.5 pixels per
  // unit is a canvas of 1280 by 720.
  const Vec2 canvasSize(static_cast<float>(engine::Screen::width()) / ppu,
                        static_cast<float>(engine::Screen::height()) / ppu);
  constexpr float kGap = 12;
  // Top of the action buttons: centred at 70 with a height of 100, they reach up to 120.
  constexpr float kActionsTop = 120;
  const float stageLeft = portrait ? kGap : 584 + kGap;
  // Upright, the stage ends under the list's lower edge at 700. Sideways it ends under the title,
  // whose lower edge is 84 below the top. For a canvas of 1280 by 720 the stage runs from (596,
  // 132) to (1268, 624).
  const float stageTop = portrait ? 700 - kGap : canvasSize.y - 84 - kGap;
  const Vec2 stageMin(stageLeft, kActionsTop + kGap);
  const Vec2 stageMax(canvasSize.x - kGap, stageTop);
  // The largest vehicle's sweep about its pivot, in units of the preview at scale 1: the
  // pivot stands low in it, the canopy high above.
  constexpr float kSweepHalfWidth = 310;
  constexpr float kSweepBelow = 90;
  constexpr float kSweepAbove = 435;
  // The tighter direction decides, and the preview is not enlarged past 1. Sideways at 1280 by 720
  // the stage is 672 by 492, so the ratios are 672 / 620 = 1.08 and 492 / 525 = 0.94, and the
  // scale is 0.94. Upright at 720 by 1280 both are above 1, so it stays 1.
  const float fit = std::min({1.0f, (stageMax.x - stageMin.x) / (2 * kSweepHalfWidth),
                              (stageMax.y - stageMin.y) / (kSweepBelow + kSweepAbove)});
  // The vehicle reaches further above its pivot than below, so the pivot goes below the stage's
  // middle to centre the whole sweep. In the 1280 by 720 case that is 378 - 172.5 * 0.937 = 216.3;
  // from there 90 * 0.937 down ends at 132 and 435 * 0.937 up at 624, exactly the stage's edges.
  const Vec2 pivot(0.5f * (stageMin.x + stageMax.x),
                   0.5f * (stageMin.y + stageMax.y) + 0.5f * (kSweepBelow - kSweepAbove) * fit);
  GameObject& spawn = GameObject::Create("SpawnPlace", &t);
  // `pivot` is counted from the canvas' lower left corner, a local position from its centre, hence
  // the half canvas size taken off: (932, 216.3) becomes (292, -143.7) at 1280 by 720. The added
  // height has to be the one the menu's camera stands at, or the vehicle falls outside its
  // picture.
  spawn.transform().SetLocalPosition(engine::Vec3(pivot.x - 0.5f * canvasSize.x,
                                                  kPreviewStageHeight + pivot.y - 0.5f * canvasSize.y,
                                                  0));
  spawn.transform().SetLocalEulerAngles(engine::Vec3(20, 180, 0));
  spawn.transform().SetLocalScale(engine::Vec3(fit));
  view._spawnPlace.Reset(&spawn);

  // Actions on the clicked vehicle, under the preview.
  const ButtonParts buy =
      MakeButton(t, "BuyButton", "Buy", Vec2(1, 0), Vec2(-340, 70), Vec2(250, 100), kOrange, 30);
  view._buyButton.Reset(buy.button);
  view._buyButtonText.Reset(buy.label);
  // Takes exactly the place of the buy button, 215 to 465 units from the right edge. The select
  // button covers 15 to 205, which leaves 10 between them.
  const ButtonParts upgrade = MakeButton(t, "UpgradeButton", "Upgrade", Vec2(1, 0), Vec2(-340, 70),
                                         Vec2(250, 100), kBlue, 30);
  view._upgradeButton.Reset(upgrade.button);
  view._upgradeButtonText.Reset(upgrade.label);
  // Buy and upgrade never show together; select sits beside either.
  view._selectButton.Reset(MakeButton(t, "SelectButton", "Select", Vec2(1, 0), Vec2(-110, 70),
                                      Vec2(190, 100), kGreen, 34)
                               .button);
  return view;
}

Game::UI::Hud::ShopHudView& BuildShop(Transform& canvas) {
  GameObject& root = ModalRoot(canvas, "ShopHud");
  auto& view = root.AddComponent<Game::UI::Hud::ShopHudView>();
  GameObject& window = Window(root.transform(), "Shop", Vec2(600, 440));
  Transform& w = window.transform();
  view._closeButton.Reset(CloseCross(w));
  // The pill ends 156 below the window's top. The slot reaches 36 + 210 = 246 up from the bottom
  // of a window 440 high, so 38 units stay free between them.
  view._cashText.Reset(&Pill(w, "CashPill", Vec2(0.5f, 1), Vec2(0, -96), Vec2(260, 60), "CashIcon",
                             "0", Vec2(0.5f, 1)));

  GameObject& slotObject =
      At(w, "CashForAdsSlot", Vec2(0.5f, 0), Vec2(0, 36), Vec2(520, 210), Vec2(0.5f, 0));
  // The whole card is the button, so its face has to take presses. The blue price panel just looks
  // like a button: it ignores presses and lets them through to the card.
  Image& card = Panel(slotObject, kCard, true);
  auto& slot = slotObject.AddComponent<Game::UI::Hud::ShopSlotView>();
  Button& slotButton = slotObject.AddComponent<Button>();
  slotButton.SetTargetGraphic(&card);
  scenes::kit::AddButtonFeel(slotObject);
  slot._button.Reset(&slotButton);
  Transform& s = slotObject.transform();
  slot._titleText.Reset(&Write(
      At(s, "Title", Vec2(0.5f, 1), Vec2(0, -12), Vec2(480, 44), Vec2(0.5f, 1)), "", 32, kInk));
  // The icon covers 2 to 54 of this box and the text starts at 60. Both hang under one holder, so
  // the amount can be moved as a unit.
  GameObject& amount = At(s, "Amount", Vec2(0.5f, 0.5f), Vec2(0, 6), Vec2(220, 60));
  Icon(At(amount.transform(), "Icon", Vec2(0, 0.5f), Vec2(28, 0), Vec2(52)), "CashIcon");
  slot._amountText.Reset(
      &Write(Node(amount.transform(), "Text", Vec2(0), Vec2(1), Vec2(30, 0), Vec2(-60, 0)), "", 44,
             kInk, TextAnchor::MiddleLeft));
  GameObject& price = At(s, "Price", Vec2(0.5f, 0), Vec2(0, 16), Vec2(260, 64), Vec2(0.5f, 0));
  Panel(price, kBlue);
  slot._priceText.Reset(
      &Label(price.transform(), "Text", "", 30, kWhite, TextAnchor::MiddleCenter, true));
  view._cashForAdsSlot.Reset(&slot);
  return view;
}

Game::UI::Hud::SettingsHudView& BuildSettings(Transform& canvas) {
  GameObject& root = ModalRoot(canvas, "SettingsHud");
  auto& view = root.AddComponent<Game::UI::Hud::SettingsHudView>();
  GameObject& window = Window(root.transform(), "Settings", Vec2(520, 400));
  Transform& w = window.transform();
  view._closeButton.Reset(CloseCross(w));
  Write(At(w, "Note", Vec2(0.5f, 1), Vec2(0, -96), Vec2(460, 40), Vec2(0.5f, 1)), "Developer tools",
        26, kInk);
  // The 10000 here is caption text. The builder attaches no action, so whatever handles the button
  // sets the real amount, and the two have to be kept equal by hand.
  view._addCashButton.Reset(MakeButton(w, "AddCashButton", "Add 10000 cash", Vec2(0.5f, 0.5f),
                                       Vec2(0, -10), Vec2(380, 80), kGreen, 30)
                                .button);
  view._resetButton.Reset(MakeButton(w, "ResetButton", "Wipe all progress", Vec2(0.5f, 0),
                                     Vec2(0, 70), Vec2(380, 80), kRed, 30)
                              .button);
  return view;
}

// One cash counter band of the level-complete HUD: holder, panel and the video button.
struct CashBand {
  GameObject* holder = nullptr;
  // The coloured panel inside the holder. It is kept apart from the holder because it slides
  // sideways to make room for the video button, which stays where it is.
  RectTransform* popup = nullptr;
  // The amount, not the caption; the caption is fixed text and is not handed out.
  Text* text = nullptr;
  Button* video = nullptr;
};

// The caption is written inside the band, over the amount, so it always reads on the band's
// colour. Upright, the band and its video button share a 720-unit column side by side.
CashBand BuildCashBand(Transform& parent, const std::string& name, float bottom, float top,
                       const std::string& caption, Vec4 color, const std::string& videoLabel) {
  CashBand band;
  const bool portrait = scenes::kit::Portrait();
  const float width = portrait ? 340 : 380;
  // The row is given as fractions of the parent's height, while the panel in it has a fixed
  // height. On a 720-unit screen the two rows, starting at 0.36 and 0.19, put their panels'
  // centres 122 apart, which leaves 18 between panels 104 high. Bring the fractions closer and
  // they touch.
  GameObject& holder = Node(parent, name, Vec2(0, bottom), Vec2(1, top));
  band.holder = &holder;
  GameObject& popup = At(holder.transform(), "Popup", Vec2(0.5f, 0.4f), Vec2(0), Vec2(width, 104));
  Panel(popup, color);
  band.popup = &RectOf(popup);
  GameObject& captionBox = Node(popup.transform(), "Caption", Vec2(0, 1), Vec2(1, 1));
  // The caption takes the strip from 6 to 34 units below the band's top. Its left edge at 96
  // clears the cash icon, which covers 20 to 80.
  RectOf(captionBox).SetOffsetMin(Vec2(96, -34));
  RectOf(captionBox).SetOffsetMax(Vec2(-16, -6));
  Write(captionBox, caption, 22, kInk);
  Icon(At(popup.transform(), "Icon", Vec2(0, 0.5f), Vec2(50, 0), Vec2(60)), "CashIcon");
  GameObject& amount = Node(popup.transform(), "Amount", Vec2(0), Vec2(1));
  // Kept a few units under the caption: at the largest text size both fill their boxes.
  RectOf(amount).SetOffsetMin(Vec2(96, 2));
  // The amount starts 40 below the band's top, 6 under the caption, and is 104 - 40 - 2 = 62 high.
  RectOf(amount).SetOffsetMax(Vec2(-16, -40));
  band.text = &Write(amount, "0", 48, kWhite, TextAnchor::MiddleCenter, true);
  // Overlaps the panel while that is still centred. In a 720-unit column the panel covers 190 to
  // 530 and the button starts at 518 - 125 = 393, so the panel has to slide left before both can
  // be read.
  band.video = MakeButton(holder.transform(), "VideoButton", videoLabel, Vec2(0.72f, 0.4f), Vec2(0),
                          Vec2(portrait ? 250 : 270, 84), kBlue, 30)
                   .button;
  return band;
}

Game::UI::Hud::LevelCompleteHudView& BuildLevelComplete(Transform& canvas,
                                                        HarvestHudLayout& layout) {
  GameObject& root = ModalRoot(canvas, "LevelCompleteHud");
  auto& view = root.AddComponent<Game::UI::Hud::LevelCompleteHudView>();
  // A screen of its own over the field: the play screen's buttons hide under it.
  root.AddComponent<scenes::layout::OwnsScreen>();
  // Upright, the screen keeps to a column of the reference's height in the middle instead of
  // spreading over a tall phone.
  Transform& t = scenes::kit::Portrait()
                     ? At(root.transform(), "Column", Vec2(0.5f), Vec2(0), Vec2(720, 1180)).transform()
                     : root.transform();
  // Ends 92 below the top, 14 above the stars at 106. The stars end at 156, where the vehicle's
  // row starts, so making one of these taller means moving those beneath it.
  Label(At(t, "Title", Vec2(0.5f, 1), Vec2(0, -12),
           Vec2(scenes::kit::Portrait() ? 660 : 800, 80), Vec2(0.5f, 1))
            .transform(),
        "Text", "Level Complete!", 64, kGold, TextAnchor::MiddleCenter, true);

  // Stars under the title, with the slides it took against the field's par, a gap between:
  // at the largest text size the title's glyphs reach past its box.
  GameObject& stars = At(t, "Stars", Vec2(0.5f, 1), Vec2(0, -106), Vec2(560, 50), Vec2(0.5f, 1));
  view._starsHolder.Reset(&stars);
  // The view's array is filled from left to right, so index 0 is the leftmost star. Their centres
  // are at 28, 82 and 136; the last one ends at 161, and the text beside them starts at 180.
  for (int i = 0; i < 3; ++i) {
    GameObject& star = At(stars.transform(), "Star" + std::to_string(i), Vec2(0, 0.5f),
                          Vec2(28 + 54.0f * static_cast<float>(i), 0), Vec2(50, 50));
    view._starImages[static_cast<size_t>(i)].Reset(&Icon(star, "StarIcon", kGold));
  }
  view._movesText.Reset(
      &Write(Node(stars.transform(), "Moves", Vec2(0), Vec2(1), Vec2(90, 0), Vec2(-180, 0)), "", 26,
             kWhite, TextAnchor::MiddleLeft, true));

  // The vehicle on offer, top centre: dark icon, the bright one filling over it.
  GameObject& player =
      At(t, "PlayerHolder", Vec2(0.5f, 1), Vec2(0, -156), Vec2(560, 190), Vec2(0.5f, 1));
  view._playerHolder.Reset(&player);
  Transform& p = player.transform();
  GameObject& iconBack = At(p, "IconBack", Vec2(0, 0.5f), Vec2(95, 0), Vec2(170, 170));
  Panel(iconBack, kPill);
  view._playerIconDark.Reset(
      &Icon(Stretch(iconBack.transform(), "Dark"), "Rounded", Vec4(0.15f, 0.15f, 0.15f, 1)));
  // Lies exactly over the dark icon and is added after it, so the filled part hides the dark one
  // from the bottom up. The progress text comes later still and stays readable over both.
  Image& bright = Icon(Stretch(iconBack.transform(), "Bright"), "Rounded");
  // Replaces the type that Paint picked; a fill amount has an effect on a filled image only.
  bright.SetType(engine::ui::ImageType::Filled);
  bright.SetFillMethod(engine::ui::FillMethod::Vertical);
  bright.SetFillOrigin(engine::ui::FillOrigin::Bottom);
  view._playerIcon.Reset(&bright);
  // The same image as `_playerIcon`: one reference serves for its picture, the other for its fill,
  // so a change made through either shows in both.
  view._playerIconFillImage.Reset(&bright);
  view._playerProgressText.Reset(
      &Label(iconBack.transform(), "Progress", "0%", 40, kWhite, TextAnchor::MiddleCenter, true));
  view._playerLabel.Reset(
      &Write(At(p, "Label", Vec2(0, 1), Vec2(200, -10), Vec2(360, 50), Vec2(0, 1)), "", 36, kWhite,
             TextAnchor::MiddleLeft, true));
  Write(At(p, "Caption", Vec2(0, 1), Vec2(200, -58), Vec2(360, 34), Vec2(0, 1)),
        "New vehicle progress", 24, kWhite, TextAnchor::MiddleLeft, true);
  // This button, the buy button, the select button and the "Selected!" text all stand at (330, 44)
  // and would cover one another. They are alternatives, and none is hidden here, so the choice of
  // the visible one is left to the view.
  view._adsGetPlayerButton.Reset(MakeButton(p, "GetPlayerButton",
                                            "Get it! <sprite=\"AdsIcon\" index=0>", Vec2(0, 0),
                                            Vec2(330, 44), Vec2(260, 76), kBlue, 30)
                                     .button);
  const ButtonParts buy = MakeButton(p, "BuyPlayerButton", "Buy Now", Vec2(0, 0), Vec2(330, 44),
                                     Vec2(260, 84), kOrange, 26);
  view._buyPlayerButton.Reset(buy.button);
  view._buyPlayerButtonText.Reset(buy.label);
  view._selectPlayerButton.Reset(MakeButton(p, "SelectPlayerButton", "Select", Vec2(0, 0),
                                            Vec2(330, 44), Vec2(260, 76), kGreen, 32)
                                     .button);
  GameObject& selected = At(p, "SelectedText", Vec2(0, 0), Vec2(330, 44), Vec2(260, 76));
  Write(selected, "Selected!", 36, kGreen, TextAnchor::MiddleCenter, true);
  view._selectedText.Reset(&selected);

  // The two counters, each in its own band; a panel moves left when its video is on offer.
  const CashBand cash =
      BuildCashBand(t, "CashLvlHolder", 0.36f, 0.52f, "Level cash", Vec4(0.96f, 0.80f, 0.30f, 1),
                    "x2 <sprite=\"AdsIcon\" index=0>");
  // Passes the widgets of the band on to the view; the CashBand itself is a local bundle of
  // pointers and is not kept.
  view._cashLvlHolder.Reset(cash.holder);
  view._cashLvlPopup.Reset(cash.popup);
  view._cashLvlText.Reset(cash.text);
  view._adsCashLvlButton.Reset(cash.video);
  const CashBand lost =
      BuildCashBand(t, "CashLvlLostHolder", 0.19f, 0.35f, "Left on the field",
                    Vec4(0.80f, 0.82f, 0.86f, 1), "Pick up <sprite=\"AdsIcon\" index=0>");
  view._cashLvlLostHolder.Reset(lost.holder);
  view._cashLvlLostPopup.Reset(lost.popup);
  view._cashLvlLostText.Reset(lost.text);
  view._adsCashLvlLostButton.Reset(lost.video);

  const ButtonParts home =
      MakeButton(t, "HomeButton", "Home", Vec2(0.5f, 0), Vec2(-170, 70), Vec2(220, 90), kGrey, 34);
  view._homeButton.Reset(home.button);
  // Shown with the close button once the count has ended.
  home.button->gameObject().SetActive(false);
  // Handed out through the layout as well as the view, so the caller of BuildHarvestHuds can reach
  // the button directly.
  layout.levelCompleteHomeButton = home.button;
  Button* next =
      MakeButton(t, "NextButton", "Next", Vec2(0.5f, 0), Vec2(170, 70), Vec2(260, 90), kGreen, 40)
          .button;
  scenes::kit::Main(*next);
  // "Next" is the button the view knows as its close button; anything that waits for this HUD to
  // be closed waits for a press on it.
  view._closeButton.Reset(next);
  return view;
}

Game::UI::Hud::GameOverHudView& BuildGameOver(Transform& canvas) {
  GameObject& root = ModalRoot(canvas, "GameOverHud");
  auto& view = root.AddComponent<Game::UI::Hud::GameOverHudView>();
  GameObject& window = Window(root.transform(), "Out of time", Vec2(520, 380));
  Transform& w = window.transform();
  // Starts empty, so until something is written here the window shows just its title and the retry
  // button.
  view._lvlCompleteText.Reset(
      &Write(At(w, "Sprite", Vec2(0.5f, 0.5f), Vec2(0, 20), Vec2(200, 120)), "", 96, kWhite));
  // Retry takes the role of the view's close button, and there is no cross in the corner, so this
  // is the one button the window offers.
  view._closeButton.Reset(
      MakeButton(w, "RetryButton", "Retry", Vec2(0.5f, 0), Vec2(0, 70), Vec2(260, 84), kGreen, 36)
          .button);
  return view;
}

Game::UI::Hud::NotEnoughCashHudView& BuildNotEnoughCash(Transform& canvas) {
  GameObject& root = ModalRoot(canvas, "NotEnoughCashHud");
  auto& view = root.AddComponent<Game::UI::Hud::NotEnoughCashHudView>();
  GameObject& window = Window(root.transform(), "Not enough cash", Vec2(520, 320));
  Transform& w = window.transform();
  Icon(At(w, "Icon", Vec2(0.5f, 0.5f), Vec2(0, 30), Vec2(80)), "CashIcon");
  Write(At(w, "Text", Vec2(0.5f, 0.5f), Vec2(0, -30), Vec2(460, 40)),
        "Harvest more crops to earn cash.", 26, kInk);
  // The OK button is the view's close button, so this window gets no corner cross, unlike the shop
  // and settings.
  view._closeButton.Reset(
      MakeButton(w, "CloseButton", "OK", Vec2(0.5f, 0), Vec2(0, 60), Vec2(200, 76), kGreen, 36)
          .button);
  return view;
}

Game::UI::Hud::FieldsRegrownHudView& BuildFieldsRegrown(Transform& canvas) {
  GameObject& root = ModalRoot(canvas, "FieldsRegrownHud");
  auto& view = root.AddComponent<Game::UI::Hud::FieldsRegrownHudView>();
  GameObject& window = Window(root.transform(), "A new season", Vec2(560, 340));
  Transform& w = window.transform();
  Icon(At(w, "Icon", Vec2(0.5f, 0.5f), Vec2(0, 40), Vec2(80)), "StarIcon", kGold);
  Write(At(w, "Text", Vec2(0.5f, 0.5f), Vec2(0, -30), Vec2(500, 80)),
        Game::UI::Hud::FieldsRegrownHudView::kMessage, 26, kInk);
  view._closeButton.Reset(
      MakeButton(w, "CloseButton", "OK", Vec2(0.5f, 0), Vec2(0, 60), Vec2(200, 76), kGreen, 36)
          .button);
  return view;
}

Game::UI::Hud::SplashScreenHudView& BuildSplash(Transform& canvas) {
  GameObject& root = Stretch(canvas, "SplashScreenHud");
  // Opaque, so it serves in place of ModalRoot's dimmed backdrop: it hides the scene while loading
  // and keeps presses from reaching what lies under it.
  Paint(Stretch(root.transform(), "Background"), Vec4(0.36f, 0.62f, 0.27f, 1),
        engine::Sprites::White(), true);
  auto& view = root.AddComponent<Game::UI::Hud::SplashScreenHudView>();
  Transform& t = root.transform();
  Label(At(t, "Title", Vec2(0.5f, 0.6f), Vec2(0), Vec2(900, 120)).transform(), "Text",
        "Furrow Harvest", 88, kGold, TextAnchor::MiddleCenter, true);
  GameObject& bar = At(t, "Bar", Vec2(0.5f, 0.3f), Vec2(0), Vec2(640, 40));
  Panel(bar, kPill);
  // Inset by 6 on all sides, so the dark bar shows as a frame around a fill of 628 by 28.
  GameObject& fill = Node(bar.transform(), "Fill", Vec2(0), Vec2(1), Vec2(0), Vec2(-12, -12));
  Image& fillImage = Paint(fill, kGold, engine::Sprites::White());
  fillImage.SetType(engine::ui::ImageType::Filled);
  fillImage.SetFillMethod(engine::ui::FillMethod::Horizontal);
  fillImage.SetFillOrigin(engine::ui::FillOrigin::Left);
  // The bar starts empty and grows from the left. Without this it would show a filled image's
  // default amount before the first progress arrives.
  fillImage.SetFillAmount(0);
  view._fillBarImage.Reset(&fillImage);
  Write(At(t, "Loading", Vec2(0.5f, 0.3f), Vec2(0, 52), Vec2(400, 40)), "Loading...", 30, kWhite,
        TextAnchor::MiddleCenter, true);
  view._appVersionText.Reset(
      &Write(At(t, "Version", Vec2(1, 0), Vec2(-20, 16), Vec2(240, 36), Vec2(1, 0)), "", 24, kWhite,
             TextAnchor::MiddleRight, true));
  return view;
}

}  // namespace

engine::Prefab CollectibleSlotPrefab() {
  // Holds the builder's address, so the function runs when a slot is made from the prefab, not
  // here.
  return engine::Prefab{"CollectibleSlot", &BuildCollectibleSlot};
}

engine::Prefab PlayerSlotPrefab() { return engine::Prefab{"PlayerSlot", &BuildPlayerSlot}; }

HarvestHudLayout BuildHarvestHuds(Transform& canvas) {
  HarvestHudLayout layout;
  // Siblings are drawn in the order they are made, so this order is also the stacking order: the
  // tutorial lies over the play HUD, the windows over both, and the splash screen over all views.
  layout.gamePlay = &BuildGamePlay(canvas);
  // The layout goes in as well because this builder records the card's top in it;
  // BuildLevelComplete likewise records its home button.
  layout.tutorialPanel = &BuildTutorial(canvas, layout);
  layout.gameMenu = &BuildGameMenu(canvas);
  layout.players = &BuildGarage(canvas);
  layout.shop = &BuildShop(canvas);
  layout.settings = &BuildSettings(canvas);
  layout.levelComplete = &BuildLevelComplete(canvas, layout);
  layout.gameOver = &BuildGameOver(canvas);
  layout.notEnoughCash = &BuildNotEnoughCash(canvas);
  layout.fieldsRegrown = &BuildFieldsRegrown(canvas);
  layout.splash = &BuildSplash(canvas);

  // Made after the splash screen, so the line can be read over any of the HUDs once it is switched
  // on.
  GameObject& debugLine =
      At(canvas, "AdsDebugText", Vec2(0, 0), Vec2(16, 8), Vec2(600, 30), Vec2(0, 0));
  layout.adsDebugText = &Write(debugLine, "", 20, kWhite, TextAnchor::MiddleLeft, true);
  debugLine.SetActive(false);

  // A new view has to be entered here besides getting its own field, or the loop below will not
  // switch it off and it stays visible after the build.
  layout.huds = {layout.gamePlay,      layout.gameMenu,      layout.players,  layout.shop,
                 layout.settings,      layout.levelComplete, layout.gameOver, layout.notEnoughCash,
                 layout.fieldsRegrown, layout.splash};
  // Views are switched off at the end, once their widgets exist and are wired, so the canvas
  // starts blank and showing one is left to the caller.
  for (Game::UI::Hud::BaseHud* hud : layout.huds) hud->gameObject().SetActive(false);
  // The tutorial panel is a plain object without a HUD view, so it is not in `huds` and needs its
  // own call.
  layout.tutorialPanel->SetActive(false);
  return layout;
}

}  // namespace Scenes::HarvestHud
