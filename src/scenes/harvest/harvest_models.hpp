// The harvest scene's procedural models: the five kinds of vehicle with their moving parts,
// plants per crop kind, walls, ground and the cash pick-up.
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

// A mesh shown as a child of `parent`.
engine::GameObject& Part(engine::GameObject& parent, std::string name, engine::Vec3 position,
                         engine::Vec3 size, engine::Color color, int shape = 0);

// Shapes for Part.
enum Shape { kBox = 0, kCylinder, kCone, kSphere, kTorus };

}  // namespace scenes::harvest
