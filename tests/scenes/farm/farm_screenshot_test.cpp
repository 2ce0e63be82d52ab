// Screenshot checks of the farm level, rendered offscreen at a landscape and a portrait size:
// the intro overlay, the farmer walking, the tractor driving with its plough at work, and the
// win panel. The pictures are also written to $TMPDIR/furrow-farm-shots for a look by eye.
// Skipped where no GL context can be made.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "farm/game_manager.hpp"
#include "farm/machine_particle_controller.hpp"
#include "menus/app_controller.hpp"
#include "platform/ads/fake_ad_networks.hpp"
#include "platform/app/window_backend.hpp"
#include "platform/core/screen.hpp"
#include "platform/core/time.hpp"
#include "platform/prefs/pref_store.hpp"
#include "platform/prefs/prefs.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/image_io.hpp"
#include "platform/render/light.hpp"
#include "platform/render/particle_system.hpp"
#include "platform/ui/ui_system.hpp"
#include "scenes/art/sprites.hpp"
#include "scenes/build_table.hpp"
#include "scenes/farm/farm_pilot.hpp"
#include "scenes/farm_art/tractor_models.hpp"

using namespace engine;
using farm_test::Pilot;
using testing_support::IsShown;

namespace {

struct Size {
  int w, h;
  const char* name;
};

struct Rgb {
  int r, g, b;
};

Rgb At(const Image& image, int x, int yFromBottom) {
  const uint8_t* px = image.at(x, image.height - 1 - yFromBottom);
  return {px[0], px[1], px[2]};
}

bool Near(Rgb a, Color b, int tolerance) {
  return std::abs(a.r - static_cast<int>(b.r * 255)) <= tolerance &&
         std::abs(a.g - static_cast<int>(b.g * 255)) <= tolerance &&
         std::abs(a.b - static_cast<int>(b.b * 255)) <= tolerance;
}

// How many sampled pixels of the rectangle lie within tolerance of a colour (lit surfaces
// come out lighter or darker than their colour, so the tolerance is generous).
int Count(const Image& image, int x0, int y0, int x1, int y1, Color c, int tolerance = 50) {
  int n = 0;
  for (int y = y0; y < y1; y += 4)
    for (int x = x0; x < x1; x += 4)
      if (Near(At(image, x, y), c, tolerance)) ++n;
  return n;
}

class FarmScreenshot : public ::testing::TestWithParam<Size> {
 protected:
  void SetUp() override {
    art::RegisterGameSprites();
    AppController::ResetForTests();
    store_ = PrefStore::OpenMemory();
    Prefs::Use(store_.get());
    ads_ = std::make_unique<testing_support::FakeAdNetworks>(h_.engine());
    h_.engine().SetBuildTable(scenes::BuildTable());
    const char* tmp = std::getenv("TMPDIR");
    dir_ = std::filesystem::path(tmp ? tmp : "/tmp") / "furrow-farm-shots";
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    pilot_.ReleaseAll();
    h_.engine().LoadSceneNow([](engine::Scene&) {});
    ads_.reset();
    Prefs::Use(nullptr);
    Time::SetTimeScale(1);
    AppController::ResetForTests();
  }
  bool Shot(RenderBackend& b, Image& out, const std::string& phase) {
    ui::UpdateLayout();
    if (!b.CaptureFrame(out)) return false;
    WritePng((dir_ / (std::string(GetParam().name) + "-" + phase + ".png")).string(), out);
    return true;
  }

