// A steady frame of the farm level allocates nothing: the tractor circling over the field with
// the plough down and the grain trolley on, patches changing under it, the HUD up and its draw
// list filled each frame as a drawing backend would. As for the harvest play, counting
// allocations is a correctness property, not a timing.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "farm/game_manager.hpp"
#include "farm/harvestor_controller.hpp"
#include "farm/level_manager.hpp"
#include "harvest/core/allocation_counter.hpp"
#include "menus/app_controller.hpp"
#include "platform/ads/fake_ad_networks.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/screen.hpp"
#include "platform/core/time.hpp"
#include "platform/input/input.hpp"
#include "platform/prefs/pref_store.hpp"
#include "platform/prefs/prefs.hpp"
#include "platform/ui/ui_draw_list.hpp"
#include "platform/ui/ui_system.hpp"
#include "scenes/build_table.hpp"
#include "scenes/farm/farm_level_data.hpp"
#include "scenes/farm_art/farm_models.hpp"
#include "support/harness.hpp"

namespace {

using namespace engine;

TEST(FarmSteadyFrame, PloughingInCirclesAllocatesNothing) {
  AppController::ResetForTests();
  Screen::SetSize(1280, 720);
  auto store = PrefStore::OpenMemory();
  Prefs::Use(store.get());
  {
    testing_support::Harness h;
    auto ads = std::make_unique<testing_support::FakeAdNetworks>(h.engine());
    h.engine().SetBuildTable(scenes::BuildTable());
    // The second crop level: the first one's field is small enough to be finished by the
    // circles below, and a won level takes its HUD down.
    AppController::SelectedMode = 0;
    AppController::SelectedLevel = 1;
    h.engine().LoadSceneNow(4);
    std::vector<ui::UiDrawItem> drawList;
    auto frame = [&] {
      h.Frame(1.0 / 60.0);
      drawList.clear();
      ui::CollectDrawList(drawList);
    };
    // The intro, fast-forwarded, then straight to work as the bot would get there.
    Time::SetTimeScale(20);
    for (int i = 0; i < 200 && !(LevelManager::Instance && LevelManager::Instance->CinematicCam &&
                                 !LevelManager::Instance->CinematicCam->activeSelf());
         ++i)
      frame();
    Time::SetTimeScale(1);
    GameManager* gm = GameManager::Instance.get();
    ASSERT_TRUE(gm && gm->InstantiatedTractror) << "the level did not bring its tractor";
    gm->DoorOpen();
    for (int i = 0; i < 90; ++i) frame();
    gm->HarvestorId = scenes::farm_art::kPlough;
    gm->AttachBtnFun();
    for (int i = 0; i < 30; ++i) frame();
    gm->StartPlough();
    if (HarvestorController* imp = HarvestorController::Instance.get())
      imp->Harvestors[scenes::farm_art::kGrainTrolley]->SetActive(true);
    // On the field, heading across it, turning gently so it stays on the patches.
    const auto modes = scenes::farm::LoadModes();
    const auto field = scenes::farm::LoadLevel(scenes::farm::LevelName(modes, 0, 1)).field;
    gm->InstantiatedTractror->transform().SetPosition(field.centre + Vec3(0, 0.5f, 0));
    Input::SetKey(Key::Up, true);
    // Half the lock, on and off, for a wide circle that keeps finding new patches.
    int n = 0;
    auto gentle = [&] {
      Input::SetKey(Key::Left, (n++ / 10) % 2 == 0);
      frame();
    };
    for (int i = 0; i < 300; ++i) gentle();
    ASSERT_TRUE(LevelManager::Instance);
    const int before = LevelManager::Instance->i;
    ASSERT_GT(drawList.size(), 0u) << "the HUD is up";

    // Then once straight across the field, from its near edge, over patches not yet worked.
    Input::SetKey(Key::Left, false);
    const float halfZ = field.patchSize * static_cast<float>(field.rows) * 0.5f;
    const Quat across = Rotation::Euler(0, field.heading, 0);
    gm->InstantiatedTractror->transform().SetPosition(
        field.centre + across * Vec3(field.patchSize * 0.5f, 0.5f, -halfZ - 3));
    gm->InstantiatedTractror->transform().SetRotation(across);
    furrow_test::AllocationCounter counter;
    for (int i = 0; i < 300; ++i) frame();
    const size_t allocations = counter.Count();
    EXPECT_EQ(allocations, 0u);
    EXPECT_GT(LevelManager::Instance->i, before) << "the plough kept working patches";
    Input::Reset();
    h.engine().LoadSceneNow([](Scene&) {});
    ads.reset();
  }
  Prefs::Use(nullptr);
  AppController::ResetForTests();
}

}  // namespace
