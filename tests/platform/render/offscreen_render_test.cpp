// Frames drawn on the offscreen backend, checked by the colours where things should appear
// (with a tolerance, never exact pixels): lit meshes, instancing, a render target in a raw
// image, rich text with a colour tag and an inline sprite, particles, screenshots, quality
// levels and a second GL context. Without an offscreen GL context these tests skip, saying why
// (set FURROW_REQUIRE_GL to make that a failure instead); a renderer that does not start under
// a working context fails them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/app/application.hpp"
#include "platform/app/window_backend.hpp"
#include "platform/core/log.hpp"
#include "platform/core/screen.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/image_io.hpp"
#include "platform/render/light.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/painter.hpp"
#include "platform/render/particle_system.hpp"
#include "platform/render/sprite.hpp"
#include "platform/ui/ui.hpp"
#include "platform/ui/ui_system.hpp"
#include "support/harness.hpp"

namespace {

using engine::BackendKind;
using engine::Camera;
using engine::Color;
using engine::Image;
using engine::MeshRenderer;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

constexpr int kWidth = 320;
constexpr int kHeight = 240;

struct Rgb {
  int r = 0, g = 0, b = 0;
  int Brightness() const { return r + g + b; }
};

bool Near(Rgb a, Rgb b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance;
}

Rgb ToRgb(Color c) {
  return {static_cast<int>(c.r * 255 + 0.5f), static_cast<int>(c.g * 255 + 0.5f),
          static_cast<int>(c.b * 255 + 0.5f)};
}

// A frame with the origin at the bottom left, like screen points.
struct Frame {
  Image img;
  Rgb At(float x, float y) const {
    const int px = std::clamp(static_cast<int>(x), 0, img.width - 1);
    const int py = std::clamp(img.height - 1 - static_cast<int>(y), 0, img.height - 1);
    const uint8_t* p = img.at(px, py);
    return {p[0], p[1], p[2]};
  }
  Rgb At(Vec3 screen) const { return At(screen.x, screen.y); }
  // Pixels in [x0, x1) x [y0, y1) (screen coordinates) for which pred holds.
  template <typename Pred>
  int Count(int x0, int y0, int x1, int y1, Pred pred) const {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += pred(At(static_cast<float>(x), static_cast<float>(y)));
    return n;
  }
  // Mean x of the pixels for which pred holds, -1 when none.
  template <typename Pred>
  float MeanX(int x0, int y0, int x1, int y1, Pred pred) const {
    double sum = 0;
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        if (pred(At(static_cast<float>(x), static_cast<float>(y)))) {
          sum += x;
          ++n;
        }
    return n ? static_cast<float>(sum / n) : -1.0f;
  }
};

class OffscreenRender : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Application::ResetToDefaults();
    engine::RenderSettings::Reset();
    engine::Log::ClearRecent();
    backend_ = engine::CreateBackend(BackendKind::Offscreen, kWidth, kHeight);
    if (!backend_->hasGl()) {
      const std::string why = backend_->glFailure();
      const bool ours = backend_->rendererFailed();
      backend_.reset();
      // A context without a working renderer is the renderer's fault: never skipped.
      if (ours || std::getenv("FURROW_REQUIRE_GL")) FAIL() << "offscreen rendering failed: " << why;
      GTEST_SKIP() << "no offscreen GL context: " << why;
    }
    backend_->Attach(h_.engine());
    backend_->SetUiSource(
        [](std::vector<engine::ui::UiDrawItem>& out) { engine::ui::CollectDrawList(out); });
  }
  void TearDown() override {
    if (backend_) {
      // Reading a frame collects every GL error the test's frames raised: there must be none.
      Image img;
      backend_->CaptureFrame(img);
      for (const auto& line : engine::Log::Recent())
        EXPECT_EQ(line.find("GL error"), std::string::npos) << line;
      backend_->Detach();
    }
    engine::Application::ResetToDefaults();
  }

  Frame Capture() {
    Frame f;
    EXPECT_TRUE(backend_->CaptureFrame(f.img));
    EXPECT_EQ(f.img.width, kWidth);
    EXPECT_EQ(f.img.height, kHeight);
    return f;
  }

  // A camera at `at` looking at the origin.
  static Camera& AddCamera(engine::Scene& s, Vec3 at, Color background) {
    auto& go = s.Create("Camera");
    go.SetTag("MainCamera");
    go.transform().SetPosition(at);
    go.transform().LookAt(Vec3(0));
    auto& cam = go.AddComponent<Camera>();
    cam.backgroundColor = background;
    return cam;
  }

  // A widget with its lower-left corner at (x, y) on a canvas covering the screen.
  static engine::GameObject& Widget(engine::Transform& canvas, float x, float y, float w, float h) {
    auto& go = engine::ui::CreateWidget("widget", &canvas);
    auto& rt = *go.GetComponent<engine::ui::RectTransform>();
    rt.SetAnchors(Vec2(0), Vec2(0));
    rt.SetPivot(Vec2(0));
    rt.SetSizeDelta({w, h});
    rt.SetAnchoredPosition({x, y});
    return go;
  }

  testing_support::Harness h_;
  std::unique_ptr<engine::RenderBackend> backend_;
};

TEST_F(OffscreenRender, TheSunLightsTheFacesTurnedToItAndTheBackgroundIsClear) {
  const Color red = Color::Hex(0xd04030), sky = Color::Hex(0x336699);
  Camera* cam = nullptr;
  h_.Build([&](engine::Scene& s) {
    cam = &AddCamera(s, {0, 0, -4}, sky);
    auto& sun = s.Create("Sun");
    sun.AddComponent<engine::Light>();
    sun.transform().SetForward({1, 0, 0});  // shining from the left towards +x
    auto& box = s.Create("Box");
    box.AddComponent<MeshRenderer>(engine::Meshes::UnitBox(), red);
    box.transform().SetEulerAngles({0, 45, 0});  // two faces towards the camera
  });
  h_.Frame();
  const Frame f = Capture();
  const Rgb lit = f.At(cam->WorldToScreenPoint({-0.35f, 0, -0.35f}));
  const Rgb shaded = f.At(cam->WorldToScreenPoint({0.35f, 0, -0.35f}));
  EXPECT_GT(lit.Brightness(), shaded.Brightness() + 60);
  for (Rgb c : {lit, shaded}) {
    EXPECT_GT(c.r, c.g + 30);  // both faces keep the box's red
    EXPECT_GT(c.r, c.b + 30);
  }
  EXPECT_TRUE(Near(f.At(5, 5), ToRgb(sky), 3));
  EXPECT_TRUE(Near(f.At(kWidth - 5, kHeight - 5), ToRgb(sky), 3));
}

// A box filling much of the view is drawn lit per vertex with a corner per face, a small one
// with shared corners lit per pixel; a player must not see which.
TEST_F(OffscreenRender, ABoxLooksTheSameNearAndFarWhicheverWayItIsDrawn) {
  const Color red = Color::Hex(0xd04030), sky = Color::Hex(0x336699);
  Camera* cam = nullptr;
  const Vec3 farCentre(10, 5, 30);
  h_.Build([&](engine::Scene& s) {
    cam = &AddCamera(s, {0, 0, -4}, sky);
    auto& sun = s.Create("Sun");
    sun.AddComponent<engine::Light>();
    sun.transform().SetForward({1, -0.3f, 0.2f});
    for (int k = 0; k < 2; ++k) {
      auto& box = s.Create("Box");
      box.AddComponent<MeshRenderer>(engine::Meshes::UnitBox(), red);
      box.transform().SetEulerAngles({0, 45, 0});
      if (k == 1) {
        box.transform().SetPosition(farCentre);
        box.transform().SetLocalScale(Vec3(3));
      }
    }
  });
  h_.Frame();
  const Frame f = Capture();
  for (float side : {-1.0f, 1.0f}) {
    const Rgb nearFace = f.At(cam->WorldToScreenPoint({0.3f * side, 0.1f, -0.35f}));
    const Rgb farFace = f.At(cam->WorldToScreenPoint(farCentre + Vec3(1.0f * side, 0.3f, -1.1f)));
    EXPECT_TRUE(Near(nearFace, farFace, 4))
        << "side " << side << ": " << nearFace.r << "," << nearFace.g << "," << nearFace.b
        << " near against " << farFace.r << "," << farFace.g << "," << farFace.b << " far";
    EXPECT_GT(nearFace.r, nearFace.b + 30);
  }
}

