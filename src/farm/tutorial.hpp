// First-run hints: shown until the player has finished a level.
#pragma once

#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/object.hpp"

class Tutorial : public engine::Behaviour {
 public:
  static constexpr const char* kFinishedKey = "TutorialFinished";

  std::vector<engine::Ref<engine::GameObject>> TutorialImg;
  void Start() override;

  // Whether the hints are still due.
  static bool HintsDue();
};
