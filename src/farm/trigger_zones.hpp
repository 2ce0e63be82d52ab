// The task zones of a farm level. Each reacts to one tag only: entering hides its guide arrow
// and shows the task's button (recording what it offers in the level's manager), leaving
// brings the arrow back and hides the button. The door zone and the animal trolley at the
// unloading point act at once instead.
#pragma once

#include <cstdint>

#include "platform/core/component.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/object.hpp"

namespace FarmTags {
inline constexpr const char* TractorMesh = "TractorMesh";
inline constexpr const char* Player1 = "Player1";
inline constexpr const char* Trolley = "Trolley";
inline constexpr const char* AnimalTrolley = "AnimalTrolley";
}  // namespace FarmTags

// Fuel station.
class FuelFilling : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> Arrow;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;
};

// Repair station.
class RepairFilling : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> Arrow;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;
};

// Attach zone: offers one implement, whose stand-alone model stands in the zone.
class HarvestEvents : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> Arrow;
  int32_t HarvestId = 0;
  engine::Ref<engine::GameObject> ObjtoHide;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;
};

// Loading zone: offers one group of animals to the animal trolley.
class TrolleyEvent : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> Arrow;
  engine::Ref<engine::GameObject> AnimalGroup;
  int32_t TransportId = 0;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;
};

// Unloading zone: a button for the grain trolley, the unloading scene at once for the animals.
class GrainDrain : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> Arrow;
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