  testing_support::Harness h_;
  Pilot pilot_{h_};
  std::unique_ptr<testing_support::FakeAdNetworks> ads_;
  std::unique_ptr<PrefStore> store_;
  std::filesystem::path dir_;
};

TEST_P(FarmScreenshot, IntroWalkingDrivingAndWinAreDrawn) {
  const Size s = GetParam();
  auto backend = CreateBackend(BackendKind::Offscreen, s.w, s.h, {});
  if (!backend->hasGl()) GTEST_SKIP() << "no GL context for offscreen rendering";
  backend->SetUiSource([](std::vector<ui::UiDrawItem>& out) { ui::CollectDrawList(out); });
  Screen::SetSize(s.w, s.h);
  h_.engine().LoadSceneNow(4);
  Image shot;

  // Intro: the letterbox bars are dark, the world shows between them.
  pilot_.Wait(3);
  ASSERT_TRUE(Shot(*backend, shot, "intro"));
  EXPECT_LT(At(shot, s.w / 2, 8).r + At(shot, s.w / 2, 8).g, 80) << "letterbox bar";
  const Rgb mid = At(shot, s.w / 2, s.h / 2);
  EXPECT_GT(mid.r + mid.g + mid.b, 150) << "the world under the intro";

  // Walking: the farmer's red shirt shows round the middle of the picture.
  ASSERT_TRUE(pilot_.Until([] { return IsShown("Farmer"); }, 25));
  engine::GameObject* door = FindObject("DoorZone");
  ASSERT_NE(door, nullptr);
  pilot_.WalkTo(
      door->transform().position(), [] { return false; }, 1.5);
  ASSERT_TRUE(Shot(*backend, shot, "walking"));
  // The farmer's camera keeps him in the middle of the picture.
  EXPECT_GT(Count(shot, s.w / 3, s.h / 4, s.w * 2 / 3, s.h * 3 / 4, Color::Hex(0xd2463c), 60), 6)
      << "the farmer";

  // The pause panel stops the game; the settings panel opens over the level and goes back.
  ASSERT_TRUE(pilot_.Click("PauseBtn"));
  pilot_.Frame();
  EXPECT_TRUE(IsShown("Pausepanel"));
  EXPECT_EQ(Time::timeScale(), 0.0f);
  ASSERT_TRUE(Shot(*backend, shot, "pause"));
  ASSERT_TRUE(pilot_.Click("ResumeBtn"));
  EXPECT_EQ(Time::timeScale(), 1.0f);
  ASSERT_TRUE(pilot_.Click("SettingBtn"));
  pilot_.Frame();
  ASSERT_TRUE(Shot(*backend, shot, "settings"));
  EXPECT_TRUE(IsShown("SettingsCloseButton"));
  ASSERT_TRUE(pilot_.Click("SettingsCloseButton"));
  EXPECT_FALSE(IsShown("SettingPanel"));
  EXPECT_EQ(Time::timeScale(), 1.0f);

  // Driving with the plough lowered: the tractor in the middle, the dust behind the plough.
  // The farmer starts beside the door, so the short walk may already have reached it (and the
  // door zone, which goes once reached).
  if (!IsShown("DoorBtn")) {
    door = FindObject("DoorZone");
    ASSERT_NE(door, nullptr);
    ASSERT_TRUE(pilot_.WalkTo(
        door->transform().position(), [] { return IsShown("DoorBtn"); }, 30));
  }
  ASSERT_TRUE(pilot_.Click("DoorBtn"));
  ASSERT_TRUE(pilot_.DriveUntil(
      Vec3(-4, 0, -6), [] { return IsShown("AttachBtn"); }, 40));
  ASSERT_TRUE(pilot_.Click("AttachBtn"));
  pilot_.Wait(0.5);
  ASSERT_TRUE(pilot_.Click("PloughBtn"));
  pilot_.DriveThrough({Vec3(-4.5f, 0, -16)}, 6, 5.0f);
  engine::GameObject* tractor = Pilot::Tractor();
  ASSERT_NE(tractor, nullptr);
  // Keep rolling so the effect is on while the picture is taken.
  pilot_.Cruise(Vec3(-4.5f, 0, -40), 1.5, 6.0f);
  auto* plough = tractor->transform().Find("Linkage")->Find("Plough");
  ASSERT_NE(plough, nullptr);
  auto* machine = plough->gameObject().GetComponent<MachineParticleController>();
  ASSERT_TRUE(machine && machine->Particle);
  EXPECT_TRUE(machine->Particle->activeInHierarchy()) << "dust while ploughing";
  ASSERT_TRUE(Shot(*backend, shot, "driving"));
  // The chase camera keeps the tractor in the middle of the picture.
  EXPECT_GT(Count(shot, s.w / 3, s.h / 4, s.w * 2 / 3, s.h * 3 / 4,
                  scenes::farm_art::TractorSpecOf(0).body, 60),
            6)
      << "the tractor";

  // The win panel: its green banner across the top, the reward below.
  GameManager::Instance->GameWinScreen();
  ASSERT_TRUE(pilot_.Until([] { return IsShown("Winpanel"); }, 12));
  pilot_.Wait(0.5);
  ASSERT_TRUE(Shot(*backend, shot, "win"));
  auto* banner = FindObject("Banner")->GetComponent<ui::RectTransform>();
  const ui::UiRect r = banner->GetWorldRect();
  EXPECT_TRUE(Near(At(shot, static_cast<int>(r.x + 20), static_cast<int>(r.y + r.height / 2)),
                   Color(0.36f, 0.72f, 0.25f), 50))
      << "banner";
}

INSTANTIATE_TEST_SUITE_P(Sizes, FarmScreenshot,
                         ::testing::Values(Size{1280, 720, "landscape"},
                                           Size{720, 1280, "portrait"}),
                         [](const ::testing::TestParamInfo<Size>& i) {
                           return std::string(i.param.name);
                         });

}  // namespace

