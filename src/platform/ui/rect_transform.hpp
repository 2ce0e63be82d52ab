// The rectangle of a widget: anchors in its parent's rectangle, a pivot, a size and an offset.
//
// The object's Transform stays the one place a widget's position lives. A widget's Transform
// world position is the screen pixel of its pivot (the canvas root is placed so that holds),
// and the anchored position is read from and written to the Transform's local position, so
// anything that moves a Transform (tweens, punches, shakes) moves the widget, its drawing and
// its hit rectangle. Local scale and rotation scale and turn the rectangle around the pivot.
//
// When the parent's rectangle changes size (the screen was resized, a layout group resized it),
// the local position shifts with the anchors so the anchored position is kept. When the first
// use of a RectTransform finds the Transform already moved, that local x/y is taken as the
// anchored position. After a change of parent the anchored position is kept if the local
// position was kept (SetParent(p, false)); if the move kept the world position, the widget stays
// where it is on screen and its anchored position follows from there.
#pragma once

#include <array>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/ui/ui_types.hpp"

namespace engine::ui {

class Canvas;

enum class Axis { Horizontal, Vertical };

class RectTransform : public Component {
 public:
  void Awake() override;

  Vec2 anchorMin() const { return anchorMin_; }
  Vec2 anchorMax() const { return anchorMax_; }
  Vec2 pivot() const { return pivot_; }
  Vec2 sizeDelta() const { return sizeDelta_; }
  // Changing anchors or the pivot keeps the anchored position (the widget moves with them).
  void SetAnchorMin(Vec2 v);
  void SetAnchorMax(Vec2 v);
  void SetAnchors(Vec2 min, Vec2 max);
  void SetPivot(Vec2 v);
  void SetSizeDelta(Vec2 v);

  // The pivot's offset from the anchor reference point, in the parent's units.
  Vec2 anchoredPosition() const;
  void SetAnchoredPosition(Vec2 p);

  // Corners relative to the anchor corners (lower-left and upper-right).
  Vec2 offsetMin() const;
  Vec2 offsetMax() const;
  void SetOffsetMin(Vec2 v);
  void SetOffsetMax(Vec2 v);

  // The rectangle in its own local space: x, y = -pivot * size.
  UiRect rect() const;
  Vec2 size() const { return rect().size(); }
  // Sets sizeDelta so that the rectangle has this size under the current anchors.
  void SetSize(Vec2 size);
  void SetSizeWithCurrentAnchors(Axis axis, float size);
  // Places the rectangle at r (in the parent's local space, ignoring this widget's scale),
  // keeping anchors and pivot. Layout groups use it.
  void SetRectInParent(const UiRect& r);

  // Screen pixels (origin bottom-left) after every scale and rotation, counter-clockwise from
  // the rectangle's own lower-left corner: bottom-left, bottom-right, top-right, top-left.
  std::array<Vec2, 4> GetWorldCorners() const;
  // The screen rectangle the corners span.
  UiRect GetWorldRect() const;
  // The pivot on screen (the Transform's world x, y).
  Vec2 screenPosition() const;
  // Screen pixel to this rectangle's local space. False when the widget is flattened to a line.
  bool ScreenPointToLocal(Vec2 screen, Vec2& local) const;
  bool ContainsScreenPoint(Vec2 screen) const;

  // The RectTransform of the parent object, if it has one.
  RectTransform* parentRect() const;
  // The root canvas above (or on) this widget, if any.
  Canvas* canvas() const;

  // Brings the local position in line with the parent's current rectangle (see the header
  // comment). Every accessor does this first; the layout pass does it top-down each frame.
  void Sync() const;

 private:
  friend class Canvas;
  UiRect ParentRect() const;
  Vec2 AnchorReference(const UiRect& parent) const;
  void WriteLocalXY(Vec2 xy) const;
  bool DrivenByCanvas() const;

  Vec2 anchorMin_{0.5f, 0.5f};
  Vec2 anchorMax_{0.5f, 0.5f};
  Vec2 pivot_{0.5f, 0.5f};
  Vec2 sizeDelta_{100, 100};
  Ref<Canvas> drivingCanvas_;  // set by a Canvas on the same object

  mutable bool synced_ = false;
  mutable const void* seenParent_ = nullptr;
  mutable UiRect seenParentRect_;
  mutable Vec2 seenLocal_{0, 0};
};

// The 2D placement a world matrix gives a widget's plane (z = 0) on screen.
struct ScreenAffine {
  Vec2 origin{0, 0};
  Vec2 xAxis{1, 0};
  Vec2 yAxis{0, 1};
  static ScreenAffine FromMatrix(const Mat4& m);
  Vec2 Apply(Vec2 local) const { return origin + xAxis * local.x + yAxis * local.y; }
  // False when the axes are (nearly) parallel: the widget is seen edge-on or scaled to zero.
  bool Invert(Vec2 screen, Vec2& local) const;
};

}  // namespace engine::ui
