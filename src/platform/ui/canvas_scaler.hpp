// Scales a canvas with the screen from a reference resolution, so a layout made for one screen
// keeps its proportions on every other. Opt-in per canvas: add it next to the Canvas.
//
// MatchByAspect (the default) matches the reference width on screens narrower than the
// reference aspect and the reference height on wider ones, so the whole reference rectangle
// always fits on screen and the spare room goes to the long side. MatchWidthOrHeight blends
// between the two by a fixed weight in log space (0 width, 1 height).
#pragma once

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"

namespace engine::ui {

class Canvas;

class CanvasScaler : public Behaviour {
 public:
  enum class Mode { MatchByAspect, MatchWidthOrHeight };

  static constexpr Vec2 kReferenceResolution{1280, 720};

  void SetReferenceResolution(Vec2 resolution);
  Vec2 referenceResolution() const { return reference_; }
  void SetMode(Mode mode, float matchWidthOrHeight = 0.5f);
  Mode mode() const { return mode_; }

  // The weight the canvas gets for a screen of this size: 0 matches width, 1 height.
  static float MatchFor(Vec2 screen, Vec2 reference, Mode mode, float fixedMatch);
  // Brings the canvas in line with the screen's current size.
  void Apply();

  void Awake() override;
  // The window may change size in any frame; both passes keep the layout and the drawing
  // on the same factor as early as the frame allows.
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  Vec2 reference_ = kReferenceResolution;
  Mode mode_ = Mode::MatchByAspect;
  float match_ = 0.5f;
};

}  // namespace engine::ui
