// The harvest scene under load: a 100×100 field with a few hundred pick-ups lying where the
// vehicle has cut, stepped headless (simulation only) and drawn offscreen at 1280×720.
#include <benchmark/benchmark.h>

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

constexpr int kSide = 100;
constexpr double kFrame = 1.0 / 60.0;
constexpr int kWantedPickUps = 300;

// Wheat on every odd row between wall rows, each wall row open at one end so the vehicle
// snakes down: right along row 1, down through the gap, left along row 3, and so on. Every
// slide along a row cuts its whole length, which leaves a row of pick-ups two cells away from
// the next row driven, farther than the vehicle collects from.
std::string SnakeField() {
  std::string text = "name: Bench Field\ncrops: w=Wheat\n";
  const std::string wallRow(kSide, '#');
  text += wallRow + "\n";
  for (int row = 1; row < kSide - 1; ++row) {
    std::string line(kSide, '#');
    if (row % 2 == 1) {
      for (int col = 1; col < kSide - 1; ++col) line[col] = 'w';
      if (row == 1) line[1] = 'S';
    } else if (row < kSide - 2) {
      const bool openRight = (row / 2) % 2 == 1;
      line[openRight ? kSide - 2 : 1] = '.';
    }
    text += line + "\n";
  }
  text += wallRow + "\n";
  return text;
}

size_t LivePickUps() {
  return engine::FindObjectsOfType<Game::Level::PickUpItem::PickUpItemView>().size();
}

// The harvest scene with everything the app gives it, optionally on a drawing backend.
class HarvestRig {
 public:
  explicit HarvestRig(bool offscreen)
      : store_(engine::PrefStore::OpenMemory()),
        layouts_{Game::Level::Parse(SnakeField(), "bench")} {
    engine::Prefs::Use(store_.get());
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
    bool right = true;
    size_t cut = 0;
    for (int row = 1; row < kSide - 2 && cut < wanted; row += 2) {
      if (row > 1) {
        Swipe({0, -400.0f});
        if (!FramesUntilIdle(600)) return false;
      }
      Swipe({right ? 400.0f : -400.0f, 0});
      if (!FramesUntilIdle(1200)) return false;
      right = !right;
      cut += kSide - 2;
    }
    // Pick-ups appear once the cut plants have finished their animation.
    for (int i = 0; i < 60; ++i) {
      if (LivePickUps() >= wanted) return true;
      for (int f = 0; f < 5; ++f) eng_.RunFrame(kFrame);
    }
    return LivePickUps() >= wanted;
  }

 private:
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
}

// Simulation only: one frame of the play with the vehicle standing among the cut rows, and the
// frame's share of a 60 Hz frame.
void BM_HarvestFrameHeadless(benchmark::State& state) {
  HarvestRig rig(false);
  if (!rig.CutUntilPickUps(kWantedPickUps)) {
    state.SkipWithError("the vehicle could not cut enough of the field");
    return;
  }
  const size_t pickUps = LivePickUps();
  for (auto _ : state) rig.eng().RunFrame(kFrame);
  ReportField(state, rig, pickUps);
  state.counters["live_after"] = static_cast<double>(LivePickUps());
  // Seconds per frame over a 60 Hz frame, in percent.
  state.counters["frame_share_pct"] =
      benchmark::Counter(static_cast<double>(state.iterations()) / (100.0 * 60.0),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
// Building the rig takes some hundred frames of driving, so the frames measured are a fixed
// count rather than grown until the run is long enough (each growth would build it again).
BENCHMARK(BM_HarvestFrameHeadless)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(60);

// Whole frames drawn offscreen at 1280×720; frames per second is the counter "fps".
void BM_HarvestFrameOffscreen(benchmark::State& state) {
  HarvestRig rig(true);
  if (!rig.backend()->hasGl()) {
    state.SkipWithError("no GL context for the offscreen backend");
    return;
  }
  if (!rig.CutUntilPickUps(kWantedPickUps)) {
    state.SkipWithError("the vehicle could not cut enough of the field");
    return;
  }
  const size_t pickUps = LivePickUps();
  for (auto _ : state) rig.eng().RunFrame(kFrame);
  ReportField(state, rig, pickUps);
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HarvestFrameOffscreen)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(30);

}  // namespace
