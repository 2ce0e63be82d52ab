// The farm level's manager.
#include "farm/game_manager.hpp"

#include <string>

#include "ads/ads_manager.hpp"
#include "audio/audio_manager.hpp"
#include "farm/harvestor_controller.hpp"
#include "farm/level_manager.hpp"
#include "farm/trailer_controller.hpp"
#include "farm/trigger_zones.hpp"
#include "farm/tutorial.hpp"
#include "farm/ui_manager.hpp"
#include "farm/way_point.hpp"
#include "menus/app_controller.hpp"
#include "menus/currency_manager.hpp"
#include "menus/level_selection.hpp"
#include "platform/core/animator.hpp"
#include "platform/core/log.hpp"
#include "platform/core/random.hpp"
#include "platform/core/time.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/prefs/prefs.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/vehicle/chase_camera.hpp"
#include "platform/vehicle/vehicle_controller.hpp"
#include "rewards/reward_ad_panels.hpp"

namespace {

AudioManager* Audio() { return AudioManager::instance.get(); }
void Play(const char* name) {
  if (AudioManager* a = Audio()) a->PlaySound(name);
}
void Stop(const char* name) {
  if (AudioManager* a = Audio()) a->StopSound(name);
}
UiManager* Ui() { return UiManager::Instance.get(); }
HarvestorController* Implements() { return HarvestorController::Instance.get(); }
LevelManager* Level() { return LevelManager::Instance.get(); }

void Show(const engine::Ref<engine::GameObject>& object, bool shown) { SetShown(object, shown); }

void ShowAll(const std::vector<engine::Ref<engine::GameObject>>& objects, bool shown) {
  for (const auto& o : objects) Show(o, shown);
}

// Where a lever of the task sequences points at a part the scene left out, the step is
// skipped: a level without that part simply has nothing to switch.
engine::GameObject* MarkerObject() {
  UiManager* ui = Ui();
  if (!ui || !ui->WayPointMarker) return nullptr;
  return &ui->WayPointMarker->gameObject();
}

}  // namespace

void GameManager::Start() {
  Instance = this;
  startTime_ = engine::Time::time();
  // The rewarded video of the win panel doubles this level's reward while the level runs.
  RewardAdPanels::DoubleLevelReward = [] {
    if (GameManager* gm = Instance.get()) gm->Reward2x();
  };
  i = engine::Random::Range(0, 2);
  Stop("Winpanelsound");
  Stop("MainMenu");
  Stop("Gameplay1");
  Play("Gameplay");
  Stop("KalvoranSong");
  const int mode = AppController::SelectedMode;
  if (mode >= 0 && mode < static_cast<int>(Modes.size()) && Modes[mode]) {
    Modes[mode]->SetActive(true);
  } else {
    engine::Log::Error("farm: no mode object for mode " + std::to_string(mode));
  }
  if (Tutorial::HintsDue()) ShowAll(TutorialImg, true);
  Invoke(&GameManager::spawnytractor, 2.0f);
}

void GameManager::OnDestroy() {
  if (Instance.get() != this) return;
  Instance = nullptr;
  RewardAdPanels::DoubleLevelReward = nullptr;
}

engine::VehicleController* GameManager::TractorVehicle() const {
  if (!InstantiatedTractror) return nullptr;
  return InstantiatedTractror->GetComponentInChildren<engine::VehicleController>(true);
}

engine::Rigidbody* GameManager::TractorBody() const {
  if (!InstantiatedTractror) return nullptr;
  if (engine::VehicleController* v = TractorVehicle()) return v->body();
  return InstantiatedTractror->GetComponentInChildren<engine::Rigidbody>(true);
}

bool GameManager::IsLastObjective() {
  LevelManager* level = Level();
  return level && static_cast<int>(level->Targets.size()) == level->targetcount + 1;
}

void GameManager::SetTractorKinematic(bool on) {
  if (engine::Rigidbody* body = TractorBody()) body->SetKinematic(on);
}

const char* GameManager::FieldSong() const { return i == 1 ? "KalvoranSong" : "KalvoranSong1"; }

