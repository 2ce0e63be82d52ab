// Camera projections without GL: world to screen and back, rays through pixels, viewports,
// render-texture targets, and which camera is the main one.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/core/screen.hpp"
#include "platform/render/camera.hpp"
#include "support/harness.hpp"

namespace {

using engine::Camera;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

float DistanceToRay(const engine::Ray& r, Vec3 p) {
  const Vec3 d = p - r.origin;
  return glm::length(d - r.direction * glm::dot(d, r.direction));
}

struct ProjectionCase {
  std::string name;
  bool orthographic;
  Vec3 position;
  Vec3 euler;
  Vec4 rect;
  int target;  // 0: the screen, else a square render texture of this size
};

class CameraTest : public ::testing::Test {
 protected:
  CameraTest() { engine::Screen::SetSize(1280, 720); }
  ~CameraTest() override { engine::Screen::SetSize(1280, 720); }

  Camera& Make(const std::string& name, const std::string& tag = "Untagged") {
    Camera* cam = nullptr;
    h_.Build([&](engine::Scene& s) {
      auto& go = s.Create(name);
      go.SetTag(tag);
      cam = &go.AddComponent<Camera>();
    });
    return *cam;
  }
  Camera& Add(const std::string& name, const std::string& tag = "Untagged") {
    auto& go = engine::GameObject::Create(name);
    go.SetTag(tag);
    return go.AddComponent<Camera>();
  }

  testing_support::Harness h_;
};

TEST_F(CameraTest, WorldScreenRoundTripsAndRaysPassThroughThePoint) {
  const ProjectionCase cases[] = {
      {"perspective at the origin", false, {0, 0, 0}, {0, 0, 0}, {0, 0, 1, 1}, 0},
      {"perspective above, looking down", false, {3, 12, -9}, {40, -25, 0}, {0, 0, 1, 1}, 0},
      {"perspective rolled, in a viewport",
       false,
       {-4, 2, 6},
       {10, 160, 20},
       {0.5f, 0.25f, 0.5f, 0.5f},
       0},
      {"orthographic", true, {0, 5, -10}, {20, 0, 0}, {0, 0, 1, 1}, 0},
      {"orthographic in a viewport", true, {2, 1, 3}, {0, 90, 0}, {0.1f, 0.1f, 0.4f, 0.8f}, 0},
      {"perspective into a render texture", false, {0, 1, -5}, {5, 0, 0}, {0, 0, 1, 1}, 256},
  };
  Camera& cam = Make("Camera");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    cam.orthographic = c.orthographic;
    cam.orthographicSize = 4;
    cam.fieldOfView = 50;
    cam.rect = c.rect;
    cam.targetTexture = c.target ? engine::MakeRenderTexture(c.target, c.target) : nullptr;
    cam.transform().SetPosition(c.position);
    cam.transform().SetEulerAngles(c.euler);
    const Vec3 fwd = cam.transform().forward();
    const Vec3 right = cam.transform().right(), up = cam.transform().up();
    const Vec4 px = cam.pixelRect();
    for (Vec3 local : {Vec3(0, 0, 7), Vec3(1.5f, -0.7f, 4), Vec3(-2, 1.2f, 12), Vec3(0.3f, 2, 3)}) {
      const Vec3 world = c.position + right * local.x + up * local.y + fwd * local.z;
      const Vec3 s = cam.WorldToScreenPoint(world);
      EXPECT_NEAR(s.z, local.z, 1e-3f);
      const Vec3 back = cam.ScreenToWorldPoint(s);
      EXPECT_NEAR(glm::length(back - world), 0, 1e-3f);
      const engine::Ray ray = cam.ScreenPointToRay(Vec2(s));
      EXPECT_NEAR(glm::length(ray.direction), 1, 1e-5f);
      EXPECT_NEAR(DistanceToRay(ray, world), 0, 1e-3f);
      // The ray starts on the near plane, in front of the camera.
      EXPECT_NEAR(glm::dot(ray.origin - c.position, fwd), cam.nearClipPlane, 1e-4f);
    }
    // Straight ahead is the centre of the viewport.
    const Vec3 centre = cam.WorldToScreenPoint(c.position + fwd * 10.0f);
    EXPECT_NEAR(centre.x, px.x + px.z / 2, 1e-2f);
    EXPECT_NEAR(centre.y, px.y + px.w / 2, 1e-2f);
  }
}

