// The build table: which builder makes which scene index.
#pragma once

#include <string>
#include <vector>

#include "platform/core/engine.hpp"

namespace scenes {

std::vector<engine::SceneBuilder> BuildTable();

// Which part of the game a scene index belongs to, as house ads name it: "farm" (a farm
// career level), "harvest" (a harvest level) or "menu" (everything else).
std::string PartOfGame(int sceneIndex);

}  // namespace scenes