TEST_F(OffscreenRender, RepeatedMeshesDrawInOneInstancedCallEachInItsColour) {
  const Color colours[3] = {Color(1, 0, 0), Color(0, 1, 0), Color(0, 0, 1)};
  Camera* cam = nullptr;
  h_.Build([&](engine::Scene& s) {
    cam = &AddCamera(s, {0, 0, -20}, Color(0, 0, 0));
    for (int i = 0; i < 300; ++i) {
      auto& go = s.Create("Box");
      auto& mr = go.AddComponent<MeshRenderer>(engine::Meshes::UnitBox(), colours[i % 3]);
      mr.unlit = true;
      go.transform().SetPosition({static_cast<float>(i % 3) * 3 - 3, 0, static_cast<float>(i / 3)});
    }
    // Mirrored by a negative scale, the box must still show its outside.
    auto& mirrored = s.Create("Mirrored");
    auto& mr = mirrored.AddComponent<MeshRenderer>(engine::Meshes::UnitSphere(), Color(1, 1, 0));
    mr.unlit = true;
    mirrored.transform().SetPosition({0, 3, -10});
    mirrored.transform().SetLocalScale({-1, 1, 1});
  });
  h_.Frame();
  const Frame f = Capture();
  const auto stats = backend_->stats();
  // Three colours, one mesh: one draw; the mirrored sphere is a second batch.
  EXPECT_EQ(stats.meshBatches, 2);
  EXPECT_EQ(stats.meshInstances, 301);
  EXPECT_TRUE(Near(f.At(cam->WorldToScreenPoint({-3, 0, -0.5f})), {255, 0, 0}, 10));
  EXPECT_TRUE(Near(f.At(cam->WorldToScreenPoint({0, 0, -0.5f})), {0, 255, 0}, 10));
  EXPECT_TRUE(Near(f.At(cam->WorldToScreenPoint({3, 0, -0.5f})), {0, 0, 255}, 10));
  EXPECT_TRUE(Near(f.At(cam->WorldToScreenPoint({0, 3, -10})), {255, 255, 0}, 10));
}

// The renderer walks only the renderers enabled on active objects: a level keeps thousands on
// hidden objects. Each way a renderer can stop or start showing must take it out of that walk
// or bring it back, and what is walked is what is drawn.
TEST_F(OffscreenRender, HiddenRenderersAreNeitherWalkedNorDrawnUntilTheyShow) {
  Camera* cam = nullptr;
  engine::GameObject* folder = nullptr;
  MeshRenderer* boxes[4] = {};
  const Vec3 places[4] = {{-3, 0, 0}, {-1, 0, 0}, {1, 0, 0}, {3, 0, 0}};
  const Rgb colours[4] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}};
  h_.Build([&](engine::Scene& s) {
    cam = &AddCamera(s, {0, 0, -10}, Color(0, 0, 0));
    folder = &s.Create("Folder");
    for (int i = 0; i < 4; ++i) {
      auto& go = s.Create("Box");
      if (i == 1) go.transform().SetParent(&folder->transform());
      const Rgb c = colours[i];
      boxes[i] = &go.AddComponent<MeshRenderer>(engine::Meshes::UnitBox(),
                                                 Color(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f));
      boxes[i]->unlit = true;
      go.transform().SetPosition(places[i]);
    }
    folder->SetActive(false);         // box 1 under a hidden folder from the start
    boxes[2]->SetEnabled(false);      // box 2 switched off from the start
  });
  auto walked = [](const MeshRenderer* mr) {
    const auto& active = engine::detail::ActiveMeshRenderers();
    return std::find(active.begin(), active.end(), mr) != active.end();
  };
  const struct {
    const char* step;
    std::function<void()> apply;
    bool shown[4];
  } steps[] = {
      {"as built", [] {}, {true, false, false, true}},
      {"the folder shown", [&] { folder->SetActive(true); }, {true, true, false, true}},
      {"the renderer switched on", [&] { boxes[2]->SetEnabled(true); }, {true, true, true, true}},
      {"an object hidden", [&] { boxes[3]->gameObject().SetActive(false); },
       {true, true, true, false}},
      {"the folder hidden again", [&] { folder->SetActive(false); }, {true, false, true, false}},
      {"the object shown again", [&] { boxes[3]->gameObject().SetActive(true); },
       {true, false, true, true}},
      {"a renderer switched off", [&] { boxes[0]->SetEnabled(false); },
       {false, false, true, true}},
  };
  for (const auto& st : steps) {
    st.apply();
    h_.Frame();
    const Frame f = Capture();
    int shown = 0;
    for (int i = 0; i < 4; ++i) {
      shown += st.shown[i];
      EXPECT_EQ(walked(boxes[i]), st.shown[i]) << st.step << ": box " << i;
      EXPECT_EQ(Near(f.At(cam->WorldToScreenPoint(places[i])), colours[i], 10), st.shown[i])
          << st.step << ": box " << i;
    }
    EXPECT_EQ(backend_->stats().meshInstances, shown) << st.step;
  }
  // A destroyed renderer leaves the walk with its object.
  MeshRenderer* gone = boxes[3];
  h_.engine().Destroy(gone->gameObject());
  h_.Frame();
  EXPECT_FALSE(walked(gone));
  Capture();
  EXPECT_EQ(backend_->stats().meshInstances, 1);
}

// A mesh's per-vertex tints multiply its renderer's colour; a mesh without tints drawn in the
// same frame keeps its plain colour.
TEST_F(OffscreenRender, VertexTintsColourAMeshAndLeaveUntintedMeshesAlone) {
  Camera* cam = nullptr;
  h_.Build([&](engine::Scene& s) {
    cam = &AddCamera(s, {0, 0, -6}, Color(0, 0, 0));
    // A strip in XY facing the camera: its left end tinted red, its right end blue.
    std::vector<engine::Vertex> v(4);
    v[0].position = {-2, -0.5f, 0};
    v[1].position = {2, -0.5f, 0};
    v[2].position = {2, 0.5f, 0};
    v[3].position = {-2, 0.5f, 0};
    for (auto& x : v) x.normal = {0, 0, -1};
    auto strip = std::make_shared<engine::Mesh>("Strip", v, std::vector<uint32_t>{0, 1, 2, 0, 2, 3});
    strip->FixWinding();
    strip->tints = {Color(1, 0, 0), Color(0, 0, 1), Color(0, 0, 1), Color(1, 0, 0)};
    auto& tinted = s.Create("Tinted");
    tinted.AddComponent<MeshRenderer>(strip, Color(1, 1, 1)).unlit = true;
    auto& plain = s.Create("Plain");
    plain.AddComponent<MeshRenderer>(engine::Meshes::UnitBox(), Color(0, 1, 0)).unlit = true;
    plain.transform().SetPosition({0, 1.5f, 0});
  });
  h_.Frame();
  const Frame f = Capture();
  const Rgb left = f.At(cam->WorldToScreenPoint({1.8f, 0, 0}));
  const Rgb right = f.At(cam->WorldToScreenPoint({-1.8f, 0, 0}));
  const Rgb middle = f.At(cam->WorldToScreenPoint({0, 0, 0}));
  // Seen from -Z the strip's +x end is on the screen's left.
  EXPECT_GT(left.b, left.r + 150);
  EXPECT_GT(right.r, right.b + 150);
  EXPECT_GT(middle.r, 60);  // the tones blend across
  EXPECT_GT(middle.b, 60);
  EXPECT_TRUE(Near(f.At(cam->WorldToScreenPoint({0, 1.5f, -0.5f})), {0, 255, 0}, 10));
}

