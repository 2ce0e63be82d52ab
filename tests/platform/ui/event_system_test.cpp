// Pointer routing: the top-most target under the pointer gets the events, handlers are found
// up the parents, clicks need press and release on the same object, drags go to their owner.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/ui_helpers.hpp"

namespace {

using engine::Vec2;
using namespace engine::ui;

// Writes down every pointer event it receives.
class Recorder : public engine::Component,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
 public:
  // Names are kept in order of arrival, so a test can compare the whole sequence and not just
  // which events came.
  std::vector<std::string> events;
  // A copy of the data from the latest event, overwritten by each new one, which lets tests read
  // it after the dispatch is over.
  PointerEventData last;
  void OnPointerDown(PointerEventData& d) override { Note("down", d); }
  void OnPointerUp(PointerEventData& d) override { Note("up", d); }
  void OnPointerClick(PointerEventData& d) override { Note("click", d); }
  void OnBeginDrag(PointerEventData& d) override { Note("begin", d); }
  void OnDrag(PointerEventData& d) override { Note("drag", d); }
  void OnEndDrag(PointerEventData& d) override { Note("end", d); }

 private:
  void Note(const char* what, PointerEventData& d) {
    events.emplace_back(what);
    last = d;
  }
};

// Only hears presses, like a button's press feel.
class PressFeel : public engine::Component, public IPointerDownHandler, public IPointerUpHandler {
 public:
  // It counts presses without handling clicks, so it can share an object with a button and leave
  // the clicking to it.
  int downs = 0, ups = 0;
  void OnPointerDown(PointerEventData&) override { ++downs; }
  void OnPointerUp(PointerEventData&) override { ++ups; }
};

using Events = std::vector<std::string>;

class EventSystemTest : public testing_support::UiTest {
 protected:
  // The image gives the object something for the pointer to hit; the recorder on the same object
  // then receives the events.
  Recorder& RecorderAt(const std::string& name, RectTransform* parent, float x, float y, float w,
                       float h) {
    return ImageAt(name, parent, x, y, w, h).gameObject().AddComponent<Recorder>();
  }
};

TEST_F(EventSystemTest, TopMostTargetGetsThePress) {
  // Spans 100 to 300 on both axes, and "front" spans 150 to 350, so (200, 200) lies on both.
  auto& back = RecorderAt("back", nullptr, 100, 100, 200, 200);
  auto& front = RecorderAt("front", nullptr, 150, 150, 200, 200);
  // Sits at the parent's corner and covers 100 to 140, clear of "front". The [0] only dereferences
  // the pointer that GetComponent returns.
  auto& child =
      RecorderAt("child", &back.gameObject().GetComponent<RectTransform>()[0], 0, 0, 40, 40);
  Tap({200, 200});  // both siblings: the later one is on top
  EXPECT_EQ(front.events, (Events{"down", "up", "click"}));
  EXPECT_TRUE(back.events.empty());
  Tap({120, 120});  // a child is drawn over its parent
  EXPECT_EQ(child.events, (Events{"down", "up", "click"}));
  EXPECT_TRUE(back.events.empty());
  // Left of "front" and above the child, so only "back" is under the pointer.
  Tap({110, 250});
  EXPECT_EQ(back.events, (Events{"down", "up", "click"}));
  Tap({50, 50});  // nothing there
  // Three taps that hit something, three events each; the tap on empty space adds none.
  EXPECT_EQ(back.events.size() + front.events.size() + child.events.size(), 9u);
}

TEST_F(EventSystemTest, HigherSortingOrderWinsWhateverTheCreationOrder) {
  auto& over = CreateCanvas("over", 10);
  auto& under = CreateCanvas("under", -1);
  auto& a = RecorderAt("a", over.GetComponent<RectTransform>(), 0, 0, 100, 100);
  auto& b = RecorderAt("b", under.GetComponent<RectTransform>(), 0, 0, 100, 100);
  auto& c = RecorderAt("c", nullptr, 0, 0, 100, 100);  // the fixture's canvas, order 0
  Tap({50, 50});
  EXPECT_EQ(a.events.size(), 3u);
  EXPECT_TRUE(b.events.empty());
  EXPECT_TRUE(c.events.empty());
  // Now below both other canvases, at -1 and 0, so the fixture's canvas comes out on top.
  over.GetComponent<Canvas>()->SetSortingOrder(-5);
  Tap({50, 50});
  EXPECT_EQ(c.events.size(), 3u);
}

