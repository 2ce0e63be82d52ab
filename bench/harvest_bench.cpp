// The harvest scene under load: square fields of 30 to 200 cells a side with up to a few
// hundred pick-ups lying where the vehicle has cut, the vehicle standing or driving, stepped
// headless (simulation only) and drawn offscreen at 1280×720.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "harvest/flow/game_model.hpp"
#include "harvest/level/layout.hpp"
#include "harvest/level/pick_up_item.hpp"
#include "harvest/level/player.hpp"
#include "harvest/level/player_states.hpp"
#include "harvest/level/touch_manager.hpp"
#include "platform/ads/local_ad_network.hpp"
#include "platform/app/window_backend.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/screen.hpp"
#include "platform/input/input.hpp"
#include "platform/physics/physics.hpp"
#include "platform/prefs/pref_store.hpp"
#include "platform/prefs/prefs.hpp"
#include "platform/ui/ui_system.hpp"
#include "scenes/art/sprites.hpp"
#include "scenes/harvest/harvest_scene.hpp"

namespace {

double ProcessCpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

constexpr double kFrame = 1.0 / 60.0;
constexpr int kMostPickUps = 300;
enum Motion { kIdle = 0, kDriving = 1 };

// As many pick-ups as the field gives from a quarter of its rows, at most kMostPickUps.
size_t WantedPickUps(int side) {
  return static_cast<size_t>(std::min(kMostPickUps, (side - 2) * ((side - 2) / 4)));
}

// Cells one slide along a row cuts.
int RowLength(int side);

// The vehicle finds the wall it slides to within this many cells, so a row it drives is at
// most this wide; a wider field is walled off there and the rest stands untouched.
constexpr int kReach = 100;

// Wheat on every odd row between wall rows, each wall row open at one end so the vehicle
// snakes down: right along row 1, down through the gap, left along row 3, and so on. Every
// slide along a row cuts its whole length, which leaves a row of pick-ups two cells away from
// the next row driven, farther than the vehicle collects from. Past kReach columns a wall runs
// down the field and the wheat beyond it is never driven.
std::string SnakeField(int side) {
  const int reach = std::min(side, kReach);
  std::string text = "name: Bench Field\ncrops: w=Wheat\n";
  const std::string wallRow(static_cast<size_t>(side), '#');
  text += wallRow + "\n";
  for (int row = 1; row < side - 1; ++row) {
    std::string line(static_cast<size_t>(side), '#');
    if (row % 2 == 1) {
      for (int col = 1; col < side - 1; ++col) line[col] = col == reach - 1 ? '#' : 'w';
      if (row == 1) line[1] = 'S';
    } else if (row < side - 2) {
      const bool openRight = (row / 2) % 2 == 1;
      line[openRight ? reach - 2 : 1] = '.';
    }
    text += line + "\n";
  }
  text += wallRow + "\n";
  return text;
}

int RowLength(int side) { return std::min(side, kReach) - 2; }

size_t LivePickUps() {
  return engine::FindObjectsOfType<Game::Level::PickUpItem::PickUpItemView>().size();
}

// The harvest scene with everything the app gives it, optionally on a drawing backend.
class HarvestRig {
 public:
  HarvestRig(bool offscreen, int side)
      : side_(side),
        store_(engine::PrefStore::OpenMemory()),
        layouts_{Game::Level::Parse(SnakeField(side), "bench")} {
    engine::Prefs::Use(store_.get());
    engine::Input::Reset();
    engine::Screen::SetSize(1280, 720);
    if (offscreen) {
      engine::BackendOptions options;
      options.allowFallback = true;
      backend_ = engine::CreateBackend(engine::BackendKind::Offscreen, 1280, 720, options);
      backend_->SetUiSource(
          [](std::vector<engine::ui::UiDrawItem>& out) { engine::ui::CollectDrawList(out); });
    }
    physics_ = std::make_unique<engine::PhysicsSystem>(eng_);
    ads_ = std::make_unique<engine::LocalAdNetwork>(eng_, engine::LocalAdSettings{});
    ads_->Install();
    art::RegisterGameSprites();
    // Completing a level counts up to the scenes of the build, so the table has the game's six.
    std::vector<engine::SceneBuilder> table(6, [](engine::Scene&) {});
    const auto layouts = layouts_;
    table[5] = [layouts](engine::Scene& s) { scenes::harvest::BuildHarvestScene(s, layouts); };
    eng_.SetBuildTable(table);
    eng_.LoadSceneNow(table[5], 5);
    eng_.RunFrame(kFrame);
  }
  ~HarvestRig() {
    ads_.reset();
    physics_.reset();
    backend_.reset();
    engine::Input::Reset();
    engine::Prefs::Use(nullptr);
  }
  HarvestRig(const HarvestRig&) = delete;
  HarvestRig& operator=(const HarvestRig&) = delete;

  // The field is cut headless (thousands of frames), then drawn: the first frame drawn
  // uploads everything, as a scene's first frame does.
  void StartDrawing() {
    backend_->Attach(eng_);
    eng_.RunFrame(kFrame);
  }

  engine::Engine& eng() { return eng_; }
  engine::RenderBackend* backend() { return backend_.get(); }
  const Game::Level::Layout& layout() const { return layouts_.front(); }

  bool VehicleIdle() {
    Game::GameManager* manager = scenes::harvest::CurrentGameManager();
    if (manager == nullptr || manager->Player == nullptr) return false;
    return dynamic_cast<Game::Level::Player::PlayerStates::PlayerIdleState*>(
               manager->Player->CurrentState()) != nullptr;
  }

