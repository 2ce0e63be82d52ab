// The farm level, build index 4: the farm world, the tractors of the catalogue with their
// implements, the level picked in AppController read from its data file, and the level's
// interface, all wired to the farm level's managers.
#pragma once

#include "platform/core/engine.hpp"

namespace scenes {

void BuildFarmLevel(engine::Scene& scene);

namespace farm {
struct LevelData;
}
// The same scene playing `level` in the picked mode, whatever AppController holds (the
// benchmark's big field).
void BuildFarmLevel(engine::Scene& scene, const farm::LevelData& level);

}  // namespace scenes