TEST_F(EventSystemTest, TargetsThatDoNotCatchThePointerLetItThrough) {
  auto& below = RecorderAt("below", nullptr, 0, 0, 100, 100);
  auto& above = ImageAt("above", nullptr, 0, 0, 100, 100);
  // A way to make the upper image ignore the pointer, paired with the step that takes it back.
  struct Case {
    const char* what;
    std::function<void()> apply, undo;
  };
  // The lambdas hold "above" by reference, which works because they run only within this test.
  const std::vector<Case> cases = {
      {"raycast target off", [&] { above.SetRaycastTarget(false); },
       [&] { above.SetRaycastTarget(true); }},
      {"inactive", [&] { above.gameObject().SetActive(false); },
       [&] { above.gameObject().SetActive(true); }},
      {"graphic disabled", [&] { above.SetEnabled(false); }, [&] { above.SetEnabled(true); }},
      {"group not blocking",
       [&] { above.gameObject().AddComponent<CanvasGroup>().SetBlocksRaycasts(false); },
       [&] { engine().Destroy(*above.GetComponent<CanvasGroup>()); }},
  };
  // Each case is tried both ways. The tap after the undo shows that the change itself let the
  // pointer through, and returns the scene to its start for the next case.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.apply();
    below.events.clear();
    Tap({50, 50});
    EXPECT_EQ(below.events, (Events{"down", "up", "click"}));
    c.undo();
    // Gives the undo, including the destroyed group, a frame to take hold before the next tap.
    Frame();
    below.events.clear();
    Tap({50, 50});
    // The image above catches the press but has no handlers. The recorder is its sibling and not
    // its parent, so the search up the parents does not reach it.
    EXPECT_TRUE(below.events.empty());
  }
}

TEST_F(EventSystemTest, GroupsBlockWholeBranchesUnlessAChildGroupStartsAfresh) {
  auto& panel = Widget("panel", nullptr, 0, 0, 400, 400);
  auto& group = panel.gameObject().AddComponent<CanvasGroup>();
  // This one setting also covers "inner", which has no group of its own.
  group.SetBlocksRaycasts(false);
  auto& inner = RecorderAt("inner", &panel, 0, 0, 100, 100);
  auto& fresh = RecorderAt("fresh", &panel, 200, 200, 100, 100);
  auto& freshGroup = fresh.gameObject().AddComponent<CanvasGroup>();
  // Cuts the link to the panel's group, so that the new group's own setting, which still blocks,
  // decides.
  freshGroup.SetIgnoreParentGroups(true);
  Tap({50, 50});
  Tap({250, 250});
  EXPECT_TRUE(inner.events.empty());
  EXPECT_EQ(fresh.events.size(), 3u);
  EXPECT_FALSE(EventSystem::current() == nullptr);
  engine::Input::SetPointer({50, 50});
  // The pointer is inside "inner", but an object that lets rays through does not count as being
  // under it.
  EXPECT_FALSE(EventSystem::IsPointerOverGameObject());
  engine::Input::SetPointer({250, 250});
  EXPECT_TRUE(EventSystem::IsPointerOverGameObject());
}

TEST_F(EventSystemTest, MasksClipHits) {
  auto& viewport = Widget("viewport", nullptr, 100, 100, 100, 100);
  viewport.gameObject().AddComponent<RectMask2D>();
  // The item reaches from 150 to 350 while the viewport ends at 200, so only the corner up to 200
  // can be hit.
  auto& item = RecorderAt("item", &viewport, 50, 50, 200, 200);  // pokes out of the viewport
  Tap({180, 180});
  EXPECT_EQ(item.events.size(), 3u);
  Tap({250, 250});  // on the item, outside the mask
  EXPECT_EQ(item.events.size(), 3u);
}

