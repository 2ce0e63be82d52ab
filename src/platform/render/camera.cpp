// Camera registry and projection maths.
#include "platform/render/camera.hpp"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/game_object.hpp"
#include "platform/core/screen.hpp"

namespace engine {
namespace {

using Cameras = detail::InstanceList<Camera>;

float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

}  // namespace

// Registration follows the object's lifetime, not its enabled state, which is why main and
// allCameras filter the list themselves.
Camera::Camera() { Cameras::Add(this); }
Camera::~Camera() { Cameras::Remove(this); }

// A tagged camera ends the search at once, while the first untagged one is only remembered, since
// a tagged one may still follow. Depth plays no part.
Camera* Camera::main() {
  Camera* first = nullptr;
  for (Camera* c : Cameras::All()) {
    if (!c->isActiveAndEnabled()) continue;
    if (c->CompareTag("MainCamera")) return c;
    if (!first) first = c;
  }
  return first;
}

const std::vector<Camera*>& Camera::allCameras() {
  // Asked every frame: one list kept between calls, sorted by insertion (a scene has a few
  // cameras, and stable_sort would allocate its buffer each time).
  static std::vector<Camera*> out;
  out.clear();
  for (Camera* c : Cameras::All()) {
    if (!c->isActiveAndEnabled()) continue;
    out.push_back(c);
    // The new camera sinks past strictly greater depths only, so equal depths stay in registry
    // order: depths 1, 0, 1 become 0, 1, 1 with the two 1s unswapped.
    for (size_t i = out.size() - 1; i > 0 && out[i - 1]->depth > out[i]->depth; --i)
      std::swap(out[i - 1], out[i]);
  }
  return out;
}

int Camera::targetWidth() const { return targetTexture ? targetTexture->width() : Screen::width(); }
int Camera::targetHeight() const {
  return targetTexture ? targetTexture->height() : Screen::height();
}

// Clamps the edges rather than the size, so a rect hanging off the target is cut, not shifted: x
// -0.25 with width 0.5 covers 0 to 0.25. A negative width or height becomes 0.
Vec4 Camera::pixelRect() const {
  const float w = static_cast<float>(targetWidth());
  const float h = static_cast<float>(targetHeight());
  const float x0 = Clamp01(rect.x), y0 = Clamp01(rect.y);
  const float x1 = Clamp01(rect.x + rect.z), y1 = Clamp01(rect.y + rect.w);
  return {x0 * w, y0 * h, std::max(0.0f, x1 - x0) * w, std::max(0.0f, y1 - y0) * h};
}

int Camera::pixelWidth() const { return static_cast<int>(std::lround(pixelRect().z)); }
int Camera::pixelHeight() const { return static_cast<int>(std::lround(pixelRect().w)); }

float Camera::aspect() const {
  const Vec4 r = pixelRect();
  // A viewport without height would divide by zero, so it counts as square.
  return r.w > 0 ? r.z / r.w : 1.0f;
}

Mat4 Camera::worldToCameraMatrix() const {
  const Transform& t = transform();
  // Built from position and rotation alone, so the object's scale does not stretch the view.
  const Mat4 world = glm::translate(Mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
  // The flip comes after the inverse: a point 5 units ahead has local z 5 and must get eye z -5.
  return glm::scale(Mat4(1.0f), Vec3(1, 1, -1)) * glm::inverse(world);
}

Mat4 Camera::projectionMatrix() const {
  const float a = aspect();
  // Both projections divide by f - n, so a far plane at or before the near one is pushed just past
  // it.
  const float n = nearClipPlane, f = std::max(farClipPlane, nearClipPlane + 1e-4f);
  if (orthographic) {
    const float h = orthographicSize;
    return glm::ortho(-h * a, h * a, -h, h, n, f);
  }
  return glm::perspective(glm::radians(fieldOfView), a, n, f);
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
  const Vec4 clip = viewProjectionMatrix() * Vec4(world, 1.0f);
  // In perspective, w is 0 for points in the camera's own plane. Points behind have a negative w
  // and come out mirrored, so callers must check z before using x and y.
  const float w = std::abs(clip.w) < 1e-12f ? 1e-12f : clip.w;
  const Vec3 ndc = Vec3(clip) / w;
  const Transform& t = transform();
  const float z = glm::dot(world - t.position(), t.forward());
  return {(ndc.x + 1) * 0.5f, (ndc.y + 1) * 0.5f, z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  const Vec3 v = WorldToViewportPoint(world);
  const Vec4 r = pixelRect();
  // Adding the rect's corner gives target pixels, not viewport pixels: with a rect from 400 and
  // 400 wide, x 0.5 lands on 600.
  return {r.x + v.x * r.z, r.y + v.y * r.w, v.z};
}

Vec3 Camera::ViewportToWorldPoint(Vec3 v) const {
  const float nx = v.x * 2 - 1, ny = v.y * 2 - 1;
  const float a = aspect();
  Vec3 local;
  if (orthographic) {
    local = {nx * orthographicSize * a, ny * orthographicSize, v.z};
  } else {
    const float th = std::tan(glm::radians(fieldOfView) * 0.5f);
    // At distance 1 the view is tan(fov / 2) high above its centre, and scaling by z widens it: at
    // 60 degrees and z 10 the top edge is about 5.77 up.
    local = Vec3(nx * th * a, ny * th, 1.0f) * v.z;
  }
  const Transform& t = transform();
  return t.position() + t.rotation() * local;
}

Vec3 Camera::ScreenToWorldPoint(Vec3 s) const {
  const Vec4 r = pixelRect();
  // An empty viewport has no positions to divide by, so its centre is used.
  const float vx = r.z > 0 ? (s.x - r.x) / r.z : 0.5f;
  const float vy = r.w > 0 ? (s.y - r.y) / r.w : 0.5f;
  return ViewportToWorldPoint({vx, vy, s.z});
}

Ray Camera::ViewportPointToRay(Vec2 v) const {
  const float nx = v.x * 2 - 1, ny = v.y * 2 - 1;
  const float a = aspect();
  const Transform& t = transform();
  const Quat q = t.rotation();
  Ray ray;
  if (orthographic) {
    // Orthographic rays are parallel, so the viewport point moves the origin and leaves the
    // direction alone.
    ray.origin =
        t.position() + q * Vec3(nx * orthographicSize * a, ny * orthographicSize, nearClipPlane);
    ray.direction = glm::normalize(q * Vec3(0, 0, 1));
  } else {
    const float th = std::tan(glm::radians(fieldOfView) * 0.5f);
    const Vec3 local(nx * th * a, ny * th, 1.0f);
    // Local z is exactly 1 here, so scaling by the near distance lands on the near plane.
    // Normalising first would put the origin on a sphere instead.
    ray.origin = t.position() + q * (local * nearClipPlane);
    ray.direction = glm::normalize(q * local);
  }
  return ray;
}

Ray Camera::ScreenPointToRay(Vec2 s) const {
  const Vec4 r = pixelRect();
  const float vx = r.z > 0 ? (s.x - r.x) / r.z : 0.5f;
  const float vy = r.w > 0 ? (s.y - r.y) / r.w : 0.5f;
  return ViewportPointToRay({vx, vy});
}

}  // namespace engine
