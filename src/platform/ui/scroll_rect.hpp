// A scrolling area: content moved inside a viewport by dragging and by the mouse wheel.
//
// The viewport (this object's rectangle when none is set) usually carries a RectMask2D so the
// content is clipped to it. With the clamped movement the content never leaves a gap at the
// viewport's edges on a scrolling axis: content shorter than the viewport sits at its top (and
// left). The clamp also holds content moved by code, from the next layout pass on.
#pragma once

#include "platform/core/component.hpp"
#include "platform/core/object.hpp"
#include "platform/ui/events.hpp"
#include "platform/ui/rect_transform.hpp"

namespace engine::ui {

enum class MovementType { Unrestricted, Clamped };

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
 public:
  RectTransform* content() const { return content_.get(); }
  void SetContent(RectTransform* r) { content_.Reset(r); }
  RectTransform* viewport() const;
  void SetViewport(RectTransform* r) { viewport_.Reset(r); }

  bool horizontal() const { return horizontal_; }
  void SetHorizontal(bool on) { horizontal_ = on; }
  bool vertical() const { return vertical_; }
  void SetVertical(bool on) { vertical_ = on; }
  MovementType movementType() const { return movement_; }
  void SetMovementType(MovementType m) { movement_ = m; }
  bool inertia() const { return inertia_; }
  void SetInertia(bool on) { inertia_ = on; }
  // Share of the speed kept after one second of coasting.
  float decelerationRate() const { return deceleration_; }
  void SetDecelerationRate(float r) { deceleration_ = r; }
  // Pixels per wheel notch.
  float scrollSensitivity() const { return sensitivity_; }
  void SetScrollSensitivity(float s) { sensitivity_ = s; }

  // 1 = top of the content in view, 0 = bottom; 1 when the content is not taller than the view.
  float verticalNormalizedPosition() const;
  void SetVerticalNormalizedPosition(float v);
  Vec2 velocity() const { return velocity_; }
  void StopMovement() { velocity_ = Vec2(0); }
  bool isDragging() const { return dragging_; }

  UiEvent<Vec2>& onValueChanged() { return onValueChanged_; }

  // Pulls the content back inside the bounds (the layout pass calls it).
  void Clamp();

  void OnInitializePotentialDrag(PointerEventData& data) override;
  void OnBeginDrag(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;
  void OnEndDrag(PointerEventData& data) override;
  void OnScroll(PointerEventData& data) override;
  void LateUpdate() override;
  void OnDisable() override;

 private:
  // The offset that brings the content inside the bounds, in the viewport's local space.
  Vec2 ClampOffset() const;
  // Moves the content by a vector in the viewport's local space.
  void MoveContent(Vec2 viewportDelta);
  bool ContentBounds(UiRect& content, UiRect& view) const;
  bool PointerInViewport(Vec2 screen, Vec2& local) const;
  Vec2 ContentViewportPosition() const;

  Ref<RectTransform> content_;
  Ref<RectTransform> viewport_;
  bool horizontal_ = false;
  bool vertical_ = true;
  MovementType movement_ = MovementType::Clamped;
  bool inertia_ = true;
  float deceleration_ = 0.135f;
  float sensitivity_ = 40;
  bool dragging_ = false;
  Vec2 pointerStart_{0, 0};
  Vec2 contentStart_{0, 0};
  Vec2 lastContentPos_{0, 0};
  Vec2 velocity_{0, 0};
  UiEvent<Vec2> onValueChanged_;
};

}  // namespace engine::ui