TEST_F(EventSystemTest, EventsGoToTheFirstHandlerUpTheParents) {
  auto& surface = RecorderAt("surface", nullptr, 0, 0, 500, 500);
  auto& rt = *surface.GetComponent<RectTransform>();
  auto& label = ImageAt("label", &rt, 10, 10, 50, 50);  // no handlers of its own
  Tap({20, 20});
  EXPECT_EQ(surface.events, (Events{"down", "up", "click"}));
  // The event data names the object that was hit, even though a parent handled the event.
  EXPECT_EQ(surface.last.pointerCurrentRaycast.get(), &label.gameObject());
}

TEST_F(EventSystemTest, ButtonClicksNeedPressAndReleaseOnIt) {
  auto& a = ButtonAt("a", nullptr, 0, 0, 100, 100);
  auto& b = ButtonAt("b", nullptr, 200, 0, 100, 100);
  int clicksA = 0, clicksB = 0;
  a.onClick().AddListener([&] { ++clicksA; });
  b.onClick().AddListener([&] { ++clicksB; });

  // Input is only queued here; the following Frame hands it to the event system. Splitting press
  // and release over two frames lets the test look at the state in between.
  engine::Input::PointerDown(0, {50, 50});
  Frame();
  EXPECT_TRUE(a.isPressed());
  engine::Input::PointerUp(0, {250, 50});  // released on the other button
  Frame();
  EXPECT_FALSE(a.isPressed());
  EXPECT_EQ(clicksA + clicksB, 0);

  Tap({50, 50});
  EXPECT_EQ(clicksA, 1);

  // Press and release arriving between two frames still make a click.
  engine::Input::PointerDown(0, {250, 50});
  engine::Input::PointerUp(0, {250, 50});
  // One frame works through both queued events in order, so the press is not lost to the release
  // that came after it.
  Frame();
  EXPECT_EQ(clicksB, 1);

  // Pressing on empty space and releasing over a button is no click either.
  engine::Input::PointerDown(0, {150, 50});
  // The point lies in the gap between the first button, which ends at 100, and the second, which
  // starts at 200.
  Frame();
  engine::Input::PointerUp(0, {50, 50});
  Frame();
  EXPECT_EQ(clicksA, 1);
}

TEST_F(EventSystemTest, NonInteractableButtonsDoNotClickOrPress) {
  auto& button = ButtonAt("b", nullptr, 0, 0, 100, 100);
  auto& feel = button.gameObject().AddComponent<PressFeel>();
  int clicks = 0;
  button.onClick().AddListener([&] { ++clicks; });
  auto* image = button.GetComponent<Image>();

  button.SetInteractable(false);
  // A frame has to pass before the image shows the new tint.
  Frame();
  EXPECT_EQ(image->tint(), button.disabledColor());
  Tap({50, 50});
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(feel.downs, 1);  // the press still lands on the button (nothing below gets it)

  button.SetInteractable(true);
  auto& group = button.gameObject().AddComponent<CanvasGroup>();
  // The button's own flag is on again, so the group alone makes it non-interactable here.
  group.SetInteractable(false);
  Frame();
  EXPECT_FALSE(button.IsInteractable());
  EXPECT_EQ(image->tint(), button.disabledColor());
  Tap({50, 50});
  EXPECT_EQ(clicks, 0);

  group.SetInteractable(true);
  engine::Input::PointerDown(0, {50, 50});
  Frame();
  // Read while the button is held, which is why this press is not done with Tap.
  EXPECT_EQ(image->tint(), button.pressedColor());
  engine::Input::PointerUp(0, {50, 50});
  Frame();
  EXPECT_EQ(image->tint(), button.normalColor());
  EXPECT_EQ(clicks, 1);
  // One press while disabled, one under the disabled group and one that clicked; each reached this
  // handler.
  EXPECT_EQ(feel.downs, 3);
  EXPECT_EQ(feel.ups, 3);
}

