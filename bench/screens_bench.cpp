// Every shipped screen drawn offscreen at 1280×720 through the game's own build table and
// services, as `furrow --offscreen --scene I` shows it: frames per second once the screen has
// settled (its uploads and first layouts done), at the default quality level.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/custom_ad_data.hpp"
#include "menus/app_controller.hpp"
#include "platform/ads/local_ad_network.hpp"
#include "platform/app/application.hpp"
#include "platform/app/window_backend.hpp"
#include "platform/audio/audio_system.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/screen.hpp"
#include "platform/physics/physics.hpp"
#include "platform/prefs/pref_store.hpp"
#include "platform/prefs/prefs.hpp"
#include "platform/resources/resources.hpp"
#include "platform/ui/ui_system.hpp"
#include "scenes/art/sprites.hpp"
#include "scenes/build_table.hpp"

namespace {

double ProcessCpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

// llvmpipe's rasteriser threads in this process (its threads are named llvmpipe-N).
int RasteriserThreads() {
  int n = 0;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    std::ifstream comm(task.path() / "comm");
    std::string name;
    if (std::getline(comm, name) && name.rfind("llvmpipe-", 0) == 0) ++n;
  }
  return n;
}

// Sets LP_NUM_THREADS for the GL contexts made while it lives (0: as the environment says)
// and puts the old value back.
class RasteriserThreadsSetting {
 public:
  explicit RasteriserThreadsSetting(int threads) {
    if (const char* old = std::getenv("LP_NUM_THREADS")) old_ = old;
    if (threads > 0) setenv("LP_NUM_THREADS", std::to_string(threads).c_str(), 1);
  }
  ~RasteriserThreadsSetting() {
    if (old_)
      setenv("LP_NUM_THREADS", old_->c_str(), 1);
    else
      unsetenv("LP_NUM_THREADS");
  }
  RasteriserThreadsSetting(const RasteriserThreadsSetting&) = delete;
  RasteriserThreadsSetting& operator=(const RasteriserThreadsSetting&) = delete;

 private:
  std::optional<std::string> old_;
};

constexpr int kWidth = 1280, kHeight = 720;
constexpr double kFrame = 1.0 / 60.0;

void BM_ScreenFrameOffscreen(benchmark::State& state) {
  const int scene = static_cast<int>(state.range(0));
  const int quality = static_cast<int>(state.range(1));
  const bool garage = state.range(2) != 0;
  const RasteriserThreadsSetting threads(static_cast<int>(state.range(3)));
  auto store = engine::PrefStore::OpenMemory();
  engine::Prefs::Use(store.get());
  // The scenes apply the stored setting when they start, as for a player.
  engine::Prefs::SetInt("Quality", quality);
  engine::QualitySettings::SetQualityLevel(quality);
  // The main menu opens on the garage when the mode screen sent the player there.
  AppController::IsFromModeSelection = garage;
  engine::Screen::SetSize(kWidth, kHeight);
  {
    engine::Engine eng(std::make_unique<engine::VirtualClock>());
    auto backend = engine::CreateBackend(engine::BackendKind::Offscreen, kWidth, kHeight);
    if (!backend->hasGl()) {
      state.SkipWithError("no offscreen GL context");
      engine::Prefs::Use(nullptr);
      return;
    }
    backend->SetUiSource(
        [](std::vector<engine::ui::UiDrawItem>& out) { engine::ui::CollectDrawList(out); });
    backend->Attach(eng);
    engine::PhysicsSystem physics(eng);
    engine::AudioSystem audio(eng, engine::AudioOutput::Headless);
    engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
    CrossPromotion::ReadSettings(engine::Resources::LoadJson("promoted"),
                                 engine::Resources::Context("promoted"));
    engine::LocalAdNetwork ads(eng, engine::LocalAdSettings{});
    ads.Install();
    art::RegisterGameSprites();
    eng.SetBuildTable(scenes::BuildTable());
    eng.LoadSceneNow(scene);
    for (int i = 0; i < 30; ++i) eng.RunFrame(kFrame);
    backend->WaitForGpu();
    if (engine::QualitySettings::GetQualityLevel() != quality) {
      state.SkipWithError("the scene did not keep the quality level asked for");
      backend->Detach();
      engine::Prefs::Use(nullptr);
      return;
    }
    const double cpu0 = ProcessCpuSeconds();
    double redraws = 0;
    for (auto _ : state) {
      eng.RunFrame(kFrame);
      backend->WaitForGpu();
      redraws += backend->stats().uiCacheDraws;
    }
    // How often the interface's cached picture had to be drawn again (a blinking caret, a
    // counter under cached layers): near 0 on a still screen.
    state.counters["uiCacheRedrawsPerFrame"] = redraws / static_cast<double>(state.iterations());
    // Every thread of the process, the GL driver's included: the work a frame costs, steadier
    // than wall time on a busy machine.
    state.counters["cpuMsPerFrame"] =
        (ProcessCpuSeconds() - cpu0) * 1000.0 / static_cast<double>(state.iterations());
    // FURROW_BENCH_SHOTS=DIR keeps the last frame of each run as a picture.
    if (const char* dir = std::getenv("FURROW_BENCH_SHOTS"))
      backend->SaveScreenshot(std::string(dir) + "/screen-" + std::to_string(scene) +
                              (garage ? "-garage-" : "-") + std::to_string(quality) + ".png");
    const auto stats = backend->stats();
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["triangles"] = stats.triangles;
    state.counters["drawCalls"] = stats.drawCalls;
    state.counters["sceneTarget"] = stats.sceneTarget ? 1 : 0;
    state.counters["shadowTriangles"] = stats.shadowTriangles;
    state.counters["uiCachedItems"] = stats.uiCachedItems;
    state.counters["rasteriserThreads"] = RasteriserThreads();
    state.SetLabel("scene " + std::to_string(eng.activeSceneIndex()) + (garage ? " garage " : " ") +
                   engine::QualitySettings::current().name +
                   " " + std::to_string(backend->width()) + "x" +
                   std::to_string(backend->height()));
    backend->Detach();
  }
  engine::Application::ResetToDefaults();
  AppController::IsFromModeSelection = false;
  engine::QualitySettings::SetQualityLevel(engine::QualitySettings::kDefaultLevel);
  engine::Prefs::Use(nullptr);
}
// The main menu, the garage, the mode screen, the loading hub and the harvest play with its
// HUD at the default quality, and the play at the other levels, each with two rasteriser
// threads (the budget's two cores) and with as many as the environment gives (all cores
// unless LP_NUM_THREADS says otherwise). The splash moves on by itself and the farm level has
// its own benchmark. Arguments: scene, quality, garage open, rasteriser threads (0: as set).
constexpr int kMedium = engine::QualitySettings::kDefaultLevel;
void ShippedScreens(benchmark::internal::Benchmark* b) {
  for (int threads : {2, 0}) {
    b->Args({1, kMedium, 0, threads});
    b->Args({1, kMedium, 1, threads});
    b->Args({2, kMedium, 0, threads});
    b->Args({3, kMedium, 0, threads});
    b->Args({5, kMedium, 0, threads});
  }
  b->Args({5, 0, 0, 2});
  b->Args({5, 2, 0, 2});
}
BENCHMARK(BM_ScreenFrameOffscreen)
    ->Apply(ShippedScreens)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(1.0);

}  // namespace
