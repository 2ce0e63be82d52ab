// The chase camera keeps the tractor in view beside the level's tall structures: driven out from
// under the fuel canopy, or away from the unloading silo's tower, the drawn roof or tower never
// stands between the camera and the tractor (the camera comes in front of it instead).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "farm/game_manager.hpp"
#include "platform/camera_rig/virtual_camera.hpp"
#include "platform/physics/rigidbody.hpp"
#include "scenes/farm/farm_level_fixture.hpp"

namespace {

using engine::GameObject;
using engine::Vec3;
using farm_test::FarmLevelTest;

// Whether the segment a-b crosses the drawn unit box of `part` (its mesh spans -0.5..0.5 on each
// axis, `height` on y for the shared cylinder's two units).
bool Crosses(const GameObject& part, Vec3 a, Vec3 b, float height = 1.0f) {
  const engine::Transform& t = part.transform();
  const Vec3 p = t.InverseTransformPoint(a), q = t.InverseTransformPoint(b);
  const Vec3 half(0.5f, 0.5f * height, 0.5f);
  float lo = 0, hi = 1;
  for (int k = 0; k < 3; ++k) {
    const float d = q[k] - p[k];
    if (std::fabs(d) < 1e-6f) {
      if (std::fabs(p[k]) > half[k]) return false;
      continue;
    }
    float t0 = (-half[k] - p[k]) / d, t1 = (half[k] - p[k]) / d;
    if (t0 > t1) std::swap(t0, t1);
    lo = std::max(lo, t0);
    hi = std::min(hi, t1);
    if (lo > hi) return false;
  }
  return true;
}

class ChaseView : public FarmLevelTest {
 protected:
  // Puts the tractor `distance` metres from `from` heading away from it, lets the camera settle,
  // and says whether the part hides the tractor from the camera.
  bool Hidden(const GameObject& part, Vec3 from, float heading, float distance, float height) {
    GameObject* tractor = farm_test::Pilot::Tractor();
    GameManager* gm = GameManager::Instance.get();
    if (!tractor || !gm) return false;
    const float r = heading * engine::Mathf::Deg2Rad;
    const Vec3 dir(std::sin(r), 0, std::cos(r));
    Vec3 at = from + dir * distance;
    at.y = tractor->transform().position().y;
    if (engine::Rigidbody* body = gm->TractorBody()) body->SetKinematic(true);
    tractor->transform().SetPosition(at);
    tractor->transform().SetRotation(engine::Rotation::Euler(0, heading, 0));
    pilot_.Wait(2.5);
    GameObject* eye = engine::CameraRig::MainCamera();
    if (!eye) return false;
    const Vec3 cam = eye->transform().position();
    // The cab's top and the bonnet: a player sees his tractor if either shows.
    const Vec3 cab = at + Vec3(0, 2.2f, 0), bonnet = at + Vec3(0, 1.0f, 0) + dir * 1.5f;
    return Crosses(part, cam, cab, height) && Crosses(part, cam, bonnet, height);
  }

  void Drive() {
    GameManager::Instance->DoorOpen();
    ASSERT_TRUE(pilot_.Until([] { return testing_support::IsShown("VehicleUi"); }, 3));
  }
};

// The part `name` of the first `parent` in the scene, shown or not (a zone waits hidden for its
// objective).
GameObject* Under(const char* parent, const char* name) {
  std::vector<engine::Transform*> stack;
  for (GameObject* root : engine::Engine::Current().roots()) stack.push_back(&root->transform());
  while (!stack.empty()) {
    engine::Transform* t = stack.back();
    stack.pop_back();
    if (t->gameObject().name() == parent)
      if (engine::Transform* part = t->Find(name)) return &part->gameObject();
    for (engine::Transform* c : t->children()) stack.push_back(c);
  }
  return nullptr;
}

TEST_F(ChaseView, NeitherTheFuelCanopyNorTheSiloTowerHidesTheTractor) {
  struct Case {
    const char* what;
    int mode;
    const char* parent;
    const char* part;
    float height;
  };
  for (const Case& c : {Case{"the fuel canopy", 2, "FuelStation", "Canopy", 1.0f},
                        Case{"the silo tower", 1, "Tower", "Drum", 2.0f}}) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(Open(c.mode, 0));
    Drive();
    GameObject* part = Under(c.parent, c.part);
    ASSERT_NE(part, nullptr);
    // A zone waits hidden until its objective comes: shown here as the objective shows it.
    for (engine::Transform* t = &part->transform(); t; t = t->parent())
      if (!t->gameObject().activeSelf()) t->gameObject().SetActive(true);
    ASSERT_TRUE(part->activeInHierarchy()) << c.what << " is not drawn";
    const Vec3 centre = part->transform().position();
    int hidden = 0;
    for (float heading : {0.0f, 90.0f, 180.0f, 270.0f})
      for (float distance : {5.0f, 7.0f, 9.0f}) {
        if (Hidden(*part, Vec3(centre.x, 0, centre.z), heading, distance, c.height)) {
          ++hidden;
          ADD_FAILURE() << c.what << " hides the tractor " << distance << " m out at heading "
                        << heading;
        }
      }
    EXPECT_EQ(hidden, 0);
    TearDown();
    SetUp();
  }
}

}  // namespace
