// The canvas scaler: chooses the canvas' match weight from the screen's aspect.
#include "platform/ui/canvas_scaler.hpp"

#include "platform/core/game_object.hpp"
#include "platform/core/screen.hpp"
#include "platform/ui/canvas.hpp"

namespace engine::ui {

void CanvasScaler::SetReferenceResolution(Vec2 resolution) {
  if (!(resolution.x > 0 && resolution.y > 0)) return;
  reference_ = resolution;
  Apply();
}

void CanvasScaler::SetMode(Mode mode, float matchWidthOrHeight) {
  mode_ = mode;
  match_ = Mathf::Clamp01(matchWidthOrHeight);
  Apply();
}

float CanvasScaler::MatchFor(Vec2 screen, Vec2 reference, Mode mode, float fixedMatch) {
  if (mode == Mode::MatchWidthOrHeight) return Mathf::Clamp01(fixedMatch);
  if (!(screen.x > 0 && screen.y > 0 && reference.x > 0 && reference.y > 0)) return 0.0f;
  // Wider than the reference: the height is the short side and sets the scale.
  return screen.x * reference.y >= reference.x * screen.y ? 1.0f : 0.0f;
}

void CanvasScaler::Apply() {
  Canvas* canvas = GetComponent<Canvas>();
  if (canvas == nullptr) return;
  const Vec2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
  canvas->SetReferenceResolution(reference_, MatchFor(screen, reference_, mode_, match_));
}

void CanvasScaler::Awake() { Apply(); }
void CanvasScaler::Update() { Apply(); }
void CanvasScaler::LateUpdate() { Apply(); }

void CanvasScaler::OnDestroy() {
  if (Canvas* canvas = GetComponent<Canvas>()) canvas->ClearReferenceResolution();
}

}  // namespace engine::ui