TEST_F(OffscreenRender, ARenderTargetShowsInARawImage) {
  const Color yellow(1, 0.85f, 0), grey(0.2f, 0.2f, 0.2f);
  auto target = engine::MakeRenderTexture(128, 128);
  constexpr int kPreviewLayer = 8;
  h_.Build([&](engine::Scene& s) {
    auto& main = AddCamera(s, {0, 0, -5}, grey);
    main.cullingMask &= ~(1u << kPreviewLayer);
    auto& preview = s.Create("PreviewCamera");
    preview.transform().SetPosition({0, 0, -3});
    auto& pc = preview.AddComponent<Camera>();
    pc.targetTexture = target;
    pc.backgroundColor = yellow;
    pc.cullingMask = 1u << kPreviewLayer;
    auto& ball = s.Create("Ball");
    ball.SetLayer(kPreviewLayer);
    auto& mr = ball.AddComponent<MeshRenderer>(engine::Meshes::UnitSphere(), Color(0, 0, 1));
    mr.unlit = true;
    auto& canvas = engine::ui::CreateCanvas("Canvas").transform();
    Widget(canvas, 20, 20, 120, 120).AddComponent<engine::ui::RawImage>().SetTexture(target);
  });
  h_.Frame();
  const Frame f = Capture();
  EXPECT_TRUE(Near(f.At(80, 80), {0, 0, 255}, 10));      // the ball, in the middle
  EXPECT_TRUE(Near(f.At(24, 24), ToRgb(yellow), 10));    // its background, bottom left
  EXPECT_TRUE(Near(f.At(136, 136), ToRgb(yellow), 10));  // and top right
  EXPECT_TRUE(Near(f.At(260, 120), ToRgb(grey), 3));     // the main camera skips the layer
  EXPECT_TRUE(Near(f.At(kWidth / 2.0f, kHeight / 2.0f), ToRgb(grey), 3));
}

TEST_F(OffscreenRender, RichTextShowsItsColouredWordAndTheInlineSprite) {
  Image red(32, 32);
  engine::Painter(red).Clear(Color(1, 0, 0));
  engine::Sprites::Register("Inline/7", red);
  h_.Build([&](engine::Scene& s) {
    AddCamera(s, {0, 0, -5}, Color(0, 0, 0));
    auto& canvas = engine::ui::CreateCanvas("Canvas").transform();
    auto& label = Widget(canvas, 10, 100, 300, 60).AddComponent<engine::ui::Text>();
    label.SetFontSize(40);
    label.SetAlignment(engine::ui::TextAnchor::MiddleLeft);
    label.SetColor({1, 1, 1, 1});
    label.SetText("Hi <color=#00ff00>go</color> <sprite index=7>");
  });
  h_.Frame();
  const Frame f = Capture();
  auto white = [](Rgb c) { return c.r > 200 && c.g > 200 && c.b > 200; };
  auto green = [](Rgb c) { return c.g > 180 && c.r < 80 && c.b < 80; };
  auto redPx = [](Rgb c) { return c.r > 200 && c.g < 50 && c.b < 50; };
  const int whiteN = f.Count(10, 100, 310, 160, white);
  const int greenN = f.Count(10, 100, 310, 160, green);
  const int redN = f.Count(10, 100, 310, 160, redPx);
  EXPECT_GT(whiteN, 60);
  EXPECT_GT(greenN, 60);
  // The sprite is a square one line high: most of a 40 px font's line.
  EXPECT_GT(redN, 30 * 30);
  // In reading order: the white word, the green word, the sprite.
  const float wx = f.MeanX(10, 100, 310, 160, white), gx = f.MeanX(10, 100, 310, 160, green),
              rx = f.MeanX(10, 100, 310, 160, redPx);
  EXPECT_LT(wx, gx);
  EXPECT_LT(gx, rx);
  // Nothing drawn outside the label's rectangle.
  EXPECT_EQ(f.Count(0, 0, kWidth, 95, [](Rgb c) { return c.Brightness() > 30; }), 0);
}

TEST_F(OffscreenRender, ImagesSliceAndFillAsTheWidgetsSay) {
  Image ring(30, 30);
  engine::Painter p(ring);
  p.Clear(Color(0, 0, 1));                                   // a blue border 10 px wide...
  p.FillRoundedRect({10, 10}, {20, 20}, 0, Color(1, 1, 1));  // ...round a white middle
  const engine::Sprite* sliced = engine::Sprites::Register("TestSliced", ring, Vec4(10));
  h_.Build([&](engine::Scene& s) {
    AddCamera(s, {0, 0, -5}, Color(0, 0, 0));
    auto& canvas = engine::ui::CreateCanvas("Canvas").transform();
    auto& panel = Widget(canvas, 10, 10, 200, 100).AddComponent<engine::ui::Image>();
    panel.SetSprite(sliced);
    panel.SetType(engine::ui::ImageType::Sliced);
    auto& bar = Widget(canvas, 220, 10, 90, 20).AddComponent<engine::ui::Image>();
    bar.SetType(engine::ui::ImageType::Filled);
    bar.SetFillMethod(engine::ui::FillMethod::Horizontal);
    bar.SetFillOrigin(engine::ui::FillOrigin::Left);
    bar.SetFillAmount(0.5f);
    bar.SetColor({0, 1, 0, 1});
    auto& dial = Widget(canvas, 220, 120, 80, 80).AddComponent<engine::ui::Image>();
    dial.SetType(engine::ui::ImageType::Filled);
    dial.SetFillMethod(engine::ui::FillMethod::Radial360);
    dial.SetFillOrigin(engine::ui::FillOrigin::Top);
    dial.SetFillAmount(0.25f);
    dial.SetColor({1, 0, 0, 1});
  });
  h_.Frame();
  const Frame f = Capture();
  // The border keeps its 10 px at any size; the middle stretches.
  EXPECT_TRUE(Near(f.At(14, 60), {0, 0, 255}, 10));
  EXPECT_TRUE(Near(f.At(110, 106), {0, 0, 255}, 10));
  EXPECT_TRUE(Near(f.At(30, 30), {255, 255, 255}, 10));
  EXPECT_TRUE(Near(f.At(190, 90), {255, 255, 255}, 10));
  // Half a bar from the left.
  EXPECT_TRUE(Near(f.At(240, 20), {0, 255, 0}, 10));
  EXPECT_TRUE(Near(f.At(290, 20), {0, 0, 0}, 10));
  // A quarter turn clockwise from the top: the top-right quadrant only.
  EXPECT_TRUE(Near(f.At(280, 180), {255, 0, 0}, 10));
  EXPECT_TRUE(Near(f.At(240, 180), {0, 0, 0}, 10));
  EXPECT_TRUE(Near(f.At(280, 140), {0, 0, 0}, 10));
}

