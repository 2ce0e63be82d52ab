// Sprites: named pictures in atlases, looked up by name. The game paints its own and
// registers them at start-up; an unknown name gives a visible fallback and a log line.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.hpp"
#include "platform/render/texture.hpp"

namespace engine {

struct Sprite {
  std::string name;
  TexturePtr texture;
  // Pixel rectangle inside the texture (x, y from the top-left; w, h).
  int x = 0, y = 0, w = 0, h = 0;
  // Nine-slice borders in pixels (left, bottom, right, top); zero = stretch the whole.
  Vec4 border{0, 0, 0, 0};
  float pixelsPerUnit = 100.0f;
  Vec2 size() const { return {static_cast<float>(w), static_cast<float>(h)}; }
};

namespace Sprites {
// Adds or replaces a sprite made from its own image.
const Sprite* Register(std::string name, Image image, Vec4 border = Vec4(0));
// Adds or replaces a sprite of the given size whose picture `paint` makes when it is first
// drawn or read (Texture::image()), so start-up and headless runs skip the painting.
const Sprite* RegisterPainted(std::string name, int width, int height, std::function<Image()> paint,
                              Vec4 border = Vec4(0));
// Adds or replaces a sprite that is the rectangle (x, y from the top-left; w, h) of a shared
// texture: pictures drawn together from one texture draw in one batch.
const Sprite* RegisterRegion(std::string name, TexturePtr texture, int x, int y, int w, int h,
                             Vec4 border = Vec4(0));
// nullptr when unknown.
const Sprite* Find(std::string_view name);
// Never null: an unknown name logs once and returns a magenta-checked fallback.
const Sprite* Get(std::string_view name);
// The magenta-checked stand-in for anything unknown.
const Sprite* Fallback();
// The built-in plain white sprite used by images with no sprite.
const Sprite* White();
void Clear();

// Another name for a registered sprite, sharing its picture (inline-sprite sheets name their
// entries "Sheet/N"). False when the target is unknown.
bool Alias(std::string alias, std::string_view target);
}  // namespace Sprites

}  // namespace engine
