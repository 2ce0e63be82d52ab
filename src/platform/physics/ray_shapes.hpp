// Exact ray entry tests for the three collider shapes. Far cheaper than the general convex cast,
// which matters for long rays that pass the bounds of many colliders.
#pragma once

#include <btBulletCollisionCommon.h>

namespace engine::physics_detail {

enum class RayResult { Miss, Hit, Unsupported };

// Where a ray from `from` along the unit vector `dir` first enters the shape placed at `at`,
// within maxT. A ray that starts inside the shape misses it.
RayResult RayEnter(const btCollisionShape& shape, const btTransform& at, const btVector3& from,
                   const btVector3& dir, float maxT, float& t, btVector3& normal);

}  // namespace engine::physics_detail
