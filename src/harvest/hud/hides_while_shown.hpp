// Puts other widgets away while its own object is shown, and back when it goes: a screen that
// covers the field also covers the hint card under it, whose text would read through its shade.
#pragma once

#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/game_object.hpp"

namespace Game::UI::Hud {

class HidesWhileShown : public engine::Behaviour {
 public:
  std::vector<engine::Ref<engine::GameObject>> hidden;

  void OnEnable() override {
    restore_.clear();
    for (const auto& ref : hidden) {
      engine::GameObject* go = ref.get();
      if (go == nullptr || !go->activeSelf()) continue;
      go->SetActive(false);
      restore_.emplace_back(go);
    }
  }
  void OnDisable() override {
    for (const auto& ref : restore_)
      if (engine::GameObject* go = ref.get()) go->SetActive(true);
    restore_.clear();
  }

 private:
  std::vector<engine::Ref<engine::GameObject>> restore_;
};

}  // namespace Game::UI::Hud
