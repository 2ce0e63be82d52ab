// Rectangle maths for widgets, kept in step with the Transform that holds the position.
#include "platform/ui/rect_transform.hpp"

#include <cmath>

#include "platform/core/game_object.hpp"
#include "platform/core/screen.hpp"
#include "platform/ui/canvas.hpp"

namespace engine::ui {

// Turns anchors, pivot and size into a rectangle and keeps the Transform's local x/y in step with
// the parent's rectangle. Sync is the hub: it compares the parent, its rectangle and the local
// position with the values seen last time, then rebases or accepts the position. Position reads
// and writes go through it first, and the screen queries run it from the top of the chain down
// before they read the world matrix. ScreenAffine reduces that matrix to an origin and two axes.
ScreenAffine ScreenAffine::FromMatrix(const Mat4& m) {
  ScreenAffine a;
  a.origin = Vec2(m[3]);
  a.xAxis = Vec2(m[0]);
  a.yAxis = Vec2(m[1]);
  return a;
}

// Solves origin + xAxis * x + yAxis * y = screen by Cramer's rule. With origin (100, 50), axes (2,
// 0) and (0, 2) and screen (110, 60), det is 4 and local is (5, 5). Read local only when this
// returns true.
bool ScreenAffine::Invert(Vec2 screen, Vec2& local) const {
  const float det = xAxis.x * yAxis.y - xAxis.y * yAxis.x;
  if (!std::isfinite(det) || std::fabs(det) < 1e-12f) return false;
  const Vec2 d = screen - origin;
  local.x = (d.x * yAxis.y - d.y * yAxis.x) / det;
  local.y = (xAxis.x * d.y - xAxis.y * d.x) / det;
  return std::isfinite(local.x) && std::isfinite(local.y);
}

void RectTransform::Awake() {
  if (!drivingCanvas_)
    if (auto* c = GetComponent<Canvas>()) drivingCanvas_.Reset(c);
  Sync();
}

bool RectTransform::DrivenByCanvas() const {
  Canvas* c = drivingCanvas_.get();
  return c && c->isRootCanvas();
}

RectTransform* RectTransform::parentRect() const {
  Transform* p = transform().parent();
  return p ? p->gameObject().GetComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::canvas() const {
  Canvas* found = nullptr;
  // The walk goes on past the first Canvas found, so the outermost one wins.
  for (Transform* t = &transform(); t; t = t->parent())
    if (auto* c = t->gameObject().GetComponent<Canvas>()) found = c;
  return found;
}

UiRect RectTransform::ParentRect() const {
  RectTransform* p = parentRect();
  return p ? p->rect() : UiRect{};
}

UiRect RectTransform::rect() const {
  Vec2 size;
  if (DrivenByCanvas()) {
    const float s = drivingCanvas_->scaleFactor();
    size = Vec2(static_cast<float>(Screen::width()), static_cast<float>(Screen::height())) / s;
  } else {
    // Anchors from 0.25 to 0.75 in a parent 800 wide give 400; a sizeDelta of 20 makes it 420, and
    // a pivot of 0.5 then puts x at -210.
    size = ParentRect().size() * (anchorMax_ - anchorMin_) + sizeDelta_;
  }
  return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Vec2 RectTransform::AnchorReference(const UiRect& parent) const {
  return parent.min() + parent.size() * (anchorMin_ + (anchorMax_ - anchorMin_) * pivot_);
}

void RectTransform::WriteLocalXY(Vec2 xy) const {
  Transform& t = transform();
  const Vec3 lp = t.localPosition();
  t.SetLocalPosition(Vec3(xy, lp.z));
  // Recorded so that Sync can tell this write from a move made by other code.
  seenLocal_ = xy;
}

void RectTransform::Sync() const {
  Transform& t = transform();
  if (DrivenByCanvas()) {
    // The root canvas sits so that its pivot is the screen pixel its world position names.
    const float s = drivingCanvas_->scaleFactor();
    const Vec2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    t.SetPosition(Vec3(screen * pivot_, 0));
    t.SetRotation(Rotation::Identity());
    t.SetLocalScale(Vec3(s, s, 1));
    synced_ = true;
    return;
  }
  const UiRect parentRect = ParentRect();
  const void* parent = t.parent();
  const Vec2 local(t.localPosition());
  if (!synced_) {
    synced_ = true;
    seenParent_ = parent;
    seenParentRect_ = parentRect;
    // Local x/y still holds the anchored position here, so the reference is added to it. synced_
    // keeps this to one pass; a second would add the reference again.
    WriteLocalXY(AnchorReference(parentRect) + local);
    return;
  }
  if (parent != seenParent_) {
    const Vec2 anchored = local - AnchorReference(seenParentRect_);
    // Unchanged numbers mean the move kept the local position, so it is rebased onto the new
    // parent. Changed numbers are accepted as they are.
    const bool keptLocal = local == seenLocal_;
    seenParent_ = parent;
    seenParentRect_ = parentRect;
    if (keptLocal)
      WriteLocalXY(AnchorReference(parentRect) + anchored);
    else
      seenLocal_ = local;
    return;
  }
  if (!(parentRect == seenParentRect_)) {
    // With anchors at 1 in a centred parent that grows from 800 to 1000 wide, the reference goes
    // from 400 to 500, so local x shifts by 100.
    const Vec2 shift = AnchorReference(parentRect) - AnchorReference(seenParentRect_);
    seenParentRect_ = parentRect;
    WriteLocalXY(local + shift);
    return;
  }
  seenLocal_ = local;
}

Vec2 RectTransform::anchoredPosition() const {
  Sync();
  if (DrivenByCanvas()) return Vec2(0);
  return Vec2(transform().localPosition()) - AnchorReference(seenParentRect_);
}

void RectTransform::SetAnchoredPosition(Vec2 p) {
  Sync();
  if (DrivenByCanvas()) return;
  WriteLocalXY(AnchorReference(seenParentRect_) + p);
}

void RectTransform::SetAnchorMin(Vec2 v) { SetAnchors(v, anchorMax_); }
void RectTransform::SetAnchorMax(Vec2 v) { SetAnchors(anchorMin_, v); }

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
  // Must be read before the anchors change: the same local position gives another anchored value
  // under the new ones.
  const Vec2 anchored = anchoredPosition();
  anchorMin_ = min;
  anchorMax_ = max;
  SetAnchoredPosition(anchored);
}

void RectTransform::SetPivot(Vec2 v) {
  const Vec2 anchored = anchoredPosition();
  pivot_ = v;
  SetAnchoredPosition(anchored);
}

void RectTransform::SetSizeDelta(Vec2 v) {
  Sync();
  sizeDelta_ = v;
}

Vec2 RectTransform::offsetMin() const { return anchoredPosition() - sizeDelta_ * pivot_; }
Vec2 RectTransform::offsetMax() const {
  return anchoredPosition() + sizeDelta_ * (Vec2(1) - pivot_);
}

// Moves one corner and leaves the opposite one. With anchored 10, sizeDelta 100 and pivot 0.5 the
// offsets are -40 and 60; setting the minimum to -20 gives sizeDelta 80 and anchored 20, so the
// maximum is still 60.
void RectTransform::SetOffsetMin(Vec2 v) {
  const Vec2 anchored = anchoredPosition();
  const Vec2 offset = v - (anchored - sizeDelta_ * pivot_);
  sizeDelta_ -= offset;
  SetAnchoredPosition(anchored + offset * (Vec2(1) - pivot_));
}

void RectTransform::SetOffsetMax(Vec2 v) {
  const Vec2 anchored = anchoredPosition();
  const Vec2 offset = v - (anchored + sizeDelta_ * (Vec2(1) - pivot_));
  sizeDelta_ += offset;
  SetAnchoredPosition(anchored + offset * pivot_);
}

void RectTransform::SetSize(Vec2 size) {
  Sync();
  // The inverse of rect(): for 300 wide where the anchors already span 400, sizeDelta becomes
  // -100.
  sizeDelta_ = size - ParentRect().size() * (anchorMax_ - anchorMin_);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  Vec2 s = this->size();
  s[axis == Axis::Horizontal ? 0 : 1] = size;
  SetSize(s);
}

void RectTransform::SetRectInParent(const UiRect& r) {
  // Goes first because it runs Sync, which takes in a changed parent; left pending, that change
  // could shift the position written next.
  SetSize(r.size());
  WriteLocalXY(r.min() + pivot_ * r.size());
}

namespace {
// Parents first, so every local position on the chain matches its parent's rectangle.
void SyncChain(const RectTransform& rt) {
  if (RectTransform* p = rt.parentRect()) SyncChain(*p);
  rt.Sync();
}
}  // namespace

std::array<Vec2, 4> RectTransform::GetWorldCorners() const {
  SyncChain(*this);
  const ScreenAffine a = ScreenAffine::FromMatrix(transform().localToWorldMatrix());
  const UiRect r = rect();
  return {a.Apply({r.x, r.y}), a.Apply({r.xMax(), r.y}), a.Apply({r.xMax(), r.yMax()}),
          a.Apply({r.x, r.yMax()})};
}

UiRect RectTransform::GetWorldRect() const {
  const auto c = GetWorldCorners();
  Vec2 lo = c[0], hi = c[0];
  for (const Vec2& p : c) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return UiRect::MinMax(lo, hi);
}

Vec2 RectTransform::screenPosition() const {
  SyncChain(*this);
  return Vec2(transform().position());
}

bool RectTransform::ScreenPointToLocal(Vec2 screen, Vec2& local) const {
  SyncChain(*this);
  return ScreenAffine::FromMatrix(transform().localToWorldMatrix()).Invert(screen, local);
}

bool RectTransform::ContainsScreenPoint(Vec2 screen) const {
  Vec2 local;
  // Testing in local space lets a turned widget be hit by its own shape, not its bounding box.
  return ScreenPointToLocal(screen, local) && rect().Contains(local);
}

}  // namespace engine::ui
