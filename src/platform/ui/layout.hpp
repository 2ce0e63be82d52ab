// Layout components the layout pass applies before drawing and hit testing: vertical and
// horizontal layout groups, the sizes a child asks for, and the aspect-ratio fitter.
#pragma once

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/ui/ui_types.hpp"

namespace engine::ui {

class RectTransform;

// What a child of a layout group asks for. A negative preferred size means "my current size".
class LayoutElement : public Component {
 public:
  bool ignoreLayout() const { return ignoreLayout_; }
  void SetIgnoreLayout(bool on) { ignoreLayout_ = on; }
  float preferredWidth() const { return preferredWidth_; }
  void SetPreferredWidth(float w) { preferredWidth_ = w; }
  float preferredHeight() const { return preferredHeight_; }
  void SetPreferredHeight(float h) { preferredHeight_ = h; }

 private:
  bool ignoreLayout_ = false;
  float preferredWidth_ = -1;
  float preferredHeight_ = -1;
};

struct Padding {
  float left = 0, right = 0, top = 0, bottom = 0;
};

// Places the active children one after another (vertical: top to bottom; horizontal: left to
// right) inside the padding, spacing apart, aligned by childAlignment when they do not fill the
// space. On the other axis each child is aligned the same way. Controlling a child's size sets
// it to its preferred size (LayoutElement, else its current size); with force-expand too, the
// child takes the full width across and an equal share of the spare length along. Without
// control the children keep their sizes. Anchors and pivots of the children are kept.
class LayoutGroup : public Component {
 public:
  Padding padding() const { return padding_; }
  void SetPadding(Padding p) { padding_ = p; }
  float spacing() const { return spacing_; }
  void SetSpacing(float s) { spacing_ = s; }
  TextAnchor childAlignment() const { return alignment_; }
  void SetChildAlignment(TextAnchor a) { alignment_ = a; }
  bool childControlWidth() const { return controlWidth_; }
  void SetChildControlWidth(bool on) { controlWidth_ = on; }
  bool childControlHeight() const { return controlHeight_; }
  void SetChildControlHeight(bool on) { controlHeight_ = on; }
  bool childForceExpandWidth() const { return expandWidth_; }
  void SetChildForceExpandWidth(bool on) { expandWidth_ = on; }
  bool childForceExpandHeight() const { return expandHeight_; }
  void SetChildForceExpandHeight(bool on) { expandHeight_ = on; }

  // Lays the children out now (the layout pass calls it every frame).
  void Apply();

 protected:
  explicit LayoutGroup(bool vertical) : vertical_(vertical) {}

 private:
  bool vertical_;
  Padding padding_;
  float spacing_ = 0;
  TextAnchor alignment_ = TextAnchor::UpperLeft;
  bool controlWidth_ = false;
  bool controlHeight_ = false;
  bool expandWidth_ = false;
  bool expandHeight_ = false;
};

class VerticalLayoutGroup : public LayoutGroup {
 public:
  VerticalLayoutGroup() : LayoutGroup(true) {}
};

class HorizontalLayoutGroup : public LayoutGroup {
 public:
  HorizontalLayoutGroup() : LayoutGroup(false) {}
};

enum class AspectMode {
  None,
  WidthControlsHeight,
  HeightControlsWidth,
  FitInParent,
  EnvelopeParent
};

// Keeps the rectangle at aspectRatio (width / height). Fit and envelope stretch the anchors
// over the parent and size the rectangle to fit inside it or to cover it, centred for a centred
// pivot. A ratio that is not positive leaves the rectangle alone.
class AspectRatioFitter : public Component {
 public:
  AspectMode aspectMode() const { return mode_; }
  void SetAspectMode(AspectMode m) { mode_ = m; }
  float aspectRatio() const { return ratio_; }
  void SetAspectRatio(float r) { ratio_ = r; }

  void Apply();

 private:
  AspectMode mode_ = AspectMode::None;
  float ratio_ = 1;
};

}  // namespace engine::ui
