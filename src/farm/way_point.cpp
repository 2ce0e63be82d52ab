// The waypoint marker.
#include "farm/way_point.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/core/screen.hpp"
#include "platform/core/time.hpp"
#include "platform/core/transform.hpp"
#include "platform/render/camera.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/rect_transform.hpp"

namespace Quorrel {

void WayPoint::Start() { ComputeBounds(); }

void WayPoint::ComputeBounds() {
  boundsWidth_ = engine::Screen::width();
  boundsHeight_ = engine::Screen::height();
  float w = 0, h = 0;
  if (UIWayPoint) {
    if (auto* rect = UIWayPoint->GetComponent<engine::ui::RectTransform>()) {
      const engine::ui::UiRect r = rect->GetWorldRect();
      w = std::round(r.width);
      h = std::round(r.height);
    }
  }
  minX = w;
  maxX = static_cast<float>(boundsWidth_) - w;
  minY = h;
  maxY = static_cast<float>(boundsHeight_) - h;
}

void WayPoint::Update() {
  // A marker held to the old screen after a resize would clamp off the new edges.
  // The pin goes straight to its place on the new screen: eased from where it stood, it would
  // stay off the new edges while the game is paused (no physics steps move it).
  if (engine::Screen::width() != boundsWidth_ || engine::Screen::height() != boundsHeight_) {
    ComputeBounds();
    Settle();
  }
  const float dt = engine::Time::deltaTime();
  if (isHide) {
    if (Group) Group->SetAlpha(engine::Mathf::Lerp(Group->alpha(), 0.0f, dt * 8.0f));
    return;
  }
  if (Group && Group->alpha() < 0.9f)
    Group->SetAlpha(engine::Mathf::Lerp(Group->alpha(), 1.0f, dt * 3.0f));
  CheckClamp();
}

void WayPoint::CheckClamp() {
  const engine::Vec3 at = UIWayPoint ? UIWayPoint->transform().position() : engine::Vec3(0);
  if (at.x < minX) {
    ClampDirection = 180;
  } else if (at.x > maxX) {
    ClampDirection = 0;
  } else if (at.y < minY) {
    ClampDirection = 270;
  } else if (at.y > maxY) {
    ClampDirection = 90;
  } else {
    ClampDirection = -1;
  }
  onClamp.Invoke();
}

void WayPoint::FixedUpdate() { Place(engine::Time::fixedDeltaTime() * 40.0f); }

void WayPoint::Settle() { Place(1.0f); }

void WayPoint::Place(float ease) {
  if (!Player || !target) return;
  const engine::Vec3 targetAt = target->transform().position();
  const engine::Vec3 playerAt = Player->transform().position();
  const float distance = glm::length(targetAt - playerAt);
  isHide = distance <= (LeadsToPatch ? kPatchHideRange : Hide_Range);
  if (cam) {
    const engine::Vec3 aim = targetAt + offset;
    pos = cam->WorldToScreenPoint(aim);
    // Which side is which is the drawn view's business, not the tractor's: the chase camera
    // lags the tractor's heading and sits behind it, so a target just behind the tractor is
    // still in front of the camera and projects truly. Only a point behind the camera itself
    // projects mirrored; it goes to the edge of the side it lies on, seen from the camera.
    const engine::Transform& eye = cam->transform();
    const engine::Vec3 rel = aim - eye.position();
    if (glm::dot(rel, eye.forward()) <= cam->nearClipPlane) {
      pos.x = glm::dot(rel, eye.right()) >= 0 ? maxX + 2 : minX - 2;
      pos.y = static_cast<float>(engine::Screen::height()) * 0.5f;
    }
  }
  const float x = std::clamp(pos.x, minX - 2, std::max(minX - 2, maxX + 2));
  const float y = std::clamp(pos.y, minY - 2, std::max(minY - 2, maxY + 2));
  if (UIWayPoint) {
    engine::Transform& marker = UIWayPoint->transform();
    marker.SetPosition(engine::Vector3::Lerp(marker.position(), engine::Vec3(x, y, 0), ease));
  }
  Distance = distance;
  if (DistanceTxt) {
    char text[sizeof distanceText_];
    std::snprintf(text, sizeof text, "%.0fm", static_cast<double>(std::round(Distance)));
    if (std::strcmp(text, distanceText_) != 0) {
      std::memcpy(distanceText_, text, sizeof text);
      DistanceTxt->SetText(distanceText_);
    }
  }
}

void WayPoint::Clamping() {
  if (ClampDirection == -1) {
    if (Arrow) Arrow->SetActive(false);
    if (HideOnClamp) HideOnClamp->SetActive(true);
  } else {
    if (Arrow) {
      Arrow->SetActive(true);
      Arrow->transform().SetEulerAngles({0, 0, ClampDirection});
    }
    if (HideOnClamp) HideOnClamp->SetActive(false);
  }
}

}  // namespace Quorrel
