// A ready-made tractor and trolley: bodies, colliders, wheels and the hitch between them.
// Pivots stand on the ground between the axles, facing +Z.
#pragma once

#include <string>

#include "platform/core/math.hpp"
#include "platform/core/prefab.hpp"
#include "platform/vehicle/vehicle_controller.hpp"

namespace engine {

class PointJoint;

struct TractorOptions {
  std::string bodyTag = "Untagged";  // tag of the body and cab colliders' objects
  float mass = 1500;
  VehicleSettings settings;
};

struct TrolleyOptions {
  std::string bodyTag = "Untagged";
  float mass = 500;
};

// The tow hitch behind the tractor and the drawbar eye in front of the trolley (local).
inline constexpr Vec3 kTractorHitch{0, 0.75f, -2.2f};
inline constexpr Vec3 kTrolleyDrawbar{0, 0.75f, 2.3f};

// Fills root with a tractor driven by the player's controls.
VehicleController& BuildTractor(GameObject& root, const TractorOptions& options = {});
Prefab TractorPrefab(TractorOptions options = {});

// Fills root with a two-wheeled trolley that rolls freely.
VehicleController& BuildTrolley(GameObject& root, const TrolleyOptions& options = {});

// Puts the trolley behind the tractor with its drawbar on the hitch and joins them there.
PointJoint& HitchTrolley(GameObject& trolley, VehicleController& tractor);

}  // namespace engine
