// Layout groups, the aspect-ratio fitter and scroll areas.
#include <gtest/gtest.h>

#include <vector>

#include "support/ui_helpers.hpp"

namespace {

using engine::Vec2;
using namespace engine::ui;

// Widgets with known sizes are put under layout components, a frame is run so that the layout pass
// places them, and the resulting screen rectangles are compared with sums worked out by hand.
// Screen y grows upwards, so a vertical stack starts at the container's top and its later children
// have smaller y. LayoutTest serves the groups and the aspect-ratio fitter. ScrollTest builds a
// list taller than its viewport and moves it by code, drag, wheel and flick.
class LayoutTest : public testing_support::UiTest {
 protected:
  // A 300x400 container at (100, 100) with children of the given sizes.
  std::vector<RectTransform*> Column(LayoutGroup& group, const std::vector<Vec2>& sizes) {
    // One child is added for each size, in order, so the returned entry i belongs to sizes[i] and
    // is also the i-th of the new siblings.
    std::vector<RectTransform*> out;
    auto* parent = group.GetComponent<RectTransform>();
    for (size_t i = 0; i < sizes.size(); ++i) {
      auto& rt = *CreateWidget("c" + std::to_string(i), &parent->transform())
                      .GetComponent<RectTransform>();
      rt.SetSizeDelta(sizes[i]);  // centred anchors: the size is the sizeDelta
      out.push_back(&rt);
    }
    return out;
  }
};

TEST_F(LayoutTest, VerticalGroupStacksChildrenWithPaddingAndSpacing) {
  auto& box = Widget("box", nullptr, 100, 100, 300, 400);
  auto& group = box.gameObject().AddComponent<VerticalLayoutGroup>();
  // The order is left, right, top, bottom, as the inner box below shows: 100 + 10 and 400 - 20
  // across, 500 - 30 and 100 + 40 up and down.
  group.SetPadding({10, 20, 30, 40});
  group.SetSpacing(5);
  auto kids = Column(group, {{100, 50}, {200, 60}, {50, 20}});
  struct Case {
    TextAnchor alignment;
    float firstTop;  // screen y of the first child's top
    float x[3];      // screen x of each child's left edge
  };
  // Inner box: x 110..380, y 140..470; the children take 50+60+20+2*5 = 140 of its 330.
  const Case cases[] = {
      {TextAnchor::UpperLeft, 470, {110, 110, 110}},
      {TextAnchor::MiddleCenter, 470 - 95, {195, 145, 220}},
      {TextAnchor::LowerRight, 470 - 190, {280, 180, 330}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.alignment));
    group.SetChildAlignment(c.alignment);
    Frame();
    // Rectangles are given by their lower edge, so each child's distance from the first top
    // includes its own height: 50, then 50 + 5 + 60 = 115, then 115 + 5 + 20 = 140.
    EXPECT_EQ(kids[0]->GetWorldRect(), (UiRect{c.x[0], c.firstTop - 50, 100, 50}));
    EXPECT_EQ(kids[1]->GetWorldRect(), (UiRect{c.x[1], c.firstTop - 115, 200, 60}));
    EXPECT_EQ(kids[2]->GetWorldRect(), (UiRect{c.x[2], c.firstTop - 140, 50, 20}));
  }

  // Inactive and ignoring children take no room.
  group.SetChildAlignment(TextAnchor::UpperLeft);
  kids[0]->gameObject().SetActive(false);
  kids[1]->gameObject().AddComponent<LayoutElement>().SetIgnoreLayout(true);
  Frame();
  // The last child moves right up to the inner top, 470 - 20 = 450, so the skipped children leave
  // no spacing behind either.
  EXPECT_EQ(kids[2]->GetWorldRect(), (UiRect{110, 450, 50, 20}));
}

TEST_F(LayoutTest, ControlledChildrenTakePreferredOrExpandedSizes) {
  auto& box = Widget("box", nullptr, 0, 0, 300, 400);
  auto& group = box.gameObject().AddComponent<VerticalLayoutGroup>();
  group.SetPadding({0, 0, 0, 0});
  group.SetSpacing(10);
  group.SetChildControlWidth(true);
  group.SetChildControlHeight(true);
  group.SetChildForceExpandWidth(true);
  auto kids = Column(group, {{100, 50}, {100, 50}});
  kids[1]->gameObject().AddComponent<LayoutElement>().SetPreferredHeight(80);
  Frame();
  // The first child has no LayoutElement and keeps its own height of 50; the second takes its
  // preferred 80. From the top at 400 that gives 350, then 350 - 10 - 80 = 260. Only the width is
  // expanded so far.
  EXPECT_EQ(kids[0]->GetWorldRect(), (UiRect{0, 350, 300, 50}));
  EXPECT_EQ(kids[1]->GetWorldRect(), (UiRect{0, 260, 300, 80}));

  group.SetChildForceExpandHeight(true);  // the spare 260 is shared equally
  Frame();
  // The spare height is 400 - 50 - 80 - 10 = 260, so each child grows by 130 on top of its
  // preferred height, to 180 and 210. The two do not become equal.
  EXPECT_EQ(kids[0]->GetWorldRect(), (UiRect{0, 220, 300, 180}));
  EXPECT_EQ(kids[1]->GetWorldRect(), (UiRect{0, 0, 300, 210}));
}