TEST_F(OffscreenRender, APictureDrawnFarSmallerShowsTheAverageOfItsPixels) {
  // One-pixel black and white squares shown at a sixth of their size: read from a whole,
  // averaged chain of smaller levels every pixel is the same grey; from the full picture, or
  // from levels that are missing or wrong, they come out in stripes or black.
  Image checks(64, 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      uint8_t* px = checks.at(x, y);
      px[0] = px[1] = px[2] = (x + y) % 2 ? 255 : 0;
      px[3] = 255;
    }
  const engine::Sprite* sprite = engine::Sprites::Register("TestChecks", checks);
  h_.Build([&](engine::Scene& s) {
    AddCamera(s, {0, 0, -5}, Color(0, 0, 0));
    auto& canvas = engine::ui::CreateCanvas("Canvas").transform();
    Widget(canvas, 40, 40, 10, 10).AddComponent<engine::ui::Image>().SetSprite(sprite);
  });
  h_.Frame();
  const Frame f = Capture();
  EXPECT_EQ(f.Count(40, 40, 50, 50, [](Rgb c) { return Near(c, {128, 128, 128}, 12); }), 100);
}

// A still screen of stacked layers is drawn from one cached picture; every change to what the
// picture holds must show in the next frame drawn.
TEST_F(OffscreenRender, TheInterfacesCachedPictureShowsEveryChangeOfWhatItHolds) {
  Image blue(4, 4);
  engine::Painter(blue).Clear(Color(0, 0, 1));
  const auto picture = engine::MakeTexture(blue);
  Image card4(4, 4);
  engine::Painter(card4).Clear(Color(1, 1, 1));
  const engine::Sprite* card = engine::Sprites::Register("TestCard", card4);
  engine::ui::Image* panel = nullptr;
  engine::ui::Text* label = nullptr;
  h_.Build([&](engine::Scene& s) {
    AddCamera(s, {0, 0, -5}, Color(0, 0, 0));
    auto& canvas = engine::ui::CreateCanvas("Canvas").transform();
    // The screen's backdrop and a picture over it, as menus have.
    Widget(canvas, 0, 0, kWidth, kHeight).AddComponent<engine::ui::Image>().SetColor(
        {0.5f, 0.5f, 0.5f, 1});
    auto& frame = Widget(canvas, 0, 0, kWidth, kHeight).AddComponent<engine::ui::Image>();
    frame.SetSprite(card);
    frame.SetColor({0.5f, 0.5f, 0.5f, 1});
    panel = &Widget(canvas, 20, 20, 200, 150).AddComponent<engine::ui::Image>();
    panel->SetSprite(card);
    panel->SetColor({1, 0, 0, 1});
    label = &Widget(canvas, 30, 120, 280, 40).AddComponent<engine::ui::Text>();
    label->SetFontSize(28);
    label->SetAlignment(engine::ui::TextAnchor::MiddleLeft);
    label->SetColor({1, 1, 1, 1});
    label->SetText("Hi");
    Widget(canvas, 240, 20, 60, 60).AddComponent<engine::ui::RawImage>().SetTexture(picture);
  });
  auto settle = [&] {
    for (int i = 0; i < 3; ++i) h_.Frame();
  };
  auto white = [](Rgb c) { return c.r > 200 && c.g > 200 && c.b > 200; };
  settle();
  Frame f = Capture();
  ASSERT_GT(backend_->stats().uiCachedItems, 0) << "a still screen is drawn from its picture";
  EXPECT_TRUE(Near(f.At(100, 50), {255, 0, 0}, 10));
  EXPECT_TRUE(Near(f.At(270, 50), {0, 0, 255}, 10));
  EXPECT_EQ(f.Count(150, 120, 310, 160, white), 0);

  struct Case {
    const char* change;
    std::function<void()> make;
    std::function<bool(const Frame&)> shows;
  };
  const std::vector<Case> cases = {
      {"a new colour", [&] { panel->SetColor({0, 1, 0, 1}); },
       [](const Frame& g) { return Near(g.At(100, 50), {0, 255, 0}, 10); }},
      {"a longer text", [&] { label->SetText("Hi there, farmer"); },
       [&](const Frame& g) { return g.Count(150, 120, 310, 160, white) > 20; }},
      {"new pixels in a texture it shows",
       [&] {
         engine::Painter(picture->pixels).Clear(Color(1, 1, 0));
         picture->dirty = true;
       },
       [](const Frame& g) { return Near(g.At(270, 50), {255, 255, 0}, 10); }},
      {"a widget moved",
       [&] { panel->gameObject().GetComponent<engine::ui::RectTransform>()->SetAnchoredPosition({60, 20}); },
       [](const Frame& g) {
         return Near(g.At(40, 50), {128, 128, 128}, 10) && Near(g.At(230, 50), {0, 255, 0}, 10);
       }},
      {"a widget hidden", [&] { panel->gameObject().SetActive(false); },
       [](const Frame& g) { return Near(g.At(100, 50), {128, 128, 128}, 10); }},
  };
  for (const Case& c : cases) {
    c.make();
    h_.Frame();
    EXPECT_TRUE(c.shows(Capture())) << "after " << c.change;
    settle();
    EXPECT_TRUE(c.shows(Capture())) << "once the screen holds still after " << c.change;
    EXPECT_GT(backend_->stats().uiCachedItems, 0) << "cached again after " << c.change;
  }
}

TEST_F(OffscreenRender, ACounterChangingEveryFrameOverAStillScreenLeavesItsPictureAlone) {
  Image card4(4, 4);
  engine::Painter(card4).Clear(Color(1, 1, 1));
  const engine::Sprite* card = engine::Sprites::Register("TestCard", card4);
  engine::ui::Text* counter = nullptr;
  h_.Build([&](engine::Scene& s) {
    AddCamera(s, {0, 0, -5}, Color(0, 0, 0));
    auto& canvas = engine::ui::CreateCanvas("Canvas").transform();
    for (int layer = 0; layer < 2; ++layer)
      Widget(canvas, 0, 0, kWidth, kHeight).AddComponent<engine::ui::Image>().SetSprite(card);
    // A label with nothing to say draws nothing, just under the one that changes.
    Widget(canvas, 10, 10, 100, 40).AddComponent<engine::ui::Text>().SetText("");
    counter = &Widget(canvas, 10, 60, 200, 40).AddComponent<engine::ui::Text>();
    counter->SetColor({0, 0, 0, 1});
  });
  for (int frame = 0; frame < 8; ++frame) {
    counter->SetText(std::to_string(frame * 111));
    h_.Frame();
    if (frame < 2) continue;
    EXPECT_GT(backend_->stats().uiCachedItems, 0) << "frame " << frame;
    EXPECT_EQ(backend_->stats().uiCacheDraws, 0) << "the picture was drawn again in frame " << frame;
  }
}

