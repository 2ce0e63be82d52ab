// The five tractors of the catalogue as procedural models, and the measurements the farm level
// builds their bodies and wheels from, so a model always sits on its own wheels.
//
// Index 0..4 is the catalogue order: Sprout, Meadowlark, Ridgeback, Thresher, Goliath. A model's
// pivot stands on the ground between the axles, facing +Z.
#pragma once

#include "platform/core/game_object.hpp"
#include "platform/core/math.hpp"
#include "platform/render/color.hpp"

namespace scenes::farm_art {

inline constexpr int kTractorCount = 5;

struct TractorSpec {
  const char* name;
  engine::Color body;
  engine::Color accent;
  engine::Color hub;
  // Wheel centres (x is the half track), radii and tyre widths.
  engine::Vec3 frontWheel;
  float frontRadius;
  float frontWidth;
  engine::Vec3 rearWheel;
  float rearRadius;
  float rearWidth;
  // Collider boxes of the hood/chassis and the cab (centre, full size).
  engine::Vec3 bodyCentre, bodySize;
  engine::Vec3 cabCentre, cabSize;
  engine::Vec3 hitch;      // tow hitch behind the rear axle
  engine::Vec3 mount;      // where a front implement (harvester header) hangs
  engine::Vec3 rearMount;  // three-point linkage for the rear implements
  engine::Vec3 seat;       // the driver's hip
  float mass;
  float enginePower;  // handling: engine force multiplier (1 = the default)
  float topSpeed;     // metres a second
};

// Out-of-range indices read as the nearest tractor.
const TractorSpec& TractorSpecOf(int index);

// The parts a level wires after building a model.
struct TractorModel {
  engine::GameObject* root = nullptr;
  engine::GameObject* wheels[4] = {};  // FL, FR, RL, RR
  engine::Transform* mount = nullptr;
  engine::Transform* rearMount = nullptr;
  engine::Transform* hitch = nullptr;
  engine::GameObject* driver = nullptr;
};

// The model of tractor `index` under `parent`; returns its root ("TractorModel <name>").
engine::GameObject& BuildTractorModel(engine::Transform& parent, int index);
TractorModel BuildTractorModelParts(engine::Transform& parent, int index);

// The seated driver figure (also used by the farmer walking about, standing).
engine::GameObject& BuildDriver(engine::Transform& parent, engine::Vec3 hip);

}  // namespace scenes::farm_art