void GameManager::spawnytractor() {
  const int index = AppController::selectedPlayer;
  LevelManager* level = Level();
  if (index < 0 || index >= static_cast<int>(Players.size()) || !Players[index]) {
    engine::Log::Error("farm: no tractor template for tractor " + std::to_string(index));
    return;
  }
  engine::Transform* spawn =
      level && level->TractorSpawnPoint ? &level->TractorSpawnPoint->transform() : nullptr;
  if (!spawn) engine::Log::Error("farm: the level has no tractor spawn point");
  engine::GameObject& tractor = engine::Instantiate(Players[index], spawn);
  InstantiatedTractror = &tractor;
  engine::VehicleController* vehicle = TractorVehicle();
  if (vehicle) vehicle->StopEngine();
  // A parked tractor is not shoved about by the farmer walking into it; it wakes when he
  // gets in.
  SetTractorKinematic(true);
  if (_vehicleCam) _vehicleCam->SetTarget(vehicle);
  if (UiManager* ui = Ui(); ui && ui->WayPointMarker) ui->WayPointMarker->Player = &tractor;
  if (auto* door = tractor.GetComponentInChildren<TractorTrigger>(true)) DoorSpot = &door->gameObject();
  // A farmer already walking (the intro over before the tractor came) is led to the door.
  if (LevelManager* l = Level(); l && !IsDriver && l->CinematicCam && !l->CinematicCam->activeSelf())
    l->ShowWalkObjective();
}

bool GameManager::TakeTask(FarmTask task) {
  bool& taken = taskTaken_[static_cast<int>(task)];
  if (taken) return false;
  taken = true;
  return true;
}

// Each task pays into the objectives once: a zone re-entered after its task started, or a
// button pressed again before its sequence hid it, would raise the objective event again and
// skip the next objective (or, for the unloading, run a second win).
void GameManager::DoorOpen() {
  if (IsDriver) return;
  StartSequence(ChagingCo());
}
void GameManager::AttachBtnFun() {
  if (TakeTask(FarmTask::Attach)) StartSequence(AttachCo());
}
void GameManager::LoadBtnFn() {
  if (TakeTask(FarmTask::Load)) StartSequence(LoadCo());
}
void GameManager::FuelFn() {
  if (TakeTask(FarmTask::Fuel)) StartSequence(FuelCo());
}
void GameManager::Repair() {
  if (TakeTask(FarmTask::Repair)) StartSequence(RepairCo());
}
void GameManager::GrainFillOutFn() {
  if (TakeTask(FarmTask::Unload)) StartSequence(GrainFillOutCo());
}
// The win pays once: a second call (a second unloading, a late patch) would pay again.
float GameManager::LevelSeconds() const { return engine::Time::time() - startTime_; }

void GameManager::GameWinScreen() {
  if (won_) return;
  won_ = true;
  // How long a level took in play, for whoever tunes the levels.
  engine::Log::Infof("farm: mode {} level {} won after {:.1f} game s", AppController::SelectedMode,
                     AppController::SelectedLevel, LevelSeconds());
  StartSequence(winco());
}

engine::Sequence GameManager::ChagingCo() {
  IsDriver = true;
  engine::Log::Infof("farm: in the tractor after {:.1f} game s", LevelSeconds());
  SetTractorKinematic(false);
  if (engine::VehicleController* v = TractorVehicle()) v->ToggleEngine();
  UiManager* ui = Ui();
  if (ui) {
    Show(ui->DoorBtn, false);
    UiManager::Fire(ui->FadeSprite.get(), "PlayFade");
  }
  co_await engine::Wait(0.5f);
  ShowAll(TurnOffTPSThings, false);
  co_await engine::Wait(0.5f);
  ShowAll(TurnOnTractorThings, true);
  Stop("Gameplay");
  Play(FieldSong());
  if (HarvestorController* h = Implements()) Show(h->PlayerDriver, true);
  if (engine::GameObject* marker = MarkerObject()) marker->SetActive(true);
  if (LevelManager* l = Level()) l->ShowDrivingObjective();
  for (const auto& hint : TutorialImg)
    if (hint && hint->activeSelf()) hint->SetActive(false);
  if (!DriveHints.empty() && Tutorial::HintsDue()) ShowAll(DriveHints, true);
}

engine::Sequence GameManager::AttachCo() {
  ObjEventCheck.Invoke();
  LevelManager* level = Level();
  UiManager* ui = Ui();
  if (level) {
    Show(level->Waypoints, true);
    Show(level->AttachTrigger, false);
  }
  Show(TempObj, false);
  if (ui) Show(ui->AttachBtn, false);
  co_await engine::Wait(0.1f);
  level = Level();
  ui = Ui();
  HarvestorController* h = Implements();
  const int id = HarvestorId;
  if (h && id >= 0 && id < static_cast<int>(h->Harvestors.size())) {
    Show(h->Harvestors[id], true);
  } else {
    engine::Log::Error("farm: no implement " + std::to_string(id) + " on the tractor");
  }
  const bool trolley = level && level->IsTrolleyLevel;
  const bool harvest = level && level->IsHarvestLevel;
  if (id == kHarvesterIndex) {
    if (!trolley && ui) Show(ui->HarvestBtn, true);
  } else if (!trolley) {
    if (h && h->AttachementParent) h->AttachementParent->SetTrigger("HarvestUp");
    if (ui) {
      Show(ui->PloughBtn, true);
      if (ui->MachineIconImg && id >= 0 && id < static_cast<int>(ui->IconImg.size()))
        ui->MachineIconImg->SetSprite(ui->IconImg[id]);
    }
  }
  if ((trolley || harvest) && _vehicleCam) {
    _vehicleCam->SetHeight(kLongRigHeight);
    _vehicleCam->SetDistance(kLongRigDistance);
  }
}

