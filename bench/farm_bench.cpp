// The farm level under load: a field of 400 crop patches worked by the tractor with its plough
// lowered and the grain trolley hitched, driving in circles over the field. Headless (the
// whole frame: physics step, triggers and game code) with the heap allocations of a steady
// frame, and drawn offscreen at 1280×720 at every quality level.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "farm/game_manager.hpp"
#include "farm/harvestor_controller.hpp"
#include "farm/level_manager.hpp"
#include "menus/app_controller.hpp"
#include "platform/ads/local_ad_network.hpp"
#include "platform/app/application.hpp"
#include "platform/app/window_backend.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/screen.hpp"
#include "platform/core/time.hpp"
#include "platform/input/input.hpp"
#include "platform/physics/physics.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/prefs/pref_store.hpp"
#include "platform/prefs/prefs.hpp"
#include "platform/ui/ui_system.hpp"
#include "scenes/art/sprites.hpp"
#include "scenes/farm/farm_level_data.hpp"
#include "scenes/farm/farm_scene.hpp"
#include "scenes/farm_art/farm_models.hpp"
#include "scenes/menus/menu_scenes.hpp"

// Every heap allocation of the process passes here; counted only while a measured loop asks.
namespace {
std::atomic<bool> countFarmAllocations{false};
std::atomic<long> farmAllocations{0};
}  // namespace
// The sanitizers own malloc in their builds, so allocations are only counted without them.
#if !defined(__SANITIZE_ADDRESS__)
#define FARM_BENCH_COUNTS_ALLOCATIONS 1
extern "C" void* __libc_malloc(size_t size);
extern "C" void* malloc(size_t size) {
  if (countFarmAllocations.load(std::memory_order_relaxed))
    farmAllocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_malloc(size);
}
#endif

namespace {

constexpr double kFrame = 1.0 / 60.0;

class FarmRig {
 public:
  explicit FarmRig(bool offscreen, int quality = engine::QualitySettings::kDefaultLevel)
      : store_(engine::PrefStore::OpenMemory()) {
    engine::Prefs::Use(store_.get());
    // The level applies the stored setting when it starts, as for a player.
    engine::Prefs::SetInt("Quality", quality);
    engine::QualitySettings::SetQualityLevel(quality);
    engine::Input::Reset();
    engine::Screen::SetSize(1280, 720);
    if (offscreen) {
      engine::BackendOptions options;
      options.allowFallback = true;
      backend_ = engine::CreateBackend(engine::BackendKind::Offscreen, 1280, 720, options);
      backend_->SetUiSource(
          [](std::vector<engine::ui::UiDrawItem>& out) { engine::ui::CollectDrawList(out); });
      backend_->Attach(eng_);
    }
    physics_ = std::make_unique<engine::PhysicsSystem>(eng_);
    ads_ = std::make_unique<engine::LocalAdNetwork>(eng_, engine::LocalAdSettings{});
    ads_->Install();
    art::RegisterGameSprites();
    AppController::ResetForTests();
    // The first crop level, on a 20 x 20 field of 3 m patches.
    auto modes = scenes::farm::LoadModes();
    level_ = scenes::farm::LoadLevel(modes[0].levels[0]);
    level_.field.columns = 20;
    level_.field.rows = 20;
    level_.field.centre = engine::Vec3(0, 0, -40);
    const scenes::farm::LevelData level = level_;
    std::vector<engine::SceneBuilder> table(6, [](engine::Scene&) {});
    table[4] = [level](engine::Scene& s) {
      scenes::EnsureProcessServices(s);
      scenes::BuildFarmLevel(s, level);
    };
    eng_.SetBuildTable(table);
    eng_.LoadSceneNow(4);
  }
  ~FarmRig() {
    engine::Input::Reset();
    eng_.LoadSceneNow([](engine::Scene&) {});
    ads_.reset();
    physics_.reset();
    backend_.reset();
    engine::Prefs::Use(nullptr);
  }
  FarmRig(const FarmRig&) = delete;
  FarmRig& operator=(const FarmRig&) = delete;

  // The intro over and the farmer on foot in the yard, walking ahead and turning.
  bool ReadyWalking() {
    for (int i = 0;
         i < 400 && !(GameManager::Instance && GameManager::Instance->InstantiatedTractror); ++i)
      eng_.RunFrame(kFrame);
    if (!GameManager::Instance) return false;
    SkipIntro();
    engine::Input::SetKey(engine::Key::Up, true);
    engine::Input::SetKey(engine::Key::Left, true);
    for (int i = 0; i < 60; ++i) eng_.RunFrame(kFrame);
    return LevelManager::Instance && LevelManager::Instance->childCount == 400;
  }

  // Straight to work: the tractor out, the farmer in, the plough on and down, the trolley on,
  // and the throttle held with a little steering so it circles over the field.
  bool Ready() {
    for (int i = 0;
         i < 400 && !(GameManager::Instance && GameManager::Instance->InstantiatedTractror); ++i)
      eng_.RunFrame(kFrame);
    GameManager* gm = GameManager::Instance.get();
    if (!gm || !gm->InstantiatedTractror) return false;
    SkipIntro();
    gm->DoorOpen();
    for (int i = 0; i < 90; ++i) eng_.RunFrame(kFrame);
    gm->HarvestorId = scenes::farm_art::kPlough;
    gm->AttachBtnFun();
    for (int i = 0; i < 30; ++i) eng_.RunFrame(kFrame);
    gm->StartPlough();
    if (HarvestorController* h = HarvestorController::Instance.get())
      h->Harvestors[scenes::farm_art::kGrainTrolley]->SetActive(true);
    // Put the tractor on the field's edge, heading across it.
    engine::Transform& t = gm->InstantiatedTractror->transform();
    t.SetPosition(level_.field.centre + engine::Vec3(-20, 0.5f, 0));
    engine::Input::SetKey(engine::Key::Up, true);
    engine::Input::SetKey(engine::Key::Left, true);
    for (int i = 0; i < 120; ++i) eng_.RunFrame(kFrame);
    return LevelManager::Instance && LevelManager::Instance->childCount == 400;
  }

