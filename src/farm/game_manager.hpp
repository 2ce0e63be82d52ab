// The farm level's manager: starts the level, brings the tractor, swaps walking for driving,
// runs the timed tasks the task buttons start and the implement controls, and plays the win.
// Every finished task is reported through ObjEventCheck, which the level's objectives follow.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/callback_list.hpp"
#include "platform/core/component.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/object.hpp"
#include "platform/core/prefab.hpp"

class UiManager;

namespace engine {
class ChaseCamera;
class Rigidbody;
class VehicleController;
namespace ui {
class Image;
}
}  // namespace engine

// The tasks a level's zones offer. Each runs at most once a level: a zone whose task has
// started offers no button again, and a second press of a button still on screen starts nothing.
enum class FarmTask { Attach, Load, Fuel, Repair, Unload, Count };

class GameManager : public engine::Behaviour {
 public:
  // A parameterless objective callback; ObjEventCheck calls its subscribers in joining order.
  using ObjectiveChecker = engine::CallbackList<>;

  // The scene's manager, set on its first frame.
  static inline engine::Ref<GameManager> Instance;
  // Raised after every finished task; class-level, so it outlives the scene.
  static inline ObjectiveChecker ObjEventCheck;
  static inline int32_t levelNum = 0;

  std::vector<engine::Ref<engine::GameObject>> TurnOnTractorThings;
  std::vector<engine::Ref<engine::GameObject>> TurnOffTPSThings;
  // Tractor templates, indexed by the garage's tractor index.
  std::vector<engine::Prefab> Players;
  // One root per mode, all inactive in the scene.
  std::vector<engine::Ref<engine::GameObject>> Modes;
  engine::Ref<engine::GameObject> ThirdPerson;
  engine::Ref<engine::GameObject> VehicleCanvas;
  engine::Ref<engine::GameObject> VehicleCamera;
  engine::Ref<engine::GameObject> VehicleCinematic;
  engine::Ref<engine::ChaseCamera> _vehicleCam;
  engine::Ref<engine::GameObject> WinningCamera;
  int32_t HarvestorId = 0;
  int32_t TransportId = 0;
  bool isAttached = false;
  bool IsDriver = false;
  engine::Ref<engine::GameObject> TempObj;
  engine::Ref<engine::GameObject> InstantiatedTractror;
  // The tractor's door zone, where the walking objective's marker leads.
  engine::Ref<engine::GameObject> DoorSpot;
  std::vector<engine::Ref<engine::GameObject>> TutorialImg;
  // First-run hints of the driving phase, shown once the player is in the tractor (the
  // walking ones in TutorialImg go then).
  std::vector<engine::Ref<engine::GameObject>> DriveHints;
  int32_t i = 0;
  int32_t Reward = 0;

  static constexpr int32_t kHarvesterIndex = 5;
  // How the chase camera sits once a trolley or the harvester is on.
  static constexpr float kLongRigHeight = 5;
  static constexpr float kLongRigDistance = 17;

  void Start() override;
  void OnDestroy() override;

  void spawnytractor();
  void DoorOpen();
  void AttachBtnFun();
  void LoadBtnFn();
  void FuelFn();
  void Repair();
  void GrainFillOutFn();
  void GameWinScreen();
  void StartPlough();
  void StopPlough();
  void HarvestStart();
  void HarvertStop();
  void PauseSound();
  void ResumeSound();
  // The rewarded video on the win panel paid: the reward doubles and the extra reaches the
  // wallet, once per win.
  void Reward2x();

  // The task has not started this level: its zone may offer its button.
  bool TaskOpen(FarmTask task) const { return !taskTaken_[static_cast<int>(task)]; }
  // Marks the task started; false when it already was (the caller then does nothing).
  bool TakeTask(FarmTask task);
  // The win sequence has started; it runs once a level.
  bool won() const { return won_; }
  // Game seconds since the level began (a paused game stands still).
  float LevelSeconds() const;

  // The tractor's parts, or none while there is no tractor.
  engine::VehicleController* TractorVehicle() const;
  engine::Rigidbody* TractorBody() const;
  // The last objective of the level is the current one.
  static bool IsLastObjective();

 private:
  engine::Sequence ChagingCo();
  engine::Sequence AttachCo();
  engine::Sequence LoadCo();
  engine::Sequence FuelCo();
  engine::Sequence RepairCo();
  engine::Sequence FillCo(engine::Ref<engine::GameObject> UiManager::*button,
                          engine::Ref<engine::GameObject> UiManager::*panel,
                          engine::Ref<engine::ui::Image> UiManager::*bar);
  engine::Sequence GrainFillOutCo();
  engine::Sequence winco();
  void SetTractorKinematic(bool on);
  const char* FieldSong() const;

  bool rewardDoubled_ = false;
  bool won_ = false;
  float startTime_ = 0;
  bool taskTaken_[static_cast<int>(FarmTask::Count)] = {};
};
