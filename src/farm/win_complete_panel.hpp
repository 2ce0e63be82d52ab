// The win panel on a mode's last level: no next level to go to, so a notice takes the place of
// the next button.
#pragma once

#include "platform/core/component.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/object.hpp"

class WinCompletePanel : public engine::Behaviour {
 public:
  static constexpr int kLastLevel = 9;

  engine::Ref<engine::GameObject> NextBtn;
  engine::Ref<engine::GameObject> Notisfication;

  void Start() override;
};
