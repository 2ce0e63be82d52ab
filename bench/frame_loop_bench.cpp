// The cost of the frame loop itself: many behaviours with an empty Update.
#include <benchmark/benchmark.h>

#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"

namespace {

// Times Engine::RunFrame over a scene of count objects, each with one behaviour whose Update only
// stops the compiler from dropping it.
class Idle : public engine::Behaviour {
 public:
  void Update() override { benchmark::DoNotOptimize(this); }
};

void BM_FrameWithBehaviours(benchmark::State& state) {
  engine::Engine eng;
  const int count = static_cast<int>(state.range(0));
  eng.LoadSceneNow([&](engine::Scene& s) {
    for (int i = 0; i < count; ++i) s.Create("idle").AddComponent<Idle>();
  });
  // Runs one frame untimed, so work done only on the first frame after loading stays out of the
  // figure.
  eng.RunFrame(1.0 / 60.0);
  for (auto _ : state) eng.RunFrame(1.0 / 60.0);
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FrameWithBehaviours)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
