// Pointer routing: one pointer (mouse or first touch), button 0, plus the wheel.
#include "platform/ui/event_system.hpp"

#include "platform/core/engine.hpp"
#include "platform/input/input.hpp"
#include "platform/ui/ui_internal.hpp"
#include "platform/ui/ui_system.hpp"

namespace engine::ui {
namespace {
// Turns the pointer's state into handler calls once a frame, through the one instance g_current
// points to. Process lays the canvases out, then runs Press, Move, Release and Scroll as the
// button and wheel require. Press records the press and drag targets in data_; Move and Release
// then act on those recorded objects, not on whatever lies under the pointer by then. Handlers run
// synchronously inside these steps.
EventSystem* g_current = nullptr;

GameObject* HitNow(Vec2 screen) {
  std::vector<detail::GraphicNode> nodes;
  detail::CollectGraphics(nodes);
  const auto hits = detail::HitTest(nodes, screen);
  return hits.empty() ? nullptr : hits.front();
}
}  // namespace

EventSystem* EventSystem::current() { return g_current; }

EventSystem& EventSystem::Ensure() {
  if (g_current) return *g_current;
  GameObject& go = GameObject::Create("EventSystem");
  go.engine().DontDestroyOnLoad(go);
  EventSystem& es = go.AddComponent<EventSystem>();
  // OnEnable may already have claimed the slot during AddComponent; this covers the case where it
  // has not.
  if (!g_current) g_current = &es;
  return es;
}

bool EventSystem::IsPointerOverGameObject() { return Raycast(Input::mousePosition()) != nullptr; }

void EventSystem::OnEnable() {
  // The first enabled instance keeps the role. A later one stays idle, because Update compares
  // itself with g_current, so events are not sent twice.
  if (!g_current) g_current = this;
}

void EventSystem::OnDisable() {
  pressed_ = false;
  data_ = PointerEventData{};
  if (g_current == this) g_current = nullptr;
}

void EventSystem::Update() {
  if (g_current == this) Process();
}

void EventSystem::SetSelectedGameObject(GameObject* go) {
  GameObject* old = selected_.get();
  if (old == go) return;
  // Stored before the callbacks, so a handler that asks for the selection already sees the new
  // object.
  selected_.Reset(go);
  if (old) Execute<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
  if (go) Execute<ISelectHandler>(go, [](ISelectHandler& h) { h.OnSelect(); });
}

void EventSystem::Process() {
  UpdateLayout();
  const Vec2 pos = Input::mousePosition();
  // The first frame has no earlier position, so its delta is zero instead of a jump from the
  // origin.
  const Vec2 delta = havePointer_ ? pos - lastPointer_ : Vec2(0);
  lastPointer_ = pos;
  havePointer_ = true;
  const bool down = Input::GetMouseButtonDown(0);
  const bool up = Input::GetMouseButtonUp(0);
  const bool held = Input::GetMouseButton(0);
  if (pressed_) {
    // Runs before Release so that the frame's last movement reaches the drag target before the
    // drag ends.
    Move(pos, delta);
    if (up || !held) {
      Release(pos);
      // Released and pressed again within one frame: the old press is closed before the new one
      // resets data_.
      if (down && held) Press(pos);
    }
  } else if (down) {
    Press(pos);
    if (!held) Release(pos);  // pressed and released between two frames
  }
  const Vec2 scroll = Input::mouseScrollDelta();
  if (scroll != Vec2(0)) Scroll(pos, scroll);
}

void EventSystem::Press(Vec2 pos) {
  data_ = PointerEventData{};
  data_.position = pos;
  data_.pressPosition = pos;
  GameObject* hit = HitNow(pos);
  data_.pointerCurrentRaycast.Reset(hit);
  pressed_ = true;
  eligibleForClick_ = true;
  SetSelectedGameObject(FindEventHandler<ISelectHandler>(hit));
  GameObject* press = ExecuteHierarchy<IPointerDownHandler>(
      hit, [&](IPointerDownHandler& h) { h.OnPointerDown(data_); });
  // An object that handles only clicks still becomes the pressed object, since Release sends the
  // click to pointerPress alone.
  if (!press) press = FindEventHandler<IPointerClickHandler>(hit);
  data_.pointerPress.Reset(press);
  GameObject* drag = FindEventHandler<IDragHandler>(hit);
  data_.pointerDrag.Reset(drag);
  if (drag)
    Execute<IInitializePotentialDragHandler>(
        drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data_); });
}

void EventSystem::Move(Vec2 pos, Vec2 delta) {
  data_.position = pos;
  data_.delta = delta;
  const bool moving = delta != Vec2(0);
  GameObject* drag = data_.pointerDrag.get();
  if (drag && !data_.dragging && moving) {
    const Vec2 d = pos - data_.pressPosition;
    // Measured from the press point, so slow movement adds up, and compared squared: with a
    // threshold of 10, an offset of (6, 8) gives 100 >= 100 and starts the drag.
    if (!data_.useDragThreshold || glm::dot(d, d) >= dragThreshold_ * dragThreshold_) {
      Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(data_); });
      data_.dragging = true;
      GameObject* press = data_.pointerPress.get();
      if (press && press != drag) {
        // The drag belongs to something else (a list under a button): the press ends here.
        Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data_); });
        data_.pointerPress.Reset();
        eligibleForClick_ = false;
      }
    }
  }
  // The frame that begins a drag also sends its first OnDrag; a pointer held still sends none.
  if (data_.dragging && moving)
    if (GameObject* d = data_.pointerDrag.get())
      Execute<IDragHandler>(d, [&](IDragHandler& h) { h.OnDrag(data_); });
}

void EventSystem::Release(Vec2 pos) {
  data_.position = pos;
  GameObject* hit = HitNow(pos);
  data_.pointerCurrentRaycast.Reset(hit);
  GameObject* press = data_.pointerPress.get();
  if (press) Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data_); });
  // If a child took the pointer-down and only its parent handles clicks, the two objects differ
  // and no click is sent.
  if (press && eligibleForClick_ && FindEventHandler<IPointerClickHandler>(hit) == press)
    Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(data_); });
  if (data_.dragging)
    if (GameObject* d = data_.pointerDrag.get())
      Execute<IEndDragHandler>(d, [&](IEndDragHandler& h) { h.OnEndDrag(data_); });
  data_.dragging = false;
  data_.pointerPress.Reset();
  data_.pointerDrag.Reset();
  pressed_ = false;
  eligibleForClick_ = false;
}

void EventSystem::Scroll(Vec2 pos, Vec2 scroll) {
  // Works on a copy, so scrolling during a press leaves the press's own data_ unchanged.
  PointerEventData e = data_;
  e.position = pos;
  e.scrollDelta = scroll;
  GameObject* hit = HitNow(pos);
  e.pointerCurrentRaycast.Reset(hit);
  ExecuteHierarchy<IScrollHandler>(hit, [&](IScrollHandler& h) { h.OnScroll(e); });
}

}  // namespace engine::ui
