// Place, rotation and scale of an object, and its place among its parent's children.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/math.hpp"

namespace engine {

class GameObject;
class Transform;

namespace detail {
struct TransformChangeList {
  std::vector<Transform*> items;
  bool on = false;
};
}  // namespace detail

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(&owner) {}
  ~Transform() {
    if (changeSlot_ >= 0) Unqueue();
  }
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return *owner_; }

  Vec3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vec3 p) {
    localPosition_ = p;
    Touch();
  }
  Quat localRotation() const { return localRotation_; }
  void SetLocalRotation(Quat q) {
    localRotation_ = glm::normalize(q);
    Touch();
  }
  Vec3 localScale() const { return localScale_; }
  void SetLocalScale(Vec3 s) {
    localScale_ = s;
    Touch();
  }
  Vec3 localEulerAngles() const;
  void SetLocalEulerAngles(Vec3 degrees);

  Vec3 position() const;
  void SetPosition(Vec3 p);
  Quat rotation() const;
  void SetRotation(Quat q);
  Vec3 eulerAngles() const;
  void SetEulerAngles(Vec3 degrees);
  Vec3 lossyScale() const;

  Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
  Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
  Vec3 up() const { return rotation() * Vec3(0, 1, 0); }
  void SetForward(Vec3 f);

  Mat4 localMatrix() const;
  Mat4 localToWorldMatrix() const;
  Mat4 worldToLocalMatrix() const;
  Vec3 TransformPoint(Vec3 p) const;
  Vec3 InverseTransformPoint(Vec3 p) const;
  Vec3 TransformDirection(Vec3 d) const { return rotation() * d; }
  Vec3 InverseTransformDirection(Vec3 d) const { return glm::inverse(rotation()) * d; }

  void Translate(Vec3 delta, bool worldSpace = false);
  void Rotate(Vec3 eulerDegrees, bool worldSpace = false);
  void RotateAround(Vec3 point, Vec3 axis, float degrees);
  void LookAt(Vec3 worldPoint, Vec3 worldUp = Vec3(0, 1, 0));
  void LookAt(const Transform& target, Vec3 worldUp = Vec3(0, 1, 0)) {
    LookAt(target.position(), worldUp);
  }

  Transform* parent() const { return parent_; }
  // Keeps the world placement by default, as moving an object between folders should.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  Transform& root();
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform& GetChild(int index) const { return *children_.at(static_cast<size_t>(index)); }
  const std::vector<Transform*>& children() const { return children_; }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  // Direct child by name, or a path "a/b/c" below this transform.
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform& other) const;

  // Grows whenever this transform or one above it changes (placement or parent), so systems
  // that mirror world placements can skip the ones that stayed put without any maths.
  uint64_t hierarchyStamp() const {
    uint64_t s = stamp_;
    for (const Transform* t = parent_; t; t = t->parent_) s = s > t->stamp_ ? s : t->stamp_;
    return s;
  }

  // The transforms changed (placement or parent) since the list was last cleared, each once,
  // in the order they first changed; a destroyed transform leaves it. Off until a system that
  // mirrors placements switches it on, so a scene without one pays a branch per change. Such
  // a system looks at these and their subtrees instead of at everything it mirrors.
  static void TrackChanges() { changes_.on = true; }
  static const std::vector<Transform*>& changed() { return changes_.items; }
  static void ClearChanged() {
    for (Transform* t : changes_.items) t->changeSlot_ = -1;
    changes_.items.clear();
  }
  // How many mirrored things (static colliders) sit on this very transform; a mirroring
  // system counts them so a walk over a changed subtree can skip the rest cheaply.
  uint32_t watchers() const { return watchers_; }
  void AddWatcher() { ++watchers_; }
  void RemoveWatcher() {
    if (watchers_ > 0) --watchers_;
  }

 private:
  friend class GameObject;
  friend class Engine;
  std::vector<Transform*>& Siblings() const;
  void Touch() {
    stamp_ = ++changeClock_;
    if (changeSlot_ < 0 && changes_.on) Queue();
  }
  void Queue() {
    changeSlot_ = static_cast<int64_t>(changes_.items.size());
    changes_.items.push_back(this);
  }
  void Unqueue() {
    // Swap with the last, so a scene unload stays linear; the order of the rest is kept
    // apart from the one moved into the hole, which only a mirror of placements reads.
    auto& items = changes_.items;
    const auto slot = static_cast<size_t>(changeSlot_);
    Transform* last = items.back();
    items[slot] = last;
    last->changeSlot_ = changeSlot_;
    items.pop_back();
    changeSlot_ = -1;
  }
  static inline uint64_t changeClock_ = 0;
  static inline detail::TransformChangeList changes_;
  // The world matrix as last worked out, and the hierarchy stamp it was worked out at.
  const Mat4& World(uint64_t& stamp) const;
  mutable Mat4 world_{1.0f};
  mutable uint64_t worldStamp_ = 0;
  uint64_t stamp_ = ++changeClock_;
  int64_t changeSlot_ = -1;
  uint32_t watchers_ = 0;

  GameObject* owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vec3 localPosition_{0, 0, 0};
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1, 1, 1};
};

}  // namespace engine
