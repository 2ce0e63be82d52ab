// What the preference store costs on the game's side of a frame: a write into the open
// transaction, a read from the cache, the end-of-frame commit and an explicit Save.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "platform/prefs/pref_store.hpp"

namespace {

// A file store in a fresh temporary folder, removed afterwards.
class BenchStore {
 public:
  BenchStore() {
    std::string pattern = (std::filesystem::temp_directory_path() / "furrow-bench-XXXXXX").string();
    if (mkdtemp(pattern.data())) dir_ = pattern;
    store_ = engine::PrefStore::OpenFile(dir_ + "/prefs.sqlite3");
    for (size_t i = 0; i < keys_.size(); ++i) keys_[i] = "PlayerProgress" + std::to_string(i);
  }
  ~BenchStore() {
    store_.reset();
    std::error_code ec;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
  }
  engine::PrefStore& store() { return *store_; }
  const std::string& Key(size_t i) const { return keys_[i % keys_.size()]; }

 private:
  std::string dir_;
  std::unique_ptr<engine::PrefStore> store_;
  std::array<std::string, 256> keys_;
};

void BM_PrefSetInt(benchmark::State& state) {
  BenchStore b;
  int32_t value = 0;
  size_t i = 0;
  for (auto _ : state) {
    // A new value each time, so the store cannot skip the write as unchanged.
    b.store().SetInt(b.Key(i++), ++value);
  }
  b.store().EndFrame();
  if (!b.store().WritingToFile()) state.SkipWithError("store is not on its file");
}
BENCHMARK(BM_PrefSetInt);

void BM_PrefGetInt(benchmark::State& state) {
  BenchStore b;
  for (size_t i = 0; i < 256; ++i) b.store().SetInt(b.Key(i), static_cast<int32_t>(i));
  b.store().EndFrame();
  size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(b.store().GetInt(b.Key(i++)));
}
BENCHMARK(BM_PrefGetInt);

// The commit alone; the 100 writes before it are not timed.
void BM_PrefEndFrameAfter100Writes(benchmark::State& state) {
  BenchStore b;
  int32_t value = 0;
  for (auto _ : state) {
    state.PauseTiming();
    for (size_t k = 0; k < 100; ++k) b.store().SetInt(b.Key(k), ++value);
    state.ResumeTiming();
    b.store().EndFrame();
  }
  if (!b.store().WritingToFile()) state.SkipWithError("store is not on its file");
}
BENCHMARK(BM_PrefEndFrameAfter100Writes);

// A whole frame that writes 100 keys and commits.
void BM_PrefFrameOf100WritesAndCommit(benchmark::State& state) {
  BenchStore b;
  int32_t value = 0;
  for (auto _ : state) {
    for (size_t k = 0; k < 100; ++k) b.store().SetInt(b.Key(k), ++value);
    b.store().EndFrame();
  }
}
BENCHMARK(BM_PrefFrameOf100WritesAndCommit);

// Save after one write: commit plus a sync of the WAL, so it measures the disk.
void BM_PrefSaveAfterOneWrite(benchmark::State& state) {
  BenchStore b;
  int32_t value = 0;
  for (auto _ : state) {
    b.store().SetInt(b.Key(0), ++value);
    b.store().Save();
  }
}
BENCHMARK(BM_PrefSaveAfterOneWrite);

}  // namespace
