// The sprite table is the renderer's; rich-text parsing only names sprites, so the fuzz build
// stands in an empty table instead of linking the renderer.
#include "platform/render/sprite.hpp"

namespace engine::Sprites {

const Sprite* Find(std::string_view) { return nullptr; }
const Sprite* Get(std::string_view) { return nullptr; }

}  // namespace engine::Sprites
