// The build table: which builder makes which scene index.
#include "scenes/build_table.hpp"

#include "scenes/menus/menu_scenes.hpp"

namespace scenes {

std::vector<engine::SceneBuilder> BuildTable() {
  return {BuildSplash, BuildMainMenu, BuildModeScreen, BuildLoadingHub};
}

}  // namespace scenes
