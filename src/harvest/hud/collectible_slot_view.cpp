// One crop entry of the garage and upgrade-popup lists.
#include "harvest/hud/collectible_slot_view.hpp"

#include "platform/render/sprite.hpp"

namespace Game::UI::Hud {

void CollectibleSlotView::Initialize(const Config::CollectibleConfig& config) {
  if (auto* label = _labelText.get()) label->SetText(config.Label);
  if (auto* icon = _icon.get()) icon->SetSprite(engine::Sprites::Get(config.Icon));
}

}  // namespace Game::UI::Hud
