// The on-screen waypoint marker: follows the current objective's screen position, sticks to an
// edge with an outward arrow when the objective is off screen or behind the camera, shows the
// distance in metres and fades out when the tractor is close.
#pragma once

#include "platform/core/callback_list.hpp"
#include "platform/core/component.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/math.hpp"
#include "platform/core/object.hpp"

namespace engine {
class Camera;
namespace ui {
class CanvasGroup;
class Image;
class Text;
}  // namespace ui
}  // namespace engine

namespace Quorrel {

class WayPoint : public engine::Behaviour {
 public:
  // Raised every frame after the edge test; its listeners are bound in the scene.
  using OnClamp = engine::CallbackList<>;

  float Hide_Range = 10;
  // While it leads to a patch of the field being worked it fades only this close: a patch
  // gives no button to take over from it, and the last ones sit within a turn of the tractor.
  static constexpr float kPatchHideRange = 2.0f;
  bool LeadsToPatch = false;
  engine::Ref<engine::ui::Image> UIWayPoint;
  engine::Ref<engine::ui::Text> DistanceTxt;
  engine::Ref<engine::Camera> cam;
  // The tractor's object; its transform is followed.
  engine::Ref<engine::GameObject> Player;
  // The current objective's object.
  engine::Ref<engine::GameObject> target;
  // The edge arrow's object, turned to point off screen.
  engine::Ref<engine::GameObject> Arrow;
  engine::Ref<engine::GameObject> HideOnClamp;
  engine::Ref<engine::ui::CanvasGroup> Group;
  engine::Vec3 offset{0, 0, 0};
  OnClamp onClamp;
  float ClampDirection = -1;
  float Distance = 0;
  bool isHide = false;
  engine::Vec3 pos{0, 0, 0};
  float minX = 0, maxX = 0, minY = 0, maxY = 0;

  OnClamp& onClick() { return onClamp; }
  void SetOnClick(OnClamp event) { onClamp = std::move(event); }

  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void CheckClamp();
  void Clamping();
  // Bounds for the current screen size.
  void ComputeBounds();
  // Puts the marker where the objective is now at once (a new screen, a marker built anew).
  void Settle();

 private:
  // Projection, placement (eased by `ease`, 1 at once) and distance.
  void Place(float ease);
  int boundsWidth_ = -1;
  int boundsHeight_ = -1;
  char distanceText_[24] = {};
};

}  // namespace Quorrel