TEST_F(EventSystemTest, DragGoesToItsOwnerAndReleaseToThePressedObject) {
  auto& surface = RecorderAt("surface", nullptr, 0, 0, 400, 400);
  Drag({100, 100}, {300, 160}, 4);
  // Guards the indexing below, which reads two events from the front and three from the back.
  ASSERT_GE(surface.events.size(), 5u);
  EXPECT_EQ(surface.events.front(), "down");
  EXPECT_EQ(surface.events[1], "begin");
  // The end of a drag has a fixed order: up first, then the click if there is one, then end.
  EXPECT_EQ(surface.events[surface.events.size() - 3], "up");
  EXPECT_EQ(surface.events[surface.events.size() - 2], "click");  // released on itself
  EXPECT_EQ(surface.events.back(), "end");
  EXPECT_EQ(surface.last.pressPosition, Vec2(100, 100));
  EXPECT_EQ(surface.last.position, Vec2(300, 160));

  // Released off the surface: the up still comes here (a swipe reads its own vector), no click.
  surface.events.clear();
  // Three steps of 100 give three drag events, with "begin" ahead of the first. The release at x
  // 600 is beyond the surface, which ends at 400.
  Drag({300, 300}, {600, 300}, 3);
  EXPECT_EQ(surface.events, (Events{"down", "begin", "drag", "drag", "drag", "up", "end"}));
  EXPECT_EQ(surface.last.position - surface.last.pressPosition, Vec2(300, 0));

  // Moves within the threshold are a tap, not a drag.
  surface.events.clear();
  // The pointer travels (4, 3), a distance of 5, too little to begin a drag.
  Drag({100, 100}, {104, 103}, 2);
  EXPECT_EQ(surface.events, (Events{"down", "up", "click"}));
}

TEST_F(EventSystemTest, DraggingAListUnderAButtonScrollsInsteadOfClicking) {
  auto& viewport = Widget("viewport", nullptr, 0, 0, 200, 200);
  viewport.gameObject().AddComponent<Image>();
  viewport.gameObject().AddComponent<RectMask2D>();
  auto& scroll = viewport.gameObject().AddComponent<ScrollRect>();
  // Covers y -400 to 200, so its top edge meets the viewport's and 400 units hang below it.
  auto& content = Widget("content", &viewport, 0, -400, 200, 600);
  scroll.SetContent(&content);
  // Without inertia the content stops where the pointer leaves it, so its position can be checked
  // exactly.
  scroll.SetInertia(false);
  auto& button = ButtonAt("button", &content, 0, 450, 200, 50);  // on screen at y 50..100
  int clicks = 0;
  button.onClick().AddListener([&] { ++clicks; });
  Frame();

  Drag({100, 75}, {100, 175}, 5);
  // The button travels with the content and is still under the pointer at release. The click is
  // withheld because the press became a drag owned by the scroll view.
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(button.isPressed());
  // The content follows the pointer one to one: -400 plus the 100 dragged.
  EXPECT_NEAR(content.anchoredPosition().y, -300, 1e-3);
  // The button now covers y 150 to 200, so the same spot that ended the drag hits it.
  Tap({100, 175});
  EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, EachFingerIsAPointerOfItsOwn) {
  using engine::Input;
  auto& pedal = RecorderAt("pedal", nullptr, 0, 0, 200, 200);
  auto& wheel = RecorderAt("wheel", nullptr, 600, 0, 200, 200);
  auto& button = ButtonAt("button", nullptr, 1000, 0, 200, 200);
  int clicks = 0;
  button.onClick().AddListener([&] { ++clicks; });
  // Two fingers held on two controls at once; each hears only its own finger.
  Input::TouchDown(70, {100, 100});
  Input::TouchDown(71, {700, 100});
  Frame();
  EXPECT_EQ(pedal.events, (Events{"down"}));
  EXPECT_EQ(wheel.events, (Events{"down"}));
  EXPECT_EQ(pedal.last.pointerId, 0);
  EXPECT_EQ(wheel.last.pointerId, 1);
  EXPECT_EQ(Input::touchCount(), 2);
  EXPECT_TRUE(Input::GetMouseButton(0));  // the first finger stands in for the single pointer
  for (int i = 1; i <= 3; ++i) {
    Input::TouchMove(71, {700.0f + 40.0f * static_cast<float>(i), 100});
    Frame();
  }
  EXPECT_EQ(pedal.events, (Events{"down"}));
  EXPECT_EQ(wheel.events, (Events{"down", "begin", "drag", "drag", "drag"}));
  EXPECT_EQ(wheel.last.position, Vec2(820, 100));
  // The second finger lifts: only the wheel lets go; the pedal stays held.
  Input::TouchUp(71, {820, 100});
  Frame();
  EXPECT_EQ(wheel.events.back(), "end");
  EXPECT_EQ(pedal.events, (Events{"down"}));
  EXPECT_TRUE(EventSystem::current()->isPressed());
  ASSERT_NE(EventSystem::current()->pointerData(0), nullptr);
  EXPECT_EQ(EventSystem::current()->pointerData(1), nullptr);
  // A new finger gets the lowest free id and taps the button while the pedal is held; two
  // fingers on one button hold it until both lift.
  Input::TouchDown(72, {1100, 100});
  Input::TouchDown(73, {1150, 100});
  Frame();
  EXPECT_TRUE(button.isPressed());
  Input::TouchUp(72, {1100, 100});
  Frame();
  EXPECT_TRUE(button.isPressed());
  EXPECT_EQ(clicks, 1);
  Input::TouchUp(73, {1150, 100});
  Frame();
  EXPECT_FALSE(button.isPressed());
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(pedal.events, (Events{"down"}));
  // The first finger lifts: its release goes to the pedal, and the single pointer lets go.
  Input::TouchUp(70, {100, 100});
  Frame();
  EXPECT_EQ(pedal.events, (Events{"down", "up", "click"}));
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_EQ(Input::pointerCount(), 1);  // only the mouse is left
  // A tap whose finger lands and lifts between two frames is a whole tap.
  Input::TouchDown(74, {1100, 100});
  Input::TouchUp(74, {1100, 100});
  Frame();
  EXPECT_EQ(clicks, 3);
  // A finger held while the input is reset lets go of what it pressed.
  Input::TouchDown(75, {100, 100});
  Frame();
  Input::Reset();
  Frame();
  EXPECT_EQ(pedal.events.back(), "up");
  EXPECT_FALSE(EventSystem::current()->isPressed());
}

