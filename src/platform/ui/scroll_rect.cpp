// Scrolling: drag, wheel, coasting and the clamp that keeps the content over the viewport.
#include "platform/ui/scroll_rect.hpp"

#include <cmath>

#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"

namespace engine::ui {
namespace {

// Scrolls by measuring the content in the viewport's local space, working out an offset there and
// letting MoveContent turn it into an anchored position. Dragging places the content from the
// positions saved at the start of the drag, while the wheel and coasting move it by steps.
// LateUpdate samples the drag speed, coasts after release and reports movement, using
// lastContentPos_ from the previous frame.
ScreenAffine AffineOf(const Transform* t) {
  return t ? ScreenAffine::FromMatrix(t->localToWorldMatrix()) : ScreenAffine{};
}

// Smaller differences count as rounding, both when clamping and when deciding whether the content
// moved.
constexpr float kEpsilon = 1e-3f;

}  // namespace

RectTransform* ScrollRect::viewport() const {
  if (RectTransform* v = viewport_.get()) return v;
  return GetComponent<RectTransform>();
}

// Maps the content's screen corners into the viewport's space and takes their bounding box, so
// both rectangles share units under scale or rotation. The outputs are set only on success.
bool ScrollRect::ContentBounds(UiRect& content, UiRect& view) const {
  RectTransform* c = content_.get();
  RectTransform* vp = viewport();
  if (!c || !vp) return false;
  const auto corners = c->GetWorldCorners();
  const ScreenAffine a = AffineOf(&vp->transform());
  Vec2 lo(0), hi(0);
  for (size_t i = 0; i < corners.size(); ++i) {
    Vec2 local;
    if (!a.Invert(corners[i], local)) return false;
    // The first corner seeds the box; starting from zero would wrongly include the viewport's
    // pivot.
    lo = i == 0 ? local : glm::min(lo, local);
    hi = i == 0 ? local : glm::max(hi, local);
  }
  content = UiRect::MinMax(lo, hi);
  view = vp->rect();
  return true;
}

Vec2 ScrollRect::ClampOffset() const {
  UiRect content, view;
  if (!ContentBounds(content, view)) return Vec2(0);
  Vec2 offset(0);
  for (int axis = 0; axis < 2; ++axis) {
    if (!(axis == 0 ? horizontal_ : vertical_)) continue;
    const float cmin = content.min()[axis], cmax = content.max()[axis];
    const float vmin = view.min()[axis], vmax = view.max()[axis];
    float o = 0;
    // With a view of 0 to 100, content from 20 to 60 moves up 40 to the top, content from 10 to
    // 310 moves down 10, and content from -250 to 50 moves up 50. Longer content can leave a gap
    // at one edge only.
    if (cmax - cmin <= vmax - vmin)
      o = axis == 1 ? vmax - cmax : vmin - cmin;  // short content: top (or left) aligned
    else if (cmin > vmin)
      o = vmin - cmin;
    else if (cmax < vmax)
      o = vmax - cmax;
    if (std::fabs(o) > kEpsilon) offset[axis] = o;
  }
  return offset;
}

void ScrollRect::MoveContent(Vec2 viewportDelta) {
  RectTransform* c = content_.get();
  RectTransform* vp = viewport();
  if (!c || !vp || viewportDelta == Vec2(0)) return;
  const ScreenAffine v = AffineOf(&vp->transform());
  const Vec2 worldDelta = v.xAxis * viewportDelta.x + v.yAxis * viewportDelta.y;
  const ScreenAffine p = AffineOf(c->transform().parent());
  Vec2 a, b;
  // The anchored position is in the parent's units. Inverting two points and subtracting cancels
  // the parent's origin and leaves the pure movement.
  if (!p.Invert(p.origin, a) || !p.Invert(p.origin + worldDelta, b)) return;
  c->SetAnchoredPosition(c->anchoredPosition() + (b - a));
}

Vec2 ScrollRect::ContentViewportPosition() const {
  RectTransform* c = content_.get();
  RectTransform* vp = viewport();
  Vec2 local(0);
  if (c && vp) AffineOf(&vp->transform()).Invert(c->screenPosition(), local);
  return local;
}

bool ScrollRect::PointerInViewport(Vec2 screen, Vec2& local) const {
  RectTransform* vp = viewport();
  // Only converts the point and does not ask whether it lies inside, so a drag can go on beyond
  // the viewport's edge.
  return vp && vp->ScreenPointToLocal(screen, local);
}

void ScrollRect::Clamp() {
  if (movement_ != MovementType::Clamped || !content_) return;
  const Vec2 o = ClampOffset();
  if (o == Vec2(0)) return;
  MoveContent(o);
  // Only the axis that was pulled back stops; the other keeps coasting.
  if (o.x != 0) velocity_.x = 0;
  if (o.y != 0) velocity_.y = 0;
}

float ScrollRect::verticalNormalizedPosition() const {
  UiRect content, view;
  if (!ContentBounds(content, view) || content.height <= view.height) return 1;
  // With a view from 0 to 100 and content 300 high, a content bottom of -200 gives 1 and a bottom
  // of 0 gives 0.
  return (view.y - content.y) / (content.height - view.height);
}

void ScrollRect::SetVerticalNormalizedPosition(float v) {
  UiRect content, view;
  if (!ContentBounds(content, view) || content.height <= view.height) return;
  const float wanted = view.y - Mathf::Clamp01(v) * (content.height - view.height);
  MoveContent(Vec2(0, wanted - content.y));
  velocity_ = Vec2(0);
}

// Stops coasting at once, before any drag has begun.
void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { velocity_ = Vec2(0); }

void ScrollRect::OnBeginDrag(PointerEventData& data) {
  if (data.button != 0 || !content_) return;
  // From the press, not from where the drag threshold was crossed, so the content stays under
  // the finger.
  if (!PointerInViewport(data.pressPosition, pointerStart_)) return;
  contentStart_ = ContentViewportPosition();
  // Makes the first speed sample start from here and not from an older frame.
  lastContentPos_ = contentStart_;
  dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& data) {
  if (!dragging_ || data.button != 0) return;
  Vec2 local;
  if (!PointerInViewport(data.position, local)) return;
  Vec2 delta = local - pointerStart_;
  if (!horizontal_) delta.x = 0;
  if (!vertical_) delta.y = 0;
  // Moves by the gap between the wanted and the current position, so errors and clamping do not
  // add up: if the pointer went 30 and the content 20, it moves 10.
  MoveContent(contentStart_ + delta - ContentViewportPosition());
  if (movement_ == MovementType::Clamped) MoveContent(ClampOffset());
}

void ScrollRect::OnEndDrag(PointerEventData& data) {
  if (data.button == 0) dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& data) {
  // Turning the wheel away from the player shows what is above: the content moves down.
  Vec2 d(horizontal_ ? data.scrollDelta.x : 0.0f, vertical_ ? -data.scrollDelta.y : 0.0f);
  MoveContent(d * sensitivity_);
  velocity_ = Vec2(0);
  if (movement_ == MovementType::Clamped) MoveContent(ClampOffset());
}

void ScrollRect::LateUpdate() {
  if (!content_) return;
  const float dt = gameObject().engine().unscaledDeltaTime();
  const Vec2 pos = ContentViewportPosition();
  if (dragging_) {
    if (inertia_ && dt > 0) {
      const Vec2 v = (pos - lastContentPos_) / dt;
      // Blends a tenth-of-a-second average: a frame of 0.016 s takes 16% of the new speed, and one
      // of 0.1 s or more takes all of it.
      velocity_ += (v - velocity_) * std::min(1.0f, dt * 10.0f);
    }
  } else if (velocity_ != Vec2(0) && dt > 0) {
    if (!inertia_) {
      velocity_ = Vec2(0);
    } else {
      // The power makes the decay independent of frame rate: two half-second frames slow the
      // content as much as one full second.
      velocity_ *= std::pow(deceleration_, dt);
      if (glm::length(velocity_) < 1.0f) velocity_ = Vec2(0);
      MoveContent(velocity_ * dt);
      Clamp();
    }
  }
  // Read again after coasting, so the comparison also catches moves by drag, wheel or other code
  // since the last frame.
  const Vec2 now = ContentViewportPosition();
  if (glm::length(now - lastContentPos_) > kEpsilon) {
    UiRect content, view;
    Vec2 normalized(0, verticalNormalizedPosition());
    if (ContentBounds(content, view) && content.width > view.width)
      normalized.x = (view.x - content.x) / (content.width - view.width);
    onValueChanged_.Invoke(normalized);
  }
  // Must come after the speed sample and the change test, which both need the previous position.
  lastContentPos_ = now;
}

void ScrollRect::OnDisable() {
  // Cleared so that enabling the object again does not resume an old drag or coast.
  dragging_ = false;
  velocity_ = Vec2(0);
}

}  // namespace engine::ui