namespace {

// The five tractors side by side: each is drawn in its own colour, and they differ in size.
TEST(FarmArt, FiveTractorsStandSideBySide) {
  testing_support::Harness h;
  auto backend = CreateBackend(BackendKind::Offscreen, 1280, 720, {});
  if (!backend->hasGl()) GTEST_SKIP() << "no GL context for offscreen rendering";
  Screen::SetSize(1280, 720);
  float heights[scenes::farm_art::kTractorCount] = {};
  h.Build([&](engine::Scene& scene) {
    GameObject& cam = scene.Create("Camera");
    cam.SetTag("MainCamera");
    cam.transform().SetPosition(Vec3(0, 6, 19));
    cam.transform().SetRotation(Rotation::Euler(14, 180, 0));
    cam.AddComponent<Camera>().backgroundColor = Color::Hex(0xdddddd);
    scene.Create("Sun").transform().SetRotation(Rotation::Euler(50, 150, 0));
    FindObject("Sun")->AddComponent<Light>();
    for (int i = 0; i < scenes::farm_art::kTractorCount; ++i) {
      GameObject& spot = scene.Create("Spot " + std::to_string(i));
      spot.transform().SetPosition(Vec3(-16.0f + 8.0f * static_cast<float>(i), 0, 0));
      spot.transform().SetRotation(Rotation::Euler(0, 35, 0));
      scenes::farm_art::BuildTractorModel(spot.transform(), i);
      heights[i] = scenes::farm_art::TractorSpecOf(i).cabCentre.y;
    }
  });
  h.Frame();
  Image shot;
  ASSERT_TRUE(backend->CaptureFrame(shot));
  const char* tmp = std::getenv("TMPDIR");
  const auto dir = std::filesystem::path(tmp ? tmp : "/tmp") / "furrow-farm-shots";
  std::filesystem::create_directories(dir);
  WritePng((dir / "tractors.png").string(), shot);
  for (int i = 0; i < scenes::farm_art::kTractorCount; ++i) {
    // Tractor i stands in the i-th fifth of the picture (the camera looks back along -Z, so
    // the row runs right to left).
    const int x1 = 1280 - 256 * i, x0 = x1 - 256;
    EXPECT_GT(Count(shot, x0, 100, x1, 600, scenes::farm_art::TractorSpecOf(i).body, 45), 15)
        << scenes::farm_art::TractorSpecOf(i).name;
    if (i > 0) {
      EXPECT_GE(heights[i], heights[i - 1]) << "each tractor is at least as tall";
    }
  }
}

}  // namespace
