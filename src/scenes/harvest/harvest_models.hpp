// The harvest scene's procedural models: the five kinds of vehicle with their moving parts,
// plants per crop kind, walls, ground, the land around the field and the cash pick-up.
#pragma once

#include <string_view>

#include "harvest/flow/game_config.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/math.hpp"
#include "platform/core/prefab.hpp"
#include "platform/render/color.hpp"

namespace scenes::harvest {

// A vehicle's view template from its view data (kind, colours, size). The root carries the
// PlayerForagerView or PlayerHarvesterView with its parts set; the pivot is on the ground.
engine::Prefab VehiclePrefab(const Game::Config::PlayerConfig& config);

// One plant of the named crop under `parent`; returns the object whose scale shrinks to 0.
engine::GameObject& BuildPlant(engine::GameObject& parent, std::string_view crop,
                               engine::Color color);

// A cash pick-up: the root carries PickUpItemView and the tilted cash model inside it.
engine::Prefab CashPickUpPrefab(engine::Color band);

// The farm's meadow under and around a field of `width` × `height` cells (cell centres from 0
// to width-1 along X and 0 to -(height-1) along Z), with the farm's trees and bushes beyond
// its walls.
void BuildSurroundings(engine::GameObject& root, int width, int height);

// One wall cell's look, a hedge or a dry-stone wall in the farm's shapes; `variant` varies it
// from cell to cell.
void BuildWallLook(engine::GameObject& wall, bool stone, int variant);

// A crop tile's soil; returns its stubble bed, hidden, for the tile to show once it is cut.
engine::GameObject& BuildTileGround(engine::GameObject& tile);

// A mesh shown as a child of `parent`.
engine::GameObject& Part(engine::GameObject& parent, std::string name, engine::Vec3 position,
                         engine::Vec3 size, engine::Color color, int shape = 0);

// Shapes for Part.
enum Shape { kBox = 0, kCylinder, kCone, kSphere, kTorus };

}  // namespace scenes::harvest