engine::Sequence GameManager::LoadCo() {
  ObjEventCheck.Invoke();
  LevelManager* level = Level();
  UiManager* ui = Ui();
  if (level) Show(level->GrainTrigger, false);
  if (ui) {
    Show(ui->TransportBtn, false);
    UiManager::Fire(ui->FadeSprite.get(), "PlayFade");
  }
  co_await engine::Wait(1.0f);
  level = Level();
  if (level) {
    Show(level->LoadCinematicCam, true);
    if (level->GrainTrigger && InstantiatedTractror) {
      engine::Transform& t = InstantiatedTractror->transform();
      t.SetPosition(level->GrainTrigger->transform().position());
      t.SetRotation(level->GrainTrigger->transform().rotation());
    }
  }
  co_await engine::Wait(0.1f);
  if (UiManager* u = Ui()) Show(u->VehicleUi, false);
  co_await engine::Wait(0.8f);
  SetTractorKinematic(true);
  TrailerController* trailer = nullptr;
  if (HarvestorController* h = Implements(); h && h->TransporterTrolley)
    trailer = h->TransporterTrolley->GetComponent<TrailerController>();
  engine::Ref<TrailerController> trailerRef = trailer;
  if (trailer) trailer->SetEnabled(true);
  co_await engine::Wait(8.0f);
  if (UiManager* u = Ui()) UiManager::Fire(u->FadeSprite.get(), "PlayFade");
  co_await engine::Wait(1.0f);
  if (trailerRef) trailerRef->SetEnabled(false);
  SetTractorKinematic(false);
  if (LevelManager* l = Level()) Show(l->LoadCinematicCam, false);
  if (UiManager* u = Ui()) Show(u->VehicleUi, true);
}

engine::Sequence GameManager::FuelCo() {
  co_await FillCo(&UiManager::FuelBtn, &UiManager::FuelImgObj, &UiManager::FuelFillImg);
}

engine::Sequence GameManager::RepairCo() {
  co_await FillCo(&UiManager::RepairBtn, &UiManager::RepairImgObj, &UiManager::RepairFillImg);
}

// The bar and its panel are looked up each frame: the interface may be built anew while the
// tank fills (a window turned), and the new bar carries on from the old one's value.
engine::Sequence GameManager::FillCo(engine::Ref<engine::GameObject> UiManager::*button,
                                     engine::Ref<engine::GameObject> UiManager::*panel,
                                     engine::Ref<engine::ui::Image> UiManager::*bar) {
  UiManager* ui = Ui();
  if (!ui) co_return;
  Show(ui->*button, false);
  Show(ui->VehicleUi, false);
  Show(ui->*panel, true);
  SetTractorKinematic(true);
  for (;;) {
    ui = Ui();
    engine::ui::Image* fill = ui ? (ui->*bar).get() : nullptr;
    if (!fill || fill->fillAmount() >= 1.0f) break;
    fill->SetFillAmount(fill->fillAmount() + engine::Time::deltaTime() * 0.1f);
    co_await engine::EndOfFrame();
  }
  SetTractorKinematic(false);
  if (UiManager* u = Ui()) {
    Show(u->VehicleUi, true);
    Show(u->*panel, false);
    Show(u->*button, false);
  }
  ObjEventCheck.Invoke();
}

engine::Sequence GameManager::GrainFillOutCo() {
  LevelManager* level = Level();
  UiManager* ui = Ui();
  HarvestorController* h = Implements();
  if (level) Show(level->AttachTrigger, false);
  if (ui) Show(ui->GrainFillOutBtn, false);
  if (h) {
    Show(h->Grainsparticles, true);
    if (level && level->IsTrolleyLevel && h->TrolleyGrainFillImg) {
      h->TrolleyGrainFillImg->SetEnabled(true);
      h->TrolleyGrainFillImg->SetTrigger("FillDown");
    }
  }
  co_await engine::Wait(10.0f);
  if (HarvestorController* hc = Implements()) Show(hc->Grainsparticles, false);
  GameWinScreen();
}