// A heads-up display is small widgets spread over the screen's edges: too sparse for one
// picture over the whole screen, but each corner's layers (a panel and its label) cost more
// than one picture over that corner, so they are cached and put on as a quad a corner.
TEST_F(OffscreenRender, AHeadsUpDisplayInTheCornersIsCachedAndPutOnAsAQuadACorner) {
  Image card4(4, 4);
  engine::Painter(card4).Clear(Color(1, 1, 1));
  const engine::Sprite* card = engine::Sprites::Register("TestCard", card4);
  Camera* cam = nullptr;
  const Vec2 corners[4] = {{6, 6}, {kWidth - 86.0f, 6}, {6, kHeight - 46.0f},
                           {kWidth - 86.0f, kHeight - 46.0f}};
  h_.Build([&](engine::Scene& s) {
    cam = &AddCamera(s, {0, 0, -5}, Color(0, 0, 1));
    auto& canvas = engine::ui::CreateCanvas("Canvas").transform();
    for (Vec2 at : corners) {
      auto& panel = Widget(canvas, at.x, at.y, 80, 40).AddComponent<engine::ui::Image>();
      panel.SetSprite(card);
      panel.SetColor({1, 0, 0, 1});
      auto& label = Widget(canvas, at.x + 4, at.y + 4, 72, 32).AddComponent<engine::ui::Text>();
      label.SetFontSize(24);
      label.SetColor({1, 1, 1, 1});
      label.SetText("Wm");
    }
  });
  for (int i = 0; i < 3; ++i) h_.Frame();
  Frame f = Capture();
  EXPECT_EQ(backend_->stats().uiCachedItems, 8) << "every corner's panel and label";
  EXPECT_EQ(backend_->stats().uiBatches, 1) << "the four quads in one draw";
  auto corner = [&](const Frame& g, Vec2 at) { return g.At(at.x + 2, at.y + 2); };
  for (Vec2 at : corners) EXPECT_TRUE(Near(corner(f, at), {255, 0, 0}, 10));
  auto whiteText = [](Rgb c) { return c.r > 200 && c.g > 200 && c.b > 200; };
  EXPECT_GT(f.Count(6, 6, 86, 46, whiteText), 20) << "the label over its panel";
  EXPECT_TRUE(Near(f.At(kWidth / 2.0f, kHeight / 2.0f), {0, 0, 255}, 10));
  // The scene between the corners is drawn live under the picture.
  cam->backgroundColor = Color(1, 1, 0);
  h_.Frame();
  f = Capture();
  EXPECT_EQ(backend_->stats().uiCachedItems, 8) << "the widgets did not change";
  EXPECT_TRUE(Near(f.At(kWidth / 2.0f, kHeight / 2.0f), {255, 255, 0}, 10));
  EXPECT_TRUE(Near(f.At(kWidth / 2.0f, 10), {255, 255, 0}, 10)) << "between two corners";
  for (Vec2 at : corners) EXPECT_TRUE(Near(corner(f, at), {255, 0, 0}, 10));
}

TEST_F(OffscreenRender, ACachedInterfaceLetsTheSceneUnderItShowThroughAsItChanges) {
  Image card4(4, 4);
  engine::Painter(card4).Clear(Color(1, 1, 1));
  const engine::Sprite* card = engine::Sprites::Register("TestCard", card4);
  Camera* cam = nullptr;
  h_.Build([&](engine::Scene& s) {
    cam = &AddCamera(s, {0, 0, -5}, Color(0, 0, 1));
    auto& canvas = engine::ui::CreateCanvas("Canvas").transform();
    // Two stacks of three layers, opaque ones under a half see-through one, with the scene
    // between them.
    for (float x : {20.0f, 220.0f})
      for (Vec4 colour : {Vec4(1, 1, 1, 1), Vec4(1, 0, 0, 1), Vec4(0, 1, 0, 0.5f)}) {
        auto& layer = Widget(canvas, x, 60, 80, 120).AddComponent<engine::ui::Image>();
        layer.SetSprite(card);
        layer.SetColor(colour);
      }
  });
  for (int i = 0; i < 3; ++i) h_.Frame();
  Frame f = Capture();
  ASSERT_GT(backend_->stats().uiCachedItems, 0);
  EXPECT_TRUE(Near(f.At(60, 120), {128, 128, 0}, 12));
  EXPECT_TRUE(Near(f.At(160, 120), {0, 0, 255}, 10));
  cam->backgroundColor = Color(1, 1, 0);
  h_.Frame();
  f = Capture();
  EXPECT_GT(backend_->stats().uiCachedItems, 0) << "the widgets did not change";
  EXPECT_TRUE(Near(f.At(160, 120), {255, 255, 0}, 10)) << "the scene between the stacks";
  EXPECT_TRUE(Near(f.At(300, 220), {255, 255, 0}, 10));
  EXPECT_TRUE(Near(f.At(60, 120), {128, 128, 0}, 12));
  EXPECT_TRUE(Near(f.At(260, 120), {128, 128, 0}, 12));
}

TEST_F(OffscreenRender, AdditiveParticlesBrightenWhereTheyFly) {
  engine::QualitySettings::SetQualityLevel(engine::QualitySettings::count() - 1);
  h_.Build([&](engine::Scene& s) {
    AddCamera(s, {0, 0, -5}, Color(0, 0, 0));
    auto& fx = s.Create("Sparks");
    auto& ps = fx.AddComponent<engine::ParticleSystem>();
    ps.blend = engine::ParticleBlend::Additive;
    ps.startColor = Color(0.2f, 0.1f, 0.0f);
    ps.startSpeed = 0;
    ps.startSize = 1.5f;
    ps.burstCount = 30;
    ps.rateOverTime = 0;
    ps.startLifetime = 5;
  });
  h_.Frame();
  const Frame f = Capture();
  EXPECT_EQ(backend_->stats().particles, 30);
  const Rgb centre = f.At(kWidth / 2.0f, kHeight / 2.0f);
  // One dim dot gives at most 51 red; thirty on top of each other add up to a bright orange.
  EXPECT_GT(centre.r, 200);
  EXPECT_GT(centre.g, 100);
  EXPECT_LT(centre.b, 10);
  EXPECT_LT(f.At(5, 5).Brightness(), 10);
}

TEST_F(OffscreenRender, ScreenshotsAreOpaquePngsOfTheFrame) {
  h_.Build([&](engine::Scene& s) {
    AddCamera(s, {0, 0, -5}, Color(0.1f, 0.5f, 0.9f, 0.0f));
    s.Create("Ball").AddComponent<MeshRenderer>(engine::Meshes::UnitSphere(), Color(1, 1, 1));
  });
  h_.Frame();
  const std::string path = testing::TempDir() + "furrow_offscreen_shot.png";
  std::remove(path.c_str());
  ASSERT_TRUE(backend_->SaveScreenshot(path));
  Image png;
  ASSERT_TRUE(engine::ReadPng(path, png));
  EXPECT_EQ(png.width, kWidth);
  EXPECT_EQ(png.height, kHeight);
  const Frame shot{png};
  EXPECT_TRUE(Near(shot.At(3, 3), {26, 128, 230}, 3));
  EXPECT_EQ(png.at(3, 3)[3], 255);  // a clear colour's alpha does not leak into the file
  EXPECT_GT(shot.At(kWidth / 2.0f, kHeight / 2.0f).Brightness(), 400);
  // The free function writes through the live backend too.
  ASSERT_TRUE(engine::SaveScreenshot(path));
  std::remove(path.c_str());
  // An in-game screenshot is taken from the next presented frame.
  ASSERT_TRUE(backend_->RequestScreenshot(path));
  EXPECT_FALSE(engine::ReadPng(path, png));
  h_.Frame();
  ASSERT_TRUE(engine::ReadPng(path, png));
  EXPECT_EQ(png.width, kWidth);
  std::remove(path.c_str());
  EXPECT_FALSE(backend_->SaveScreenshot("/nonexistent-folder/shot.png"));
}

