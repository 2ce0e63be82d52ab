// The draw list: order, colours with tints and group alpha, clipping, outlines, text items.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/ui_helpers.hpp"

namespace {

using engine::Vec2;
using engine::Vec4;
using namespace engine::ui;

// Builds small widget trees on the fixture's canvas and checks the flat list of items that
// CollectDrawList makes from them: their order, colours, clip rectangles, corners and text runs.
// List() collects afresh on each call, so a test that changes a widget has to call it again to see
// the effect. Tests look items up by position or, through Find, by the name of the source object.
class DrawListTest : public testing_support::UiTest {
 protected:
  std::vector<UiDrawItem> List() {
    std::vector<UiDrawItem> items;
    CollectDrawList(items);
    return items;
  }
  std::vector<std::string> Names() {
    std::vector<std::string> out;
    for (const auto& i : List()) out.push_back(i.source->name());
    return out;
  }
  // The pointer leads into the caller's vector, so keep that vector in a variable and look again
  // after assigning to it. The first item with the name wins, and null means that nothing of that
  // name is drawn.
  const UiDrawItem* Find(const std::vector<UiDrawItem>& items, const std::string& name) {
    for (const auto& i : items)
      if (i.source->name() == name) return &i;
    return nullptr;
  }
};

TEST_F(DrawListTest, OrderIsCanvasesBySortingThenDepthFirst) {
  auto& top = CreateCanvas("top", 3);
  // Made first yet drawn last: sorting order 3 puts its canvas above the fixture's, and -2 puts
  // "under" below it, whatever the order of creation.
  ImageAt("on top", top.GetComponent<RectTransform>(), 0, 0, 10, 10);
  auto& a = ImageAt("a", nullptr, 0, 0, 10, 10);
  ImageAt("a child", &a.rectTransform(), 0, 0, 5, 5);
  ImageAt("b", nullptr, 0, 0, 10, 10);
  auto& hidden = ImageAt("hidden", nullptr, 0, 0, 10, 10);
  hidden.gameObject().SetActive(false);
  auto& off = ImageAt("off", nullptr, 0, 0, 10, 10);
  off.SetEnabled(false);
  auto& under = CreateCanvas("under", -2);
  ImageAt("under it all", under.GetComponent<RectTransform>(), 0, 0, 10, 10);
  EXPECT_EQ(Names(), (std::vector<std::string>{"under it all", "a", "a child", "b", "on top"}));
  // The child moves along with its parent, because a branch is listed whole before the next
  // sibling.
  a.rectTransform().transform().SetAsLastSibling();
  EXPECT_EQ(Names(), (std::vector<std::string>{"under it all", "b", "a", "a child", "on top"}));
  top.GetComponent<Canvas>()->SetEnabled(false);
  EXPECT_EQ(Names().back(), "a child");
}

TEST_F(DrawListTest, ColoursCarryTintsAndGroupAlpha) {
  auto& panel = Widget("panel", nullptr, 0, 0, 100, 100);
  panel.gameObject().AddComponent<CanvasGroup>().SetAlpha(0.5f);
  // Panel and inner have no graphic, so they add no items of their own, but their group alphas
  // still multiply down to the button.
  auto& inner = Widget("inner", &panel, 0, 0, 100, 100);
  inner.gameObject().AddComponent<CanvasGroup>().SetAlpha(0.5f);
  auto& button = ButtonAt("button", &inner, 0, 0, 50, 50);
  auto* image = button.GetComponent<Image>();
  image->SetColor({1, 0, 0, 0.8f});
  auto items = List();
  ASSERT_EQ(items.size(), 1u);
  // Alpha is 0.8 * 0.5 * 0.5 = 0.2.
  EXPECT_EQ(items[0].color, Vec4(1, 0, 0, 0.2f));
  button.SetInteractable(false);
  items = List();
  const Vec4 d = button.disabledColor();
  // The disabled tint multiplies the image's colour channel by channel, so green and blue stay 0
  // whatever the tint holds.
  EXPECT_EQ(items[0].color, Vec4(d.r, 0, 0, 0.8f * d.a * 0.25f));
  auto& fresh = button.gameObject().AddComponent<CanvasGroup>();
  // With the parents counted, the three groups would give 0.125; cut off from them, the factor is
  // this group's own 0.5.
  fresh.SetIgnoreParentGroups(true);  // starts again from its own alpha
  fresh.SetAlpha(0.5f);
  items = List();
  EXPECT_NEAR(items[0].color.a, 0.8f * d.a * 0.5f, 1e-6);
  // Faded out completely (as a fade overlay rests between fades): nothing is drawn.
  fresh.SetAlpha(0);
  EXPECT_TRUE(List().empty());
}

TEST_F(DrawListTest, MasksClipTheirChildrenOnly) {
  auto& viewport = ImageAt("viewport", nullptr, 100, 100, 200, 100);
  viewport.gameObject().AddComponent<Mask>();
  auto& item = ImageAt("item", &viewport.rectTransform(), 0, 0, 50, 50);
  // Measured from item, whose corner is at (100, 100), so this mask covers 140 to 240 on both
  // axes.
  auto& inner = Widget("inner", &item.rectTransform(), 40, 40, 100, 100);
  inner.gameObject().AddComponent<RectMask2D>();
  ImageAt("deep", &inner, 0, 0, 10, 10);
  auto items = List();
  ASSERT_EQ(items.size(), 3u);
  // A mask does not clip its own graphic, just what lies below it in the tree.
  EXPECT_FALSE(items[0].clipped);
  EXPECT_TRUE(items[1].clipped);
  EXPECT_EQ(items[1].clipRect, (UiRect{100, 100, 200, 100}));
  // The viewport ends at y = 200, so the overlap runs from 140 to 240 in x and from 140 to 200 in
  // y, which is 100 x 60.
  EXPECT_EQ(items[2].clipRect, (UiRect{140, 140, 100, 60}));  // both masks at once
  viewport.GetComponent<Mask>()->SetShowMaskGraphic(false);
  items = List();
  EXPECT_EQ(Find(items, "viewport"), nullptr);
  // The item ends at y = 150, so at y = 180 the viewport is the one target under the pointer.
  EXPECT_EQ(Raycast({120, 180}), &viewport.gameObject());  // hidden, still catches the pointer
}

TEST_F(DrawListTest, ImagesTextsAndOutlines) {
  // The sprite registry is static, so it is emptied here and again at the end to keep names from
  // leaking between tests.
  engine::Sprites::Clear();
  const engine::Sprite* tall = engine::Sprites::Register("tall", engine::Image(10, 20));
  auto& icon = ImageAt("icon", nullptr, 100, 100, 100, 100);
  icon.SetSprite(tall);
  // The 10x20 sprite grows by the smaller of 100 / 10 and 100 / 20, which is 5, so it fills the
  // height and takes half the width.
  icon.SetPreserveAspect(true);
  icon.rectTransform().SetPivot({0.5f, 0.5f});  // the box is now (50, 50)..(150, 150)
  auto& bar = ImageAt("bar", nullptr, 0, 300, 200, 20);
  bar.SetType(ImageType::Filled);
  bar.SetFillMethod(FillMethod::Horizontal);
  bar.SetFillOrigin(FillOrigin::Left);
  bar.SetFillAmount(0.57f);
  auto& outline = bar.gameObject().AddComponent<Outline>();
  outline.SetEffectColor({1, 1, 0, 1});
  outline.SetEffectDistance({-3, -3});
  auto& label = Widget("label", nullptr, 0, 500, 300, 40).gameObject().AddComponent<Text>();
  label.SetText("Level <color=green>MAX</color>");
  label.SetFontSize(24);
  label.SetAlignment(TextAnchor::MiddleCenter);
  label.SetColor({1, 1, 1, 0.5f});
  auto& raw = Widget("raw", nullptr, 0, 0, 64, 32).gameObject().AddComponent<RawImage>();
  raw.SetTexture(engine::MakeRenderTexture(64, 32));
  raw.SetUvRect({0, 0, 1, 0.5f});

  const auto items = List();
  const UiDrawItem* i = Find(items, "icon");
  ASSERT_NE(i, nullptr);
  EXPECT_EQ(i->kind, UiDrawKind::Image);
  EXPECT_EQ(i->sprite, tall);
  EXPECT_EQ(i->corners[0], Vec2(75, 50));  // 50x100, centred about the pivot
  EXPECT_EQ(i->corners[2], Vec2(125, 150));

  const UiDrawItem* b = Find(items, "bar");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->kind, UiDrawKind::FilledImage);
  EXPECT_FLOAT_EQ(b->fillAmount, 0.57f);
  // The bar was given no sprite, and the list supplies the plain white one in its place.
  EXPECT_EQ(b->sprite, engine::Sprites::White());
  EXPECT_TRUE(b->outline);
  EXPECT_EQ(b->outlineColor, Vec4(1, 1, 0, 1));
  EXPECT_EQ(b->outlineOffset, Vec2(-3, -3));

