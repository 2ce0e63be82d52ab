// Entry point: reads the command line, picks a backend and runs the frame loop.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "ads/custom_ad_data.hpp"
#include "app/options.hpp"
#include "app/startup_assets.hpp"
#include "audio/game_sounds.hpp"
#include "farm/bot/farm_bot.hpp"
#include "farm/bot/sight_bot.hpp"
#include "harvest/bot/harvest_bot.hpp"
#include "menus/app_controller.hpp"
#include "platform/ads/local_ad_network.hpp"
#include "platform/app/application.hpp"
#include "platform/app/frame_loop.hpp"
#include "platform/app/window_backend.hpp"
#include "platform/audio/audio_system.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/core/random.hpp"
#include "platform/physics/physics.hpp"
#include "platform/prefs/data_dir.hpp"
#include "platform/prefs/pref_store.hpp"
#include "platform/prefs/prefs.hpp"
#include "platform/prefs/prefs_frame_commit.hpp"
#include "platform/resources/resources.hpp"
#include "platform/ui/ui_system.hpp"
#include "platform/vehicle/drive_test_scene.hpp"
#include "scenes/art/sprites.hpp"
#include "scenes/build_table.hpp"
#include "scenes/farm/farm_level_data.hpp"
#include "scenes/layout/screen_tour.hpp"
#include "scenes/rewards/reward_panels.hpp"

