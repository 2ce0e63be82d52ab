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

void WayPoint::Start() {
  ComputeBounds();
  // Room for the HUD's widgets and the places by them, so the pin's first time at an edge in
  // the middle of play allocates nothing either.
  boxes_.reserve(64);
  xs_.reserve(2 * 64 + 1);
  ys_.reserve(2 * 64 + 1);
  places_.reserve(4 * (2 * 64 + 1));
}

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
  float x = std::clamp(pos.x, minX - 2, std::max(minX - 2, maxX + 2));
  float y = std::clamp(pos.y, minY - 2, std::max(minY - 2, maxY + 2));
  // Only a pin held at an edge moves aside: one in the open stands on its target.
  if (x != pos.x || y != pos.y) {
    const engine::Vec2 clear = ClearOfBoxes({x, y});
    x = clear.x;
    y = clear.y;
  }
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

namespace {

// Boxes closer than this count as touching: a pin flush against a button still reads as on it.
constexpr float kPinClearGap = 6.0f;

bool PinTouches(const engine::ui::UiRect& a, const engine::ui::UiRect& b) {
  return a.x < b.xMax() + kPinClearGap && b.x < a.xMax() + kPinClearGap &&
         a.y < b.yMax() + kPinClearGap && b.y < a.yMax() + kPinClearGap;
}

engine::ui::UiRect PinUnion(const engine::ui::UiRect& a, const engine::ui::UiRect& b) {
  const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  const float x1 = std::max(a.xMax(), b.xMax()), y1 = std::max(a.yMax(), b.yMax());
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

// Walked by hand rather than gathered into a list: the pin is placed every physics step, and a
// step of play allocates nothing.
void WayPoint::CollectBoxes(const engine::GameObject& object) const {
  if (!object.activeInHierarchy()) return;
  if (auto* g = object.GetComponent<engine::ui::Graphic>(); g && g->raycastTarget())
    if (auto* rt = object.GetComponent<engine::ui::RectTransform>()) {
      const engine::ui::UiRect r = rt->GetWorldRect();
      if (r.width > 0 && r.height > 0) boxes_.push_back(r);
    }
  const engine::Transform& t = object.transform();
  for (int i = 0; i < t.childCount(); ++i) CollectBoxes(t.GetChild(i).gameObject());
}

const std::vector<engine::ui::UiRect>& WayPoint::ClearBoxes() const {
  boxes_.clear();
  for (const engine::Ref<engine::GameObject>& root : KeepClearOf)
    if (root) CollectBoxes(*root);
  return boxes_;
}

engine::Vec2 WayPoint::ClearOfBoxes(engine::Vec2 at) const {
  if (!UIWayPoint || KeepClearOf.empty()) return at;
  auto* pinRect = UIWayPoint->GetComponent<engine::ui::RectTransform>();
  if (!pinRect) return at;
  // The pin with its distance, as offsets from the pin's place.
  const engine::Vec3 now = UIWayPoint->transform().position();
  engine::ui::UiRect shape = pinRect->GetWorldRect();
  if (DistanceTxt && DistanceTxt->gameObject().activeInHierarchy())
    if (auto* d = DistanceTxt->GetComponent<engine::ui::RectTransform>())
      shape = PinUnion(shape, d->GetWorldRect());
  shape.x -= now.x;
  shape.y -= now.y;
  const std::vector<engine::ui::UiRect>& boxes = ClearBoxes();
  auto clearAt = [&](engine::Vec2 p) {
    const engine::ui::UiRect r{p.x + shape.x, p.y + shape.y, shape.width, shape.height};
    for (const engine::ui::UiRect& b : boxes)
      if (PinTouches(r, b)) return false;
    return true;
  };
  if (clearAt(at)) return at;
  const float left = minX - 2, right = std::max(left, maxX + 2);
  const float bottom = minY - 2, top = std::max(bottom, maxY + 2);
  // The places on each edge where the pin just clears a box, and the pin's own place carried
  // onto each edge: on its own edge first, and round a corner onto the next where a row of
  // buttons fills its own (the top of a tall screen, the foot of a narrow one while driving).
  std::vector<float>& xs = xs_;
  std::vector<float>& ys = ys_;
  xs.assign(1, std::clamp(at.x, left, right));
  ys.assign(1, std::clamp(at.y, bottom, top));
  const float pad = kPinClearGap + 1;
  for (const engine::ui::UiRect& b : boxes) {
    xs.push_back(b.xMax() + pad - shape.x);
    xs.push_back(b.x - pad - (shape.x + shape.width));
    ys.push_back(b.yMax() + pad - shape.y);
    ys.push_back(b.y - pad - (shape.y + shape.height));
  }
  std::vector<engine::Vec2>& places = places_;
  places.clear();
  for (float y : ys) {
    places.push_back({left, y});
    places.push_back({right, y});
  }
  for (float x : xs) {
    places.push_back({x, bottom});
    places.push_back({x, top});
  }
  // The edge the arrow names, as the edge test reads it: a place whose arrow turns another
  // way is taken only when none on the pin's own edge is free.
  auto edge = [&](engine::Vec2 p) {
    return p.x <= left ? 0 : p.x >= right ? 1 : p.y <= bottom ? 2 : p.y >= top ? 3 : -1;
  };
  const int own = edge(at);
  engine::Vec2 best = at;
  float bestDistance = -1;
  for (engine::Vec2 p : places) {
    p.x = std::clamp(p.x, left, right);
    p.y = std::clamp(p.y, bottom, top);
    const int side = edge(p);
    if (side == -1 || !clearAt(p)) continue;
    const float d = std::abs(p.x - at.x) + std::abs(p.y - at.y) + (side == own ? 0 : 1e6f);
    if (bestDistance < 0 || d < bestDistance) {
      best = p;
      bestDistance = d;
    }
  }
  return best;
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