TEST_F(EventSystemTest, PressingSelectsAndPressingElsewhereDeselects) {
  auto& a = ButtonAt("a", nullptr, 0, 0, 100, 100);
  Tap({50, 50});
  EXPECT_EQ(EventSystem::current()->currentSelectedGameObject(), &a.gameObject());
  Tap({500, 500});
  EXPECT_EQ(EventSystem::current()->currentSelectedGameObject(), nullptr);
}

TEST_F(EventSystemTest, ListenersRemovedDuringAClickAreSkipped) {
  auto& button = ButtonAt("b", nullptr, 0, 0, 100, 100);
  std::vector<int> calls;
  // The first listener holds this by reference and reads it when the click comes, by which time
  // the real id has been stored.
  int second = 0;
  button.onClick().AddListener([&] {
    calls.push_back(1);
    button.onClick().RemoveListener(second);
    // A listener added during a click joins the list but does not run for that same click.
    button.onClick().AddListener([&] { calls.push_back(3); });
  });
  second = button.onClick().AddListener([&] { calls.push_back(2); });
  // Only the address matters: it is the key by which the listener is removed later.
  const int owner = 0;
  button.onClick().AddListener([&] { calls.push_back(4); }, &owner);
  Tap({50, 50});
  // Listener 2 was removed before its turn and 3 was added too late, while 4 still runs although
  // the list changed ahead of it.
  EXPECT_EQ(calls, (std::vector<int>{1, 4}));
  EXPECT_EQ(button.onClick().RemoveListeners(&owner), 1);
  // Listeners 1 and 3 are still registered at this point and would otherwise add calls on the next
  // tap.
  button.onClick().RemoveAllListeners();
  Tap({50, 50});
  EXPECT_EQ(calls.size(), 2u);
}

}  // namespace
