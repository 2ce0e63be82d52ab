// The promotion pictures: painted scenes of the game's own parts (the farm career's modes, the
// garage, the wheel, the daily calendar, the harvest mode) for house ads, tiles and banners.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/render/texture.hpp"

namespace art {

// Every picture's name, in a fixed order.
const std::vector<std::string>& PromoPictureNames();
bool IsPromoPicture(std::string_view name);
// The game's own name of the part the picture shows ("Harvest mode", "Lucky Wheel"…), the title
// of every ad and tile that wears it; an unknown name throws.
std::string PromoPictureTitle(std::string_view name);

// Paints the named picture at any size: the scenery fills the whole image, the subject is
// sized by the height and centred, and the corners are rounded. The subjects are the game's
// own icons (tractor, animals, wheel…), so RegisterGameSprites must have run; an unknown name
// is a programming error and throws.
engine::Image PaintPromoPicture(std::string_view name, int width, int height);

}  // namespace art
