// Colliders: settings, shape sizes and joining and leaving the physics world.
#include "platform/physics/collider.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/physics/physics_world.hpp"

namespace engine {

using physics_detail::PhysicsWorld;

namespace {

// Stores collider settings, turns them into world-unit shapes and tells the physics world when
// they change. Setters change a field and call ShapeChanged, which marks the collider dirty only
// while it has a world and is wanted there. Enabling and disabling flip that wanted flag, and
// destruction unregisters. Shape works from the unscaled settings on every call, so scale never
// alters what the getters return.
float Clamped(float v) { return v >= Collider::kMinimumSize ? v : Collider::kMinimumSize; }
float MaxAbs(float a, float b) { return std::max(std::fabs(a), std::fabs(b)); }

}  // namespace

Collider::Collider() : data_(std::make_unique<physics_detail::ColliderData>()) {
  data_->id = physics_detail::NextSerial();
}

Collider::~Collider() {
  // Derived parts are already gone here, so Unregister must not call Shape. data_ is still valid,
  // as members die after this body.
  if (data_->world) data_->world->Unregister(*this);
}

void Collider::OnEnable() {
  // A world already recorded for this collider takes precedence over the current one.
  PhysicsWorld* world = data_->world ? data_->world : PhysicsWorld::Current();
  if (!world) {
    physics_detail::WarnNoPhysicsSystem("collider");
    return;
  }
  world->Register(*this);
  data_->wanted = true;
  world->MarkDirty(*this);
}

void Collider::OnDisable() {
  data_->wanted = false;
  // Marks dirty directly: wanted is now false, so ShapeChanged would skip it.
  if (data_->world) data_->world->MarkDirty(*this);
}

void Collider::ShapeChanged() {
  // Without a world this does nothing, which lets constructors call SetTrigger before the collider
  // is registered.
  if (data_->world && data_->wanted) data_->world->MarkDirty(*this);
}

void Collider::SetTrigger(bool trigger) {
  if (trigger == isTrigger_) return;
  isTrigger_ = trigger;
  ShapeChanged();
}

void Collider::SetCenter(Vec3 center) {
  if (center == center_) return;
  center_ = center;
  ShapeChanged();
}

void Collider::SetMovedByCode(bool moved) {
  if (moved == data_->mover) return;
  data_->mover = moved;
  ShapeChanged();
}

bool Collider::movedByCode() const { return data_->mover; }

Rigidbody* Collider::attachedRigidbody() const { return data_->live ? data_->body : nullptr; }

// Reports live, not wanted: OnEnable and OnDisable set only the request.
bool Collider::inWorld() const { return data_->live; }

float Collider::CheckedSize(float value, const char* what, const Collider* named) {
  // NaN fails this comparison too, so it is replaced by the minimum like a negative size.
  if (value >= kMinimumSize) return value;
  // Constructors run before the component has an object to name.
  Log::Warningf("Collider{}{}: {} {} is too small; using {}", named ? " on " : "",
                named ? named->name() : std::string(), what, value, kMinimumSize);
  return kMinimumSize;
}

// --- box

namespace {
Vec3 CheckedBox(Vec3 size, const Collider* named) {
  // Each axis is checked alone: (5, 0, 2) becomes (5, 0.001, 2) with one warning, about height.
  return {Collider::CheckedSize(size.x, "width", named),
          Collider::CheckedSize(size.y, "height", named),
          Collider::CheckedSize(size.z, "depth", named)};
}
}  // namespace

BoxCollider::BoxCollider(Vec3 size, bool trigger) : size_(CheckedBox(size, nullptr)) {
  SetTrigger(trigger);
}

void BoxCollider::SetSize(Vec3 size) {
  size_ = CheckedBox(size, this);
  ShapeChanged();
}

ColliderShape BoxCollider::Shape(Vec3 scale) const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Box;
  // The absolute value handles mirrored scales: size 2 at scale -3 gives a half extent of 3.
  // Clamping comes before halving, so an axis scaled to zero ends at 0.0005.
  s.halfExtents =
      0.5f * Vec3(Clamped(std::fabs(size_.x * scale.x)), Clamped(std::fabs(size_.y * scale.y)),
                  Clamped(std::fabs(size_.z * scale.z)));
  return s;
}

// --- sphere

SphereCollider::SphereCollider(float radius, bool trigger)
    : radius_(CheckedSize(radius, "radius", nullptr)) {
  SetTrigger(trigger);
}

void SphereCollider::SetRadius(float radius) {
  radius_ = CheckedSize(radius, "radius", this);
  ShapeChanged();
}

ColliderShape SphereCollider::Shape(Vec3 scale) const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Sphere;
  // A sphere can't stretch, so the largest axis scale wins: radius 0.5 at scale (1, -3, 2) becomes
  // 1.5.
  s.radius = Clamped(radius_ * std::max(MaxAbs(scale.x, scale.y), std::fabs(scale.z)));
  return s;
}

// --- capsule

CapsuleCollider::CapsuleCollider(float radius, float height, bool trigger)
    : radius_(CheckedSize(radius, "radius", nullptr)),
      height_(CheckedSize(height, "height", nullptr)) {
  SetTrigger(trigger);
}

void CapsuleCollider::SetRadius(float radius) {
  radius_ = CheckedSize(radius, "radius", this);
  ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
  // A height below the diameter is stored as given; Shape raises it, so shrinking the radius later
  // brings the set height back.
  height_ = CheckedSize(height, "height", this);
  ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
  // Keeps the axis a valid index for scale[direction_] in Shape: 5 becomes 2, -1 becomes 0.
  direction_ = std::clamp(axis, 0, 2);
  ShapeChanged();
}

ColliderShape CapsuleCollider::Shape(Vec3 scale) const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Capsule;
  s.axis = direction_;
  const float along = std::fabs(scale[direction_]);
  // The radius follows the larger of the two scales across the axis.
  const float across = direction_ == 0   ? MaxAbs(scale.y, scale.z)
                       : direction_ == 1 ? MaxAbs(scale.x, scale.z)
                                         : MaxAbs(scale.x, scale.y);
  s.radius = Clamped(radius_ * across);
  // Height can't drop below the two end caps. Radius 0.5 and height 2 along Y at scale (3, 1, 1)
  // give radius 1.5, so height rises from 2 to 3.
  s.height = std::max(Clamped(height_ * along), 2.0f * s.radius);
  return s;
}

}  // namespace engine
