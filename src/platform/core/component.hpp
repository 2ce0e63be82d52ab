// Components and behaviours: the parts of an object the frame loop calls.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>

#include "platform/core/object.hpp"
#include "platform/core/sequence.hpp"

namespace engine {

class GameObject;
class Transform;
class Collider;
class Engine;

class Component : public Object {
 public:
  ~Component() override;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  const std::string& name() const;
  const std::string& tag() const;
  bool CompareTag(std::string_view tag) const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled and on an object active in the hierarchy.
  bool isActiveAndEnabled() const;
  bool isDestroying() const;

  template <typename T>
  T* GetComponent() const;

  // The hooks, in the order the frame loop calls them.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}

 private:
  friend class GameObject;
  friend class Engine;
  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awakened_ = false;
  bool enableCalled_ = false;  // between OnEnable and OnDisable
  bool started_ = false;
  bool destroying_ = false;
  bool destroyMarked_ = false;
  bool startQueued_ = false;
  // Which per-frame hooks the concrete class overrides; the frame loop calls only those.
  uint8_t hooks_ = 0xFF;
};

namespace detail {
inline constexpr uint8_t kHookFixedUpdate = 1;
inline constexpr uint8_t kHookUpdate = 2;
inline constexpr uint8_t kHookLateUpdate = 4;

// A member named in T resolves to the class that declares it, so comparing with Component's
// own tells whether T (or a base between) overrides the hook.
template <typename T>
constexpr uint8_t HooksOf() {
  uint8_t m = 0;
  if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>)
    m |= kHookFixedUpdate;
  if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) m |= kHookUpdate;
  if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>)
    m |= kHookLateUpdate;
  return m;
}
}  // namespace detail

// A component that can run sequences and delayed calls.
class Behaviour : public Component {
 public:
  ~Behaviour() override;

  // Runs the sequence at once up to its first wait. It stops when this object is deactivated
  // or destroyed, not when this behaviour is disabled.
  SequenceHandle StartSequence(Sequence sequence);
  void StopSequence(SequenceHandle handle);
  void StopAllSequences();

  // Calls method after the given game seconds; cancelled only by CancelInvoke or destruction.
  template <typename T>
  void Invoke(void (T::*method)(), float seconds) {
    InvokeFn([this, method] { (static_cast<T*>(this)->*method)(); }, seconds);
  }
  void CancelInvoke();
  bool IsInvoking() const;

 private:
  void InvokeFn(std::function<void()> fn, float seconds);
};

}  // namespace engine
