// Cameras: what part of the world is drawn where, and the projections between world and
// screen. The maths needs no GL, so headless runs project exactly as a window would.
//
// Screen points are in pixels of the camera's target (the screen, or its render texture) with
// the origin at the bottom left; their z is the distance in front of the camera along its
// forward axis. A camera looks along its own +Z.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/render/color.hpp"
#include "platform/render/instance_list.hpp"
#include "platform/render/ray.hpp"
#include "platform/render/texture.hpp"

namespace engine {

enum class CameraClearFlags {
  SolidColor,  // colour and depth
  Depth,       // depth only: draws over what earlier cameras drew
  Nothing,
};

class Camera : public Component {
 public:
  Camera();
  ~Camera() override;

  bool orthographic = false;
  float fieldOfView = 60.0f;      // vertical, degrees
  float orthographicSize = 5.0f;  // half the view height in world units
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
  Color backgroundColor = Color::Hex(0x6f9fd8);
  // An outdoor view: the background is a sky shading from `horizon` up to `zenith` with the
  // sun's glow (a solid-colour clear then takes the horizon's colour), and the world fades
  // into the horizon's colour between the two fog distances, so its edge never shows.
  struct Sky {
    bool on = false;
    Color zenith = Color::Hex(0x4f8fd6);
    Color horizon = Color::Hex(0xc9def0);
    float fogStart = 80.0f;
    float fogEnd = 260.0f;
  } sky;
  // Cameras draw in increasing depth; equal depths keep creation order.
  float depth = 0.0f;
  // Draws into this render texture instead of the screen (see MakeRenderTexture).
  TexturePtr targetTexture;
  // Normalised viewport on the target: x, y, width, height in 0..1.
  Vec4 rect{0, 0, 1, 1};
  // One bit per object layer; objects on a cleared bit are not drawn by this camera.
  uint32_t cullingMask = 0xffffffffu;

  // The first enabled camera tagged "MainCamera", else the first enabled camera; nullptr
  // when there is none.
  static Camera* main();
  // Active and enabled cameras in drawing order. The list is reused by the next call.
  static const std::vector<Camera*>& allCameras();

  // Size of the target (screen or render texture) in pixels.
  int targetWidth() const;
  int targetHeight() const;
  // The viewport in target pixels: x, y, width, height.
  Vec4 pixelRect() const;
  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const;

  // World to eye space in the GL convention (the eye looks down its -Z).
  Mat4 worldToCameraMatrix() const;
  Mat4 projectionMatrix() const;
  Mat4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }

  Vec3 WorldToScreenPoint(Vec3 world) const;
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  // From the near plane through the pixel, direction unit length.
  Ray ScreenPointToRay(Vec2 screen) const;
  Ray ScreenPointToRay(Vec3 screen) const { return ScreenPointToRay(Vec2(screen)); }
  // Viewport points: x, y in 0..1 over the camera's rect, z the distance as above.
  Vec3 WorldToViewportPoint(Vec3 world) const;
  Vec3 ViewportToWorldPoint(Vec3 viewport) const;
  Ray ViewportPointToRay(Vec2 viewport) const;

 private:
  template <typename, int>
  friend class detail::InstanceList;
  size_t instanceSlot_ = 0;
};

}  // namespace engine
