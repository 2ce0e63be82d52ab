// The game's own pictures, painted by code at start-up and put in the sprite table: coins,
// gems, cash, icons, avatars, crops, vehicles, panels and buttons.
#pragma once

#include <string>
#include <vector>

namespace art {

// Paints every sprite and registers it with engine::Sprites, with the pictures rich text asks
// for: the default inline sheet ("<sprite index=N>"), "CashIcon" and "AdsIcon". Safe to call
// again.
void RegisterGameSprites();

// The names RegisterGameSprites adds, in the order it adds them.
const std::vector<std::string>& GameSpriteNames();

// The default inline-sprite sheet, by index.
const std::vector<std::string>& DefaultSheet();

}  // namespace art