TEST_F(LayoutTest, HorizontalGroupRunsLeftToRight) {
  auto& row = Widget("row", nullptr, 0, 0, 500, 100);
  auto& group = row.gameObject().AddComponent<HorizontalLayoutGroup>();
  group.SetPadding({5, 0, 0, 0});
  group.SetSpacing(10);
  group.SetChildAlignment(TextAnchor::MiddleLeft);
  auto kids = Column(group, {{40, 40}, {60, 20}});
  Frame();
  // The row starts after the left padding of 5, and the second child follows at 5 + 40 + 10 = 55.
  // Each is centred in the height of 100 by itself: (100 - 40) / 2 = 30 and (100 - 20) / 2 = 40.
  EXPECT_EQ(kids[0]->GetWorldRect(), (UiRect{5, 30, 40, 40}));
  EXPECT_EQ(kids[1]->GetWorldRect(), (UiRect{55, 40, 60, 20}));
}

TEST_F(LayoutTest, AspectRatioFitterModes) {
  auto& parent = Widget("parent", nullptr, 0, 0, 400, 200);
  auto& rt = *CreateWidget("fitted", &parent.transform()).GetComponent<RectTransform>();
  rt.SetSizeDelta({100, 100});
  auto& fitter = rt.gameObject().AddComponent<AspectRatioFitter>();
  struct Case {
    AspectMode mode;
    float ratio;
    UiRect screen;
  };
  // The order of the rows matters: one widget passes through them all, and some modes start from
  // the size left by the row before. Fitting keeps the whole rectangle inside the 400x200 parent,
  // so ratio 4 gives 400x100; enveloping covers the parent, so the same ratio gives 800x200,
  // sticking out by 200 on either side.
  const Case cases[] = {
      {AspectMode::WidthControlsHeight, 2, {150, 75, 100, 50}},
      {AspectMode::HeightControlsWidth, 2, {150, 75, 100, 50}},  // from the height just set
      {AspectMode::FitInParent, 16.0f / 9.0f, {22.2222f, 0, 355.5556f, 200}},
      {AspectMode::FitInParent, 4, {0, 50, 400, 100}},
      {AspectMode::EnvelopeParent, 4, {-200, 0, 800, 200}},
      {AspectMode::EnvelopeParent, 1, {0, -100, 400, 400}},
      {AspectMode::EnvelopeParent, 0, {0, -100, 400, 400}},  // no ratio: left as it was
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.mode) << " " << c.ratio);
    fitter.SetAspectMode(c.mode);
    fitter.SetAspectRatio(c.ratio);
    Frame();
    const UiRect r = rt.GetWorldRect();
    EXPECT_NEAR(r.x, c.screen.x, 1e-3);
    EXPECT_NEAR(r.y, c.screen.y, 1e-3);
    EXPECT_NEAR(r.width, c.screen.width, 1e-3);
    EXPECT_NEAR(r.height, c.screen.height, 1e-3);
  }
  // The fitted rectangle follows its parent.
  fitter.SetAspectMode(AspectMode::FitInParent);
  fitter.SetAspectRatio(2);
  parent.SetSizeDelta({100, 400});
  Frame();
  // The parent is now narrow, so its width of 100 is the limit: 100 / 2 = 50 high, centred at (400
  // - 50) / 2 = 175.
  EXPECT_EQ(rt.GetWorldRect(), (UiRect{0, 175, 100, 50}));
}

// The viewport covers y 100..400 and the content is 1000 high, which leaves 700 to scroll.
class ScrollTest : public testing_support::UiTest {
 protected:
  ScrollTest() {
    viewport_ = &Widget("viewport", nullptr, 100, 100, 200, 300);
    viewport_->gameObject().AddComponent<Image>();
    viewport_->gameObject().AddComponent<RectMask2D>();
    scroll_ = &viewport_->gameObject().AddComponent<ScrollRect>();
    content_ = &*CreateWidget("content", &viewport_->transform()).GetComponent<RectTransform>();
    // The anchors stretch along the viewport's top edge, so the content is as wide as the
    // viewport, and with the pivot at the top its anchored y is the distance scrolled: 0 at the
    // start of the list, 700 at its end.
    content_->SetAnchors({0, 1}, {1, 1});
    content_->SetPivot({0.5f, 1});
    content_->SetSizeDelta({0, 1000});
    auto& list = content_->gameObject().AddComponent<VerticalLayoutGroup>();
    list.SetSpacing(0);
    // Ten slots of 100 fill the content exactly, so slot i starts i * 100 below its top.
    for (int i = 0; i < 10; ++i) {
      auto& slot = *CreateWidget("slot" + std::to_string(i), &content_->transform())
                        .GetComponent<RectTransform>();
      slot.SetSizeDelta({200, 100});
      slot.gameObject().AddComponent<Image>();
    }
    scroll_->SetContent(content_);
    // The slots get their places in this frame, so each test starts with a list that is already
    // laid out.
    Frame();
  }
  float Top() { return content_->anchoredPosition().y; }
  RectTransform* viewport_ = nullptr;
  RectTransform* content_ = nullptr;
  ScrollRect* scroll_ = nullptr;
};

