// The framing rig and its shake.
#include "harvest/level/camera_controller.hpp"

#include <algorithm>
#include <array>
#include <limits>

#include "platform/core/game_object.hpp"
#include "platform/core/screen.hpp"
#include "platform/core/tween.hpp"
#include "platform/render/camera.hpp"

namespace {

// Corners of the field at the ground and at the top of its hedges.
constexpr float kWallTop = 0.7f;
constexpr float kMinDistance = 3.0f;

}  // namespace

void CameraController::SetBoard(engine::Vec2 min, engine::Vec2 max) {
  _boardMin = glm::min(min, max);
  _boardMax = glm::max(min, max);
  _hasBoard = true;
  Frame();
  transform().SetPosition(Target());
}

engine::Vec3 CameraController::Target() const {
  const engine::Vec2 centre = (_boardMin + _boardMax) * 0.5f;
  if (!_following || Player == nullptr) return engine::Vec3(centre.x, 0, centre.y);
  // Over the field: the rig never shows more of the outside than it must.
  const engine::Vec3 p = Player->position();
  return engine::Vec3(std::clamp(p.x, _boardMin.x, _boardMax.x), 0,
                      std::clamp(p.z, _boardMin.y, _boardMax.y));
}

void CameraController::PlaceCamera(float distance) {
  if (_camera == nullptr) return;
  engine::Transform& t = _camera->transform();
  const engine::Vec3 back = glm::normalize(ViewFrom);
  t.SetLocalPosition(LookAt + back * distance);
  t.LookAt(t.parent() != nullptr ? t.parent()->TransformPoint(LookAt) : LookAt);
}

bool CameraController::BoardInView() const {
  if (_camera == nullptr || !_hasBoard) return false;
  const float w = static_cast<float>(engine::Screen::width());
  const float h = static_cast<float>(engine::Screen::height());
  if (w <= 0 || h <= 0) return false;
  // The HUD canvas shows its whole reference: its scale is the smaller ratio.
  const float s = std::min(w / HudReference.x, h / HudReference.y);
  const float left = HudSide * s;
  const float right = w - HudSide * s;
  const bool hint = Hint != nullptr && Hint->activeInHierarchy();
  const float bottom = (hint ? std::max(HudBottom, HintTop) : HudBottom) * s;
  const float top = h - HudTop * s;
  for (float x : {_boardMin.x, _boardMax.x}) {
    for (float z : {_boardMin.y, _boardMax.y}) {
      for (float y : {0.0f, kWallTop}) {
        const engine::Vec3 p = _camera->WorldToScreenPoint(engine::Vec3(x, y, z));
        if (p.z <= 0 || p.x < left || p.x > right || p.y < bottom || p.y > top) return false;
      }
    }
  }
  return true;
}

bool CameraController::BoardOnScreen(engine::Vec2& min, engine::Vec2& max) const {
  if (_camera == nullptr || !_hasBoard) return false;
  min = engine::Vec2(std::numeric_limits<float>::max());
  max = -min;
  for (float x : {_boardMin.x, _boardMax.x}) {
    for (float z : {_boardMin.y, _boardMax.y}) {
      for (float y : {0.0f, kWallTop}) {
        const engine::Vec3 p = _camera->WorldToScreenPoint(engine::Vec3(x, y, z));
        if (p.z <= 0) return false;
        min = glm::min(min, engine::Vec2(p));
        max = glm::max(max, engine::Vec2(p));
      }
    }
  }
  return true;
}

bool CameraController::Fits() const { return BoardInView(); }

void CameraController::Frame() {
  if (!_hasBoard || _camera == nullptr) return;
  // Measured with the rig over the centre: whether the field fits does not depend on where
  // the vehicle is.
  const engine::Vec3 rig = transform().position();
  const bool wasFollowing = _following;
  _following = false;
  transform().SetPosition(Target());
  float lo = kMinDistance;
  float hi = MaxDistance;
  PlaceCamera(hi);
  if (!Fits()) {
    _distance = MaxDistance;
    _following = true;
  } else {
    // The nearest distance that still shows the whole field.
    for (int i = 0; i < 24; ++i) {
      const float mid = (lo + hi) * 0.5f;
      PlaceCamera(mid);
      if (Fits()) {
        hi = mid;
      } else {
        lo = mid;
      }
    }
    _distance = hi;
  }
  PlaceCamera(_distance);
  if (_following && wasFollowing) {
    transform().SetPosition(rig);
  } else if (_following) {
    transform().SetPosition(Target());
  }
}

void CameraController::OnEnable() {
  transform().SetPosition(_hasBoard ? Target() : engine::Vector3::zero);
}

void CameraController::FixedUpdate() {
  if (_hasBoard && !_following) return;
  if (Player == nullptr) return;
  transform().SetPosition(engine::Vector3::Lerp(transform().position(), Target(), Sensitivity));
}

void CameraController::LateUpdate() {
  // The window may have changed shape; framing again is cheap and allocates nothing.
  if (!_hasBoard) return;
  if (_following) {
    const engine::Vec3 rig = transform().position();
    Frame();
    if (_following) transform().SetPosition(rig);
  } else {
    Frame();
  }
}

void CameraController::Shake(float duration) {
  if (_shakeTransform == nullptr) return;
  engine::Tweens::ShakePosition(*_shakeTransform, duration, engine::Vec3(strength, 0, strength),
                                vibrato, kShakeRandomness, false, true);
}
