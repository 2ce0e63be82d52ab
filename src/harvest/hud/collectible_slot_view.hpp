// One crop entry (icon and name) in the lists of the vehicle garage and the upgrade popup.
#pragma once

#include "harvest/core/hud.hpp"
#include "harvest/flow/game_config.hpp"
#include "platform/core/object.hpp"
#include "platform/ui/graphic.hpp"

namespace Game::UI::Hud {

class CollectibleSlotView : public BaseHud {
 public:
  void Initialize(const Config::CollectibleConfig& config);

  void OnEnable() override {}
  void OnDisable() override {}

  // Set by the layout.
  engine::Ref<engine::ui::Text> _labelText;
  engine::Ref<engine::ui::Image> _icon;
};

}  // namespace Game::UI::Hud