TEST_F(ScrollTest, ContentIsClampedInsideTheViewport) {
  EXPECT_EQ(Top(), 0);
  // The normalised position runs the other way from Top(): 1 is the start of the list and 0 its
  // end.
  EXPECT_FLOAT_EQ(scroll_->verticalNormalizedPosition(), 1);
  // Content moved by code is pulled back at the next layout pass: showing slot 3 at the top
  // works; asking for slot 9 at the top stops at the end of the list.
  content_->SetAnchoredPosition({0, 300});
  Frame();
  EXPECT_EQ(Top(), 300);
  // The point is 50 below the viewport's top; with 300 scrolled away that is 350 into the content,
  // inside slot 3.
  EXPECT_EQ(Raycast({150, 350}), &content_->transform().GetChild(3).gameObject());
  content_->SetAnchoredPosition({0, 900});
  Frame();
  EXPECT_EQ(Top(), 700);
  EXPECT_FLOAT_EQ(scroll_->verticalNormalizedPosition(), 0);
  content_->SetAnchoredPosition({0, -50});
  Frame();
  EXPECT_EQ(Top(), 0);

  scroll_->SetVerticalNormalizedPosition(0.5f);
  // Half of the 700 range. This setter moves the content at once, with no frame in between.
  EXPECT_FLOAT_EQ(Top(), 350);

  // Short content sits at the top.
  content_->SetSizeDelta({0, 100});
  content_->SetAnchoredPosition({0, 40});
  Frame();
  // Content of 100 in a viewport of 300 has nothing to scroll, so the offset of 40 is dropped.
  EXPECT_EQ(Top(), 0);
}

TEST_F(ScrollTest, DragAndWheelScrollTheContent) {
  // Without inertia the content stops with the pointer, which allows exact distances below.
  scroll_->SetInertia(false);
  // The content follows the pointer, so dragging up by 200 moves on 200 down the list.
  Drag({200, 150}, {200, 350}, 4);
  EXPECT_FLOAT_EQ(Top(), 200);
  Drag({200, 350}, {200, 100}, 5);  // past the top: stops there
  EXPECT_FLOAT_EQ(Top(), 0);

  // The wheel acts on the scroll area under the pointer, so the pointer has to be inside the
  // viewport first.
  engine::Input::SetPointer({200, 200});
  engine::Input::AddScroll({0, -2});  // towards the player: further down the list
  Frame();
  EXPECT_FLOAT_EQ(Top(), 2 * scroll_->scrollSensitivity());
  engine::Input::AddScroll({0, 5});
  Frame();
  EXPECT_FLOAT_EQ(Top(), 0);
  // The wheel outside the viewport does nothing.
  engine::Input::SetPointer({600, 600});
  // The content is at the top, where this same wheel step moved it a moment ago, so staying at 0
  // means the step was ignored.
  engine::Input::AddScroll({0, -2});
  Frame();
  EXPECT_FLOAT_EQ(Top(), 0);
}

TEST_F(ScrollTest, AFlickCoastsAndSlowsDown) {
  std::vector<Vec2> heard;
  scroll_->onValueChanged().AddListener([&](Vec2 v) { heard.push_back(v); });
  Drag({200, 150}, {200, 250}, 2);
  const float released = Top();
  EXPECT_GT(glm::length(scroll_->velocity()), 0);
  Frame(10);
  const float later = Top();
  EXPECT_GT(later, released);
  const float speed = glm::length(scroll_->velocity());
  Frame(10);
  EXPECT_LT(glm::length(scroll_->velocity()), speed);
  Frame(600);
  // Decay alone would only come closer and closer to zero; an exact zero means the movement has
  // really ended within these frames.
  EXPECT_EQ(scroll_->velocity(), Vec2(0));
  EXPECT_LE(Top(), 700);
  ASSERT_FALSE(heard.empty());
  // Listeners receive the normalised position, so a last y below 1 means the list came to rest
  // away from its top.
  EXPECT_LT(heard.back().y, 1);
}

}  // namespace
