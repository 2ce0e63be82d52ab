// The farm level's manager: level start and the tractor, the door, attaching by implement and
// level kind, refuel and repair on game time, the implement controls, and the win with its
// reward, unlock and doubled reward.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "farm_fixture.hpp"
#include "farm/trigger_zones.hpp"
#include "rewards/reward_ad_panels.hpp"

using namespace engine;
using farm_test::FarmFixture;
using farm_test::LevelOptions;

namespace {

class FarmManager : public FarmFixture {};

TEST_F(FarmManager, LevelStartBringsTheModeLevelHintsAndTheTractorTwoSecondsLater) {
  BuildLevel();
  EXPECT_EQ(GameManager::Instance.get(), gm);
  EXPECT_TRUE(gm->Modes[0]->activeSelf());
  EXPECT_TRUE(gm->i == 0 || gm->i == 1);
  EXPECT_TRUE(Shown(gm->TutorialImg[0]));  // no "TutorialFinished" stored
  EXPECT_FALSE(gm->InstantiatedTractror);
  StepSeconds(1.8);
  EXPECT_FALSE(gm->InstantiatedTractror);
  SpawnTractor();
  VehicleController* v = gm->TractorVehicle();
  ASSERT_NE(v, nullptr);
  EXPECT_FALSE(v->engineRunning());
  EXPECT_EQ(gm->_vehicleCam->target(), v);
  EXPECT_EQ(ui->WayPointMarker->Player.get(), gm->InstantiatedTractror.get());
  // A copy stands on the level's spawn point.
  EXPECT_EQ(gm->InstantiatedTractror->transform().parent(),
            &level().TractorSpawnPoint->transform());
}

TEST_F(FarmManager, HintsStayHiddenOnceALevelWasFinished) {
  Prefs::SetInt("TutorialFinished", 1);
  BuildLevel();
  EXPECT_FALSE(Shown(gm->TutorialImg[0]));
}

TEST_F(FarmManager, EnteringTheTractorSwapsWalkingForDrivingOverOneSecond) {
  BuildLevel();
  SpawnTractor();
  ui->DoorBtn->SetActive(true);
  gm->DoorOpen();
  EXPECT_TRUE(gm->IsDriver);
  EXPECT_TRUE(gm->TractorVehicle()->engineRunning());
  EXPECT_FALSE(Shown(ui->DoorBtn));
  EXPECT_TRUE(Shown(ui->FadeSprite));
  const auto& fired = ui->FadeSprite->GetComponent<Animator>()->firedTriggers();
  ASSERT_EQ(fired.size(), 1u);
  EXPECT_EQ(fired[0], "PlayFade");
  StepSeconds(0.52);
  EXPECT_FALSE(Shown(gm->ThirdPerson));
  EXPECT_FALSE(Shown(gm->TurnOnTractorThings[0]));
  StepSeconds(0.52);
  EXPECT_TRUE(Shown(gm->TurnOnTractorThings[0]));
  EXPECT_TRUE(Shown(hc->PlayerDriver));
  EXPECT_TRUE(ui->WayPointMarker->gameObject().activeSelf());
}

TEST_F(FarmManager, AttachingDependsOnTheImplementAndTheLevelKind) {
  struct Case {
    const char* name;
    int id;
    bool harvestLevel, trolleyLevel;
    bool harvestBtn, ploughBtn, harvestUp, longRig;
  };
  const Case cases[] = {
      {"harvester, harvest level", 5, true, false, true, false, false, true},
      {"harvester, trolley level", 5, false, true, false, false, false, true},
      {"tool, plain level", 2, false, false, false, true, true, false},
      {"tool, harvest level", 0, true, false, false, true, true, true},
      {"tool, trolley level", 3, false, true, false, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    LevelOptions o;
    o.harvest = c.harvestLevel;
    o.trolley = c.trolleyLevel;
    BuildLevel(o);
    SpawnTractor();
    const float height = gm->_vehicleCam->height();
    const float distance = gm->_vehicleCam->distance();
    GameObject& model = *level().AttachTrigger;  // stands in for the zone's implement model
    gm->TempObj = &model;
    gm->HarvestorId = c.id;
    ui->AttachBtn->SetActive(true);
    gm->AttachBtnFun();
    EXPECT_EQ(objectivesRaised, 1);
    EXPECT_FALSE(Shown(ui->AttachBtn));
    EXPECT_FALSE(Shown(level().AttachTrigger));
    EXPECT_TRUE(Shown(level().Waypoints));
    EXPECT_FALSE(Shown(hc->Harvestors[c.id]));
    StepSeconds(0.12);
    EXPECT_TRUE(Shown(hc->Harvestors[c.id]));
    EXPECT_EQ(Shown(ui->HarvestBtn), c.harvestBtn);
    EXPECT_EQ(Shown(ui->PloughBtn), c.ploughBtn);
    const auto& fired = hc->AttachementParent->firedTriggers();
    EXPECT_EQ(!fired.empty() && fired.back() == "HarvestUp", c.harvestUp);
    EXPECT_EQ(ui->MachineIconImg->sprite(), c.ploughBtn ? &icons_[c.id] : nullptr);
    if (c.longRig) {
      EXPECT_EQ(gm->_vehicleCam->height(), GameManager::kLongRigHeight);
      EXPECT_EQ(gm->_vehicleCam->distance(), GameManager::kLongRigDistance);
    } else {
      EXPECT_EQ(gm->_vehicleCam->height(), height);
      EXPECT_EQ(gm->_vehicleCam->distance(), distance);
    }
    EXPECT_FALSE(gm->isAttached);
  }
}

TEST_F(FarmManager, RefuelFromEmptyTakesTenGameSecondsAndReportsOnce) {
  BuildLevel();
  SpawnTractor();
  ui->FuelBtn->SetActive(true);
  ui->VehicleUi->SetActive(true);
  gm->FuelFn();
  EXPECT_FALSE(Shown(ui->FuelBtn));
  EXPECT_FALSE(Shown(ui->VehicleUi));
  EXPECT_TRUE(Shown(ui->FuelImgObj));
  EXPECT_TRUE(gm->TractorBody()->isKinematic());
  StepSeconds(9.9);
  EXPECT_EQ(objectivesRaised, 0);
  EXPECT_NEAR(ui->FuelFillImg->fillAmount(), 0.99f, 0.005f);
  StepSeconds(0.14);
  EXPECT_EQ(objectivesRaised, 1);
  EXPECT_FALSE(Shown(ui->FuelImgObj));
  EXPECT_TRUE(Shown(ui->VehicleUi));
  EXPECT_FALSE(Shown(ui->FuelBtn));
  EXPECT_FALSE(gm->TractorBody()->isKinematic());
  StepSeconds(2);
  EXPECT_EQ(objectivesRaised, 1);
  // A full bar ends at once: the repair bar starts full here.
  ui->RepairFillImg->SetFillAmount(1);
  ui->RepairBtn->SetActive(true);
  gm->Repair();
  Steps(1);
  EXPECT_EQ(objectivesRaised, 2);
  EXPECT_FALSE(Shown(ui->RepairBtn));
  EXPECT_FALSE(Shown(ui->RepairImgObj));
}

TEST_F(FarmManager, PauseHaltsTheBarsAndTheSequencesWhereTheyStand) {
  BuildLevel();
  SpawnTractor();
  gm->FuelFn();
  gm->GameWinScreen();
  StepSeconds(5);
  const float bar = ui->FuelFillImg->fillAmount();
  EXPECT_NEAR(bar, 0.5f, 0.01f);
  ui->PauseBtnfn();
  EXPECT_EQ(Time::timeScale(), 0);
  StepSeconds(20);
  EXPECT_EQ(ui->FuelFillImg->fillAmount(), bar);
  EXPECT_FALSE(Shown(ui->Winpanel));
  EXPECT_EQ(objectivesRaised, 0);
  ui->ResumeBtnfn();
  StepSeconds(3.1);
  EXPECT_TRUE(Shown(ui->Winpanel));  // 8 s of game time after the win began
  StepSeconds(2);
  EXPECT_EQ(objectivesRaised, 1);
}

TEST_F(FarmManager, TheTaskCardAndTheMarkerStayUpWhileAToolWorks) {
  BuildLevel();
  SpawnTractor();
  GameObject& marker = ui->WayPointMarker->gameObject();
  marker.SetActive(true);
  // An earlier objective: both stay as they are.
  gm->StartPlough();
  EXPECT_TRUE(gm->isAttached);
  EXPECT_TRUE(Shown(ui->StopPloghBtn));
  EXPECT_FALSE(Shown(ui->PloughBtn));
  EXPECT_EQ(hc->AttachementParent->firedTriggers().back(), "HarvestDown");
  EXPECT_TRUE(Shown(ui->ObjectiveImg));
  EXPECT_TRUE(marker.activeSelf());
  gm->StopPlough();
  EXPECT_FALSE(gm->isAttached);
  EXPECT_EQ(hc->AttachementParent->firedTriggers().back(), "HarvestUp");
  // The last objective.
  GameManager::ObjEventCheck.Invoke();
  GameManager::ObjEventCheck.Invoke();
  ASSERT_TRUE(GameManager::IsLastObjective());
  gm->StartPlough();
  EXPECT_TRUE(Shown(ui->ObjectiveImg));
  EXPECT_TRUE(marker.activeSelf());
  gm->StopPlough();
  EXPECT_TRUE(Shown(ui->ObjectiveImg));
  EXPECT_TRUE(marker.activeSelf());
  EXPECT_TRUE(Shown(ui->PloughBtn));
  EXPECT_FALSE(Shown(ui->StopPloghBtn));
  // The harvester's cutting collider works only while the harvester is on.
  gm->HarvestStart();
  EXPECT_TRUE(hc->HarvesterCollider->enabled());
  EXPECT_TRUE(gm->isAttached);
  EXPECT_TRUE(Shown(ui->StopHarvestBtn));
  gm->HarvertStop();
  EXPECT_FALSE(hc->HarvesterCollider->enabled());
  EXPECT_FALSE(gm->isAttached);
  EXPECT_TRUE(Shown(ui->HarvestBtn));
}

TEST_F(FarmManager, WinPaysTheShownRewardAndUnlocksOnlyFromTheHighestLevel) {
  struct Case {
    const char* name;
    int mode, level;
    int stored;  // -1: no key
    int expected;
  };
  const Case cases[] = {
      {"first win of level 0, mode 1", 1, 0, -1, 1},
      {"level 0 again", 1, 0, 1, 1},
      {"below the highest", 2, 3, 6, 6},
      {"the highest unlocked", 0, 3, 3, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    const std::string key = "uLevels" + std::to_string(c.mode);
    if (c.stored >= 0) Prefs::SetInt(key, c.stored);
    BuildLevel();
    // The test level is the only one of its mode: mode and level are picked once it is up.
    AppController::SelectedMode = c.mode;
    AppController::SelectedLevel = c.level;
    SpawnTractor();
    const int before = wallet->GetCoins();
    gm->GameWinScreen();
    EXPECT_FALSE(Shown(ui->OtherUi));
    EXPECT_FALSE(Shown(ui->PauseBtn));
    EXPECT_FALSE(Shown(gm->VehicleCanvas));
    StepSeconds(1.02);
    EXPECT_TRUE(Shown(gm->VehicleCinematic));
    EXPECT_TRUE(gm->_vehicleCam->cinematic());
    StepSeconds(2.02);
    EXPECT_TRUE(Shown(gm->WinningCamera));
    EXPECT_FALSE(Shown(gm->VehicleCamera));
    EXPECT_TRUE(gm->TractorBody()->isKinematic());
    EXPECT_FALSE(gm->TractorVehicle()->engineRunning());
    EXPECT_FALSE(Shown(ui->Winpanel));
    StepSeconds(4.9);
    EXPECT_FALSE(Shown(ui->Winpanel));
    StepSeconds(0.12);
    EXPECT_TRUE(Shown(ui->Winpanel));
    EXPECT_GE(gm->Reward, 500);
    EXPECT_LE(gm->Reward, 999);
    EXPECT_EQ(wallet->GetCoins() - before, gm->Reward);
    EXPECT_EQ(ui->RewardText->text(), std::to_string(gm->Reward));
    EXPECT_EQ(Prefs::GetInt(key, -1), c.expected);
  }
}

TEST_F(FarmManager, TheDoubledRewardReachesTheWalletOnce) {
  BuildLevel();
  SpawnTractor();
  gm->GameWinScreen();
  StepSeconds(8.1);
  const int reward = gm->Reward;
  const int coins = wallet->GetCoins();
  // The rewarded-video panels reach the running level through their hook.
  ASSERT_TRUE(RewardAdPanels::DoubleLevelReward);
  RewardAdPanels::DoubleLevelReward();
  EXPECT_EQ(gm->Reward, reward * 2);
  EXPECT_EQ(ui->RewardText->text(), std::to_string(reward * 2));
  EXPECT_EQ(wallet->GetCoins(), coins + reward);
  gm->Reward2x();  // a second report of the same video
  EXPECT_EQ(gm->Reward, reward * 2);
  EXPECT_EQ(wallet->GetCoins(), coins + reward);
  // Outside a level the hook is empty.
  h.Build([](Scene& s) { s.Create("Elsewhere"); });
  EXPECT_FALSE(RewardAdPanels::DoubleLevelReward);
}

TEST_F(FarmManager, GrainUnloadingRunsTenSecondsThenTheWin) {
  LevelOptions o;
  o.trolley = true;
  BuildLevel(o);
  SpawnTractor();
  ui->GrainFillOutBtn->SetActive(true);
  gm->GrainFillOutFn();
  EXPECT_FALSE(Shown(ui->GrainFillOutBtn));
  EXPECT_FALSE(Shown(level().AttachTrigger));
  EXPECT_TRUE(Shown(hc->Grainsparticles));
  EXPECT_TRUE(hc->TrolleyGrainFillImg->enabled());
  EXPECT_EQ(hc->TrolleyGrainFillImg->firedTriggers().back(), "FillDown");
  StepSeconds(9.9);
  EXPECT_TRUE(Shown(hc->Grainsparticles));
  StepSeconds(0.2);
  EXPECT_FALSE(Shown(hc->Grainsparticles));
  StepSeconds(8);
  EXPECT_TRUE(Shown(ui->Winpanel));
}

// A task reports once however its button is pressed again or its zone entered again, during
// its sequence or after it, and the level's win pays the shown reward once.
TEST_F(FarmManager, EveryTaskReportsOnceAndTheWinPaysOnce) {
  struct Case {
    const char* name;
    std::function<void(GameManager&)> press;
    double seconds;  // the sequence's length
  };
  const Case cases[] = {{"attach", [](GameManager& g) { g.AttachBtnFun(); }, 0.2},
                        {"load", [](GameManager& g) { g.LoadBtnFn(); }, 11},
                        {"refuel", [](GameManager& g) { g.FuelFn(); }, 10.5},
                        {"repair", [](GameManager& g) { g.Repair(); }, 10.5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    BuildLevel();
    SpawnTractor();
    c.press(*gm);
    c.press(*gm);
    StepSeconds(c.seconds / 2);
    c.press(*gm);
    StepSeconds(c.seconds);
    c.press(*gm);
    StepSeconds(c.seconds + 1);
    EXPECT_EQ(objectivesRaised, 1);
  }
  // A station that has done its work offers nothing when the tractor comes back (the last
  // case repaired).
  GameObject& probe = GameObject::Create("Probe");
  probe.SetTag("TractorMesh");
  Collider& body = probe.AddComponent<BoxCollider>(Vec3(1));
  auto& workshop = GameObject::Create("Workshop").AddComponent<RepairFilling>();
  workshop.OnTriggerEnter(body);
  EXPECT_FALSE(Shown(ui->RepairBtn));
  auto& stand = GameObject::Create("Stand").AddComponent<HarvestEvents>();
  stand.OnTriggerEnter(body);
  EXPECT_TRUE(Shown(ui->AttachBtn));  // this level has not attached yet

  // Unloading grain: the zone does not offer it again while it runs, a second press and a
  // second call of the win change nothing; the balance grows by the shown reward alone.
  for (const char* tag : {"Trolley", "AnimalTrolley"}) {
    SCOPED_TRACE(tag);
    TearDown();
    SetUp();
    LevelOptions o;
    o.trolley = true;
    BuildLevel(o);
    SpawnTractor();
    const int before = wallet->GetCoins();
    GameObject& trolleyObj = GameObject::Create("TrolleyProbe");
    trolleyObj.SetTag(tag);
    Collider& trolley = trolleyObj.AddComponent<BoxCollider>(Vec3(1));
    auto& silo = GameObject::Create("Silo").AddComponent<GrainDrain>();
    silo.OnTriggerEnter(trolley);
    if (std::string(tag) == "Trolley") {
      ASSERT_TRUE(Shown(ui->GrainFillOutBtn));
      gm->GrainFillOutFn();
      gm->GrainFillOutFn();
    }
    StepSeconds(3);
    silo.OnTriggerExit(trolley);
    silo.OnTriggerEnter(trolley);
    EXPECT_FALSE(Shown(ui->GrainFillOutBtn));
    gm->GrainFillOutFn();
    StepSeconds(9);
    gm->GameWinScreen();
    StepSeconds(10);
    ASSERT_TRUE(Shown(ui->Winpanel));
    silo.OnTriggerExit(trolley);
    silo.OnTriggerEnter(trolley);
    gm->GameWinScreen();
    StepSeconds(20);
    EXPECT_EQ(wallet->GetCoins() - before, gm->Reward);
    EXPECT_EQ(ui->RewardText->text(), std::to_string(gm->Reward));
  }
}

}  // namespace
