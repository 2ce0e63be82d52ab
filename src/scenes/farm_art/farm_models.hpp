// The farm's procedural models besides the tractors: implements, trolleys, animals, the farmer,
// farm buildings and props, the patch layers of a field, the grain heap and the working
// effects. Every model's pivot is on the ground (or at its mount point), facing +Z.
#pragma once

#include "platform/core/game_object.hpp"
#include "platform/core/math.hpp"
#include "platform/render/color.hpp"

namespace engine {
class ParticleSystem;
}

namespace scenes::farm_art {

// Implement indices, as the attach zones offer them.
enum Implement {
  kPlough = 0,
  kSeeder = 1,
  kSpreader = 2,
  kWaterTank = 3,
  kSprayer = 4,
  kHarvesterHeader = 5,
  kCropRemover = 6,
  kLeveller = 7,
  kGrainTrolley = 8,
  kAnimalTrolley = 9,
  kImplementCount = 10
};

// The tag of each implement's working collider ("" for the trolleys, whose bodies carry theirs).
const char* WorkTag(int implement);
const char* ImplementName(int implement);

// The implement's look. Rear tools hang from their pivot (the linkage), the header sits in
// front, trolleys stand on their own wheels with the drawbar eye at the pivot.
// `working` receives the node where the working effect should come from (may be null).
engine::GameObject& BuildImplementModel(engine::Transform& parent, int implement,
                                        engine::Transform** effectPoint = nullptr);
// Width of the worked strip, metres (the working collider's width).
float WorkWidth(int implement);

// The animal trolley's pieces that its scenes move.
struct AnimalTrolleyParts {
  engine::GameObject* door = nullptr;  // hinged at its bottom edge, closed at rest
  engine::Transform* bed = nullptr;    // where standing animals go
};
AnimalTrolleyParts AnimalTrolleyPartsOf(engine::GameObject& model);

// A sheep, a cow or a pig (kind 0, 1, 2).
engine::GameObject& BuildAnimal(engine::Transform& parent, int kind, engine::Vec3 position,
                                float heading);

// The farmer standing, pivot at the feet.
engine::GameObject& BuildFarmer(engine::Transform& parent);

// Buildings and props.
engine::GameObject& BuildBarn(engine::Transform& parent, engine::Vec3 at, float heading);
engine::GameObject& BuildTree(engine::Transform& parent, engine::Vec3 at, float scale, int kind);
engine::GameObject& BuildFence(engine::Transform& parent, engine::Vec3 from, engine::Vec3 to);
engine::GameObject& BuildFuelStation(engine::Transform& parent);
engine::GameObject& BuildRepairStation(engine::Transform& parent);
engine::GameObject& BuildSilo(engine::Transform& parent);
engine::GameObject& BuildPen(engine::Transform& parent);
engine::GameObject& BuildImplementStand(engine::Transform& parent);
// A bobbing guide arrow pointing down at its pivot.
engine::GameObject& BuildArrow(engine::Transform& parent, engine::Color color);
// A ring gate standing upright across +Z, `width` wide.
engine::GameObject& BuildRingGate(engine::Transform& parent, float width);
// A flat zone marking on the ground.
engine::GameObject& BuildZoneMark(engine::Transform& parent, engine::Vec3 size,
                                  engine::Color color);

// The nine layers of one square crop patch of side `size`, as inactive children of `patch`,
// in this order: ploughed soil, young, watered, dry, half-grown, sprayed, ripe, stubble,
// cleared. Returns them through `layers`.
void BuildPatchLayers(engine::Transform& patch, float size, engine::GameObject* layers[9]);
// The always-shown ground under a patch (untouched field).
engine::GameObject& BuildPatchGround(engine::Transform& patch, float size);

// A heap of grain (inside a tank or a trolley).
engine::GameObject& BuildGrainHeap(engine::Transform& parent, engine::Vec3 size);

// Working effects, stopped until shown.
enum class Effect { Dust, Water, Spray, Grain, Seeds };
engine::ParticleSystem& BuildEffect(engine::Transform& parent, Effect effect);

}  // namespace scenes::farm_art
