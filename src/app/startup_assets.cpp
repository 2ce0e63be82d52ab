// Reading the late-read data files at start-up: the menus read their links on a click, the
// garage its catalogue and the levels their files on entry, and a broken file must not wait
// until then.
#include "app/startup_assets.hpp"

#include "harvest/flow/game_config.hpp"
#include "harvest/level/layout.hpp"
#include "menus/character_selection.hpp"
#include "menus/scene_flow.hpp"
#include "platform/resources/resources.hpp"
#include "scenes/farm/farm_level_data.hpp"

namespace app {

void ReadEveryAsset() {
  (void)menus::Links::Load();
  const auto config = Game::Config::GameConfig::Load();
  (void)Game::Level::LoadLayouts(config->CollectibleNames());
  (void)AllPlayerData::Load();
  for (const auto& mode : scenes::farm::LoadModes()) {
    for (const std::string& level : mode.levels) (void)scenes::farm::LoadLevel(level);
  }
  // The ads settings' parts that scenes read on entry must at least be objects.
  const auto ads = engine::Resources::LoadJson("ads");
  const auto adsCtx = engine::Resources::Context("ads");
  for (const char* part : {"manager", "harvestController", "localNetwork"}) {
    (void)engine::ObjectFieldOr(ads, part, adsCtx);
  }
}

}  // namespace app
