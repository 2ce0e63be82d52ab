// Widget test helpers: the harness with a 1280x720 screen and a canvas, widget builders, and
// the harness's pointer gestures (played through engine::Input and Engine::RunFrame).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/screen.hpp"
#include "platform/input/input.hpp"
#include "platform/ui/ui.hpp"
#include "support/harness.hpp"

namespace testing_support {

// An engine, a 1280x720 screen and one canvas; objects made by the helpers wake at once.
class UiTest : public ::testing::Test {
 protected:
  UiTest() {
    engine::Screen::SetSize(1280, 720);
    canvas_ =
        &engine::ui::CreateCanvas("Canvas").GetComponent<engine::ui::Canvas>()->rectTransform();
  }
  ~UiTest() override { engine::Screen::SetSize(1280, 720); }

  Harness& harness() { return harness_; }
  engine::Engine& engine() { return harness_.engine(); }
  engine::ui::RectTransform& canvas() { return *canvas_; }
  void Frame(int n = 1) { harness_.Frames(n); }
  // Press in one frame, release in the next.
  void Tap(engine::Vec2 at) { harness_.Tap(at); }
  // Press at a, move to b in `frames` even steps (one per frame), release at b.
  void Drag(engine::Vec2 a, engine::Vec2 b, int frames = 6) { harness_.Swipe(a, b, frames); }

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
  Harness harness_;
  engine::ui::RectTransform* canvas_ = nullptr;
};

}  // namespace testing_support
