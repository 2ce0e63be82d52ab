// The build table: which builder makes which scene index.
#pragma once

#include <vector>

#include "platform/core/engine.hpp"

namespace scenes {

std::vector<engine::SceneBuilder> BuildTable();

}  // namespace scenes
