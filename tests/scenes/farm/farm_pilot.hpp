// A test pilot for the farm level that plays through the keyboard and the pointer, as a player
// does: it walks the farmer with WASD relative to the camera, steers the tractor with the
// arrows towards points, and clicks the level's buttons by name.
#pragma once

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "farm/crop_manager.hpp"
#include "farm/game_manager.hpp"
#include "platform/camera_rig/third_person_controller.hpp"
#include "platform/camera_rig/virtual_camera.hpp"
#include "platform/core/game_object.hpp"
#include "platform/input/input.hpp"
#include "platform/physics/rigidbody.hpp"
#include "support/clicks.hpp"
#include "support/harness.hpp"

namespace farm_test {

using engine::Input;
using engine::Key;
using engine::Vec3;

class Pilot {
 public:
  explicit Pilot(testing_support::Harness& h) : h_(h) {}

  static constexpr double kFrame = 1.0 / 20.0;

  void Frame() { h_.Frame(kFrame); }
  bool Until(const std::function<bool()>& pred, double seconds) {
    const int frames = static_cast<int>(seconds / kFrame);
    for (int i = 0; i < frames; ++i) {
      if (pred()) return true;
      Frame();
    }
    return pred();
  }
  void Wait(double seconds) {
    Until([] { return false; }, seconds);
  }
  bool Click(const std::string& name) {
    if (!testing_support::IsShown(name)) return false;
    ReleaseAll();
    // A tap is two frames at the harness's own step.
    return testing_support::Click(h_, name);
  }

  static engine::GameObject* Tractor() {
    GameManager* gm = GameManager::Instance.get();
    return gm ? gm->InstantiatedTractror.get() : nullptr;
  }

  // Walks the farmer until `done` or the time runs out.
  bool WalkTo(Vec3 target, const std::function<bool()>& done, double seconds) {
    engine::GameObject* farmer = engine::FindObject("Farmer");
    const bool ok = Until(
        [&] {
          if (done()) return true;
          engine::GameObject* cam = engine::CameraRig::MainCamera();
          if (!farmer || !cam) return false;
          Vec3 d = target - farmer->transform().position();
          d.y = 0;
          // Keys walk in the camera's heading of when they went down, held while any is.
          Vec3 f = cam->transform().forward();
          if (auto* walker = farmer->GetComponent<engine::ThirdPersonController>())
            f = walker->inputForward();
          f.y = 0;
          f = glm::normalize(f);
          // Right of the camera: its forward (x, z) turned a quarter clockwise from above.
          const Vec3 r(f.z, 0, -f.x);
          const float len = glm::length(d);
          if (len > 0.01f) d /= len;
          const Vec3 right = r;
          Input::SetKey(Key::W, glm::dot(d, f) > 0.38f);
          Input::SetKey(Key::S, glm::dot(d, f) < -0.38f);
          Input::SetKey(Key::D, glm::dot(d, right) > 0.38f);
          Input::SetKey(Key::A, glm::dot(d, right) < -0.38f);
          return false;
        },
        seconds);
    ReleaseAll();
    return ok;
  }

  // Drives through the points in order (reaching each within `reach`), at up to `speed`.
  bool DriveThrough(const std::vector<Vec3>& points, double seconds, float speed = 6.0f,
                    float reach = 2.5f, const std::function<bool()>& stop = nullptr) {
    size_t next = 0;
    const bool ok = Until(
        [&] {
          if (stop && stop()) return true;
          if (next >= points.size()) return true;
          engine::GameObject* t = Tractor();
          if (!t) return false;
          Vec3 to = points[next] - t->transform().position();
          to.y = 0;
          if (glm::length(to) < reach) {
            ++next;
            return next >= points.size();
          }
          Steer(*t, points[next], speed);
          return false;
        },
        seconds);
    Brake();
    return ok;
  }

  // Drives towards a point until `done`.
  bool DriveUntil(Vec3 point, const std::function<bool()>& done, double seconds,
                  float speed = 5.0f) {
    const bool ok = Until(
        [&] {
          if (done()) return true;
          if (engine::GameObject* t = Tractor()) Steer(*t, point, speed);
          return false;
        },
        seconds);
    Brake();
    return ok;
  }

  // Drives towards a point for a while and keeps rolling (no brake at the end).
  void Cruise(Vec3 point, double seconds, float speed) {
    Until(
        [&] {
          if (engine::GameObject* t = Tractor()) Steer(*t, point, speed);
          return false;
        },
        seconds);
  }

