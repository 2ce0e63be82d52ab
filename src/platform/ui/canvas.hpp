// The root of a widget tree (a screen-space canvas) and canvas groups that fade and block
// whole branches.
#pragma once

#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/ui/ui_types.hpp"

namespace engine::ui {

class RectTransform;

// A screen-space canvas: its rectangle is the whole screen in pixels, origin bottom-left, and it
// follows the screen's size. Canvases draw in sortingOrder (higher on top; equal orders in
// creation order). A canvas under another canvas is an ordinary widget of the outer one.
//
// Scaling: by default one canvas unit is one screen pixel. SetScaleFactor fixes another ratio;
// SetReferenceResolution makes the canvas scale with the screen, blending between matching the
// reference width (match 0) and the reference height (match 1) in log space.
//
// Adding a Canvas adds a RectTransform if the object has none, and makes sure an EventSystem
// exists.
class Canvas : public Component {
 public:
  Canvas();
  ~Canvas() override;
  void Awake() override;

  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }

  void SetScaleFactor(float factor);
  void SetReferenceResolution(Vec2 resolution, float matchWidthOrHeight = 0.5f);
  void ClearReferenceResolution() { referenceResolution_ = Vec2(0); }
  // Screen pixels per canvas unit, for the current screen size.
  float scaleFactor() const;

  RectTransform& rectTransform() const;
  bool isRootCanvas() const;
  // The screen rectangle in pixels.
  static UiRect pixelRect();

  // Every canvas alive, in creation order (enabled or not).
  static const std::vector<Canvas*>& all();

 private:
  int sortingOrder_ = 0;
  float scaleFactor_ = 1;
  Vec2 referenceResolution_{0, 0};
  float match_ = 0.5f;
};

// Fades a branch (alpha multiplies down the tree) and switches its interaction and hit testing.
// ignoreParentGroups starts afresh from this group.
class CanvasGroup : public Component {
 public:
  float alpha() const { return alpha_; }
  void SetAlpha(float a);
  bool interactable() const { return interactable_; }
  void SetInteractable(bool on) { interactable_ = on; }
  bool blocksRaycasts() const { return blocksRaycasts_; }
  void SetBlocksRaycasts(bool on) { blocksRaycasts_ = on; }
  bool ignoreParentGroups() const { return ignoreParentGroups_; }
  void SetIgnoreParentGroups(bool on) { ignoreParentGroups_ = on; }

 private:
  float alpha_ = 1;
  bool interactable_ = true;
  bool blocksRaycasts_ = true;
  bool ignoreParentGroups_ = false;
};

}  // namespace engine::ui
