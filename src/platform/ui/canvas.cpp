// Canvases (the screen-sized roots of widget trees) and canvas groups.
#include "platform/ui/canvas.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.hpp"
#include "platform/core/screen.hpp"
#include "platform/ui/event_system.hpp"
#include "platform/ui/rect_transform.hpp"

namespace engine::ui {
namespace {
// Canvases enter a shared list when constructed and leave it when destroyed, while their
// RectTransform is created and linked on first request. The scale comes from the screen size once
// a reference resolution is set, and otherwise from the fixed factor.
std::vector<Canvas*>& Registry() {
  static std::vector<Canvas*> all;
  return all;
}
}  // namespace

Canvas::Canvas() { Registry().push_back(this); }

Canvas::~Canvas() {
  auto& r = Registry();
  r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

const std::vector<Canvas*>& Canvas::all() { return Registry(); }

void Canvas::Awake() {
  rectTransform();
  EventSystem::Ensure();
}

RectTransform& Canvas::rectTransform() const {
  RectTransform* rt = GetComponent<RectTransform>();
  if (!rt) rt = &gameObject().AddComponent<RectTransform>();
  // Linking and Sync happen only once; later calls just look the component up.
  if (!rt->drivingCanvas_) {
    rt->drivingCanvas_.Reset(const_cast<Canvas*>(this));
    rt->Sync();
  }
  return *rt;
}

bool Canvas::isRootCanvas() const {
  // The walk starts at the parent, so the canvas doesn't find itself.
  for (Transform* t = transform().parent(); t; t = t->parent())
    if (t->gameObject().GetComponent<Canvas>()) return false;
  return true;
}

UiRect Canvas::pixelRect() {
  return {0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

void Canvas::SetScaleFactor(float factor) {
  if (std::isfinite(factor) && factor > 0) scaleFactor_ = factor;
}

void Canvas::SetReferenceResolution(Vec2 resolution, float matchWidthOrHeight) {
  // Written as a negation so that NaN is refused too.
  if (!(resolution.x > 0 && resolution.y > 0)) return;
  referenceResolution_ = resolution;
  match_ = Mathf::Clamp01(matchWidthOrHeight);
}

float Canvas::scaleFactor() const {
  if (referenceResolution_.x > 0 && referenceResolution_.y > 0) {
    // Blending logarithms makes opposite ratios cancel: twice the width and half the height at
    // match 0.5 give 2^0 = 1. Match 0 follows the width alone, 1 the height.
    const float w = std::log2(static_cast<float>(Screen::width()) / referenceResolution_.x);
    const float h = std::log2(static_cast<float>(Screen::height()) / referenceResolution_.y);
    return std::exp2(w + (h - w) * match_);
  }
  return scaleFactor_;
}

void CanvasGroup::SetAlpha(float a) { alpha_ = std::isnan(a) ? 0.0f : Mathf::Clamp01(a); }

}  // namespace engine::ui