TEST_F(OffscreenRender, EveryQualityLevelDrawsTheSameSceneInPlace) {
  Camera* cam = nullptr;
  h_.Build([&](engine::Scene& s) {
    cam = &AddCamera(s, {0, 0, -6}, Color(0, 0, 0));
    auto& box = s.Create("Box");
    auto& mr = box.AddComponent<MeshRenderer>(engine::Meshes::UnitBox(), Color(0, 1, 0));
    mr.unlit = true;
    box.transform().SetPosition({1.5f, 0.5f, 0});
  });
  const Vec3 inside = cam->WorldToScreenPoint({1.5f, 0.5f, -0.5f});
  const Vec3 outside = cam->WorldToScreenPoint({-1.5f, -0.5f, -0.5f});
  for (int level = 0; level < engine::QualitySettings::count(); ++level) {
    SCOPED_TRACE(engine::QualitySettings::levels()[static_cast<size_t>(level)].name);
    engine::QualitySettings::SetQualityLevel(level);
    h_.Frame();
    const Frame f = Capture();
    EXPECT_TRUE(Near(f.At(inside), {0, 255, 0}, 10));
    EXPECT_TRUE(Near(f.At(outside), {0, 0, 0}, 3));
  }
}

TEST_F(OffscreenRender, QualityLevelsWithShadowsDarkenTheGroundUnderABox) {
  Camera* cam = nullptr;
  h_.Build([&](engine::Scene& s) {
    cam = &AddCamera(s, {0, 8, -6}, Color(0, 0, 0));
    auto& sun = s.Create("Sun");
    sun.AddComponent<engine::Light>();
    sun.transform().SetForward(glm::normalize(Vec3(0.3f, -1, 0)));
    s.Create("Ground").AddComponent<MeshRenderer>(engine::Meshes::UnitPlane(),
                                                  Color(0.5f, 0.5f, 0.5f));
    auto& box = s.Create("Box");
    box.AddComponent<MeshRenderer>(engine::Meshes::UnitBox(), Color(0.8f, 0.2f, 0.2f));
    box.transform().SetPosition({0, 2, 0});
  });
  // Along the sun's path through the box's centre to the ground, and well away from it.
  const Vec3 sun = glm::normalize(Vec3(0.3f, -1, 0));
  const Vec3 shadowed = cam->WorldToScreenPoint(Vec3(0, 2, 0) + sun * (2 / -sun.y));
  const Vec3 open = cam->WorldToScreenPoint({-2.5f, 0, 1});
  for (int level = 0; level < engine::QualitySettings::count(); ++level) {
    const auto& q = engine::QualitySettings::levels()[static_cast<size_t>(level)];
    SCOPED_TRACE(q.name);
    engine::QualitySettings::SetQualityLevel(level);
    h_.Frame();
    const Frame f = Capture();
    const int shade = f.At(open).Brightness() - f.At(shadowed).Brightness();
    if (q.shadowMapSize > 0) {
      EXPECT_GT(shade, 120);
      EXPECT_GT(backend_->stats().shadowCasters, 0);
    } else {
      EXPECT_LT(std::abs(shade), 12);
      EXPECT_EQ(backend_->stats().shadowCasters, 0);
    }
  }
}

TEST_F(OffscreenRender, ARendererThatCastsNoShadowLeavesTheGroundLitAndSkipsTheShadowPass) {
  Camera* cam = nullptr;
  MeshRenderer* boxRenderer = nullptr;
  h_.Build([&](engine::Scene& s) {
    cam = &AddCamera(s, {0, 8, -6}, Color(0, 0, 0));
    auto& sun = s.Create("Sun");
    sun.AddComponent<engine::Light>();
    sun.transform().SetForward(glm::normalize(Vec3(0.3f, -1, 0)));
    s.Create("Ground").AddComponent<MeshRenderer>(engine::Meshes::UnitPlane(),
                                                  Color(0.5f, 0.5f, 0.5f));
    auto& box = s.Create("Box");
    boxRenderer =
        &box.AddComponent<MeshRenderer>(engine::Meshes::UnitBox(), Color(0.8f, 0.2f, 0.2f));
    boxRenderer->castShadows = false;
    box.transform().SetPosition({0, 2, 0});
  });
  const Vec3 sun = glm::normalize(Vec3(0.3f, -1, 0));
  const Vec3 under = cam->WorldToScreenPoint(Vec3(0, 2, 0) + sun * (2 / -sun.y));
  const Vec3 open = cam->WorldToScreenPoint({-2.5f, 0, 1});
  engine::QualitySettings::SetQualityLevel(engine::QualitySettings::count() - 1);
  h_.Frame();
  Frame f = Capture();
  EXPECT_LT(std::abs(f.At(open).Brightness() - f.At(under).Brightness()), 12);
  EXPECT_EQ(backend_->stats().shadowCasters, 1) << "the ground alone";
  EXPECT_GT(f.At(cam->WorldToScreenPoint({0, 2.5f, 0})).r, 120) << "the box itself still drawn";
  boxRenderer->castShadows = true;
  h_.Frame();
  f = Capture();
  EXPECT_GT(f.At(open).Brightness() - f.At(under).Brightness(), 120);
  EXPECT_EQ(backend_->stats().shadowCasters, 2);
}

// Things no shadow can reach are drawn without the shadow lookup; the ones a caster's shadow
// falls on keep it, frame by frame as the caster moves.
TEST_F(OffscreenRender, OnlyTheTilesACastersShadowCanReachTakeTheShadowLookup) {
  Camera* cam = nullptr;
  engine::GameObject* caster = nullptr;
  const Vec3 sun = glm::normalize(Vec3(0.3f, -1, 0));
  h_.Build([&](engine::Scene& s) {
    cam = &AddCamera(s, {0, 8, -6}, Color(0, 0, 0));
    auto& light = s.Create("Sun");
    light.AddComponent<engine::Light>();
    light.transform().SetForward(sun);
    // Three flat tiles in a row, like field patches (casting no shadow, so none shades itself):
    // their bounding spheres reach two metres up, far into the shadow's path, their boxes do
    // not.
    for (float x : {-2.6f, 0.0f, 2.6f}) {
      auto& tile = s.Create("Tile");
      tile.AddComponent<MeshRenderer>(engine::Meshes::UnitBox(), Color(0.5f, 0.5f, 0.5f))
          .castShadows = false;
      tile.transform().SetPosition({x, -0.025f, 0});
      tile.transform().SetLocalScale({2.4f, 0.05f, 2.4f});
    }
    caster = &s.Create("Box");
    caster->AddComponent<MeshRenderer>(engine::Meshes::UnitBox(), Color(0.8f, 0.2f, 0.2f));
    caster->transform().SetPosition({-0.6f, 2, 0});
  });
  engine::QualitySettings::SetQualityLevel(engine::QualitySettings::kDefaultLevel);
  ASSERT_GT(engine::QualitySettings::current().shadowMapSize, 0);
  auto shadowAt = [&](Vec3 boxAt) { return boxAt + sun * (boxAt.y / -sun.y); };
  h_.Frame();
  Frame f = Capture();
  // The middle tile under the shadow, and the caster shading its own lower faces.
  EXPECT_EQ(backend_->stats().shadowReceivers, 2);
  const Vec3 left = cam->WorldToScreenPoint({-2.6f, 0, 0.8f});
  const Vec3 right = cam->WorldToScreenPoint({2.6f, 0, 0.8f});
  const int open = f.At(left).Brightness();
  EXPECT_GT(open - f.At(cam->WorldToScreenPoint(shadowAt({-0.6f, 2, 0}))).Brightness(), 100);
  EXPECT_LT(std::abs(open - f.At(right).Brightness()), 6) << "the tiles away from it alike";
  // Over the right-hand tile, whose part of the frame now takes the lookup in turn.
  caster->transform().SetPosition({2.0f, 2, 0});
  h_.Frame();
  f = Capture();
  EXPECT_EQ(backend_->stats().shadowReceivers, 2);
  EXPECT_GT(f.At(left).Brightness() - f.At(cam->WorldToScreenPoint(shadowAt({2.0f, 2, 0}))).Brightness(),
            100);
  EXPECT_LT(std::abs(f.At(left).Brightness() - open), 6);
}

