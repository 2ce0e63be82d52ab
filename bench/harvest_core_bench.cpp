// The harvest framework's hot paths: invoking a listener list (with a count of heap allocations
// made meanwhile, which must stay 0), injecting an object, and taking and giving back a pooled
// instance.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "harvest/core/component_pool_factory.hpp"
#include "harvest/core/injection.hpp"
#include "harvest/core/one_listener.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/prefab.hpp"

namespace {

// Counted only while a benchmark loop that measures allocations is running.
std::atomic<bool> countAllocations{false};
std::atomic<long> allocations{0};

// Shared by the throwing and the nothrow forms: it returns null on failure and leaves the reaction
// to the caller.
void* CountedAllocation(std::size_t size) {
  if (countAllocations.load(std::memory_order_relaxed)) {
    allocations.fetch_add(1, std::memory_order_relaxed);
  }
  // malloc(0) may return null, which operator new would take for a failure and throw, so an empty
  // request asks for one byte.
  return std::malloc(size == 0 ? 1 : size);
}

}  // namespace

// Kept out of line so the compiler does not pair our malloc and free against the standard forms.
[[gnu::noinline]] void* operator new(std::size_t size) {
  if (void* p = CountedAllocation(size)) return p;
  throw std::bad_alloc();
}
// Goes through the scalar form, so an array is counted once and a failure throws there.
[[gnu::noinline]] void* operator new[](std::size_t size) { return ::operator new(size); }
[[gnu::noinline]] void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return CountedAllocation(size);
}
[[gnu::noinline]] void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return CountedAllocation(size);
}
// The replaced new forms get their memory from malloc, so the delete forms must end in free;
// change the two sides together.
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

struct Receiver {
  int sum = 0;
  void OnTick(int value) { sum += value; }
};

// The receivers are declared before the list, so they outlive the handlers that point at them.
void BM_InvokeEightHandlers(benchmark::State& state) {
  Receiver receivers[8];
  Game::Core::OneListener<int> list;
  for (auto& r : receivers) {
    list.Add(Game::Core::OneListener<int>::Handler::Of<&Receiver::OnTick>(&r));
  }
  // Zeroed here because the library may run this function several times with growing iteration
  // counts, and the Add calls above must not count.
  allocations = 0;
  countAllocations = true;
  for (auto _ : state) {
    list.Invoke(1);
    benchmark::ClobberMemory();
  }
  // Switched off before the counters are filled, since inserting into that map can allocate.
  countAllocations = false;
  benchmark::DoNotOptimize(receivers[7].sum);
  // kAvgIterations divides the total by the iterations: 500 allocations over 1000 passes would
  // show as 0.5.
  state.counters["allocs_per_invoke"] = benchmark::Counter(static_cast<double>(allocations.load()),
                                                           benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_InvokeEightHandlers);

// Six distinct empty types, so that the fields of SixFields can be told apart by type alone.
struct D1 {};
struct D2 {};
struct D3 {};
struct D4 {};
struct D5 {};
struct D6 {};

struct SixFields {
  D1* _a = nullptr;
  D2* _b = nullptr;
  D3* _c = nullptr;
  D4* _d = nullptr;
  D5* _e = nullptr;
  D6* _f = nullptr;

 public:
  using Injections = Injection::Fields<&SixFields::_a, &SixFields::_b, &SixFields::_c,
                                       &SixFields::_d, &SixFields::_e, &SixFields::_f>;
};

void BM_InjectSixFields(benchmark::State& state) {
  Injection::Context context;
  D1 d1;
  D2 d2;
  D3 d3;
  D4 d4;
  D5 d5;
  D6 d6;
  context.Install(d1, d2, d3, d4, d5, d6);
  Injection::Injector injector(context);
  SixFields target;
  injector.Inject(target);  // the field table is cached from here on
  // Reset after the first Inject, so that building the table is not charged to the loop.
  allocations = 0;
  countAllocations = true;
  for (auto _ : state) {
    injector.Inject(target);
    benchmark::DoNotOptimize(target._f);
  }
  countAllocations = false;
  state.counters["allocs_per_inject"] = benchmark::Counter(static_cast<double>(allocations.load()),
                                                           benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_InjectSixFields);

struct Popup : engine::Component {};

// The scene builder hands the pool out through a raw pointer; the component belongs to the scene,
// so the pointer is good only while eng keeps that scene loaded.
void BM_PoolGetRelease(benchmark::State& state) {
  engine::Engine eng;
  Game::UI::Pool::ComponentPoolFactory* pool = nullptr;
  eng.LoadSceneNow([&](engine::Scene& scene) {
    auto& content = scene.Create("content").transform();
    auto& storage = scene.Create("storage").transform();
    pool = &scene.Create("pool").AddComponent<Game::UI::Pool::ComponentPoolFactory>();
    pool->Configure(
        engine::Prefab{"popup", [](engine::GameObject& root) { root.AddComponent<Popup>(); }}, 16,
        &content, &storage);
  });
  // Some instances stay in use, as popups on screen would.
  for (int i = 0; i < 8; ++i) pool->Get<Popup>();
  allocations = 0;
  countAllocations = true;
  for (auto _ : state) {
    // Each pass gives back what it took, so the number in use returns to eight and does not climb
    // with the iterations.
    Popup* popup = pool->Get<Popup>();
    pool->Release(*popup);
  }
  countAllocations = false;
  state.counters["allocs_per_cycle"] = benchmark::Counter(static_cast<double>(allocations.load()),
                                                          benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PoolGetRelease);

}  // namespace
