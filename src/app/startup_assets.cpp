// Reading the late-read data files at start-up: the menus read their links on a click and the
// harvest scene its configuration on entry, and a broken file must not wait until then.
#include "app/startup_assets.hpp"

#include "harvest/flow/game_config.hpp"
#include "harvest/level/layout.hpp"
#include "menus/scene_flow.hpp"

namespace app {

void ReadEveryAsset() {
  (void)menus::Links::Load();
  const auto config = Game::Config::GameConfig::Load();
  (void)Game::Level::LoadLayouts(config->CollectibleNames());
}

}  // namespace app
