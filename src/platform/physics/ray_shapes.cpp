// Ray against box (slabs), sphere (quadratic) and capsule (side quadratic and two end balls),
// all in the shape's own frame.
#include "platform/physics/ray_shapes.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::physics_detail {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

bool RayBox(const btVector3& he, const btVector3& o, const btVector3& d, float maxT, float& t,
            btVector3& n) {
  float enter = -kInf, leave = kInf;
  int axis = -1;
  float side = 0;
  for (int a = 0; a < 3; ++a) {
    if (std::fabs(d[a]) < 1e-12f) {
      if (o[a] < -he[a] || o[a] > he[a]) return false;
      continue;
    }
    const float inv = 1.0f / d[a];
    float t1 = (-he[a] - o[a]) * inv;
    float t2 = (he[a] - o[a]) * inv;
    float s = -1;
    if (t1 > t2) {
      std::swap(t1, t2);
      s = 1;
    }
    if (t1 > enter) {
      enter = t1;
      axis = a;
      side = s;
    }
    leave = std::min(leave, t2);
    if (enter > leave) return false;
  }
  // Starting inside (or the box behind) is not a hit.
  if (axis < 0 || enter < 0 || enter > maxT) return false;
  t = enter;
  n.setValue(0, 0, 0);
  n[axis] = side;
  return true;
}

// Entry into a ball of radius r at c; false from inside.
bool RayBall(const btVector3& c, float r, const btVector3& o, const btVector3& d, float& t) {
  const btVector3 oc = o - c;
  const float b = oc.dot(d);
  const float cc = oc.length2() - r * r;
  if (cc <= 0) return false;
  const float disc = b * b - cc;
  if (disc < 0) return false;
  t = -b - std::sqrt(disc);
  return t >= 0;
}

bool RayCapsule(int up, float halfHeight, float r, const btVector3& o, const btVector3& d,
                float maxT, float& t, btVector3& n) {
  // Starting inside: nearer the axis segment than the radius.
  btVector3 onAxis(0, 0, 0);
  onAxis[up] = std::clamp(o[up], -halfHeight, halfHeight);
  if ((o - onAxis).length2() <= r * r) return false;

  float best = kInf;
  btVector3 bestN(0, 0, 0);
  // The side: a cylinder around the axis, kept between the end balls' centres.
  const int u = (up + 1) % 3, v = (up + 2) % 3;
  const float a = d[u] * d[u] + d[v] * d[v];
  if (a > 1e-12f) {
    const float b = o[u] * d[u] + o[v] * d[v];
    const float c = o[u] * o[u] + o[v] * o[v] - r * r;
    const float disc = b * b - a * c;
    if (disc >= 0) {
      const float s = (-b - std::sqrt(disc)) / a;
      const float along = o[up] + s * d[up];
      if (s >= 0 && along >= -halfHeight && along <= halfHeight) {
        best = s;
        bestN.setValue(0, 0, 0);
        bestN[u] = o[u] + s * d[u];
        bestN[v] = o[v] + s * d[v];
      }
    }
  }
  for (float end : {-halfHeight, halfHeight}) {
    btVector3 c(0, 0, 0);
    c[up] = end;
    float s;
    if (RayBall(c, r, o, d, s) && s < best) {
      best = s;
      bestN = o + d * s - c;
    }
  }
  if (best > maxT) return false;
  t = best;
  n = bestN.normalized();
  return true;
}

}  // namespace

RayResult RayEnter(const btCollisionShape& shape, const btTransform& at, const btVector3& from,
                   const btVector3& dir, float maxT, float& t, btVector3& normal) {
  const btMatrix3x3& basis = at.getBasis();
  // Into the shape's frame: the basis is a rotation, so its transpose undoes it.
  const btVector3 o = (from - at.getOrigin()) * basis;
  const btVector3 d = dir * basis;
  btVector3 n;
  bool hit = false;
  switch (shape.getShapeType()) {
    case BOX_SHAPE_PROXYTYPE:
      hit = RayBox(static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin(), o, d, maxT, t,
                   n);
      break;
    case SPHERE_SHAPE_PROXYTYPE: {
      const float r = static_cast<const btSphereShape&>(shape).getRadius();
      hit = RayBall(btVector3(0, 0, 0), r, o, d, t) && t <= maxT;
      if (hit) n = (o + d * t).normalized();
      break;
    }
    case CAPSULE_SHAPE_PROXYTYPE: {
      const auto& c = static_cast<const btCapsuleShape&>(shape);
      hit = RayCapsule(c.getUpAxis(), c.getHalfHeight(), c.getRadius(), o, d, maxT, t, n);
      break;
    }
    default:
      return RayResult::Unsupported;
  }
  if (!hit) return RayResult::Miss;
  normal = basis * n;
  return RayResult::Hit;
}

}  // namespace engine::physics_detail
