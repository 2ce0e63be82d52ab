// The ring course: only the ring after the last one driven through is shown, so the rings can
// only be taken in order. Each ring reports the tractor's body entering it.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/object.hpp"

class CheckPointEvent;

class CheckPointSystem : public engine::Behaviour {
 public:
  static inline engine::Ref<CheckPointSystem> Instance;

  // In course order.
  std::vector<engine::Ref<CheckPointEvent>> Circles;

  void Start() override;
  void OnDestroy() override;
  void UpdateCheckPoint(int currentcheckpoint);
};

class CheckPointEvent : public engine::Behaviour {
 public:
  // Its place in the course, written by the system on its first frame.
  int32_t Index = 0;

  void OnTriggerEnter(engine::Collider& other) override;
};
