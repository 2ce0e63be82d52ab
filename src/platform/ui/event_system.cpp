// Pointer routing: every pointer (the mouse's button 0 and each finger) on its own, plus the
// wheel.
#include "platform/ui/event_system.hpp"

#include "platform/core/engine.hpp"
#include "platform/input/input.hpp"
#include "platform/ui/ui_internal.hpp"
#include "platform/ui/ui_system.hpp"

namespace engine::ui {
namespace {
// Turns each frame's pointer list into handler calls on game objects. Update runs Process only on
// the instance held in g_current, so other enabled instances stay idle. Process refreshes the
// layout, finds a Track for each pointer, and Route picks Press, Move or Release from the track's
// state and the frame's flags. The objects chosen in Press stay in the track's event data until
// Release, so later events go to them and not to whatever lies under the pointer by then.
EventSystem* g_current = nullptr;

// The node list is collected again on each call, so a test made after a handler has run does not
// reuse an older list. Returns null when nothing is hit.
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
  // Needed if adding the component has not already run OnEnable; otherwise the next Ensure would
  // create a second object.
  if (!g_current) g_current = &es;
  return es;
}

bool EventSystem::IsPointerOverGameObject() { return Raycast(Input::mousePosition()) != nullptr; }

void EventSystem::OnEnable() {
  if (!g_current) g_current = this;
}

void EventSystem::OnDisable() {
  // Presses in progress are dropped here without sending a release or an end of drag.
  for (Track& t : tracks_) t = Track{};
  if (g_current == this) g_current = nullptr;
}

bool EventSystem::isPressed() const {
  for (const Track& t : tracks_)
    if (t.used && t.pressed) return true;
  return false;
}

// A hovering mouse keeps a track but yields null, as only a pressed one counts. The result points
// into tracks_, so the pointer's next press overwrites it.
const PointerEventData* EventSystem::pointerData(int pointerId) const {
  for (const Track& t : tracks_)
    if (t.used && t.id == pointerId && t.pressed) return &t.data;
  return nullptr;
}

EventSystem::Track* EventSystem::TrackOf(int id, bool make) {
  Track* free = nullptr;
  for (Track& t : tracks_) {
    if (t.used && t.id == id) return &t;
    // The search goes on after a free slot is found, because the id may still sit in a later one.
    if (!t.used && !free) free = &t;
  }
  if (!make || !free) return nullptr;
  *free = Track{};
  free->used = true;
  free->id = id;
  return free;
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
  for (Track& t : tracks_) t.seen = false;
  const int n = Input::pointerCount();
  for (int i = 0; i < n; ++i) {
    const PointerState& p = Input::pointer(i);
    // A finger gets a track only in the frame it goes down; the mouse gets one at once, so its
    // movement is known before a press.
    Track* t = TrackOf(p.id, p.pressed || p.id == Input::kMousePointer);
    if (!t) continue;
    t->seen = true;
    Route(*t, p.position, p.pressed, p.released, p.held);
  }
  // A finger that left the list without lifting (the input was reset) lets go where it was,
  // clicking nothing.
  for (Track& t : tracks_)
    if (t.used && !t.seen) {
      t.eligibleForClick = false;
      if (t.pressed) Release(t, t.last);
      t = Track{};
    }
  const Vec2 scroll = Input::mouseScrollDelta();
  if (scroll != Vec2(0)) Scroll(Input::pointer(0).position, scroll);
}

void EventSystem::Route(Track& t, Vec2 pos, bool down, bool up, bool held) {
  // A pointer's first frame has no movement: a finger touching is not a drag.
  const Vec2 delta = t.haveLast ? pos - t.last : Vec2(0);
  t.last = pos;
  t.haveLast = true;
  if (t.pressed) {
    Move(t, pos, delta);
    // The last movement has been sent by now. Up together with down and held means the pointer
    // lifted and pressed again within the frame, so a new press follows.
    if (up || !held) {
      Release(t, pos);
      if (down && held) Press(t, pos);
    }
  } else if (down) {
    Press(t, pos);
    if (!held) Release(t, pos);  // pressed and released between two frames
  }
  // A finger's track ends with its release; the mouse's stays for its movement.
  if (!t.pressed && !held && t.id != Input::kMousePointer) t = Track{};
}

void EventSystem::Press(Track& t, Vec2 pos) {
  PointerEventData& data_ = t.data;
  data_ = PointerEventData{};
  data_.pointerId = t.id;
  data_.position = pos;
  data_.pressPosition = pos;
  GameObject* hit = HitNow(pos);
  data_.pointerCurrentRaycast.Reset(hit);
  t.pressed = true;
  t.eligibleForClick = true;
  // A hit without a selectable parent gives null here, which clears the selection.
  SetSelectedGameObject(FindEventHandler<ISelectHandler>(hit));
  GameObject* press = ExecuteHierarchy<IPointerDownHandler>(
      hit, [&](IPointerDownHandler& h) { h.OnPointerDown(data_); });
  if (!press) press = FindEventHandler<IPointerClickHandler>(hit);
  data_.pointerPress.Reset(press);
  GameObject* drag = FindEventHandler<IDragHandler>(hit);
  data_.pointerDrag.Reset(drag);
  if (drag)
    Execute<IInitializePotentialDragHandler>(
        drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data_); });
}

