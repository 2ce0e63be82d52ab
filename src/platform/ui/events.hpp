// Pointer notifications any component can receive, and the listener lists widgets raise.
//
// A component receives an event by deriving from the handler interface. The event system
// sends each event to the first object, from the one hit up through its parents, that has an
// active and enabled component with that interface, and there to every such component (a
// button and its press feel on one object both hear the press).
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/game_object.hpp"
#include "platform/core/math.hpp"
#include "platform/core/object.hpp"

namespace engine::ui {

struct PointerEventData {
  int button = 0;
  // Which pointer: Input::kMousePointer (-1) for the mouse, a finger's id (0, 1, ...) for a
  // touch. Events of different pointers come in the same frame, each with its own data.
  int pointerId = -1;
  Vec2 position{0, 0};       // screen pixels, origin bottom-left
  Vec2 pressPosition{0, 0};  // where the press began
  Vec2 delta{0, 0};          // pointer movement since the last frame
  Vec2 scrollDelta{0, 0};    // wheel notches this frame (y > 0: away from the user)
  bool dragging = false;
  // Set false in OnInitializePotentialDrag to start dragging on the first movement.
  bool useDragThreshold = true;
  Ref<GameObject> pointerPress;           // the object that received the press
  Ref<GameObject> pointerDrag;            // the object that receives the drag
  Ref<GameObject> pointerCurrentRaycast;  // the top-most target under the pointer
};

class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& data) = 0;
};
// Sent to the object that received the press, wherever the pointer is released.
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& data) = 0;
};
// Press and release on the same object, without a drag handed elsewhere in between.
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& data) = 0;
};
class IInitializePotentialDragHandler {
 public:
  virtual ~IInitializePotentialDragHandler() = default;
  virtual void OnInitializePotentialDrag(PointerEventData& data) = 0;
};
class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& data) = 0;
};
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& data) = 0;
};
class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& data) = 0;
};
class IScrollHandler {
 public:
  virtual ~IScrollHandler() = default;
  virtual void OnScroll(PointerEventData& data) = 0;
};
// Selection follows presses: pressing an object selects the first selectable up its parents
// (pressing elsewhere deselects).
class ISelectHandler {
 public:
  virtual ~ISelectHandler() = default;
  virtual void OnSelect() = 0;
};
class IDeselectHandler {
 public:
  virtual ~IDeselectHandler() = default;
  virtual void OnDeselect() = 0;
};

// A list of listeners. Invoke calls the listeners as they stand when it starts; one removed
// meanwhile is skipped, one added meanwhile waits for the next Invoke.
template <typename... Args>
class UiEvent {
 public:
  using Handler = std::function<void(Args...)>;

  // Returns an id for RemoveListener; owner (optional) groups listeners for RemoveListeners.
  int AddListener(Handler handler, const void* owner = nullptr) {
    auto e = std::make_shared<Entry>();
    e->id = nextId_++;
    e->owner = owner;
    e->fn = std::move(handler);
    entries_.push_back(e);
    return e->id;
  }
  bool RemoveListener(int id) {
    return Erase([id](const Entry& e) { return e.id == id; }) > 0;
  }
  int RemoveListeners(const void* owner) {
    return Erase([owner](const Entry& e) { return e.owner == owner; });
  }
  void RemoveAllListeners() {
    Erase([](const Entry&) { return true; });
  }
  int listenerCount() const { return static_cast<int>(entries_.size()); }

  void Invoke(Args... args) {
    const auto snapshot = entries_;
    for (const auto& e : snapshot)
      if (e->alive && e->fn) e->fn(args...);
  }

 private:
  struct Entry {
    int id = 0;
    const void* owner = nullptr;
    Handler fn;
    bool alive = true;
  };
  template <typename Pred>
  int Erase(Pred pred) {
    int n = 0;
    for (auto& e : entries_)
      if (pred(*e)) {
        e->alive = false;
        ++n;
      }
    entries_.erase(
        std::remove_if(entries_.begin(), entries_.end(), [](const auto& e) { return !e->alive; }),
        entries_.end());
    return n;
  }
  std::vector<std::shared_ptr<Entry>> entries_;
  int nextId_ = 1;
};

}  // namespace engine::ui
