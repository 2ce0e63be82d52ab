// Test scenes for the physics world: an engine with a physics system and a few builders.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/game_object.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/physics.hpp"
#include "platform/physics/rigidbody.hpp"
#include "support/harness.hpp"

namespace physics_test {

// One physics step per frame.
inline constexpr double kStep = 0.02;

class PhysicsFixture : public ::testing::Test {
 protected:
  testing_support::Harness h;
  engine::PhysicsSystem physics{h.engine()};

  void Steps(int n) { h.Frames(n, kStep); }

  engine::GameObject& Box(engine::Scene& s, std::string name, engine::Vec3 at, engine::Vec3 size,
                          bool trigger = false) {
    engine::GameObject& go = s.Create(std::move(name));
    go.transform().SetPosition(at);
    go.AddComponent<engine::BoxCollider>(size, trigger);
    return go;
  }
  engine::GameObject& Ground(engine::Scene& s) {
    return Box(s, "Ground", {0, -0.5f, 0}, {200, 1, 200});
  }
};

}  // namespace physics_test
