// The task zones of a farm level. Each reacts to one tag only: entering hides its guide arrow
// and shows the task's button (recording what it offers in the level's manager), leaving
// brings the arrow back and hides the button. The door zone and the animal trolley at the
// unloading point act at once instead.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/object.hpp"

namespace FarmTags {
inline constexpr const char* TractorMesh = "TractorMesh";
inline constexpr const char* Player1 = "Player1";
inline constexpr const char* Trolley = "Trolley";
inline constexpr const char* AnimalTrolley = "AnimalTrolley";
}  // namespace FarmTags

class UiManager;

// A zone that offers a task's button. The button stays while any tagged collider is inside
// and, after the last one leaves, while it is still within kReach of the zone's box: a player
// who lets go of the throttle on entering at speed rolls a little past the zone and still gets
// to press it. Out of reach the button goes and the arrow comes back.
class TaskZone : public engine::Behaviour {
 public:
  // Metres past the zone's box within which a tractor that rolled out keeps the button.
  static constexpr float kReach = 10.0f;
  // Metres the trigger reaches past the zone's drawn marking on every side: a tractor pulled
  // up alongside the marking, or nosing onto its edge, is at the zone as the player sees it.
  static constexpr float kApproach = 1.5f;

  engine::Ref<engine::GameObject> Arrow;

  void FixedUpdate() override;
  void OnDisable() override;

 protected:
  using ButtonField = engine::Ref<engine::GameObject> UiManager::*;
  void Entered(engine::Collider& other, ButtonField button);
  void Left(engine::Collider& other);
  // Ground distance from a point to the zone's box (0 inside).
  float DistanceOutside(engine::Vec3 point) const;

 private:
  void Withdraw();
  ButtonField button_ = nullptr;
  std::vector<engine::Ref<engine::Collider>> inside_;
  engine::Ref<engine::Collider> rolledOut_;
};

// Fuel station.
class FuelFilling : public TaskZone {
 public:
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;
};

// Repair station.
class RepairFilling : public TaskZone {
 public:
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;
};

// Attach zone: offers one implement, whose stand-alone model stands in the zone.
class HarvestEvents : public TaskZone {
 public:
  int32_t HarvestId = 0;
  engine::Ref<engine::GameObject> ObjtoHide;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;
};

// Loading zone: offers one group of animals to the animal trolley.
class TrolleyEvent : public TaskZone {
 public:
  engine::Ref<engine::GameObject> AnimalGroup;
  int32_t TransportId = 0;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;
};

// Unloading zone: a button for the grain trolley, the unloading scene at once for the animals.
class GrainDrain : public TaskZone {
 public:
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;
};

// Door zone at the tractor: the walking character reaching it gets the door button, once.
class TractorTrigger : public engine::Behaviour {
 public:
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  // The zone goes at the end of the frame; a second contact before then is the same arrival.
  bool fired_ = false;
};