void EventSystem::Move(Track& t, Vec2 pos, Vec2 delta) {
  PointerEventData& data_ = t.data;
  data_.position = pos;
  data_.delta = delta;
  const bool moving = delta != Vec2(0);
  GameObject* drag = data_.pointerDrag.get();
  if (drag && !data_.dragging && moving) {
    const Vec2 d = pos - data_.pressPosition;
    // Squared lengths avoid a root: with threshold 10, a move of (6, 8) gives 36 + 64 = 100, which
    // starts the drag.
    if (!data_.useDragThreshold || glm::dot(d, d) >= dragThreshold_ * dragThreshold_) {
      Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(data_); });
      data_.dragging = true;
      GameObject* press = data_.pointerPress.get();
      if (press && press != drag) {
        // The drag belongs to something else (a list under a button): the press ends here.
        Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data_); });
        data_.pointerPress.Reset();
        t.eligibleForClick = false;
      }
    }
  }
  // The drag object is read again because OnBeginDrag may have destroyed it. The frame that begins
  // a drag also sends its first OnDrag.
  if (data_.dragging && moving)
    if (GameObject* d = data_.pointerDrag.get())
      Execute<IDragHandler>(d, [&](IDragHandler& h) { h.OnDrag(data_); });
}

void EventSystem::Release(Track& t, Vec2 pos) {
  PointerEventData& data_ = t.data;
  data_.position = pos;
  GameObject* hit = HitNow(pos);
  data_.pointerCurrentRaycast.Reset(hit);
  GameObject* press = data_.pointerPress.get();
  if (press) Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data_); });
  // A drag on the pressed object itself keeps the click eligible; dragging is still true here, so
  // the handler can tell the two apart.
  if (press && t.eligibleForClick && FindEventHandler<IPointerClickHandler>(hit) == press)
    Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(data_); });
  if (data_.dragging)
    if (GameObject* d = data_.pointerDrag.get())
      Execute<IEndDragHandler>(d, [&](IEndDragHandler& h) { h.OnEndDrag(data_); });
  data_.dragging = false;
  data_.pointerPress.Reset();
  data_.pointerDrag.Reset();
  t.pressed = false;
  t.eligibleForClick = false;
}

void EventSystem::Scroll(Vec2 pos, Vec2 scroll) {
  // Separate event data keeps the wheel from disturbing a mouse press in progress.
  PointerEventData e;
  e.pointerId = Input::kMousePointer;
  e.position = pos;
  e.scrollDelta = scroll;
  GameObject* hit = HitNow(pos);
  e.pointerCurrentRaycast.Reset(hit);
  ExecuteHierarchy<IScrollHandler>(hit, [&](IScrollHandler& h) { h.OnScroll(e); });
}

}  // namespace engine::ui