namespace {

// The layout checker: walks every screen and panel, prints each broken rule and saves a picture
// of each stop as DIR/<stop>-<W>x<H>.png.
int RunScreens(const app::Options& o, engine::Engine& eng, engine::RenderBackend& backend,
               double frame) {
  std::error_code ec;
  std::filesystem::create_directories(o.screens, ec);
  const std::string size = std::to_string(o.width) + "x" + std::to_string(o.height);
  scenes::layout::TourHooks hooks;
  hooks.frame = [&] { eng.RunFrame(frame); };
  if (o.backend != app::BackendChoice::Headless) {
    hooks.picture = [&](const std::string& name) {
      return backend.SaveScreenshot(o.screens + "/" + name + "-" + size + ".png");
    };
  }
  const scenes::layout::TourResult r = scenes::layout::RunScreenTour(hooks);
  for (const std::string& p : r.problems) std::printf("%s %s\n", size.c_str(), p.c_str());
  std::printf("%s: %zu screens, %zu broken rules\n", size.c_str(), r.stops.size(),
              r.problems.size());
  return r.problems.empty() ? 0 : 1;
}

int Run(const app::Options& o) {
  // A command line that cannot run leaves no trace: no data folder, no log, no store.
  const int sceneCount = static_cast<int>(scenes::BuildTable().size());
  if (o.scene >= sceneCount) {
    std::fprintf(stderr, "furrow: there is no scene %d (the build has %d)\n", o.scene, sceneCount);
    return 2;
  }
  std::string assets = o.assetsDir;
  if (const char* env = std::getenv("FURROW_ASSETS"); assets.empty() && env && *env) assets = env;
  std::error_code ec;
  if (!assets.empty()) {
    if (!std::filesystem::is_directory(assets, ec)) {
      std::fprintf(stderr, "furrow: the assets folder %s does not exist\n", assets.c_str());
      return 2;
    }
    engine::Resources::SetRoot(assets);
  }
  if (o.mode || o.level) {
    // Checked against the shipped modes before anything is written; a modes file that cannot
    // be read is bad game data (exit 1).
    std::vector<int> levelsPerMode;
    for (const auto& mode : scenes::farm::LoadModes())
      levelsPerMode.push_back(static_cast<int>(mode.levels.size()));
    if (const std::string bad = app::CheckFarmPick(o, levelsPerMode); !bad.empty()) {
      std::fprintf(stderr, "furrow: %s\n", bad.c_str());
      return 2;
    }
  }

  const std::string dataDir = o.dataDir.empty() ? engine::DefaultDataDir() : o.dataDir;
  std::filesystem::create_directories(dataDir, ec);
  if (ec) {
    std::fprintf(stderr, "furrow: cannot create the data folder %s: %s\n", dataDir.c_str(),
                 ec.message().c_str());
    return 1;
  }
  // Two copies on one data folder would each overwrite the other's saves.
  std::string lockError;
  const auto dataLock = engine::DataDirLock::Acquire(dataDir, lockError);
  if (!dataLock) {
    std::fprintf(stderr, "furrow: %s\n", lockError.c_str());
    return 3;
  }
  engine::Log::OpenFile(dataDir + "/furrow.log");
  // The music the menus and the farm open with is composed on another core while the data is
  // read and the GL driver starts, instead of in the first frame.
  const GameSounds::ClipsAhead musicAhead({"gameplay_tune"});
  // Every data file is read before the first frame, so bad data stops start-up with its
  // message instead of ending a game in the middle.
  app::ReadEveryAsset();
  engine::Random::InitState(o.seed);

  const bool headless = o.backend == app::BackendChoice::Headless;
  engine::BackendKind kind = engine::BackendKind::Headless;
  if (o.backend == app::BackendChoice::Window) kind = engine::BackendKind::Window;
  if (o.backend == app::BackendChoice::Offscreen) kind = engine::BackendKind::Offscreen;
  if (o.backend == app::BackendChoice::Auto) {
    const bool display = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
    kind = display ? engine::BackendKind::Window : engine::BackendKind::Offscreen;
  }
  std::unique_ptr<engine::Clock> clock;
  // Headless and offscreen runs step a fixed 1/60 s on a virtual clock, so they replay exactly.
  const bool fixedStep = headless || kind == engine::BackendKind::Offscreen;
  if (fixedStep)
    clock = std::make_unique<engine::VirtualClock>();
  else
    clock = std::make_unique<engine::SystemClock>();
  engine::Engine eng(std::move(clock));
  auto prefs = engine::PrefStore::OpenFile(engine::PrefsPathIn(dataDir));
  engine::Prefs::Use(prefs.get());
  auto backend = engine::CreateBackend(kind, o.width, o.height);
  backend->SetUiSource(
      [](std::vector<engine::ui::UiDrawItem>& out) { engine::ui::CollectDrawList(out); });
  backend->Attach(eng);
  engine::Application::SetScreenshotHook(
      [b = backend.get()](const std::string& path) { return b->SaveScreenshot(path); });
  engine::PhysicsSystem physics(eng);
  engine::PrefsFrameCommit prefsCommit;
  eng.AddSystem(&prefsCommit);
  if (o.offline)
    engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
  engine::AudioSystem audio(eng,
                            headless ? engine::AudioOutput::Headless : engine::AudioOutput::Device);
  // Ads come from the game's own local network: nothing leaves the machine.
  CrossPromotion::ReadSettings(engine::Resources::LoadJson("promoted"),
                               engine::Resources::Context("promoted"));
  const auto adsJson = engine::Resources::LoadJson("ads");
  auto adSettings = engine::LocalAdSettings::FromJson(
      engine::ObjectFieldOr(adsJson, "localNetwork", engine::Resources::Context("ads")),
      engine::Resources::Context("ads"));
  // The promotion file paints the house ad; the page a press on a banner strip opens is the ad
  // settings' own, so it survives unless the promotion names one itself.
  const std::string stripLink = adSettings.houseAd.link;
  adSettings.houseAd = CrossPromotion::HouseAd();
  if (adSettings.houseAd.link.empty()) adSettings.houseAd.link = stripLink;
  adSettings.houseAds = CrossPromotion::HouseAds();
  engine::LocalAdNetwork ads(eng, adSettings);
  // A house ad never shows the part of the game the player is in.
  ads.SetPartOnScreen([&eng] { return scenes::PartOfGame(eng.activeSceneIndex()); });
  ads.Install();
  scenes::farm::CheckFarmLevels();
  art::RegisterGameSprites();
  scenes::CheckRewardAssets();
  eng.SetBuildTable(scenes::BuildTable());
  if (o.mode) AppController::SelectedMode = *o.mode;
  if (o.level) AppController::SelectedLevel = *o.level;
  if (o.sceneTest == "drive")
    eng.LoadSceneNow([](engine::Scene& s) { engine::BuildDriveTestScene(s); }, 4);
  else
    eng.LoadSceneNow(o.scene);

  // On screen a frame takes the real time it took, paced to the target frame rate.
  // The bot plays through the real input path, fed at the start of each frame.
  bot::BotInput botInput;
  farm_bot::FarmBotInput farmInput;
  const bool harvestBot = o.autoplay == "harvest";
  const bool farmBot = o.autoplay == "farm";
  const bool autoplay = harvestBot || farmBot;
  if (harvestBot) {
    eng.AddSystem(&botInput);
    auto& b = engine::GameObject::Create("Autoplay").AddComponent<bot::HarvestBot>(botInput);
    b.playEachLayoutOnce = headless;
  }
  if (farmBot) {
    eng.AddSystem(&farmInput);
    auto& go = engine::GameObject::Create("Autoplay");
    if (o.bySight) {
      auto& b = go.AddComponent<farm_bot::SightBot>(farmInput);
      b.controls = o.controls;
      b.onlyMode = o.mode;
      b.onlyLevel = o.level;
      b.stopWhenDone = headless;
    } else {
      auto& b = go.AddComponent<farm_bot::FarmBot>(farmInput);
      b.onlyMode = o.mode;
      b.onlyLevel = o.level;
      b.stopWhenDone = headless;
    }
  }
  const auto botExit = [&] {
    if (!farmBot) return bot::HarvestBot::exitCode;
    return o.bySight ? farm_bot::SightBot::exitCode : farm_bot::FarmBot::exitCode;
  };

  constexpr double kHeadlessFrame = 1.0 / 60.0;
  const int64_t frames = o.frames.value_or(headless && !autoplay ? 600 : -1);
  int64_t ran = 0;
  int screensStatus = 0;
  if (!o.screens.empty()) screensStatus = RunScreens(o, eng, *backend, kHeadlessFrame);
  if (o.screens.empty()) engine::RunFrameLoop(fixedStep ? kHeadlessFrame : 0.0, [&](double realSeconds) {
    if ((frames >= 0 && ran >= frames) || backend->quitRequested() || (autoplay && botExit() >= 0))
      return false;
    eng.RunFrame(realSeconds);
    ++ran;
    return true;
  });
  // In a browser the page keeps running the frames: everything above stays alive.
  if (!engine::FrameLoopBlocks()) return 0;
  engine::Log::Infof("Ran {} frames", eng.frameCount());
  int status = screensStatus;
  if (autoplay) {
    const std::string& why = !farmBot    ? bot::HarvestBot::failure
                             : o.bySight ? farm_bot::SightBot::failure
                                         : farm_bot::FarmBot::failure;
    if (botExit() < 0) {
      std::fprintf(stderr, "furrow: autoplay stopped before it finished\n");
      status = 1;
    } else if (botExit() > 0) {
      std::fprintf(stderr, "furrow: autoplay %s\n", why.c_str());
      status = botExit();
    } else {
      std::printf(farmBot ? "autoplay: every farm level won\n"
                          : "autoplay: every layout finished\n");
    }
  }
  if (!o.screenshot.empty() && !backend->SaveScreenshot(o.screenshot)) {
    std::fprintf(stderr, "furrow: could not write the screenshot %s\n", o.screenshot.c_str());
    status = 1;
  }
  engine::Application::SetScreenshotHook(nullptr);
  engine::Prefs::Checkpoint();
  engine::Prefs::Use(nullptr);
  backend->Detach();
  engine::Log::Close();
  return status;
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
    engine::Log::Close();
    return 1;
  }
}
