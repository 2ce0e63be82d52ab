// A flat test ground to drive on: a tractor with its trolley, a trigger gate across the road
// and a row of trigger patches beyond it, a chase camera on the main camera, and the on-screen
// controls of every scheme (the chosen one shows).
#pragma once

#include <vector>

#include "platform/core/engine.hpp"

namespace engine {

class ChaseCamera;
class Collider;
class GameObject;
class VehicleController;

struct DriveTestScene {
  VehicleController* tractor = nullptr;
  VehicleController* trolley = nullptr;
  Collider* gate = nullptr;
  std::vector<Collider*> patches;
  ChaseCamera* camera = nullptr;
  GameObject* ground = nullptr;
  GameObject* controls = nullptr;
};

// Where things are along the road (+Z from the tractor's start at the origin).
inline constexpr float kDriveTestGateZ = 25.0f;
inline constexpr float kDriveTestPatchesZ = 40.0f;
inline constexpr int kDriveTestPatchCount = 20;
inline constexpr float kDriveTestPatchSize = 3.0f;

DriveTestScene BuildDriveTestScene(Scene& scene);

}  // namespace engine