TEST_F(CameraTest, FrustumEdgesLandOnTheViewportEdges) {
  Camera& cam = Make("Camera");
  cam.fieldOfView = 60;
  const float aspect = 1280.0f / 720.0f;
  const float halfH = std::tan(glm::radians(30.0f)) * 10;
  // Up is +Y, right +X, looking along +Z: top-right corner of the frustum at 10 m.
  Vec3 s = cam.WorldToScreenPoint({halfH * aspect, halfH, 10});
  EXPECT_NEAR(s.x, 1280, 1e-2f);
  EXPECT_NEAR(s.y, 720, 1e-2f);
  s = cam.WorldToScreenPoint({-halfH * aspect, -halfH, 10});
  EXPECT_NEAR(s.x, 0, 1e-2f);
  EXPECT_NEAR(s.y, 0, 1e-2f);
  // A point behind the camera reports a negative distance.
  EXPECT_LT(cam.WorldToScreenPoint({0, 0, -3}).z, 0);

  cam.orthographic = true;
  cam.orthographicSize = 5;
  s = cam.WorldToScreenPoint({5 * aspect, -5, 2});
  EXPECT_NEAR(s.x, 1280, 1e-2f);
  EXPECT_NEAR(s.y, 0, 1e-2f);
  // Orthographic rays are parallel to the view direction.
  const engine::Ray r = cam.ScreenPointToRay(Vec2(100, 600));
  EXPECT_NEAR(glm::dot(r.direction, Vec3(0, 0, 1)), 1, 1e-5f);

  // A render texture target measures in its own pixels, whatever the screen.
  cam.targetTexture = engine::MakeRenderTexture(200, 100);
  s = cam.WorldToScreenPoint({0, 0, 5});
  EXPECT_NEAR(s.x, 100, 1e-2f);
  EXPECT_NEAR(s.y, 50, 1e-2f);
  EXPECT_NEAR(cam.aspect(), 2.0f, 1e-5f);
  cam.targetTexture = nullptr;

  // A changed screen size moves screen points with it.
  engine::Screen::SetSize(640, 480);
  EXPECT_NEAR(cam.WorldToScreenPoint({0, 0, 5}).x, 320, 1e-2f);
  EXPECT_NEAR(cam.aspect(), 640.0f / 480.0f, 1e-5f);
}

TEST_F(CameraTest, MainIsTheFirstEnabledMainCameraElseTheFirstCamera) {
  Camera& plain = Make("plain");
  EXPECT_EQ(Camera::main(), &plain);
  Camera& tagged = Add("tagged", "MainCamera");
  Camera& second = Add("second tagged", "MainCamera");
  EXPECT_EQ(Camera::main(), &tagged);
  tagged.SetEnabled(false);
  EXPECT_EQ(Camera::main(), &second);
  second.gameObject().SetActive(false);
  EXPECT_EQ(Camera::main(), &plain);
  plain.SetEnabled(false);
  EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(CameraTest, AllCamerasAreActiveOnesInDepthOrder) {
  Camera& a = Make("a");
  a.depth = 5;
  Camera& b = Add("b");
  b.depth = -1;
  Camera& c = Add("c");
  c.depth = 5;
  Camera& off = Add("off");
  off.gameObject().SetActive(false);
  const auto all = Camera::allCameras();
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0], &b);
  EXPECT_EQ(all[1], &a);  // equal depths keep creation order
  EXPECT_EQ(all[2], &c);
  h_.engine().Destroy(c.gameObject());
  h_.Frame();
  EXPECT_EQ(Camera::allCameras().size(), 2u);
}

}  // namespace
