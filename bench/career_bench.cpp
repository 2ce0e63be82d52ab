// The farm bot's whole headless career: every level of every mode, from an empty store, through
// the menus and the real input path, at the fixed 1/60 s step. The bot prints each level's game
// and wall seconds; the counters give the totals.
#include <benchmark/benchmark.h>

#include <memory>

#include "farm/bot/farm_bot.hpp"
#include "menus/app_controller.hpp"
#include "platform/ads/local_ad_network.hpp"
#include "platform/core/clock.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/screen.hpp"
#include "platform/input/input.hpp"
#include "platform/physics/physics.hpp"
#include "platform/prefs/pref_store.hpp"
#include "platform/prefs/prefs.hpp"
#include "scenes/art/sprites.hpp"
#include "scenes/build_table.hpp"

namespace {

constexpr double kFrame = 1.0 / 60.0;

void BM_FarmCareerHeadless(benchmark::State& state) {
  double gameSeconds = 0;
  int exitCode = -1;
  for (auto _ : state) {
    auto store = engine::PrefStore::OpenMemory();
    engine::Prefs::Use(store.get());
    engine::Input::Reset();
    engine::Screen::SetSize(1280, 720);
    AppController::ResetForTests();
    engine::Engine eng(std::make_unique<engine::VirtualClock>());
    {
      engine::PhysicsSystem physics(eng);
      engine::LocalAdNetwork ads(eng, engine::LocalAdSettings{});
      ads.Install();
      art::RegisterGameSprites();
      eng.SetBuildTable(scenes::BuildTable());
      eng.LoadSceneNow(0);
      farm_bot::FarmBotInput input;
      eng.AddSystem(&input);
      farm_bot::FarmBot::exitCode = -1;
      engine::GameObject::Create("Autoplay").AddComponent<farm_bot::FarmBot>(input);
      // A generous cap: 30 levels of at most ten game minutes each.
      const int64_t cap = static_cast<int64_t>(30 * 600 / kFrame);
      int64_t frames = 0;
      while (farm_bot::FarmBot::exitCode < 0 && frames < cap) {
        eng.RunFrame(kFrame);
        ++frames;
      }
      gameSeconds = static_cast<double>(frames) * kFrame;
      exitCode = farm_bot::FarmBot::exitCode;
      eng.LoadSceneNow([](engine::Scene&) {});
      eng.RemoveSystem(&input);
    }
    engine::Prefs::Use(nullptr);
  }
  state.counters["game_s"] = gameSeconds;
  state.counters["won_all"] = exitCode == 0 ? 1 : 0;
  if (exitCode != 0) state.SkipWithError(farm_bot::FarmBot::failure.c_str());
}
BENCHMARK(BM_FarmCareerHeadless)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

}  // namespace
