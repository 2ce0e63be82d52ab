// Whole frames on the offscreen backend at 1280x720: 10 000 instanced meshes under the sun and
// a full interface (panels, buttons, icons, bars and rich text with inline sprites), through the
// frame loop, the widget layout, the renderer and the present. One run per quality level; the
// "fps" counter is frames per second; "cpuMsPerFrame" counts every thread of the process.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <string>

#include "platform/app/application.hpp"
#include "platform/app/window_backend.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/light.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/sprite.hpp"
#include "platform/ui/ui.hpp"
#include "platform/ui/ui_system.hpp"
#include "scenes/art/sprites.hpp"

namespace {

using engine::Color;
using engine::Vec2;
using engine::Vec3;

constexpr int kMeshes = 10000;
constexpr int kWidth = 1280, kHeight = 720;

double ProcessCpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

engine::GameObject& Widget(engine::Transform& parent, float x, float y, float w, float h) {
  auto& go = engine::ui::CreateWidget("w", &parent);
  auto& rt = *go.GetComponent<engine::ui::RectTransform>();
  rt.SetAnchors(Vec2(0), Vec2(0));
  rt.SetPivot(Vec2(0));
  rt.SetSizeDelta({w, h});
  rt.SetAnchoredPosition({x, y});
  return go;
}

void Image(engine::Transform& parent, const char* sprite, float x, float y, float w, float h,
           engine::ui::ImageType type = engine::ui::ImageType::Simple) {
  auto& img = Widget(parent, x, y, w, h).AddComponent<engine::ui::Image>();
  img.SetSprite(engine::Sprites::Get(sprite));
  img.SetType(type);
}

void Label(engine::Transform& parent, const std::string& text, float x, float y, float w, float h,
           float size, engine::Vec4 colour = {1, 1, 1, 1}) {
  auto& t = Widget(parent, x, y, w, h).AddComponent<engine::ui::Text>();
  t.SetColor(colour);
  t.SetText(text);
  t.SetFontSize(size);
  t.SetAlignment(engine::ui::TextAnchor::MiddleCenter);
}

// A field of boxes seen from above at a slant, every one on screen, and a busy HUD.
// What the scene holds: the benchmark's second argument picks both, the meshes or the HUD.
enum Content { kBoth = 0, kMeshesOnly = 1, kHudOnly = 2 };
bool g_hud = true, g_meshes = true;

void BuildScene(engine::Scene& s) {
  auto& cam = s.Create("Camera");
  cam.SetTag("MainCamera");
  cam.AddComponent<engine::Camera>().farClipPlane = 500;
  cam.transform().SetPosition({0, 80, -88});
  cam.transform().LookAt(Vec3(0, 0, 4));
  s.Create("Sun").AddComponent<engine::Light>().transform().SetEulerAngles({50, -30, 0});
  const Color crops[4] = {Color::Hex(0xd9b44a), Color::Hex(0x7cb342), Color::Hex(0xe4c16f),
                          Color::Hex(0x8d6e63)};
  for (int i = 0; i < (g_meshes ? kMeshes : 0); ++i) {
    const int x = i % 100, z = i / 100;
    auto& go = s.Create("Tile");
    go.AddComponent<engine::MeshRenderer>(engine::Meshes::UnitBox(), crops[(x * 7 + z * 3) % 4]);
    go.transform().SetPosition({(x - 50) * 1.0f, 0.25f, (z - 50) * 1.0f});
    go.transform().SetLocalScale({0.85f, 0.5f + 0.1f * static_cast<float>((x + z) % 5), 0.85f});
  }

  if (!g_hud) return;
  auto& canvas = engine::ui::CreateCanvas("Hud").transform();
  // Top bar: wallet, level, settings.
  Image(canvas, "PanelDark", 10, 640, 1260, 70, engine::ui::ImageType::Sliced);
  for (int i = 0; i < 3; ++i) {
    const float x = 30 + static_cast<float>(i) * 230;
    Image(canvas, "BarBack", x, 655, 200, 40, engine::ui::ImageType::Sliced);
    Image(canvas, i == 0 ? "Coin" : (i == 1 ? "Gem" : "Cash"), x - 10, 650, 50, 50);
    Label(canvas, std::to_string(1250 * (i + 1)), x + 40, 655, 150, 40, 26);
  }
  Label(canvas, "Level <color=#ffd54f>12</color>", 740, 650, 260, 50, 34);
  Image(canvas, "Settings", 1200, 648, 56, 56);
  // Objectives panel with a list of lines.
  Image(canvas, "Panel", 20, 250, 360, 360, engine::ui::ImageType::Sliced);
  for (int i = 0; i < 8; ++i) {
    const float y = 560 - static_cast<float>(i) * 40;
    Image(canvas, i % 2 ? "Wheat" : "Corn", 36, y, 36, 36);
    Label(canvas,
          "Harvest <color=#2e7d32>" + std::to_string(10 * (i + 1)) +
              "</color> tiles <sprite index=0>",
          80, y, 290, 36, 20, {0.2f, 0.16f, 0.12f, 1});
  }
  // Progress bars.
  for (int i = 0; i < 4; ++i) {
    const float y = 180 - static_cast<float>(i) * 34;
    Image(canvas, "BarBack", 20, y, 360, 28, engine::ui::ImageType::Sliced);
    auto& fill = Widget(canvas, 24, y + 2, 352, 24).AddComponent<engine::ui::Image>();
    fill.SetSprite(engine::Sprites::Get("BarFill"));
    fill.SetType(engine::ui::ImageType::Filled);
    fill.SetFillMethod(engine::ui::FillMethod::Horizontal);
    fill.SetFillOrigin(engine::ui::FillOrigin::Left);
    fill.SetFillAmount(0.2f + 0.2f * static_cast<float>(i));
    fill.SetColor({0.4f, 0.85f, 0.3f, 1});
  }
  // Button column and an avatar strip.
  const char* buttons[] = {"ButtonGreen", "ButtonBlue", "ButtonOrange", "ButtonRed",
                           "ButtonPurple"};
  for (int i = 0; i < 5; ++i) {
    const float y = 520 - static_cast<float>(i) * 90;
    Image(canvas, buttons[i], 1000, y, 260, 76, engine::ui::ImageType::Sliced);
    Label(canvas, i == 0 ? "Play <sprite=\"CashIcon\" index=0> 250" : "Button " + std::to_string(i),
          1000, y + 6, 260, 64, 28);
  }
  for (int i = 0; i < 6; ++i) {
    Image(canvas, ("Avatar" + std::to_string(i)).c_str(), 420 + static_cast<float>(i) * 80, 20, 72,
          72);
    Image(canvas, "Star", 420 + static_cast<float>(i) * 80, 100, 36, 36);
  }
  auto& timer = Widget(canvas, 900, 20, 80, 80).AddComponent<engine::ui::Image>();
  timer.SetSprite(engine::Sprites::Get("Circle"));
  timer.SetType(engine::ui::ImageType::Filled);
  timer.SetFillAmount(0.66f);
  Label(canvas,
        "Cut tiles drop <color=#66bb6a>cash</color> that flies to the harvester. Swipe to turn; "
        "the field is done when every tile is cut.",
        420, 150, 560, 90, 18);
}

void BM_RenderFrame(benchmark::State& state) {
  engine::QualitySettings::SetQualityLevel(static_cast<int>(state.range(0)));
  g_hud = state.range(1) != kMeshesOnly;
  g_meshes = state.range(1) != kHudOnly;
  art::RegisterGameSprites();
  engine::Engine eng;
  auto backend = engine::CreateBackend(engine::BackendKind::Offscreen, kWidth, kHeight);
  if (!backend->hasGl()) {
    state.SkipWithError("no offscreen GL context");
    return;
  }
  backend->SetUiSource(
      [](std::vector<engine::ui::UiDrawItem>& out) { engine::ui::CollectDrawList(out); });
  backend->Attach(eng);
  eng.LoadSceneNow(BuildScene);
  for (int i = 0; i < 3; ++i) eng.RunFrame(1.0 / 60.0);  // uploads and first layouts
  backend->WaitForGpu();
  const double cpu0 = ProcessCpuSeconds();
  for (auto _ : state) {
    eng.RunFrame(1.0 / 60.0);
    backend->WaitForGpu();
  }
  // Every thread of the process, the GL driver's included: steadier than wall time on a busy
  // machine.
  state.counters["cpuMsPerFrame"] =
      (ProcessCpuSeconds() - cpu0) * 1000.0 / static_cast<double>(state.iterations());
  const auto stats = backend->stats();
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["meshes"] = stats.meshInstances;
  state.counters["drawCalls"] = stats.drawCalls;
  state.counters["triangles"] = stats.triangles;
  state.counters["shadowTriangles"] = stats.shadowTriangles;
  const char* content[] = {"meshes+HUD", "meshes", "HUD"};
  // The size read back from the backend, so the label cannot claim a size it did not draw.
  state.SetLabel(engine::QualitySettings::levels()[static_cast<size_t>(state.range(0))].name + " " +
                 content[state.range(1)] + " " + std::to_string(backend->width()) + "x" +
                 std::to_string(backend->height()));
  backend->Detach();
  engine::Application::ResetToDefaults();
}
// Every quality level with the whole scene, then the parts alone at the default level.
BENCHMARK(BM_RenderFrame)
    ->Args({0, kBoth})
    ->Args({1, kBoth})
    ->Args({2, kBoth})
    ->Args({engine::QualitySettings::kDefaultLevel, kMeshesOnly})
    ->Args({engine::QualitySettings::kDefaultLevel, kHudOnly})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

namespace {

// Start-up cost of the game's sprites: registering them (what start-up pays now that each is
// painted when first drawn), and painting every one on the CPU (what all of them cost once
// drawn).
void BM_RegisterGameSprites(benchmark::State& state) {
  for (auto _ : state) art::RegisterGameSprites();
  state.counters["sprites"] = static_cast<double>(art::GameSpriteNames().size());
}
BENCHMARK(BM_RegisterGameSprites)->Unit(benchmark::kMillisecond);

void BM_PaintGameSprites(benchmark::State& state) {
  for (auto _ : state) {
    art::RegisterGameSprites();
    for (const std::string& name : art::GameSpriteNames())
      benchmark::DoNotOptimize(engine::Sprites::Find(name)->texture->image().rgba.data());
  }
  state.counters["sprites"] = static_cast<double>(art::GameSpriteNames().size());
}
BENCHMARK(BM_PaintGameSprites)->Unit(benchmark::kMillisecond);

}  // namespace
