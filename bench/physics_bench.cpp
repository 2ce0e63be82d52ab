// Physics costs: ray casts against a crowd of static boxes, and a step of a driving tractor
// with its trolley over a large field of trigger patches.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/core/clock.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/random.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/physics.hpp"
#include "platform/vehicle/tractor.hpp"
#include "platform/vehicle/vehicle_controller.hpp"

using namespace engine;

namespace {

struct Ray {
  Vec3 origin, direction;
  float length;
};

// 10 000 boxes on a 100 x 100 grid, 2.5 m apart, of varied heights.
void BuildBoxField(Scene& s) {
  for (int i = 0; i < 100; ++i)
    for (int j = 0; j < 100; ++j) {
      GameObject& go = s.Create("Box");
      const float h = 0.5f + static_cast<float>((i * 7 + j * 13) % 5) * 0.5f;
      go.transform().SetPosition(
          {2.5f * static_cast<float>(i), h / 2, 2.5f * static_cast<float>(j)});
      go.AddComponent<BoxCollider>(Vec3(1, h, 1));
    }
}

std::vector<Ray> MakeRays() {
  std::vector<Ray> rays;
  uint32_t seed = 12345;
  auto next = [&] {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>(seed >> 8) / static_cast<float>(1 << 24);
  };
  for (int k = 0; k < 1024; ++k) {
    const Vec3 at{next() * 250, 0.3f + next() * 2, next() * 250};
    if (k % 2 == 0) {
      // Down onto the field, as a tile probe does.
      rays.push_back({at + Vec3(0, 5, 0), {0, -1, 0}, 10});
    } else {
      // Across it, as a wall probe does: long, passing many boxes' bounds.
      const float a = next() * 6.2831853f;
      rays.push_back({at, {std::cos(a), 0, std::sin(a)}, 100});
    }
  }
  return rays;
}

void BM_RaycastAmong10000StaticBoxes(benchmark::State& state) {
  Engine engine(std::make_unique<VirtualClock>());
  PhysicsSystem physics(engine);
  engine.LoadSceneNow(BuildBoxField);
  const std::vector<Ray> rays = MakeRays();
  const auto triggers = state.range(0) ? QueryTriggers::Ignore : QueryTriggers::Collide;
  RaycastHit hit;
  Physics::Raycast({0, 10, 0}, {0, -1, 0}, 20, hit);  // brings the world up to date
  size_t i = 0;
  int64_t hits = 0;
  for (auto _ : state) {
    const Ray& r = rays[i++ & 1023];
    hits += Physics::Raycast(r.origin, r.direction, r.length, hit, triggers) ? 1 : 0;
    benchmark::DoNotOptimize(hit);
  }
  state.counters["hit_share"] =
      benchmark::Counter(static_cast<double>(hits) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_RaycastAmong10000StaticBoxes)->Arg(0)->Arg(1)->ArgName("ignore_triggers");

// Ground, a tractor circling with its trolley, and 2000 trigger patches under and around it.
struct FieldScene {
  VehicleController* tractor = nullptr;
};

FieldScene BuildPatchField(Scene& s) {
  FieldScene out;
  GameObject& ground = s.Create("Ground");
  ground.transform().SetPosition({0, -0.5f, 0});
  ground.AddComponent<BoxCollider>(Vec3(400, 1, 400));
  GameObject& field = s.Create("Field");
  for (int i = 0; i < 50; ++i)
    for (int j = 0; j < 40; ++j) {
      GameObject& patch = s.Create("Patch", &field.transform());
      patch.transform().SetPosition(
          {2.0f * static_cast<float>(i) - 50, 0.5f, 2.0f * static_cast<float>(j) - 40});
      patch.AddComponent<BoxCollider>(Vec3(2, 1, 2), true);
    }
  GameObject& tractor = s.Create("Tractor");
  out.tractor = &BuildTractor(tractor);
  GameObject& trolley = s.Create("Trolley");
  BuildTrolley(trolley);
  HitchTrolley(trolley, *out.tractor);
  out.tractor->SetControls(nullptr);
  out.tractor->SetInput({0.4f, 0.6f, 0, false});
  return out;
}

void BM_PhysicsStepTractorTrolley2000Patches(benchmark::State& state) {
  Engine engine(std::make_unique<VirtualClock>());
  PhysicsSystem physics(engine);
  FieldScene scene;
  engine.LoadSceneNow([&](Scene& s) { scene = BuildPatchField(s); });
  // Up to speed and round its circle, touching patches all the time.
  for (int i = 0; i < 200; ++i) engine.RunFrame(Engine::kFixedDeltaTime);
  const bool wholeFrame = state.range(0) != 0;
  for (auto _ : state) {
    if (wholeFrame)
      engine.RunFrame(Engine::kFixedDeltaTime);
    else
      physics.PhysicsStep(Engine::kFixedDeltaTime);
  }
  state.counters["trigger_pairs"] = static_cast<double>(physics.triggerPairCount());
  state.counters["wheels_down"] = [&] {
    int n = 0;
    for (int w = 0; w < scene.tractor->wheelCount(); ++w) n += scene.tractor->wheelGrounded(w);
    return static_cast<double>(n);
  }();
}
BENCHMARK(BM_PhysicsStepTractorTrolley2000Patches)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("whole_frame")
    ->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// A physics step in a world of 10 000 static boxes with nothing moving: the price of checking
// that no static collider was moved by its transform.
void BM_PhysicsStep10000StaticBoxes(benchmark::State& state) {
  Engine engine(std::make_unique<VirtualClock>());
  PhysicsSystem physics(engine);
  engine.LoadSceneNow(BuildBoxField);
  physics.PhysicsStep(Engine::kFixedDeltaTime);
  for (auto _ : state) physics.PhysicsStep(Engine::kFixedDeltaTime);
}
BENCHMARK(BM_PhysicsStep10000StaticBoxes)->Unit(benchmark::kMicrosecond);

}  // namespace