TEST_F(OffscreenRender, FarSmallShapesDrawTheirCoarserLevelOfDetailInPlace) {
  const engine::MeshPtr& near = engine::Meshes::LowSphere();
  ASSERT_TRUE(near->lowDetail);
  ASSERT_LT(near->lowDetail->triangleCount(), near->triangleCount());
  ASSERT_LE(near->triangleCount(), 120) << "a small repeated shape stays cheap up close too";
  Camera* cam = nullptr;
  engine::GameObject* ball = nullptr;
  h_.Build([&](engine::Scene& s) {
    cam = &AddCamera(s, {0, 0, -5}, Color(0, 0, 0));
    cam->transform().SetForward({0, 0, 1});
    ball = &s.Create("Ball");
    auto& mr = ball->AddComponent<MeshRenderer>(near, Color(1, 1, 0));
    mr.unlit = true;
  });
  // Table: where the ball stands, and which of its shapes the camera should draw there.
  struct Case {
    float z;
    int triangles;
  };
  const float far = near->lowDetailDistance;
  for (const Case c :
       {Case{0, near->triangleCount()}, Case{far + 5, near->lowDetail->triangleCount()}}) {
    SCOPED_TRACE(c.z);
    ball->transform().SetPosition({0, 0, c.z});
    ball->transform().SetLocalScale(Vec3(1 + c.z * 0.2f));  // about the same size on screen
    h_.Frame();
    const Frame f = Capture();
    EXPECT_EQ(backend_->stats().triangles, c.triangles);
    EXPECT_TRUE(Near(f.At(cam->WorldToScreenPoint({0, 0, c.z})), {255, 255, 0}, 10));
  }
}

TEST_F(OffscreenRender, OnlyAScreenCameraWithSomethingToDrawUsesTheMultisampledTarget) {
  // The highest level multisamples (the others do not, to spare a software rasteriser).
  const int high = engine::QualitySettings::count() - 1;
  engine::QualitySettings::SetQualityLevel(high);
  ASSERT_GT(engine::QualitySettings::levels()[static_cast<size_t>(high)].msaaSamples, 1);
  Camera* cam = nullptr;
  engine::GameObject* box = nullptr;
  h_.Build([&](engine::Scene& s) {
    auto& canvas = engine::ui::CreateCanvas("Hud").transform();
    Widget(canvas, 10, 10, 40, 40).AddComponent<engine::ui::Image>().SetColor({1, 0, 0, 1});
    cam = &AddCamera(s, {0, 0, -6}, Color(0, 0, 1));
    box = &s.Create("Box");
    box->AddComponent<MeshRenderer>(engine::Meshes::UnitBox(), Color(0, 1, 0)).unlit = true;
  });
  // Table: what the scene holds, whether the target is needed, and the colour away from both.
  struct Case {
    const char* scene;
    bool camera, mesh, target;
    Rgb background;
  };
  for (const Case c : {Case{"camera and mesh", true, true, true, {0, 0, 255}},
                       Case{"camera alone", true, false, false, {0, 0, 255}},
                       Case{"interface alone", false, false, false, {0, 0, 0}}}) {
    SCOPED_TRACE(c.scene);
    cam->gameObject().SetActive(c.camera);
    box->SetActive(c.mesh);
    h_.Frame();
    const Frame f = Capture();
    EXPECT_EQ(backend_->stats().sceneTarget, c.target);
    EXPECT_TRUE(Near(f.At(30, 30), {255, 0, 0}, 3)) << "the interface is drawn either way";
    EXPECT_TRUE(Near(f.At(kWidth - 5, kHeight - 5), c.background, 3));
    if (c.mesh) {
      EXPECT_TRUE(Near(f.At(cam->WorldToScreenPoint({0, 0, -0.5f})), {0, 255, 0}, 10));
    }
  }
}

TEST_F(OffscreenRender, AnOutdoorCameraShadesItsSkyAndFadesFarThingsIntoTheHorizon) {
  const Color zenith = Color::Hex(0x2050c0), horizon = Color::Hex(0xe0e8f0);
  Camera* cam = nullptr;
  h_.Build([&](engine::Scene& s) {
    auto& go = s.Create("Camera");
    go.SetTag("MainCamera");
    go.transform().SetPosition({0, 1, 0});
    go.transform().SetForward({0, 0.5f, 1});
    cam = &go.AddComponent<Camera>();
    cam->farClipPlane = 500;
    cam->sky = {true, zenith, horizon, 20, 200};
    // The same red box near and far (scaled to look the same size), both unlit.
    for (const float z : {10.0f, 300.0f}) {
      auto& box = s.Create("Box");
      auto& mr = box.AddComponent<MeshRenderer>(engine::Meshes::UnitBox(), Color(1, 0, 0));
      mr.unlit = true;
      box.transform().SetPosition({z < 100 ? -1.0f : 30.0f, 1, z});
      box.transform().SetLocalScale(Vec3(z / 10));
    }
  });
  h_.Frame();
  const Frame f = Capture();
  const Rgb top = f.At(kWidth / 2.0f, kHeight - 2.0f);
  const Rgb low = f.At(kWidth - 4.0f, cam->WorldToScreenPoint({40, 1, 400}).y);
  EXPECT_GT(top.b - top.r, low.b - low.r) << "bluer overhead than at the horizon";
  EXPECT_TRUE(Near(low, ToRgb(horizon), 40));
  EXPECT_TRUE(Near(f.At(cam->WorldToScreenPoint({-1, 1, 9.5f})), {255, 0, 0}, 12))
      << "a near box keeps its colour";
  EXPECT_TRUE(Near(f.At(cam->WorldToScreenPoint({30, 1, 285})), ToRgb(horizon), 12))
      << "a box past the fog's end is the horizon's colour";
}