engine::Sequence GameManager::winco() {
  if (UiManager* ui = Ui()) {
    Show(ui->OtherUi, false);
    Show(ui->PauseBtn, false);
    Show(ui->SettingBtn, false);
  }
  Show(VehicleCanvas, false);
  co_await engine::Wait(1.0f);
  Show(VehicleCinematic, true);
  if (_vehicleCam) _vehicleCam->SetCinematic(true);
  Stop("KalvoranSong");
  Stop("Winpanelsound");
  Stop("Gameplay");
  Stop("KalvoranSong1");
  Play("Wincamerasound");
  co_await engine::Wait(2.0f);
  if (engine::VehicleController* v = TractorVehicle()) v->StopEngine();
  if (WinningCamera && InstantiatedTractror)
    WinningCamera->transform().SetPosition(InstantiatedTractror->transform().position());
  SetTractorKinematic(true);
  Show(VehicleCamera, false);
  Show(VehicleCinematic, false);
  Show(WinningCamera, true);
  co_await engine::Wait(5.0f);
  Reward = engine::Random::Range(500, 1000);
  rewardDoubled_ = false;
  if (UiManager* ui = Ui(); ui && ui->RewardText) ui->RewardText->SetText(std::to_string(Reward));
  if (CurrencyManager* wallet = CurrencyManager::instance.get()) {
    wallet->AddCoins(Reward);
  } else {
    engine::Log::Error("farm: no wallet to take the level's reward");
  }
  // The stored progress read as the grid reads it: a value below 0 is level 0, so winning
  // level 0 still opens level 1.
  const std::string key = menus::UnlockedLevelsKey(AppController::SelectedMode);
  if (menus::UnlockedLevel(AppController::SelectedMode) == AppController::SelectedLevel)
    engine::Prefs::SetInt(key, AppController::SelectedLevel + 1);
  // A won level opens the main menu's features, whichever button leaves the win panel.
  engine::Prefs::SetInt(Tutorial::kFinishedKey, 1);
  // A level end is where the saves go from the write-ahead log into the store file.
  engine::Prefs::Checkpoint();
  if (AdsManager* ads = AdsManager::instance.get()) ads->ShowBigBanner();
  if (UiManager* ui = Ui()) Show(ui->Winpanel, true);
  Play("Winpanelsound");
}

void GameManager::StartPlough() {
  UiManager* ui = Ui();
  if (ui) {
    Show(ui->PloughBtn, false);
    Show(ui->StopPloghBtn, true);
  }
  if (HarvestorController* h = Implements(); h && h->AttachementParent)
    h->AttachementParent->SetTrigger("HarvestDown");
  // The task card and the marker stay up while the field is worked: the card counts the
  // patches and the marker leads to the nearest one left (the level manager's guidance).
  isAttached = true;
}

void GameManager::StopPlough() {
  UiManager* ui = Ui();
  if (ui) {
    Show(ui->StopPloghBtn, false);
    Show(ui->PloughBtn, true);
  }
  if (HarvestorController* h = Implements(); h && h->AttachementParent)
    h->AttachementParent->SetTrigger("HarvestUp");
  isAttached = false;
}

void GameManager::HarvestStart() {
  if (UiManager* ui = Ui()) {
    Show(ui->HarvestBtn, false);
    Show(ui->StopHarvestBtn, true);
  }
  if (HarvestorController* h = Implements(); h && h->HarvesterCollider)
    h->HarvesterCollider->SetEnabled(true);
  isAttached = true;
}

void GameManager::HarvertStop() {
  if (UiManager* ui = Ui()) {
    Show(ui->StopHarvestBtn, false);
    Show(ui->HarvestBtn, true);
  }
  if (HarvestorController* h = Implements(); h && h->HarvesterCollider)
    h->HarvesterCollider->SetEnabled(false);
  isAttached = false;
}

void GameManager::PauseSound() {
  if (AudioManager* a = Audio()) a->Pause(FieldSong());
  if (UiManager* ui = Ui()) {
    Show(ui->SoundOnButton, true);
    Show(ui->SoundOffButton, false);
  }
}

void GameManager::ResumeSound() {
  if (AudioManager* a = Audio()) a->Resume(FieldSong());
  if (UiManager* ui = Ui()) {
    Show(ui->SoundOnButton, false);
    Show(ui->SoundOffButton, true);
  }
}

void GameManager::Reward2x() {
  // The panel's video may report twice (a late duplicate from the network); the win pays the
  // bonus once.
  if (rewardDoubled_ || Reward <= 0) return;
  rewardDoubled_ = true;
  const int32_t extra = Reward;
  Reward = Reward * 2;
  if (UiManager* ui = Ui(); ui && ui->RewardText) ui->RewardText->SetText(std::to_string(Reward));
  if (CurrencyManager* wallet = CurrencyManager::instance.get()) wallet->AddCoins(extra);
}
