// The on-screen waypoint marker: follows the current objective's screen position, sticks to an
// edge with an outward arrow when the objective is off screen or behind the camera, shows the
// distance in metres and fades out when the tractor is close.
#pragma once

#include <vector>

#include "platform/core/callback_list.hpp"
#include "platform/core/component.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/math.hpp"
#include "platform/core/object.hpp"
#include "platform/ui/ui_types.hpp"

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
  // The interface a pin at the screen's edge keeps clear of: every shown widget under these
  // that takes touches (the top row's buttons, the task card, the driving controls). A pin
  // under a button cannot be read, and one over it takes the eye from the button.
  std::vector<engine::Ref<engine::GameObject>> KeepClearOf;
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
  // The screen boxes of the widgets the pin keeps clear of that are shown now.
  const std::vector<engine::ui::UiRect>& ClearBoxes() const;
  // Where the pin goes for the edge place (x, y): slid along its edge (or round its corner) to
  // the nearest place where neither it nor its distance touches a box; as it was when no
  // place on its edges is free.
  engine::Vec2 ClearOfBoxes(engine::Vec2 at) const;

 private:
  // Projection, placement (eased by `ease`, 1 at once) and distance.
  void Place(float ease);
  int boundsWidth_ = -1;
  int boundsHeight_ = -1;
  char distanceText_[24] = {};
  void CollectBoxes(const engine::GameObject& object) const;
  // Kept between steps so placing the pin allocates nothing once they have grown.
  mutable std::vector<engine::ui::UiRect> boxes_;
  mutable std::vector<float> xs_, ys_;
  mutable std::vector<engine::Vec2> places_;
};

}  // namespace Quorrel
