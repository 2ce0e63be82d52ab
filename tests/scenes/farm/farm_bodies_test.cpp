// Solid things in the real farm level stay out of each other through the real physics: a tractor
// driven at its parked implement or trolley from every side stops at it with the zone's button
// up instead of passing through it, and the walking farmer stopped by the tractor never enters
// its body.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "farm/game_manager.hpp"
#include "farm/trigger_zones.hpp"
#include "menus/app_controller.hpp"
#include "platform/ads/fake_ad_networks.hpp"
#include "platform/core/screen.hpp"
#include "platform/core/time.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/prefs/pref_store.hpp"
#include "platform/prefs/prefs.hpp"
#include "platform/render/mesh.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "scenes/build_table.hpp"
#include "scenes/farm/farm_level_data.hpp"
#include "scenes/farm/farm_level_fixture.hpp"

using namespace engine;
using farm_test::Pilot;
using testing_support::IsShown;

namespace {

// A box in the world: its frame (centre and axes) and half sizes.
struct Box {
  std::string name;
  Mat4 frame{1};
  Vec3 half{0};
};

Box ColliderBox(const BoxCollider& c) {
  const Transform& t = c.transform();
  Box b;
  b.frame = glm::translate(glm::translate(Mat4(1), t.position()) * glm::mat4_cast(t.rotation()),
                           c.center() * t.lossyScale());
  b.half = c.size() * t.lossyScale() * 0.5f;
  return b;
}

// The box round every mesh drawn under `root`, in root's frame.
Box DrawnBox(GameObject& root) {
  Vec3 lo(1e9f), hi(-1e9f);
  const Mat4 toRoot = glm::inverse(root.transform().localToWorldMatrix());
  for (MeshRenderer* r : root.GetComponentsInChildren<MeshRenderer>()) {
    if (!r->mesh) continue;
    const Mat4 m = toRoot * r->transform().localToWorldMatrix();
    for (const Vertex& v : r->mesh->vertices) {
      const Vec3 p = Vec3(m * glm::vec4(v.position, 1.0f));
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
  }
  Box b;
  b.frame = glm::translate(root.transform().localToWorldMatrix(), (lo + hi) * 0.5f);
  b.half = (hi - lo) * 0.5f;
  return b;
}

// How deep the deepest of a grid of points through `a` lies inside `b` (0 when none is inside).
float Depth(const Box& a, const Box& b) {
  const Mat4 toB = glm::inverse(b.frame);
  float deepest = 0;
  constexpr int n = 6;
  for (int i = 0; i <= n; ++i)
    for (int j = 0; j <= n; ++j)
      for (int k = 0; k <= n; ++k) {
        const Vec3 u = Vec3(i, j, k) / static_cast<float>(n) * 2.0f - 1.0f;
        const Vec3 p = Vec3(toB * (a.frame * glm::vec4(u * a.half, 1.0f)));
        const Vec3 in = b.half - glm::abs(p);
        deepest = std::max(deepest, std::min({in.x, in.y, in.z}));
      }
  return deepest;
}

// The tractor's solid boxes: body, cab and footprint.
std::vector<Box> TractorBoxes(GameObject& tractor) {
  std::vector<Box> out;
  for (BoxCollider* c : tractor.GetComponentsInChildren<BoxCollider>())
    if (!c->isTrigger() && c->gameObject().CompareTag(FarmTags::TractorMesh))
      out.push_back(ColliderBox(*c));
  return out;
}

class FarmBodies : public farm_test::FarmLevelTest {};

struct ParkedCase {
  int mode, level;
  const char* zone;
};

// Driven at from its front, its tail and both sides at field speed, the tractor stops at the
// implement (the plough, the grain trolley, the animal trolley) with the Attach button up; its
// body never goes into what is drawn of the implement.
TEST_F(FarmBodies, ATractorStopsAtItsParkedImplementFromEverySide) {
  for (const ParkedCase c : {ParkedCase{0, 0, "stand"}, ParkedCase{1, 0, "trolley"},
                             ParkedCase{1, 1, "trolley"}}) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " level " << c.level);
    const auto modes = scenes::farm::LoadModes();
    const auto data = scenes::farm::LoadLevel(scenes::farm::LevelName(modes, c.mode, c.level));
    ASSERT_NE(data.Zone(c.zone), nullptr);
    const Vec3 zone = data.Zone(c.zone)->at.position;
    ASSERT_TRUE(Open(c.mode, c.level));
    GameObject* tractor = Pilot::Tractor();
    ASSERT_NE(tractor, nullptr);
    GameObject* implement = FindObject("Implement");
    ASSERT_NE(implement, nullptr);
    const Box drawn = DrawnBox(*implement);
    auto* body = tractor->GetComponent<Rigidbody>();
    for (int side = 0; side < 4; ++side) {
      SCOPED_TRACE(testing::Message() << "from side " << side);
      const Vec3 along = Rotation::Euler(0, 90.0f * static_cast<float>(side), 0) * Vec3(0, 0, -1);
      body->SetKinematic(true);
      tractor->transform().SetPosition(zone - along * 22.0f + Vec3(0, 0.3f, 0));
      tractor->transform().SetRotation(Rotation::LookRotation(along));
      body->SetVelocity(Vec3(0));
      body->SetAngularVelocity(Vec3(0));
      pilot_.Frame();
      if (side == 0) {
        GameManager::Instance->DoorOpen();
        ASSERT_TRUE(pilot_.Until([] { return IsShown("VehicleUi"); }, 3));
      }
      body->SetKinematic(false);
      bool button = false;
      float deepest = 0;
      Input::SetKey(Key::Up, true);
      for (int f = 0; f < 200; ++f) {
        pilot_.Frame();
        button = button || IsShown("AttachBtn");
        for (const Box& b : TractorBoxes(*tractor))
          deepest = std::max({deepest, Depth(b, drawn), Depth(drawn, b)});
      }
      pilot_.ReleaseAll();
      EXPECT_TRUE(button) << "the tractor never had the Attach button";
      EXPECT_LT(deepest, 0.15f) << "the tractor went " << deepest << " m into the implement";
      EXPECT_LT(glm::dot(tractor->transform().position() - zone, along), 0.0f)
          << "it drove on through";
    }
  }
}