// The sky is worked out at a dome's corners and, near the sun, per pixel: every pixel must
// still be what its own direction gives, from the horizon's colour up to the zenith's by the
// root of the height, with the sun's glow and disc around it.
TEST_F(OffscreenRender, EveryPixelOfTheSkyIsTheColourOfItsDirection) {
  const Color zenith = Color::Hex(0x5d9fe3), horizon = Color::Hex(0xcfe4f1);
  Camera* cam = nullptr;
  engine::Light* sun = nullptr;
  h_.Build([&](engine::Scene& s) {
    auto& go = s.Create("Camera");
    go.SetTag("MainCamera");
    cam = &go.AddComponent<Camera>();
    cam->farClipPlane = 600;
    cam->sky = {true, zenith, horizon, 90, 250};
    auto& light = s.Create("Sun");
    light.transform().SetRotation(engine::Rotation::Euler(25, -35, 0));
    sun = &light.AddComponent<engine::Light>();
  });
  const Vec3 toSun = -engine::RenderSettings::LightDirection();
  const Color sc = engine::RenderSettings::LightColor();
  auto expected = [&](Vec3 d) {
    auto smooth = [](float a, float b, float x) {
      const float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
      return t * t * (3 - 2 * t);
    };
    const float up = std::sqrt(std::clamp(d.y, 0.0f, 1.0f));
    const float s = std::max(glm::dot(d, toSun), 0.0f);
    const float glow = 0.18f * std::pow(s, 16.0f) + 0.9f * smooth(0.9990f, 0.9994f, s) +
                       0.12f * std::pow(s, 64.0f);
    const float above = smooth(-0.05f, 0.05f, d.y);
    const Color c(horizon.r + (zenith.r - horizon.r) * up + sc.r * glow * above,
                  horizon.g + (zenith.g - horizon.g) * up + sc.g * glow * above,
                  horizon.b + (zenith.b - horizon.b) * up + sc.b * glow * above);
    return ToRgb(Color(std::min(c.r, 1.0f), std::min(c.g, 1.0f), std::min(c.b, 1.0f)));
  };
  const struct {
    const char* view;
    Vec3 forward;
  } views[] = {
      {"along the horizon", {0, 0, 1}},
      {"a little up", {0.3f, 0.25f, 1}},
      {"high up", {0, 3, 1}},
      {"at the sun", toSun},
      {"beside the sun", glm::normalize(toSun + Vec3(0.5f, -0.2f, 0))},
  };
  for (const auto& v : views) {
    cam->transform().SetForward(v.forward);
    h_.Frame();
    const Frame f = Capture();
    int worst = 0, checked = 0;
    for (int y = 1; y < kHeight; y += 7)
      for (int x = 1; x < kWidth; x += 7) {
        const Vec3 d = cam->ScreenPointToRay(Vec2(x + 0.5f, y + 0.5f)).direction;
        const float s = glm::dot(d, toSun);
        if (s > 0.9986f && s < 0.9996f) continue;  // the disc's soft rim is under a pixel wide
        const Rgb got = f.At(static_cast<float>(x), static_cast<float>(y)), want = expected(d);
        worst = std::max({worst, std::abs(got.r - want.r), std::abs(got.g - want.g),
                          std::abs(got.b - want.b)});
        ++checked;
      }
    EXPECT_GT(checked, 1000) << v.view;
    EXPECT_LE(worst, 3) << v.view;
  }
  // The sun's disc shows where it stands.
  cam->transform().SetForward(toSun);
  h_.Frame();
  EXPECT_TRUE(Near(Capture().At(kWidth / 2.0f, kHeight / 2.0f), {255, 255, 255}, 6));
  (void)sun;
}

TEST_F(OffscreenRender, AContactShadowDarkensTheGroundUnderItsObjectOnly) {
  Camera* cam = nullptr;
  engine::ContactShadow* contact = nullptr;
  h_.Build([&](engine::Scene& s) {
    cam = &AddCamera(s, {0, 6, -4}, Color(0, 0, 0));
    auto& ground = s.Create("Ground");
    ground.AddComponent<MeshRenderer>(engine::Meshes::UnitPlane(), Color(0.8f, 0.8f, 0.8f))
        .unlit = true;
    ground.transform().SetLocalScale(Vec3(3));
    auto& wheel = s.Create("Wheel");
    wheel.transform().SetPosition({0, 0.5f, 0});
    wheel.transform().SetRotation(engine::Rotation::Euler(0, 0, 90));  // its own turn is ignored
    contact = &wheel.AddComponent<engine::ContactShadow>();
    contact->radius = 1.0f;
    contact->strength = 0.6f;
    contact->offset = Vec3(0, -0.48f, 0);
  });
  h_.Frame();
  Frame f = Capture();
  const Vec3 under = cam->WorldToScreenPoint({0, 0, 0});
  const Vec3 away = cam->WorldToScreenPoint({2, 0, 2});
  EXPECT_LT(f.At(under).Brightness(), f.At(away).Brightness() * 0.6);
  EXPECT_TRUE(Near(f.At(away), {204, 204, 204}, 4));
  contact->SetEnabled(false);
  h_.Frame();
  f = Capture();
  EXPECT_TRUE(Near(f.At(under), {204, 204, 204}, 4)) << "gone with its component";
}

TEST_F(OffscreenRender, ASecondContextUploadsEverythingAgain) {
  Image blue(8, 8);
  engine::Painter(blue).Clear(Color(0, 0, 1));
  const engine::Sprite* sprite = engine::Sprites::Register("TestBlue", blue);
  const auto mesh = engine::Meshes::Box();
  auto build = [&](engine::Scene& s) {
    AddCamera(s, {0, 0, -4}, Color(0, 0, 0));
    auto& mr = s.Create("Box").AddComponent<MeshRenderer>(mesh, Color(1, 0, 0));
    mr.unlit = true;
    auto& canvas = engine::ui::CreateCanvas("Canvas").transform();
    Widget(canvas, 10, 10, 40, 40).AddComponent<engine::ui::Image>().SetSprite(sprite);
  };
  h_.Build(build);
  h_.Frame();
  EXPECT_TRUE(Near(Capture().At(30, 30), {0, 0, 255}, 10));

  // The same sprite and mesh under a new context: their old handles mean nothing there.
  backend_->Detach();
  backend_.reset();
  backend_ = engine::CreateBackend(BackendKind::Offscreen, kWidth, kHeight);
  ASSERT_TRUE(backend_->hasGl());
  backend_->Attach(h_.engine());
  backend_->SetUiSource(
      [](std::vector<engine::ui::UiDrawItem>& out) { engine::ui::CollectDrawList(out); });
  h_.Build(build);
  h_.Frame();
  const Frame f = Capture();
  EXPECT_TRUE(Near(f.At(30, 30), {0, 0, 255}, 10));
  EXPECT_TRUE(Near(f.At(kWidth / 2.0f, kHeight / 2.0f), {255, 0, 0}, 10));
}

TEST_F(OffscreenRender, AMeshBatchedByAnEarlierRendererDrawsWhenALaterOneFirstMeetsIt) {
  // A mesh remembers the pass that last batched it and its slot then. Each new context below
  // shows the shared mesh one frame later than the one before, so sooner or later the pass
  // that first meets it carries the number of the pass that last batched it elsewhere: the
  // remembered slot must mean nothing to the new renderer.
  const auto shared = engine::Meshes::Box();
  h_.Build([&](engine::Scene& s) {
    AddCamera(s, {0, 0, -4}, Color(0, 0, 0));
    for (int i = 0; i < 12; ++i) {
      auto& other = s.Create("Other").AddComponent<MeshRenderer>(engine::Meshes::Box(),
                                                                  Color(0, 1, 0));
      other.transform().SetPosition({0, 0, 40.0f + static_cast<float>(i)});
    }
    s.Create("Shared").AddComponent<MeshRenderer>(shared, Color(1, 0, 0)).unlit = true;
  });
  h_.Frame();
  h_.Frame();
  EXPECT_TRUE(Near(Capture().At(kWidth / 2.0f, kHeight / 2.0f), {255, 0, 0}, 10));

  for (int hiddenFrames = 1; hiddenFrames <= 3; ++hiddenFrames) {
    backend_->Detach();
    backend_.reset();
    backend_ = engine::CreateBackend(BackendKind::Offscreen, kWidth, kHeight);
    ASSERT_TRUE(backend_->hasGl());
    backend_->Attach(h_.engine());
    engine::GameObject* late = nullptr;
    h_.Build([&](engine::Scene& s) {
      AddCamera(s, {0, 0, -4}, Color(0, 0, 0));
      late = &s.Create("Shared");
      late->AddComponent<MeshRenderer>(shared, Color(1, 0, 0)).unlit = true;
      late->SetActive(false);
    });
    for (int i = 0; i < hiddenFrames; ++i) h_.Frame();
    late->SetActive(true);
    h_.Frame();
    EXPECT_TRUE(Near(Capture().At(kWidth / 2.0f, kHeight / 2.0f), {255, 0, 0}, 10))
        << "shown after " << hiddenFrames << " hidden frames";
  }
}

}  // namespace
