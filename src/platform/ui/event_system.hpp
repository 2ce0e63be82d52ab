// Routes the pointer to the widgets: presses, releases, clicks, drags and the wheel go to the
// top-most pointer target under the pointer, in draw order.
//
// The event system is a component on a persistent object; the first Canvas creates one when
// none exists. It works during the Update phase (its own Update): it lays the canvases out,
// reads engine::Input (every pointer: the mouse's button 0 and each finger; the wheel) and
// sends, per pointer and in this order within a frame: press, drag start / drag, release,
// click. A press and release that arrive between two frames make a whole tap in one frame.
//
// Each pointer is routed on its own, as if it were the only one: its press, drags and release
// go to the objects it pressed, whatever the other pointers do, and `pointerId` in the event
// data says which pointer it is. A control held by two pointers at once hears both; one that
// should follow a single finger keeps the id of the press it took and ignores the others.
//
// Hits: a graphic with raycastTarget on, active and enabled, on an enabled root canvas, not
// under a CanvasGroup that stops blocking raycasts, inside every mask above it, containing the
// point in its (scaled, rotated) rectangle. The top-most hit is the last drawn: higher canvas
// sortingOrder first, then later in depth-first hierarchy order.
//
// Which object gets what:
// - Press: the first object from the hit up its parents with a pointer-down handler (or, if
//   none, a click handler). It also selects the first selectable up the parents.
// - Drag: the first object up the parents with a drag handler. Dragging starts once the pointer
//   has moved dragThreshold pixels from the press (at once if the drag object turned the
//   threshold off). If the drag object is not the pressed object, the pressed object gets its
//   release then and no click follows (dragging a list does not click the button under it).
// - Release: the pressed object, wherever the pointer is now.
// - Click: the pressed object, if the first click handler up from the release point's hit is
//   that same object.
#pragma once

#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/object.hpp"
#include "platform/ui/events.hpp"

namespace engine::ui {

class EventSystem : public Component {
 public:
  // The event system in use, or null.
  static EventSystem* current();
  // The current one, creating a persistent one if there is none.
  static EventSystem& Ensure();

  // Whether the pointer is over a pointer target now.
  static bool IsPointerOverGameObject();

  float dragThreshold() const { return dragThreshold_; }
  void SetDragThreshold(float pixels) { dragThreshold_ = pixels; }

  GameObject* currentSelectedGameObject() const { return selected_.get(); }
  // Deselects the old object and selects the new one (null deselects).
  void SetSelectedGameObject(GameObject* go);

  // Whether any pointer is pressing now.
  bool isPressed() const;
  // The press in progress of one pointer (Input::kMousePointer or a finger's id), or null.
  const PointerEventData* pointerData(int pointerId) const;

  // Runs one frame of routing; Update calls it.
  void Process();

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  // What the event system keeps of one pointer between frames.
  struct Track {
    bool used = false;
    int id = 0;
    bool seen = false;  // it was in this frame's pointer list
    bool pressed = false;
    bool eligibleForClick = false;
    bool haveLast = false;
    Vec2 last{0, 0};
    PointerEventData data;
  };
  // The mouse and ten fingers.
  static constexpr int kTracks = 11;

  Track* TrackOf(int id, bool make);
  void Route(Track& t, Vec2 pos, bool down, bool up, bool held);
  void Press(Track& t, Vec2 pos);
  void Move(Track& t, Vec2 pos, Vec2 delta);
  void Release(Track& t, Vec2 pos);
  void Scroll(Vec2 pos, Vec2 scroll);

  float dragThreshold_ = 10;
  Track tracks_[kTracks];
  Ref<GameObject> selected_;
};

// Sends an event to the first object from `start` up its parents that has an active and enabled
// component implementing H, calling fn on each such component there. Returns that object.
template <typename H, typename Fn>
GameObject* ExecuteHierarchy(GameObject* start, Fn&& fn);
// The object ExecuteHierarchy would pick, without sending anything.
template <typename H>
GameObject* FindEventHandler(GameObject* start);
// Calls fn on every active and enabled component of go implementing H; false when none.
template <typename H, typename Fn>
bool Execute(GameObject* go, Fn&& fn);

// ---------------------------------------------------------------------------------------------

template <typename H>
bool HasHandler(const GameObject& go) {
  for (const auto& c : go.components())
    if (dynamic_cast<H*>(c.get()) && c->isActiveAndEnabled()) return true;
  return false;
}

template <typename H, typename Fn>
bool Execute(GameObject* go, Fn&& fn) {
  if (!go || !go->activeInHierarchy()) return false;
  std::vector<Ref<Component>> targets;
  for (const auto& c : go->components())
    if (dynamic_cast<H*>(c.get()) && c->isActiveAndEnabled()) targets.emplace_back(c.get());
  for (auto& r : targets)
    if (Component* c = r.get(); c && c->isActiveAndEnabled()) fn(*dynamic_cast<H*>(c));
  return !targets.empty();
}

template <typename H>
GameObject* FindEventHandler(GameObject* start) {
  for (GameObject* go = start; go;
       go = go->transform().parent() ? &go->transform().parent()->gameObject() : nullptr)
    if (HasHandler<H>(*go)) return go;
  return nullptr;
}

template <typename H, typename Fn>
GameObject* ExecuteHierarchy(GameObject* start, Fn&& fn) {
  GameObject* go = FindEventHandler<H>(start);
  if (go) Execute<H>(go, fn);
  return go;
}

}  // namespace engine::ui
