// Menu building blocks over the widget model.
#include "scenes/ui_kit.hpp"

#include <algorithm>
#include <cmath>

#include "platform/render/sprite.hpp"
#include "scenes/art/sprites.hpp"

namespace scenes::kit {

using namespace engine;
using namespace engine::ui;

namespace {

// The painted button whose colour is closest to the asked one.
std::string ButtonSprite(Vec4 color) {
  // The comparison is exact, so callers should pass the palette constants themselves. A colour
  // that differs even slightly gets the yellow button.
  if (color == palette::kButtonGo) return "ButtonGreen";
  if (color == palette::kButtonAlt) return "ButtonBlue";
  if (color == palette::kButton) return "ButtonOrange";
  return "ButtonYellow";
}

}  // namespace

void EnsureSprites() {
  // "Coin" stands for the whole set: once it is found, nothing is registered again.
  if (!Sprites::Find("Coin")) art::RegisterGameSprites();
}

GameObject& Canvas(const std::string& name, int sortingOrder) {
  // The sprites come first because Fill looks them up by name while the menu is being built.
  EnsureSprites();
  GameObject& go = CreateCanvas(name, sortingOrder);
  go.GetComponent<engine::ui::Canvas>()->SetReferenceResolution(Vec2(1280, 720), 0.5f);
  return go;
}

GameObject& Box(Transform& parent, const std::string& name, Vec2 anchorMin, Vec2 anchorMax,
                Vec2 offsetMin, Vec2 offsetMax) {
  GameObject& go = CreateWidget(name, &parent);
  auto* rt = go.GetComponent<RectTransform>();
  // The offsets are measured from the anchors, so a positive minimum and a negative maximum shrink
  // the box inwards.
  rt->SetAnchors(anchorMin, anchorMax);
  rt->SetOffsetMin(offsetMin);
  rt->SetOffsetMax(offsetMax);
  return go;
}

GameObject& Place(Transform& parent, const std::string& name, Vec2 anchor, Vec2 offset, Vec2 size) {
  GameObject& go = CreateWidget(name, &parent);
  auto* rt = go.GetComponent<RectTransform>();
  // With both anchors on one point nothing stretches, and the size delta is the widget's full
  // size.
  rt->SetAnchors(anchor, anchor);
  rt->SetSizeDelta(size);
  rt->SetAnchoredPosition(offset);
  return go;
}

engine::ui::Image& Fill(GameObject& go, Vec4 color, const std::string& sprite) {
  auto& img = go.AddComponent<engine::ui::Image>();
  img.SetColor(color);
  if (!sprite.empty()) {
    img.SetSprite(Sprites::Get(sprite));
    const Sprite* s = img.sprite();
    // Sprites with a border are sliced so that their corners keep their shape at any size; the
    // others are drawn whole.
    if (s && (s->border.x > 0 || s->border.y > 0)) img.SetType(ImageType::Sliced);
  }
  return img;
}

Text& Label(GameObject& go, const std::string& text, float size, Vec4 color, TextAnchor align) {
  auto& t = go.AddComponent<Text>();
  t.SetText(text);
  t.SetFontSize(size);
  t.SetColor(color);
  t.SetAlignment(align);
  // Labels let taps through, so a tap on a button's caption still reaches the button.
  t.SetRaycastTarget(false);
  return t;
}

engine::ui::Button& Button(Transform& parent, const std::string& name, const std::string& label,
                           Vec2 anchor, Vec2 offset, Vec2 size, Vec4 color,
                           std::function<void()> onClick) {
  GameObject& go = Place(parent, name, anchor, offset, size);
  // The colour only chooses the sprite. The tint stays white so that the painted colours are not
  // changed.
  auto& img = Fill(go, Vec4(1), ButtonSprite(color));
  auto& b = go.AddComponent<engine::ui::Button>();
  b.SetTargetGraphic(&img);
  // An empty callback is left out, since calling an empty std::function throws.
  if (onClick) b.onClick().AddListener(std::move(onClick));
  GameObject& text = Box(go.transform(), "Label", Vec2(0), Vec2(1), Vec2(8, 4), Vec2(-8, -4));
  // The text takes 45% of the button's height up to a limit of 34: a 60 pixel button gets 27, an
  // 80 pixel one gets 34.
  Label(text, label, std::min(34.0f, size.y * 0.45f), palette::kWhite);
  return b;
}

}  // namespace scenes::kit
