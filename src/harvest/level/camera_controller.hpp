// The camera rig of the harvest scene. It frames the whole field, centred, with a margin on
// every side clear of the HUD, on any screen shape; only a field too large to read that way
// makes it follow the vehicle, once per physics step, kept over the field. It also shakes the
// node below it when the vehicle bumps into a wall.
#pragma once

#include <cstdint>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/core/object.hpp"
#include "platform/core/transform.hpp"

namespace engine {
class Camera;
}

class CameraController : public engine::Behaviour {
 public:
  engine::Transform* _shakeTransform = nullptr;
  // The camera under the shake node; it slides along its own view line to frame the field.
  engine::Camera* _camera = nullptr;
  // The vehicle to follow; set by the play state.
  engine::Transform* Player = nullptr;
  float Sensitivity = 0.1f;
  float strength = 0.1f;
  int32_t vibrato = 20;

  // Where the camera looks at, relative to the rig, and from which side.
  engine::Vec3 LookAt{0, 0, 0.8f};
  engine::Vec3 ViewFrom{0, 10.5f, -7.3f};
  // The farthest the camera goes back: beyond it crops grow too small to read, and the
  // camera follows the vehicle instead.
  float MaxDistance = 26.0f;
  // The HUD canvas' reference and the canvas units of it kept free for the HUD at each edge;
  // a HUD laid out upright (720x1280) stacks deeper at the top.
  engine::Vec2 HudReference{1280, 720};
  float HudTop = 180.0f;
  float HudBottom = 110.0f;
  float HudSide = 24.0f;
  // A hint card over the bottom of the HUD (the first field's tutorial): while it is shown the
  // field keeps clear of it up to HintTop canvas units from the bottom.
  engine::GameObject* Hint = nullptr;
  float HintTop = 0.0f;

  // The field to frame (world x and z of its corners); the rig jumps over it at once.
  void SetBoard(engine::Vec2 min, engine::Vec2 max);
  bool HasBoard() const { return _hasBoard; }
  // True while the field does not fit and the rig follows the vehicle.
  bool Following() const { return _following; }
  float Distance() const { return _distance; }
  // Whether every corner of the field lies in the part of the screen the HUD leaves free.
  bool BoardInView() const;
  // The screen rectangle (pixels, y up) the field and its hedges take now; false without one.
  bool BoardOnScreen(engine::Vec2& min, engine::Vec2& max) const;

  void OnEnable() override;
  void FixedUpdate() override;
  void LateUpdate() override;
  void Shake(float duration);

  static constexpr float kShakeRandomness = 90.0f;

 private:
  engine::Vec3 Target() const;
  void PlaceCamera(float distance);
  bool Fits() const;
  void Frame();

  bool _hasBoard = false;
  bool _following = false;
  float _distance = 0;
  engine::Vec2 _boardMin{0, 0};
  engine::Vec2 _boardMax{0, 0};
};
