// The farm level on the keyboard, in the real level scene: what a player at a keyboard leans on
// while learning a level (Escape to stop and think, the marker that leads to the last patches).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "farm/game_manager.hpp"
#include "farm/level_manager.hpp"
#include "farm/ui_manager.hpp"
#include "farm/way_point.hpp"
#include "menus/app_controller.hpp"
#include "platform/ads/fake_ad_networks.hpp"
#include "platform/core/screen.hpp"
#include "platform/core/time.hpp"
#include "platform/prefs/pref_store.hpp"
#include "platform/prefs/prefs.hpp"
#include "scenes/build_table.hpp"
#include "scenes/farm/farm_level_data.hpp"
#include "scenes/farm/farm_level_fixture.hpp"

using namespace engine;
using farm_test::Pilot;
using testing_support::IsShown;

namespace {

class FarmKeys : public farm_test::FarmLevelTest {
 protected:
  // Opens Level 1 of a mode as the menus do and waits for the farmer.
  void OpenLevel(int mode) { ASSERT_TRUE(Open(mode, 0)) << "the intro did not end"; }
  void Press(Key key) {
    Input::SetKey(key, true);
    pilot_.Frame();
    Input::SetKey(key, false);
    pilot_.Frame();
  }

};

// Every Escape toggles: the pause panel's own back-key handler must not close the panel in the
// very frame the key opened it (from the second pause on it did, so the game ran on behind an
// Escape the player thought had paused it).
TEST_F(FarmKeys, EveryEscapeTogglesThePause) {
  OpenLevel(1);
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    Press(Key::Escape);
    ASSERT_TRUE(IsShown("Pausepanel"));
    EXPECT_EQ(Time::timeScale(), 0);
    const float at = Time::time();
    pilot_.Wait(1);
    EXPECT_EQ(Time::time(), at) << "game time ran while paused";
    Press(Key::Escape);
    EXPECT_FALSE(IsShown("Pausepanel"));
    EXPECT_EQ(Time::timeScale(), 1);
    pilot_.Wait(0.5);
  }
}

// On the field the marker leads to the nearest patch left and stays up until the tractor is
// nearly on it: a patch offers no button to take over, and the last ones lie within a turn of
// the tractor, where a zone's marker (faded within its range) would already have gone.
TEST_F(FarmKeys, TheMarkerStaysOnAPatchUntilTheTractorIsOnIt) {
  OpenLevel(0);
  GameManager* gm = GameManager::Instance.get();
  ASSERT_NE(Pilot::Tractor(), nullptr);
  gm->DoorOpen();
  ASSERT_TRUE(pilot_.Until([] { return IsShown("VehicleUi"); }, 3));
  Quorrel::WayPoint* wp = UiManager::Instance->WayPointMarker.get();
  ASSERT_NE(wp, nullptr);
  const float zoneRange = wp->Hide_Range;
  ASSERT_GT(zoneRange, 4.0f);
  // Hitched where it stands (the zone's own road is another test's).
  gm->AttachBtnFun();
  ASSERT_TRUE(pilot_.Until([] { return LevelManager::Instance->targetcount == 1; }, 6));
  ASSERT_TRUE(pilot_.Until([] { return IsShown("PloughBtn"); }, 3));
  ASSERT_TRUE(pilot_.Click("PloughBtn"));
  const auto modes = scenes::farm::LoadModes();
  const auto field = scenes::farm::LoadLevel(scenes::farm::LevelName(modes, 0, 0)).field;
  // Parked 4 m short of the field's near edge, facing away: the nearest patch is about 5.5 m
  // off, inside a zone's fading range.
  GameObject* tractor = Pilot::Tractor();
  const float halfZ = field.patchSize * static_cast<float>(field.rows) * 0.5f;
  tractor->transform().SetPosition(field.centre + Vec3(0, 0.3f, halfZ + 4));
  pilot_.Wait(1.5);
  ASSERT_NE(wp->target.get(), nullptr);
  EXPECT_NE(wp->target->GetComponent<CropManager>(), nullptr) << "the marker leads elsewhere";
  EXPECT_LT(wp->Distance, zoneRange);
  EXPECT_FALSE(wp->isHide) << "the marker faded " << wp->Distance << " m from the patch";
  // On the patch itself it goes.
  tractor->transform().SetPosition(wp->target->transform().position() + Vec3(0, 0.3f, 0));
  pilot_.Frame();
  pilot_.Frame();
  EXPECT_TRUE(wp->isHide || wp->target->GetComponent<CropManager>()->onecheck);
}

// A tractor pulled up alongside a zone's marking, its side a metre off the drawn edge, is at the
// zone as the player sees it: the button shows (with the trigger the size of the marking it
// did not, and a player circled the stand looking for it).
TEST_F(FarmKeys, ATractorAlongsideTheMarkingGetsTheButton) {
  OpenLevel(0);
  GameManager* gm = GameManager::Instance.get();
  GameObject* tractor = Pilot::Tractor();
  ASSERT_NE(tractor, nullptr);
  gm->DoorOpen();
  ASSERT_TRUE(pilot_.Until([] { return IsShown("VehicleUi"); }, 3));
  const auto modes = scenes::farm::LoadModes();
  const auto data = scenes::farm::LoadLevel(scenes::farm::LevelName(modes, 0, 0));
  const auto* stand = data.Zone(data.attachTrigger);
  ASSERT_NE(stand, nullptr);
  const Vec3 at = stand->at.position;
  // The tractor's body is 2.2 m wide; first its side stands 4 m clear of the marking (no
  // button), then 1 m.
  auto park = [&](float clear) {
    tractor->transform().SetPosition(at + Vec3(stand->size.x * 0.5f + clear + 1.1f, 0.3f, 0));
    tractor->transform().SetRotation(Quat(1, 0, 0, 0));
    pilot_.Wait(1);
  };
  park(4.0f);
  EXPECT_FALSE(IsShown("AttachBtn")) << "a button 4 m from the marking";
  park(1.0f);
  EXPECT_TRUE(IsShown("AttachBtn")) << "no button beside the marking";
}

}  // namespace
