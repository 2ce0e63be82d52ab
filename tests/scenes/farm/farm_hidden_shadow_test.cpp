// A hidden implement casts nothing: with the plough attached, the picture of the tractor and of
// the zone it was fetched from (the zone and its plough hidden, the tractor's other implements
// and trolleys hidden on it) is the same as with all of those taken out of the level, shadows
// and contact shadows included. Skipped where no GL context can be made.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <vector>
#include <memory>
#include <string>

#include "farm/game_manager.hpp"
#include "farm/level_manager.hpp"
#include "menus/app_controller.hpp"
#include "platform/ads/fake_ad_networks.hpp"
#include "platform/app/window_backend.hpp"
#include "platform/camera_rig/virtual_camera.hpp"
#include "platform/core/prefab.hpp"
#include "platform/core/screen.hpp"
#include "platform/core/time.hpp"
#include "platform/prefs/pref_store.hpp"
#include "platform/prefs/prefs.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/image_io.hpp"
#include "platform/ui/ui_system.hpp"
#include "scenes/art/sprites.hpp"
#include "scenes/build_table.hpp"
#include "scenes/farm/farm_level_data.hpp"
#include "scenes/farm/farm_level_fixture.hpp"
#include "scenes/farm/farm_pilot.hpp"

using namespace engine;
using farm_test::Pilot;
using testing_support::IsShown;

namespace {

class HiddenShadow : public farm_test::FarmLevelTest {
 protected:
  void SetUp() override {
    art::RegisterGameSprites();
    farm_test::FarmLevelTest::SetUp();
  }
};

// Pixels whose colour differs by more than a step of rounding.
int Differing(const Image& a, const Image& b) {
  int n = 0;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) {
      const uint8_t* p = a.at(x, y);
      const uint8_t* q = b.at(x, y);
      for (int c = 0; c < 3; ++c)
        if (std::abs(p[c] - q[c]) > 2) {
          ++n;
          break;
        }
    }
  return n;
}

TEST_F(HiddenShadow, AHiddenImplementDrawsNoShadow) {
  auto backend = CreateBackend(BackendKind::Offscreen, 640, 480, {});
  if (!backend->hasGl()) GTEST_SKIP() << "no GL context for offscreen rendering";
  Screen::SetSize(640, 480);
  const auto modes = scenes::farm::LoadModes();
  const auto data = scenes::farm::LoadLevel(scenes::farm::LevelName(modes, 0, 0));
  const Vec3 zone = data.Zone("stand")->at.position;
  AppController::IsNextBtn = true;
  h_.engine().LoadSceneNow(3);
  ASSERT_TRUE(pilot_.Until([] { return SceneManager::activeSceneIndex() == 4; }, 10));
  ASSERT_TRUE(pilot_.Until([] { return IsShown("Farmer"); }, 30));
  GameObject* tractor = Pilot::Tractor();
  ASSERT_NE(tractor, nullptr);
  GameManager::Instance->DoorOpen();
  ASSERT_TRUE(pilot_.Until([] { return IsShown("VehicleUi"); }, 3));
  tractor->transform().SetPosition(zone + Vec3(0, 0.3f, 4.5f));
  ASSERT_TRUE(pilot_.Until([] { return IsShown("AttachBtn"); }, 3));
  ASSERT_TRUE(pilot_.Click("AttachBtn"));
  pilot_.Wait(1.5);
  // Seen from above and behind, the zone beside the tractor, in the sun's shadow map.
  GameObject& eye = GameObject::Create("ZoneEye");
  eye.transform().SetPosition(zone + Vec3(6, 11, 12));
  auto& vc = eye.AddComponent<VirtualCamera>();
  vc.SetPriority(90);
  GameObject& at = GameObject::Create("ZoneCentre");
  at.transform().SetPosition(zone + Vec3(0, 0, 2));
  vc.SetLookAt(&at.transform());
  pilot_.Wait(1);
  // Everything stands still from here on, so two pictures differ only by what is taken out.
  Time::SetTimeScale(0);
  pilot_.Frame();
  Image hidden, absent;
  ui::UpdateLayout();
  ASSERT_TRUE(backend->CaptureFrame(hidden));
  int taken = 0;
  // The outermost hidden objects on the tractor, and the zone the plough came from.
  std::vector<GameObject*> out;
  std::function<void(Transform&)> collect = [&](Transform& t) {
    for (Transform* c : t.children()) {
      if (!c->gameObject().activeSelf())
        out.push_back(&c->gameObject());
      else
        collect(*c);
    }
  };
  collect(tractor->transform());
  ASSERT_TRUE(LevelManager::Instance && LevelManager::Instance->AttachTrigger);
  ASSERT_FALSE(LevelManager::Instance->AttachTrigger->activeSelf());
  out.push_back(LevelManager::Instance->AttachTrigger.get());
  for (GameObject* go : out) {
    Destroy(*go);
    ++taken;
  }
  ASSERT_GT(taken, 5) << "nothing hidden to take out";
  pilot_.Frame();
  pilot_.Frame();
  ui::UpdateLayout();
  ASSERT_TRUE(backend->CaptureFrame(absent));
  Time::SetTimeScale(1);
  const std::filesystem::path dir =
      std::filesystem::path(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") /
      "furrow-farm-shots";
  std::filesystem::create_directories(dir);
  WritePng((dir / "hidden-implements.png").string(), hidden);
  WritePng((dir / "hidden-implements-taken-out.png").string(), absent);
  EXPECT_LE(Differing(hidden, absent), hidden.width * hidden.height / 2000)
      << "what is hidden still shows (pictures in " << dir.string() << ")";
}

}  // namespace
