// A small farm level for the component tests: the manager, the interface registry with every
// button and bar, the implements registry, one mode with one level (objectives, spawn points,
// zones, a crop set of plain patches), a tractor template, the wallet and a preference store.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "farm/carrier_mode.hpp"
#include "farm/crop_manager.hpp"
#include "farm/game_manager.hpp"
#include "farm/harvestor_controller.hpp"
#include "farm/level_manager.hpp"
#include "farm/trailer_controller.hpp"
#include "farm/ui_manager.hpp"
#include "farm/way_point.hpp"
#include "menus/app_controller.hpp"
#include "menus/currency_manager.hpp"
#include "platform/core/animator.hpp"
#include "platform/core/prefab.hpp"
#include "platform/core/time.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/physics.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/prefs/pref_store.hpp"
#include "platform/prefs/prefs.hpp"
#include "platform/render/sprite.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/vehicle/chase_camera.hpp"
#include "platform/vehicle/tractor.hpp"
#include "platform/vehicle/vehicle_controller.hpp"
#include "support/harness.hpp"

namespace farm_test {

// One physics step per frame keeps the arithmetic of the waits exact.
inline constexpr double kStep = 0.02;

struct LevelOptions {
  bool small = false, water = false, pest = false, harvest = false, trolley = false, dem = false;
  int patches = 4;
  int objectives = 3;
};

// A patch with its nine layers, all hidden, and a trigger over it.
inline void BuildPatch(engine::GameObject& patch) {
  auto& crop = patch.AddComponent<CropManager>();
  patch.AddComponent<engine::BoxCollider>(engine::Vec3(2, 1, 2), true);
  engine::Ref<engine::GameObject>* layers[] = {
      &crop.Plough,          &crop.SmallFeilds,  &crop.WaterFeilds,
      &crop.DullSmallFeilds, &crop.MidGrowFeild, &crop.DustMidGrowFeild,
      &crop.GrownWheat,      &crop.CuttedWheat,  &crop.WhiteFeild};
  const char* names[] = {"Plough",          "SmallFeilds",  "WaterFeilds",
                         "DullSmallFeilds", "MidGrowFeild", "DustMidGrowFeild",
                         "GrownWheat",      "CuttedWheat",  "WhiteFeild"};
  for (int k = 0; k < 9; ++k) {
    engine::GameObject& layer = engine::GameObject::Create(names[k], &patch.transform());
    layer.SetActive(false);
    *layers[k] = &layer;
  }
}

class FarmFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    store_ = engine::PrefStore::OpenMemory();
    engine::Prefs::Use(store_.get());
    GameManager::ObjEventCheck.Clear();
    CropManager::iscrossed.Clear();
    AppController::ResetForTests();
    objectivesRaised = 0;
  }
  void TearDown() override {
    GameManager::ObjEventCheck.Clear();
    CropManager::iscrossed.Clear();
    CurrencyManager::coinsChangedEvent.Clear();
    CurrencyManager::gemsChangedEvent.Clear();
    AppController::ResetForTests();
    engine::Prefs::Use(nullptr);
  }

  void Steps(int n) { h.Frames(n, kStep); }
  // A frame of 0.02 s adds a hair less than 0.02 to the clock, so a wait of whole frames can
  // end one frame later than the arithmetic says: the timings below allow a frame per wait.
  void StepSeconds(double s) { Steps(static_cast<int>(s / kStep + 0.5)); }

  engine::GameObject& Obj(const char* name, engine::Transform* parent, bool active = false) {
    engine::GameObject& go = engine::GameObject::Create(name, parent);
    go.SetActive(active);
    return go;
  }

  // The level template: objectives, spawn points, the level's zones, the crop set.
  engine::Prefab LevelPrefab(LevelOptions o) {
    return engine::Prefab{"Level", [this, o](engine::GameObject& root) {
                            auto& lm = root.AddComponent<LevelManager>();
                            lm.IsSmallFeildLevel = o.small;
                            lm.IsWaterLevel = o.water;
                            lm.IsPestLevel = o.pest;
                            lm.IsHarvestLevel = o.harvest;
                            lm.IsTrolleyLevel = o.trolley;
                            lm.IsFeildDemLevel = o.dem;
                            auto* t = &root.transform();
                            lm.CropParent = &Obj("Crops", t, true);
                            const int patches = o.patches;
                            lm.InstantiateCrops = engine::Prefab{
                                "CropSet", [patches](engine::GameObject& set) {
                                  for (int k = 0; k < patches; ++k) {
                                    auto& p = engine::GameObject::Create(
                                        "Patch" + std::to_string(k), &set.transform());
                                    p.transform().SetLocalPosition({k * 3.0f, 0.5f, 20});
                                    BuildPatch(p);
                                  }
                                }};
                            for (int k = 0; k < o.objectives; ++k) {
                              auto& target = Obj("Target", t, k == 0);
                              target.transform().SetLocalPosition({0, 0, 10.0f * (k + 1)});
                              lm.Targets.push_back(&target);
                              lm.LevelObjectiveText.push_back("Objective " + std::to_string(k));
                            }
                            lm.AttachTrigger = &Obj("AttachTrigger", t, true);
                            lm.PlayerSpawnPoint = &Obj("PlayerSpawn", t, true);
                            lm.PlayerSpawnPoint->transform().SetLocalPosition({-5, 0, 0});
                            lm.TractorSpawnPoint = &Obj("TractorSpawn", t, true);
                            lm.TractorSpawnPoint->transform().SetLocalPosition({0, 0.2f, 0});
                            lm.GrainTrigger = &Obj("GrainTrigger", t, true);
                            lm.GrainTrigger->transform().SetLocalPosition({30, 0.2f, 0});
                            lm.CinematicCam = &Obj("CinematicCam", t, true);
                            lm.LoadCinematicCam = &Obj("LoadCinematicCam", t);
                            lm.Waypoints = &Obj("Waypoints", t);
                            level_ = &lm;
                          }};
  }

  engine::Ref<engine::GameObject> Button(const char* name, bool active = false) {
    return &Obj(name, &canvas->transform(), active);
  }

  void BuildLevel(LevelOptions o = {}) {
    options_ = o;
    h.Build([&](engine::Scene& s) {
      engine::GameObject& ground = s.Create("Ground");
      ground.transform().SetPosition({0, -0.5f, 0});
      ground.AddComponent<engine::BoxCollider>(engine::Vec3(400, 1, 400));

      wallet = &s.Create("Wallet").AddComponent<CurrencyManager>();

      canvas = &s.Create("Canvas");
      canvas->AddComponent<engine::ui::Canvas>();
      ui = &s.Create("UiManager").AddComponent<UiManager>();
      ui->ObjectiveText =
          &Obj("ObjectiveText", &canvas->transform(), true).AddComponent<engine::ui::Text>();
      ui->ObjectiveProgress =
          &Obj("ObjectiveProgress", &canvas->transform(), true).AddComponent<engine::ui::Text>();
      engine::GameObject& fade = Obj("Fade", &canvas->transform());
      fade.AddComponent<engine::Animator>();
      ui->FadeSprite = &fade;
      ui->DoorBtn = Button("DoorBtn");
      ui->TpsBtn = Button("TpsBtn", true);
      ui->AttachBtn = Button("AttachBtn");
      ui->TransportBtn = Button("TransportBtn");
      ui->FuelBtn = Button("FuelBtn");
      ui->RepairBtn = Button("RepairBtn");
      ui->VehicleUi = Button("VehicleUi");
      ui->OtherUi = Button("OtherUi", true);
      ui->PloughBtn = Button("PloughBtn");
      ui->StopPloghBtn = Button("StopPloghBtn");
      ui->HarvestBtn = Button("HarvestBtn");
      ui->StopHarvestBtn = Button("StopHarvestBtn");
      ui->GrainFillOutBtn = Button("GrainFillOutBtn");
      ui->FuelImgObj = Button("FuelImgObj");
      ui->RepairImgObj = Button("RepairImgObj");
      ui->CropImgObj = Button("CropImgObj");
      ui->ObjectiveImg = Button("ObjectiveImg", true);
      ui->PauseBtn = Button("PauseBtn", true);
      ui->SettingBtn = Button("SettingBtn", true);
      ui->SettingPanel = Button("SettingPanel");
      ui->SoundOnButton = Button("SoundOnButton");
      ui->SoundOffButton = Button("SoundOffButton", true);
      ui->CutSceneObj = Button("CutSceneObj");
      ui->TaskBox = &Obj("TaskBox", &canvas->transform(), true).AddComponent<engine::Animator>();
      engine::GameObject& marker = Obj("WayPoint", &canvas->transform());
      ui->WayPointMarker = &marker.AddComponent<Quorrel::WayPoint>();
      auto image = [&](const char* name) {
        return &Obj(name, &canvas->transform(), true).AddComponent<engine::ui::Image>();
      };
      ui->CropFillImg = image("CropFillImg");
      ui->CropFillImg->SetFillAmount(0);
      ui->FuelFillImg = image("FuelFillImg");
      ui->FuelFillImg->SetFillAmount(0);
      ui->RepairFillImg = image("RepairFillImg");
      ui->RepairFillImg->SetFillAmount(0);
      ui->MachineIconImg = image("MachineIconImg");
      ui->CropFillPercent =
          &Obj("CropFillPercent", &canvas->transform(), true).AddComponent<engine::ui::Text>();
      ui->RewardText =
          &Obj("RewardText", &canvas->transform(), true).AddComponent<engine::ui::Text>();
      ui->CutSceneObjText =
          &Obj("CutSceneObjText", &canvas->transform(), true).AddComponent<engine::ui::Text>();
      for (int k = 0; k < 8; ++k) ui->IconImg.push_back(&icons_[k]);
      ui->Winpanel = Button("Winpanel");
      ui->Pausepanel = Button("Pausepanel");

      engine::GameObject& implements = s.Create("Implements");
      hc = &implements.AddComponent<HarvestorController>();
      for (int k = 0; k < 8; ++k)
        hc->Harvestors.push_back(
            &Obj(("Implement" + std::to_string(k)).c_str(), &implements.transform()));
      engine::GameObject& cutter = Obj("Cutter", &implements.transform(), true);
      cutter.SetTag("harvester");
      hc->HarvesterCollider = &cutter.AddComponent<engine::BoxCollider>(engine::Vec3(3, 1, 1));
      hc->HarvesterCollider->SetEnabled(false);
      hc->AttachementParent =
          &Obj("Mount", &implements.transform(), true).AddComponent<engine::Animator>();
      hc->GrainFillImg = &Obj("GrainHeap", &implements.transform(), true);
      hc->TrolleyGrainFillImg =
          &Obj("TrolleyHeap", &implements.transform(), true).AddComponent<engine::Animator>();
      hc->TrolleyGrainFillImg->SetEnabled(false);
      hc->Grainsparticles = &Obj("Grains", &implements.transform());
      hc->PlayerDriver = &Obj("Driver", &implements.transform());
      engine::GameObject& trolley = Obj("AnimalTrolley", &implements.transform(), true);
      trailer = &trolley.AddComponent<TrailerController>();
      trailer->SetEnabled(false);
      engine::GameObject& door = Obj("Door", &trolley.transform(), true);
      door.AddComponent<engine::Animator>().SetEnabled(false);
      trailer->DoorAnim = &door;
      for (int k = 0; k < 2; ++k) {
        engine::GameObject& group = Obj("Group", &trolley.transform());
        group.AddComponent<engine::Animator>().SetEnabled(false);
        trailer->GroupAnim.push_back(&group);
        trailer->IdleAnimals.push_back(&Obj("Idle", &trolley.transform()));
      }
      trailer->FinalCam = &Obj("FinalCam", &trolley.transform());
      hc->TransporterTrolley = &trolley;

      engine::GameObject& managerObj = s.Create("GameManager");
      gm = &managerObj.AddComponent<GameManager>();
      engine::TractorOptions tractor;
      tractor.bodyTag = "TractorMesh";
      gm->Players.push_back(engine::TractorPrefab(tractor));
      engine::GameObject& mode = Obj("Mode0", nullptr);
      auto& carrier = mode.AddComponent<CarrierMode>();
      carrier.Parent = &s.Create("LevelParent");
      carrier.Levels.push_back({LevelPrefab(o), {}});
      gm->Modes.push_back(&mode);
      gm->ThirdPerson = &s.Create("Walker");
      gm->ThirdPerson->SetTag("Player1");
      gm->TurnOffTPSThings.push_back(gm->ThirdPerson);
      gm->TurnOnTractorThings.push_back(&Obj("TractorThings", nullptr));
      gm->VehicleCanvas = &Obj("VehicleCanvas", nullptr, true);
      engine::GameObject& chase = Obj("VehicleCamera", nullptr, true);
      gm->VehicleCamera = &chase;
      gm->_vehicleCam = &chase.AddComponent<engine::ChaseCamera>();
      gm->VehicleCinematic = &Obj("VehicleCinematic", nullptr);
      gm->WinningCamera = &Obj("WinningCamera", nullptr);
      gm->TutorialImg.push_back(&Obj("Hint", nullptr));
    });
    // The mode root wakes on the manager's first frame; its level on the frame after.
    Steps(3);
    // The wallet lives across scenes: a later scene's copy gives way to the first.
    wallet = CurrencyManager::instance.get();
    ASSERT_NE(LevelManager::Instance.get(), nullptr);
    objectiveToken_ = GameManager::ObjEventCheck.Add([this] { ++objectivesRaised; });
  }

  // Game seconds stepped until pred holds; -1 when it never does within the limit.
  float SecondsUntil(const std::function<bool()>& pred, double limit = 60) {
    const float t0 = engine::Time::time();
    for (int n = 0; n < static_cast<int>(limit / kStep) && !pred(); ++n) Steps(1);
    return pred() ? engine::Time::time() - t0 : -1.0f;
  }

  // Past the 2 s wait for the tractor.
  void SpawnTractor() {
    StepSeconds(2.1);
    ASSERT_TRUE(gm->InstantiatedTractror);
  }

  LevelManager& level() { return *LevelManager::Instance.get(); }
  std::vector<CropManager*> Patches() {
    std::vector<CropManager*> out;
    if (!level().tempcrops) return out;
    for (engine::Transform* c : level().tempcrops->transform().children())
      out.push_back(c->gameObject().GetComponent<CropManager>());
    return out;
  }
  static bool Shown(const engine::Ref<engine::GameObject>& o) { return o && o->activeSelf(); }

  testing_support::Harness h;
  engine::PhysicsSystem physics{h.engine()};
  std::unique_ptr<engine::PrefStore> store_;
  engine::GameObject* canvas = nullptr;
  CurrencyManager* wallet = nullptr;
  UiManager* ui = nullptr;
  HarvestorController* hc = nullptr;
  GameManager* gm = nullptr;
  TrailerController* trailer = nullptr;
  LevelManager* level_ = nullptr;
  engine::Sprite icons_[8];
  LevelOptions options_;
  int objectivesRaised = 0;
  uint64_t objectiveToken_ = 0;
};

}  // namespace farm_test
