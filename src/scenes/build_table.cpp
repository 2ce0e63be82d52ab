// The build table: which builder makes which scene index.
#include "scenes/build_table.hpp"

#include "app/options.hpp"
#include "harvest/flow/harvest_game_manager.hpp"
#include "scenes/farm/farm_scene.hpp"
#include "scenes/harvest/harvest_scene.hpp"
#include "scenes/menus/menu_scenes.hpp"

namespace scenes {

std::vector<engine::SceneBuilder> BuildTable() {
  std::vector<engine::SceneBuilder> table = {BuildSplash,
                                             BuildMainMenu,
                                             BuildModeScreen,
                                             BuildLoadingHub,
                                             [](engine::Scene& s) { BuildFarmLevel(s); },
                                             BuildHarvestScene};
  // Whatever scene opens first, the process-wide services exist before its own objects.
  for (auto& b : table)
    b = [inner = std::move(b)](engine::Scene& s) {
      EnsureProcessServices(s);
      inner(s);
    };
  return table;
}

std::string PartOfGame(int sceneIndex) {
  if (sceneIndex == app::kFarmLevelScene) return "farm";
  if (sceneIndex == HarvestGameManager::kHarvestScene) return "harvest";
  return "menu";
}

}  // namespace scenes