// How far a point lies from a box (0 inside it).
float Distance(const Box& b, Vec3 p) {
  const Vec3 local = Vec3(glm::inverse(b.frame) * glm::vec4(p, 1.0f));
  const Vec3 nearest = glm::clamp(local, -b.half, b.half);
  return glm::length(Vec3(b.frame * glm::vec4(nearest, 1.0f)) - p);
}

// Each drawn part of what is under `root` as a box of its own.
std::vector<Box> DrawnParts(GameObject& root) {
  std::vector<Box> out;
  for (MeshRenderer* r : root.GetComponentsInChildren<MeshRenderer>()) {
    if (!r->mesh || r->mesh->vertices.empty()) continue;
    Vec3 lo(1e9f), hi(-1e9f);
    for (const Vertex& v : r->mesh->vertices) {
      lo = glm::min(lo, v.position);
      hi = glm::max(hi, v.position);
    }
    Box b;
    b.name = r->gameObject().name();
    b.frame = glm::translate(r->transform().localToWorldMatrix(), (lo + hi) * 0.5f);
    // Scaled parts keep their scale in the frame; the half size is in the mesh's units.
    b.half = (hi - lo) * 0.5f;
    out.push_back(b);
  }
  return out;
}

// Walked straight at the parked tractor from eight sides (and along its flanks), the farmer is
// stopped by its body (each of the five tractors): his capsule never reaches more than a few centimetres into a drawn part
// of the tractor, wheels, hood, cab, fenders or linkage, and he still reaches the door.
TEST_F(FarmBodies, TheFarmerIsStoppedByTheTractorsBody) {
  for (int pick = 0; pick < 5; ++pick) {
  SCOPED_TRACE(testing::Message() << "tractor " << pick);
  AppController::selectedPlayer = pick;
  ASSERT_TRUE(Open(0, 0));
  GameObject* tractor = Pilot::Tractor();
  GameObject* farmer = FindObject("Farmer");
  ASSERT_NE(tractor, nullptr);
  ASSERT_NE(farmer, nullptr);
  Transform* model = nullptr;
  for (Transform* child : tractor->transform().children())
    if (child->gameObject().name().rfind("TractorModel", 0) == 0) model = child;
  ASSERT_NE(model, nullptr);
  const Vec3 centre = tractor->transform().position();
  const Vec3 fwd = tractor->transform().forward(), right = tractor->transform().right();
  // The door is within his reach (and its zone goes once he is there).
  Transform* door = tractor->transform().Find("DoorZone");
  ASSERT_NE(door, nullptr);
  const Vec3 at = door->position();
  farmer->transform().SetPosition(at + (at - centre) * 1.5f + Vec3(0, 0.05f - at.y, 0));
  pilot_.Frame();
  EXPECT_TRUE(pilot_.WalkTo(at, [] { return IsShown("DoorBtn"); }, 6)) << "the door is out of reach";
  // The capsule's axis, from the hip of a step to the top of the head less the radius.
  constexpr float kRadius = 0.3f;
  for (int k = 0; k < 10; ++k) {
    SCOPED_TRACE(testing::Message() << "approach " << k);
    Vec3 from, to;
    if (k < 8) {
      const Vec3 out = Rotation::AngleAxis(45.0f * static_cast<float>(k), Vec3(0, 1, 0)) * fwd;
      from = centre + out * 7.0f;
      to = centre;
    } else {
      // Along a flank, close enough to brush the wheels.
      const float side = k == 8 ? 1.0f : -1.0f;
      from = centre + right * side * 1.2f - fwd * 6.0f;
      to = centre + right * side * 1.2f + fwd * 6.0f;
    }
    farmer->transform().SetPosition(from + Vec3(0, 0.05f, 0));
    pilot_.Frame();
    float closest = 1e9f;
    std::string nearest;
    const std::vector<Box> parts = DrawnParts(model->gameObject());
    ASSERT_GT(parts.size(), 10u);
    pilot_.WalkTo(
        to,
        [&] {
          const Vec3 p = farmer->transform().position();
          for (float y = 0.35f; y <= 1.5f; y += 0.1f)
            for (const Box& b : parts) {
              const float d = Distance(b, p + Vec3(0, y, 0));
              if (d < closest) {
                closest = d;
                nearest = b.name;
              }
            }
          return false;
        },
        k < 8 ? 3.0 : 5.0);
    EXPECT_GT(closest, kRadius - 0.08f) << "the farmer went " << kRadius - closest
                                        << " m into the tractor's " << nearest;
  }
  }
}

}  // namespace
