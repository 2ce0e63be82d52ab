// Entry point: reads the command line, picks a backend and runs the frame loop.
#include <chrono>
#include <cstdio>
#include <thread>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/options.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/app/application.hpp"
#include "platform/audio/audio_system.hpp"
#include "platform/core/random.hpp"
#include "platform/prefs/data_dir.hpp"
#include "platform/prefs/pref_store.hpp"
#include "platform/prefs/prefs.hpp"
#include "platform/prefs/prefs_frame_commit.hpp"
#include "platform/resources/resources.hpp"
#include "scenes/build_table.hpp"

namespace {

int Run(const app::Options& o) {
  const std::string dataDir = o.dataDir.empty() ? engine::DefaultDataDir() : o.dataDir;
  std::error_code ec;
  std::filesystem::create_directories(dataDir, ec);
  if (ec) {
    std::fprintf(stderr, "furrow: cannot create the data folder %s: %s\n", dataDir.c_str(),
                 ec.message().c_str());
    return 1;
  }
  engine::Log::OpenFile(dataDir + "/furrow.log");
  engine::Random::InitState(o.seed);

  const bool headless = o.backend == app::BackendChoice::Headless;
  std::unique_ptr<engine::Clock> clock;
  if (headless)
    clock = std::make_unique<engine::VirtualClock>();
  else
    clock = std::make_unique<engine::SystemClock>();
  engine::Engine eng(std::move(clock));
  auto prefs = engine::PrefStore::OpenFile(engine::PrefsPathIn(dataDir));
  engine::Prefs::Use(prefs.get());
  engine::PrefsFrameCommit prefsCommit;
  eng.AddSystem(&prefsCommit);
  if (o.offline)
    engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
  engine::AudioSystem audio(eng, headless ? engine::AudioOutput::Headless
                                          : engine::AudioOutput::Device);
  eng.SetBuildTable(scenes::BuildTable());
  if (o.scene >= eng.sceneCount()) {
    std::fprintf(stderr, "furrow: there is no scene %d (the build has %d)\n", o.scene,
                 eng.sceneCount());
    return 2;
  }
  eng.LoadSceneNow(o.scene);

  // Headless runs step a fixed 1/60 s so they are reproducible; on screen the frame takes
  // the real time it took, paced to the target frame rate.
  constexpr double kHeadlessFrame = 1.0 / 60.0;
  const int64_t frames = o.frames.value_or(headless ? 600 : -1);
  using ClockT = std::chrono::steady_clock;
  auto last = ClockT::now();
  for (int64_t i = 0; frames < 0 || i < frames; ++i) {
    if (headless) {
      eng.RunFrame(kHeadlessFrame);
      continue;
    }
    const int fps = engine::Application::targetFrameRate();
    if (fps > 0) {
      const auto due = last + std::chrono::duration_cast<ClockT::duration>(
                                  std::chrono::duration<double>(1.0 / fps));
      std::this_thread::sleep_until(due);
    }
    const auto now = ClockT::now();
    eng.RunFrame(std::chrono::duration<double>(now - last).count());
    last = now;
  }
  engine::Log::Infof("Ran {} frames", eng.frameCount());
  engine::Prefs::Save();
  engine::Prefs::Use(nullptr);
  engine::Log::Close();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const app::ParseResult parsed = app::ParseOptions(args);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "furrow: %s\n%s", parsed.error.c_str(), app::UsageText().c_str());
    return 2;
  }
  if (parsed.options.help) {
    std::fputs(app::UsageText().c_str(), stdout);
    return 0;
  }
  if (parsed.options.version) {
    std::printf("furrow %s\n", FURROW_VERSION);
    return 0;
  }
  try {
    return Run(parsed.options);
  } catch (const engine::AssetError& e) {
    // Broken game data stops start-up with the file and field named.
    std::fprintf(stderr, "furrow: %s\n", e.what());
    return 1;
  }
}
