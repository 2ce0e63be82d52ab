// The build table: which builder makes which scene index.
#include "scenes/build_table.hpp"

#include "platform/vehicle/drive_test_scene.hpp"
#include "scenes/harvest/harvest_scene.hpp"
#include "scenes/menus/menu_scenes.hpp"

namespace scenes {

std::vector<engine::SceneBuilder> BuildTable() {
  return {BuildSplash, BuildMainMenu, BuildModeScreen, BuildLoadingHub,
          [](engine::Scene& s) { engine::BuildDriveTestScene(s); }, BuildHarvestScene};
}

}  // namespace scenes