  const UiDrawItem* t = Find(items, "label");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->kind, UiDrawKind::Text);
  ASSERT_EQ(t->runs->size(), 2u);
  EXPECT_EQ((*t->runs)[1].text, "MAX");
  // The tag sets the hue, but the text's alpha of 0.5 still applies.
  EXPECT_EQ((*t->runs)[1].color, Vec4(0, 1, 0, 0.5f));
  // Any other value here would be multiplied in a second time; the text's own colour would turn
  // alpha 0.5 into 0.25.
  EXPECT_EQ(t->color, Vec4(1));  // the run colours already hold the text's colour
  EXPECT_EQ(t->fontSize, 24);
  EXPECT_EQ(t->alignment, TextAnchor::MiddleCenter);
  EXPECT_EQ(t->localSize, Vec2(300, 40));

  const UiDrawItem* r = Find(items, "raw");
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->kind, UiDrawKind::RawImage);
  EXPECT_EQ(r->texture, raw.texture());
  EXPECT_EQ(r->uvRect, Vec4(0, 0, 1, 0.5f));
  engine::Sprites::Clear();
}

TEST_F(DrawListTest, CornersFollowScaleAndRotation) {
  auto& img = ImageAt("img", nullptr, 100, 100, 40, 20);
  img.rectTransform().SetPivot({0.5f, 0.5f});  // pivot now at (100, 100)
  img.transform().SetLocalScale({2, 2, 1});
  img.transform().SetLocalEulerAngles({0, 0, 90});
  const auto items = List();
  ASSERT_EQ(items.size(), 1u);
  const auto& c = items[0].corners;
  // The lower-left corner (-20, -10) doubled and turned a quarter: (20, -40) from the pivot.
  EXPECT_NEAR(c[0].x, 120, 1e-3);
  EXPECT_NEAR(c[0].y, 60, 1e-3);
  // Corner 2 lies opposite corner 0: (20, 10) doubled is (40, 20), and a quarter turn makes it
  // (-20, 40) from the pivot.
  EXPECT_NEAR(c[2].x, 80, 1e-3);
  EXPECT_NEAR(c[2].y, 140, 1e-3);
  // The size stays as it was before scaling and turning; the corners alone carry the transform.
  EXPECT_EQ(items[0].localSize, Vec2(40, 20));
}

}  // namespace
