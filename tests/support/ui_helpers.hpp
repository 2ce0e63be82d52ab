// Widget test helpers: a fresh engine with a 1280x720 screen, widget builders, and pointer
// gestures played through engine::Input and Engine::RunFrame.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/screen.hpp"
#include "platform/input/input.hpp"
#include "platform/ui/ui.hpp"

namespace testing_support {

inline constexpr double kUiFrame = 1.0 / 60.0;

// A press at a pixel (origin bottom-left) in one frame, the release in the next.
inline void Tap(engine::Engine& e, engine::Vec2 at) {
  engine::Input::PointerDown(0, at);
  e.RunFrame(kUiFrame);
  engine::Input::PointerUp(0, at);
  e.RunFrame(kUiFrame);
}

// Press at a, move to b in `frames` even steps (one per frame), release at b.
inline void Drag(engine::Engine& e, engine::Vec2 a, engine::Vec2 b, int frames = 6) {
  engine::Input::PointerDown(0, a);
  e.RunFrame(kUiFrame);
  for (int i = 1; i <= frames; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(frames);
    engine::Input::SetPointer(a + (b - a) * t);
    e.RunFrame(kUiFrame);
  }
  engine::Input::PointerUp(0, b);
  e.RunFrame(kUiFrame);
}

// An engine, a 1280x720 screen and one canvas; objects made by the helpers wake at once.
class UiTest : public ::testing::Test {
 protected:
  UiTest() {
    engine::Input::Reset();
    engine::Screen::SetSize(1280, 720);
    engine_ = std::make_unique<engine::Engine>();
    canvas_ =
        &engine::ui::CreateCanvas("Canvas").GetComponent<engine::ui::Canvas>()->rectTransform();
  }
  ~UiTest() override {
    engine_.reset();
    engine::Input::Reset();
    engine::Screen::SetSize(1280, 720);
  }

  engine::Engine& engine() { return *engine_; }
  engine::ui::RectTransform& canvas() { return *canvas_; }
  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) engine_->RunFrame(kUiFrame);
  }
  void Tap(engine::Vec2 at) { testing_support::Tap(*engine_, at); }
  void Drag(engine::Vec2 a, engine::Vec2 b, int frames = 6) {
    testing_support::Drag(*engine_, a, b, frames);
  }

  // A widget with its lower-left corner at (x, y) and the given size, relative to the parent's
  // lower-left corner (anchors and pivot at the lower left).
  engine::ui::RectTransform& Widget(const std::string& name, engine::ui::RectTransform* parent,
                                    float x, float y, float w, float h) {
    engine::GameObject& go =
        engine::ui::CreateWidget(name, &(parent ? parent : canvas_)->transform());
    auto& rt = *go.GetComponent<engine::ui::RectTransform>();
    rt.SetAnchors(engine::Vec2(0), engine::Vec2(0));
    rt.SetPivot(engine::Vec2(0));
    rt.SetSizeDelta({w, h});
    rt.SetAnchoredPosition({x, y});
    return rt;
  }
  // The same with an Image, a pointer target.
  engine::ui::Image& ImageAt(const std::string& name, engine::ui::RectTransform* parent, float x,
                             float y, float w, float h) {
    return Widget(name, parent, x, y, w, h).gameObject().AddComponent<engine::ui::Image>();
  }
  engine::ui::Button& ButtonAt(const std::string& name, engine::ui::RectTransform* parent, float x,
                               float y, float w, float h) {
    engine::ui::Image& img = ImageAt(name, parent, x, y, w, h);
    return img.gameObject().AddComponent<engine::ui::Button>();
  }

 private:
  std::unique_ptr<engine::Engine> engine_;
  engine::ui::RectTransform* canvas_ = nullptr;
};

}  // namespace testing_support
