// Transform maths: world placement is composed from the parent chain on demand.
#include "platform/core/transform.hpp"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"

namespace engine {

Vec3 Transform::localEulerAngles() const { return Rotation::ToEuler(localRotation_); }
void Transform::SetLocalEulerAngles(Vec3 d) {
  localRotation_ = Rotation::Euler(d);
  Touch();
}

// Order matters: a point is scaled first, then turned, then moved. With scale 2, no rotation and
// position (5,0,0), the local point (1,0,0) lands at (7,0,0).
Mat4 Transform::localMatrix() const {
  Mat4 m = glm::translate(Mat4(1.0f), localPosition_);
  m *= glm::mat4_cast(localRotation_);
  return glm::scale(m, localScale_);
}

// Kept from one call to the next until this transform or one above it changes: most of a
// level stands still, and the renderer, the physics mirror and the game ask for the same
// placements every frame (a patch's part sits four parents deep). The stamps only grow, so a
// chain's largest one changes with any change along it.
const Mat4& Transform::World(uint64_t& stamp) const {
  uint64_t above = 0;
  // The recursion refreshes the parent before this transform, so both its matrix and its stamp are
  // current when they are combined below.
  const Mat4* parentWorld = parent_ ? &parent_->World(above) : nullptr;
  const uint64_t s = std::max(stamp_, above);
  // If this transform was cached at stamp 5 and its grandparent is then touched at 9, the maximum
  // becomes 9 and the matrix is rebuilt. The cache starts at 0 and stamps start at 1, so the first
  // call computes it.
  if (s != worldStamp_) {
    world_ = parentWorld ? *parentWorld * localMatrix() : localMatrix();
    worldStamp_ = s;
  }
  stamp = s;
  return world_;
}

Mat4 Transform::localToWorldMatrix() const {
  uint64_t stamp = 0;
  return World(stamp);
}

Mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

// Only the parent's matrix is needed, as this transform's own rotation and scale do not move its
// origin.
Vec3 Transform::position() const {
  return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

// Inverts the parent's world matrix, so no scale along the parent chain may be zero.
void Transform::SetPosition(Vec3 p) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
  Touch();
}

Quat Transform::rotation() const {
  return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

// World rotation is parent times local, so the local part is the parent's inverse times q.
// Normalizing stops rounding errors from building up over repeated turns.
void Transform::SetRotation(Quat q) {
  localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * q : q);
  Touch();
}

Vec3 Transform::eulerAngles() const { return Rotation::ToEuler(rotation()); }
void Transform::SetEulerAngles(Vec3 d) { SetRotation(Rotation::Euler(d)); }

// Multiplies scales axis by axis and ignores rotation, so it is only approximate where a turned
// child sits under a non-uniformly scaled parent.
Vec3 Transform::lossyScale() const {
  return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

// A vector of almost no length gives no direction, so the rotation is left as it was.
void Transform::SetForward(Vec3 f) {
  if (glm::length(f) < 1e-6f) return;
  SetRotation(Rotation::LookRotation(f));
}

Vec3 Transform::TransformPoint(Vec3 p) const { return Vec3(localToWorldMatrix() * Vec4(p, 1.0f)); }

Vec3 Transform::InverseTransformPoint(Vec3 p) const {
  return Vec3(worldToLocalMatrix() * Vec4(p, 1.0f));
}

// A local delta is turned by the world rotation but not scaled: 1 along z moves one world unit
// forward even under a parent scaled by 2.
void Transform::Translate(Vec3 delta, bool worldSpace) {
  SetPosition(position() + (worldSpace ? delta : rotation() * delta));
}

// Multiplying on the left turns about the world's axes, on the right about the object's own.
void Transform::Rotate(Vec3 euler, bool worldSpace) {
  const Quat r = Rotation::Euler(euler);
  if (worldSpace)
    SetRotation(r * rotation());
  else {
    localRotation_ = glm::normalize(localRotation_ * r);
    Touch();
  }
}

void Transform::RotateAround(Vec3 point, Vec3 axis, float degrees) {
  if (glm::length(axis) < 1e-6f) return;
  const Quat q = Rotation::AngleAxis(degrees, axis);
  // Swings the offset from the pivot: half a turn about y through the origin takes (1,0,0) to
  // (-1,0,0). The rotation below then turns the object by the same amount.
  SetPosition(point + q * (position() - point));
  SetRotation(q * rotation());
}

void Transform::LookAt(Vec3 worldPoint, Vec3 worldUp) {
  const Vec3 dir = worldPoint - position();
  if (glm::length(dir) < 1e-6f) return;
  SetRotation(Rotation::LookRotation(dir, worldUp));
}

std::vector<Transform*>& Transform::Siblings() const {
  return parent_ ? parent_->children_ : owner_->engine().rootChildren_;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  // A cycle in the parent chain would make the recursive and looping walks up it endless.
  if (parent && (parent == this || parent->IsChildOf(*this))) {
    Log::Errorf("Cannot parent '{}' under its own descendant", owner_->name());
    return;
  }
  // Read before the parent changes, since all three are worked out through the old chain.
  const Vec3 wp = position();
  const Quat wr = rotation();
  const Vec3 ws = lossyScale();
  // Siblings() follows parent_, so the old list must be fetched before the reassignment and the
  // new one after it.
  auto& old = Siblings();
  old.erase(std::remove(old.begin(), old.end(), this), old.end());
  parent_ = parent;
  Touch();
  Siblings().push_back(this);
  if (worldPositionStays) {
    SetPosition(wp);
    SetRotation(wr);
    const Vec3 ps = parent_ ? parent_->lossyScale() : Vec3(1);
    Touch();
    // Divides out the new parent's scale: world scale 2 under a parent scaled 4 gives a local 0.5.
    // Where the parent's scale is 0, the world scale itself is stored instead of dividing by zero.
    localScale_ = Vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                       ps.z != 0 ? ws.z / ps.z : ws.z);
  }
  owner_->engine().OnActiveChanged(*owner_);
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

int Transform::GetSiblingIndex() const {
  const auto& sib = Siblings();
  return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

// The index counts positions after this transform is taken out: in A, B, C, moving A to 2 gives B,
// C, A. Out-of-range values go to the nearest end.
void Transform::SetSiblingIndex(int index) {
  auto& sib = Siblings();
  sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  index = std::clamp(index, 0, static_cast<int>(sib.size()));
  sib.insert(sib.begin() + index, this);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(static_cast<int>(Siblings().size())); }

// Descends one name per pass and takes the first match in sibling order, with no backtracking into
// a later sibling of the same name. An empty path returns this transform.
Transform* Transform::Find(std::string_view path) const {
  const Transform* t = this;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : t->children_)
      if (c->gameObject().name() == part && !c->gameObject().isDestroying()) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    t = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Transform*>(t);
}

// A transform counts as a child of itself.
bool Transform::IsChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &other) return true;
  return false;
}

}  // namespace engine
