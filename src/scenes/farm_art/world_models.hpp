// The scenery of the farm maps: the species of trees and bushes, rocks, bales, the farm and
// village buildings, fences with gates, bridges and the terrace vines. Pivots on the ground,
// facing +Z; sizes in metres. What a player could drive into gets its collider from the map's
// builder, not here.
#pragma once

#include "platform/core/game_object.hpp"
#include "platform/core/math.hpp"

namespace scenes::farm_art {

// Tree species: 0 and 1 round broadleaves, 2 a fir, 3 a birch, 4 a poplar, 5 an apple tree.
inline constexpr int kTreeSpecies = 6;
engine::GameObject& BuildTreeOf(engine::Transform& parent, int species, engine::Vec3 at,
                                float scale, float heading);
// A bush of two or three round clumps; `kind` picks the shade and the shape.
engine::GameObject& BuildBush(engine::Transform& parent, int kind, engine::Vec3 at, float scale,
                              float heading);
// A field stone, flattened and turned.
engine::GameObject& BuildRock(engine::Transform& parent, engine::Vec3 at, float scale,
                              float heading);
// A round bale lying on its side (`round`) or a small square bale.
engine::GameObject& BuildBale(engine::Transform& parent, engine::Vec3 at, float heading,
                              bool round);

engine::GameObject& BuildHouse(engine::Transform& parent, int variant);
engine::GameObject& BuildShed(engine::Transform& parent);
engine::GameObject& BuildSiloTower(engine::Transform& parent);
// Its sails turn about the returned object's local Z (may be null).
engine::GameObject& BuildWindmill(engine::Transform& parent, engine::GameObject** sails);
engine::GameObject& BuildChurch(engine::Transform& parent);
engine::GameObject& BuildWaterTower(engine::Transform& parent);
engine::GameObject& BuildStable(engine::Transform& parent);

// A wooden gate `width` wide standing open beside its post, hinged at the pivot.
engine::GameObject& BuildGate(engine::Transform& parent, engine::Vec3 at, float heading,
                              float width);
// A plank bridge along +Z, `length` long and `width` wide, its deck flush with the ground.
engine::GameObject& BuildBridge(engine::Transform& parent, float length, float width);
// One row of vines along +Z, `length` long, on stakes.
engine::GameObject& BuildVineRow(engine::Transform& parent, engine::Vec3 at, float length);

// The footprint a player could drive into, for the builder's colliders (x width, y height,
// z depth), of the buildings above.
engine::Vec3 HouseSize();
engine::Vec3 ShedSize();
engine::Vec3 StableSize();
engine::Vec3 ChurchSize();

}  // namespace scenes::farm_art