  bool FramesUntilIdle(int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
      if (VehicleIdle()) return true;
      eng_.RunFrame(kFrame);
    }
    return VehicleIdle();
  }

  // A swipe as the swipe surface reports it, from the screen centre by `drag` pixels.
  void Swipe(engine::Vec2 drag) {
    auto* touch = engine::FindObjectOfType<TouchManager>();
    engine::ui::PointerEventData data;
    data.pressPosition = engine::Vec2(640, 360);
    data.position = data.pressPosition + drag;
    touch->OnPointerUp(data);
  }

  // Snakes down the field until at least `wanted` pick-ups lie on it; false when the vehicle
  // gets stuck or the field runs out first.
  bool CutUntilPickUps(size_t wanted) {
    if (!FramesUntilIdle(600)) return false;
    size_t cut = 0;
    for (int row = 1; row < side_ - 2 && cut < wanted; row += 2) {
      if (row > 1) {
        Swipe({0, -400.0f});
        if (!FramesUntilIdle(600)) return false;
      }
      Swipe({right_ ? 400.0f : -400.0f, 0});
      // A slide the length of the row: longer rows take longer.
      if (!FramesUntilIdle(12 * side_ + 600)) return false;
      right_ = !right_;
      cut += static_cast<size_t>(RowLength(side_));
    }
    // Pick-ups appear once the cut plants have finished their animation; the vehicle collects
    // the few it passes close to.
    const size_t enough = wanted * 9 / 10;
    for (int i = 0; i < 60; ++i) {
      if (LivePickUps() >= enough) return true;
      for (int f = 0; f < 5; ++f) eng_.RunFrame(kFrame);
    }
    return LivePickUps() >= enough;
  }

  // One frame; with `driving`, a vehicle standing still is sent back along the row it is on,
  // so every frame measured has it sliding over cut ground.
  void Frame(bool driving) {
    if (driving && VehicleIdle()) {
      Swipe({right_ ? 400.0f : -400.0f, 0});
      right_ = !right_;
    }
    eng_.RunFrame(kFrame);
  }

 private:
  int side_;
  bool right_ = true;
  engine::Engine eng_;
  std::unique_ptr<engine::PrefStore> store_;
  std::vector<Game::Level::Layout> layouts_;
  std::unique_ptr<engine::RenderBackend> backend_;
  std::unique_ptr<engine::PhysicsSystem> physics_;
  std::unique_ptr<engine::LocalAdNetwork> ads_;
};

void ReportField(benchmark::State& state, HarvestRig& rig, size_t pickUps) {
  state.counters["pickups"] = static_cast<double>(pickUps);
  state.counters["tiles"] = static_cast<double>(rig.layout().tiles.size());
  state.SetLabel(std::string(state.range(1) == kDriving ? "driving" : "idle") + " side " +
                 std::to_string(state.range(0)));
}

// Simulation only: one frame of the play with the vehicle among the cut rows (standing, or
// sliding along its row), and the frame's share of a 60 Hz frame.
void BM_HarvestFrameHeadless(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  const bool driving = state.range(1) == kDriving;
  HarvestRig rig(false, side);
  if (!rig.CutUntilPickUps(WantedPickUps(side))) {
    state.SkipWithError("the vehicle could not cut enough of the field");
    return;
  }
  const size_t pickUps = LivePickUps();
  for (int i = 0; i < 30; ++i) rig.Frame(driving);
  for (auto _ : state) rig.Frame(driving);
  ReportField(state, rig, pickUps);
  state.counters["live_after"] = static_cast<double>(LivePickUps());
  // Seconds per frame over a 60 Hz frame, in percent.
  state.counters["frame_share_pct"] =
      benchmark::Counter(static_cast<double>(state.iterations()) / (100.0 * 60.0),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
// Building the rig takes some hundred frames of driving, so the frames measured are a fixed
// count rather than grown until the run is long enough (each growth would build it again).
BENCHMARK(BM_HarvestFrameHeadless)
    ->ArgsProduct({{30, 50, 100, 200}, {kIdle, kDriving}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(600);

// Whole frames drawn offscreen at 1280×720; frames per second is the counter "fps".
void BM_HarvestFrameOffscreen(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  const bool driving = state.range(1) == kDriving;
  HarvestRig rig(true, side);
  if (!rig.backend()->hasGl()) {
    state.SkipWithError("no GL context for the offscreen backend");
    return;
  }
  if (!rig.CutUntilPickUps(WantedPickUps(side))) {
    state.SkipWithError("the vehicle could not cut enough of the field");
    return;
  }
  const size_t pickUps = LivePickUps();
  rig.StartDrawing();
  for (int i = 0; i < 10; ++i) rig.Frame(driving);
  rig.backend()->WaitForGpu();
  const double cpu0 = ProcessCpuSeconds();
  for (auto _ : state) {
    rig.Frame(driving);
    rig.backend()->WaitForGpu();
  }
  // Every thread of the process, the GL driver's included: the work a frame costs, steadier
  // than wall time on a busy machine.
  state.counters["cpuMsPerFrame"] =
      (ProcessCpuSeconds() - cpu0) * 1000.0 / static_cast<double>(state.iterations());
  ReportField(state, rig, pickUps);
  const auto stats = rig.backend()->stats();
  state.counters["triangles"] = stats.triangles;
  state.counters["shadowTriangles"] = stats.shadowTriangles;
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HarvestFrameOffscreen)
    ->Args({100, kIdle})
    ->Args({100, kDriving})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(60);

}  // namespace
