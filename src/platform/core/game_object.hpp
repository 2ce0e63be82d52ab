// A scene object: name, tag, active flag, its transform and its components.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/object.hpp"
#include "platform/core/transform.hpp"

namespace engine {

// Defines the scene object, which owns its components and embeds one transform. Components are
// added through a template that records their concrete type before handing them over as plain
// Component pointers. Lookups match by dynamic_cast, so asking for a base class also finds derived
// ones, and they pass over components being destroyed. Searches down the tree recurse through the
// transform's children, and searches up follow its parent links.
class Engine;

class GameObject : public Object {
 public:
  ~GameObject() override;

  // Creates an object in the running engine's scene, under parent when given.
  static GameObject& Create(std::string name, Transform* parent = nullptr);

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  // Adds a component; on an active object it gets Awake and OnEnable at once (after the
  // builder when inside one).
  template <typename T, typename... Args>
  T& AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    // The reference stays valid after the move and when the vector grows, because the component
    // itself stays at the same heap address.
    T& ref = *c;
    // Filled in before Attach, which registers the component and no longer knows T.
    static_cast<Component&>(ref).hooks_ = detail::HooksOf<T>();
    Attach(std::move(c));
    return ref;
  }
  template <typename T>
  T* GetComponent() const {
    // Attach order decides which component wins when several match.
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying_) return t;
    return nullptr;
  }
  template <typename T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying_) out.push_back(t);
    return out;
  }
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) {
    // The recursion repeats this test at each level, so an inactive child hides its descendants
    // unless includeInactive is set.
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (Transform* child : transform_.children())
      if (auto* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <typename T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) {
    std::vector<T*> out;
    // One vector is passed down the recursion, giving parents before children without merging
    // lists.
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  template <typename T>
  T* GetComponentInParent() {
    // Starts at this object itself and does not look at active flags, so a match on an inactive
    // ancestor counts too.
    for (Transform* t = &transform_; t; t = t->parent())
      if (auto* c = t->gameObject().GetComponent<T>()) return c;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // True from the Destroy call on (the object still runs until the end of that frame).
  bool isDestroying() const { return destroying_ || destroyMarked_; }
  Engine& engine() const { return *engine_; }

 private:
  friend class Engine;
  friend class Transform;
  friend class Component;
  // Private, so objects are made through the engine, which is a friend; Create takes that path as
  // well.
  GameObject(Engine& engine, std::string name);
  void Attach(std::unique_ptr<Component> c);
  template <typename T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) {
    if (!includeInactive && !activeInHierarchy_) return;
    for (auto* t : GetComponents<T>()) out.push_back(t);
    for (Transform* child : transform_.children())
      child->gameObject().CollectInChildren<T>(out, includeInactive);
  }

  Engine* engine_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool destroying_ = false;
  // Destroy was called; the object goes at the end of the frame.
  bool destroyMarked_ = false;
  bool persistent_ = false;
  bool building_ = false;
  // Declared before components_, so it is destroyed after them and still exists while component
  // destructors run.
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
};

// Placed after the class because the body needs GameObject to be complete.
template <typename T>
T* Component::GetComponent() const {
  return owner_->GetComponent<T>();
}

}  // namespace engine