  // The intro runs out first (fast-forwarded), as a player waits for it before the door: its
  // end hands the controls to the farmer, which would otherwise land in the measured frames.
  void SkipIntro() {
    engine::Time::SetTimeScale(20);
    for (int i = 0; i < 200 && LevelManager::Instance && LevelManager::Instance->CinematicCam &&
                    LevelManager::Instance->CinematicCam->activeSelf();
         ++i)
      eng_.RunFrame(kFrame);
    engine::Time::SetTimeScale(1);
  }

  engine::Engine& eng() { return eng_; }
  engine::RenderBackend* backend() { return backend_.get(); }
  float Speed() {
    GameManager* gm = GameManager::Instance.get();
    engine::Rigidbody* rb = gm ? gm->TractorBody() : nullptr;
    return rb ? glm::length(rb->velocity()) : 0;
  }

 private:
  engine::Engine eng_;
  std::unique_ptr<engine::PrefStore> store_;
  std::unique_ptr<engine::RenderBackend> backend_;
  std::unique_ptr<engine::PhysicsSystem> physics_;
  std::unique_ptr<engine::LocalAdNetwork> ads_;
  scenes::farm::LevelData level_;
};

void BM_FarmFrameHeadless(benchmark::State& state) {
  FarmRig rig(false);
  if (!rig.Ready()) {
    state.SkipWithError("the farm level did not come up with its 400 patches");
    return;
  }
  for (int i = 0; i < 60; ++i) rig.eng().RunFrame(kFrame);
  farmAllocations = 0;
  countFarmAllocations = true;
  for (auto _ : state) rig.eng().RunFrame(kFrame);
  countFarmAllocations = false;
#ifdef FARM_BENCH_COUNTS_ALLOCATIONS
  state.counters["allocs_per_frame"] =
      static_cast<double>(farmAllocations.load()) / static_cast<double>(state.iterations());
#endif
  state.counters["patches_counted"] = LevelManager::Instance ? LevelManager::Instance->i : 0;
  state.counters["speed"] = rig.Speed();
}
BENCHMARK(BM_FarmFrameHeadless)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1200);

// The window turned between landscape and portrait every frame (a window dragged through sizes
// does as much): each frame builds the level's interface again for the new shape and carries
// the run's state over, on top of the frame itself (BM_FarmFrameHeadless).
void BM_FarmFrameTurningHeadless(benchmark::State& state) {
  FarmRig rig(false);
  if (!rig.Ready()) {
    state.SkipWithError("the farm level did not come up with its 400 patches");
    return;
  }
  for (int i = 0; i < 60; ++i) rig.eng().RunFrame(kFrame);
  bool tall = false;
  for (auto _ : state) {
    tall = !tall;
    engine::Screen::SetSize(tall ? 720 : 1280, tall ? 1280 : 720);
    rig.eng().RunFrame(kFrame);
  }
  engine::Screen::SetSize(1280, 720);
}
BENCHMARK(BM_FarmFrameTurningHeadless)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(120);

double ProcessCpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

// Arguments: quality, and 1 for the farmer walking in the yard instead of the tractor at work.
void BM_FarmFrameOffscreen(benchmark::State& state) {
  const int quality = static_cast<int>(state.range(0));
  const bool walking = state.range(1) != 0;
  FarmRig rig(true, quality);
  if (!rig.backend()->hasGl()) {
    state.SkipWithError("no GL context for the offscreen backend");
    return;
  }
  if (walking ? !rig.ReadyWalking() : !rig.Ready()) {
    state.SkipWithError("the farm level did not come up with its 400 patches");
    return;
  }
  for (int i = 0; i < 10; ++i) rig.eng().RunFrame(kFrame);
  if (engine::QualitySettings::GetQualityLevel() != quality) {
    state.SkipWithError("the level did not keep the quality level asked for");
    return;
  }
  const double cpu0 = ProcessCpuSeconds();
  for (auto _ : state) {
    rig.eng().RunFrame(kFrame);
    rig.backend()->WaitForGpu();
  }
  // Every thread of the process, the GL driver's included.
  state.counters["cpuMsPerFrame"] =
      (ProcessCpuSeconds() - cpu0) * 1000.0 / static_cast<double>(state.iterations());
  // FURROW_BENCH_SHOTS=DIR keeps the last frame of each run as a picture.
  if (const char* dir = std::getenv("FURROW_BENCH_SHOTS"))
    rig.backend()->SaveScreenshot(std::string(dir) + "/farm-" + std::to_string(quality) +
                                  (walking ? "-walking" : "-driving") + ".png");
  const auto stats = rig.backend()->stats();
  state.counters["triangles"] = stats.triangles;
  state.counters["shadow_triangles"] = stats.shadowTriangles;
  state.counters["shadow_receivers"] = stats.shadowReceivers;
  state.counters["meshes"] = stats.meshInstances;
  state.counters["ui_batches"] = stats.uiBatches;
  state.counters["ui_vertices"] = stats.uiVertices;
  state.counters["ui_cached_items"] = stats.uiCachedItems;
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.SetLabel(engine::QualitySettings::current().name + (walking ? " walking" : " driving"));
  engine::QualitySettings::SetQualityLevel(engine::QualitySettings::kDefaultLevel);
}
BENCHMARK(BM_FarmFrameOffscreen)
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({2, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(60);

}  // namespace
