// A farm level: its kind, spawn points and task zones, the ordered objectives and their texts,
// and the crop set. It plays the intro, moves to the next objective after each finished task,
// and fills the field progress from the crossed patches, winning the level at the last one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/callback_list.hpp"
#include "platform/core/component.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/object.hpp"
#include "platform/core/prefab.hpp"

namespace engine {
class VirtualCamera;
}

class LevelManager : public engine::Behaviour {
 public:
  // The current level's manager, set on its first frame.
  static inline engine::Ref<LevelManager> Instance;

  engine::Ref<engine::GameObject> CropParent;
  // The crop set: its root's direct children are the patches.
  engine::Prefab InstantiateCrops;
  std::vector<engine::Ref<engine::GameObject>> Targets;
  std::vector<std::string> LevelObjectiveText;
  engine::Ref<engine::GameObject> AttachTrigger;
  engine::Ref<engine::GameObject> PlayerSpawnPoint;
  engine::Ref<engine::GameObject> TractorSpawnPoint;
  engine::Ref<engine::GameObject> GrainTrigger;
  engine::Ref<engine::GameObject> FuelTrigger;
  engine::Ref<engine::GameObject> CinematicCam;
  engine::Ref<engine::GameObject> LoadCinematicCam;
  engine::Ref<engine::GameObject> Waypoints;
  engine::Ref<engine::Component> Blackcam;
  std::vector<engine::Ref<engine::VirtualCamera>> Playerfocuscam;
  bool IsSmallFeildLevel = false;
  bool IsWaterLevel = false;
  bool IsPestLevel = false;
  bool IsHarvestLevel = false;
  bool IsTrolleyLevel = false;
  bool IsFeildDemLevel = false;
  int32_t targetcount = 0;
  int32_t i = 0;
  int32_t childCount = 0;
  float j = 0;
  float yPos = 0.53f;
  engine::Ref<engine::GameObject> tempcrops;

  static constexpr float kIntroSeconds = 18.0f;
  static constexpr float kIntroFadeSeconds = 1.3f;
  static constexpr float kSetTargetDelay = 5.0f;

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void OnDestroy() override;

  void settarget();
  void CheckCondition();
  void LevelObjectiveChecker();
  // The guidance of the phases: on foot the card asks for the tractor and the marker leads to
  // its door; driving, the card shows the current objective and the marker its place.
  void ShowWalkObjective();
  void ShowDrivingObjective();
  // While the field is worked: the card counts the patches, the bar eases towards the
  // progress, the patches left are marked and the marker leads to the nearest of them.
  void Update() override;
  // The field is the current objective and the player drives.
  bool FieldInWork() const;

 private:
  engine::Sequence CinematicCo();
  void Leave();
  void ShowFieldCount();
  float shownProgress_ = 0;
  bool marksShown_ = false;
  engine::CallbackList<>::Token cropToken_ = 0;
  engine::CallbackList<>::Token objectiveToken_ = 0;
};