  // Holds the brake until the tractor stands.
  void Brake() {
    ReleaseAll();
    for (int i = 0; i < 120; ++i) {
      engine::GameObject* t = Tractor();
      auto* rb = t ? t->GetComponent<engine::Rigidbody>() : nullptr;
      if (!rb || glm::length(rb->velocity()) < 0.3f) break;
      Input::SetKey(Key::Down, true);
      Frame();
      Input::SetKey(Key::Down, false);
      if (rb->velocity() == Vec3(0)) break;
      // Stop before the brake turns into reverse.
      if (glm::length(rb->velocity()) < 0.6f) break;
    }
    ReleaseAll();
    Frame();
  }

  void ReleaseAll() {
    for (Key k : {Key::W, Key::A, Key::S, Key::D, Key::Up, Key::Down, Key::Left, Key::Right})
      Input::SetKey(k, false);
  }

  // Works the field in passes along its columns until every patch has counted.
  bool WorkField(Vec3 centre, int columns, int rows, float patch, double seconds) {
    const float halfZ = patch * static_cast<float>(rows) * 0.5f;
    const float startX = centre.x - patch * static_cast<float>(columns) * 0.5f + patch * 0.5f;
    double left = seconds;
    int pass = 0;
    while (left > 0) {
      std::vector<int> open;
      for (int c = 0; c < columns; ++c) {
        const float x = startX + patch * static_cast<float>(c);
        for (CropManager* crop : Patches())
          if (!crop->onecheck && std::fabs(crop->transform().position().x - x) < patch * 0.5f) {
            open.push_back(c);
            break;
          }
      }
      if (open.empty()) return true;
      // The column nearest the tractor, driven from the end the tractor is at.
      engine::GameObject* t = Tractor();
      if (!t) return false;
      const Vec3 at = t->transform().position();
      int best = open.front();
      for (int c : open)
        if (std::fabs(startX + patch * static_cast<float>(c) - at.x) <
            std::fabs(startX + patch * static_cast<float>(best) - at.x))
          best = c;
      const float x = startX + patch * static_cast<float>(best);
      const bool fromNorth = at.z > centre.z;
      const float dir = fromNorth ? -1.0f : 1.0f;
      const float lead = 9.0f;
      const std::vector<Vec3> path = {Vec3(x, 0, centre.z - dir * (halfZ + lead)),
                                      Vec3(x, 0, centre.z - dir * (halfZ + lead * 0.5f)),
                                      Vec3(x, 0, centre.z + dir * (halfZ + 5.0f))};
      const double before = h_.engine().frameCount() * kFrame;
      DriveThrough(path, 40, 4.0f, 2.0f, [] { return AllCounted(); });
      left -= h_.engine().frameCount() * kFrame - before + 0.5;
      if (AllCounted()) return true;
      if (++pass > 20) return false;
    }
    return AllCounted();
  }

  static std::vector<CropManager*> Patches() {
    std::vector<CropManager*> out;
    if (engine::GameObject* crops = engine::FindObject("Crops"))
      for (engine::Transform* child : crops->transform().children())
        if (auto* c = child->gameObject().GetComponent<CropManager>()) out.push_back(c);
    return out;
  }
  static bool AllCounted() {
    const auto p = Patches();
    if (p.empty()) return false;
    for (CropManager* c : p)
      if (!c->onecheck) return false;
    return true;
  }

 private:
  void Steer(engine::GameObject& t, Vec3 point, float speed) {
    Vec3 to = point - t.transform().position();
    to.y = 0;
    Vec3 f = t.transform().forward();
    f.y = 0;
    const float angle = std::atan2(f.x * to.z - f.z * to.x, f.x * to.x + f.z * to.z) * 57.29578f;
    // Positive angle: the point lies to the left (turning from forward towards it is
    // anticlockwise seen from above).
    auto* rb = t.GetComponent<engine::Rigidbody>();
    const float v = rb ? glm::length(rb->velocity()) : 0;
    const bool sharp = std::fabs(angle) > 60;
    Input::SetKey(Key::Left, angle > 4);
    Input::SetKey(Key::Right, angle < -4);
    Input::SetKey(Key::Up, v < (sharp ? speed * 0.5f : speed));
    Input::SetKey(Key::Down, false);
  }

  testing_support::Harness& h_;
};

}  // namespace farm_test
