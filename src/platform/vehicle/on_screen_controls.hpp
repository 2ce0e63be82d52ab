// The on-screen driving controls as widgets: steering buttons and pedals held while pressed, a
// steering wheel turned by dragging round its hub, a joystick, and tilt steering. Every control
// that is shown adds what it says to the player's controls, so the scene decides what is there:
// BuildOnScreenControls makes one panel per control scheme and shows the chosen scheme's panel.
#pragma once

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/core/object.hpp"
#include "platform/ui/events.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/selectable.hpp"
#include "platform/vehicle/vehicle_controls.hpp"

namespace engine {

class GameObject;
class Transform;

namespace ui {
class RectTransform;
}

enum class ControlRole { SteerLeft, SteerRight, Accelerator, Brake };

// Each control hears only the pointers that pressed it (the event system routes every finger on
// its own), so a pedal and the wheel or the stick are held together. The wheel and the stick
// follow the one finger that took them and ignore any other landing on them.

// A steering button or pedal: on while a finger that is down is on it. A thumb sliding from
// one arrow or pedal to the other lets go of the first and takes the second, as on a real
// pad (a finger turning the wheel or moving the stick takes no button on its way).
class HoldButton : public ui::Selectable {
 public:
  explicit HoldButton(ControlRole role) : role_(role) {}
  ControlRole role() const { return role_; }
  bool held() const;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  ControlRole role_;
};

// Turned by dragging round its centre; springs back when let go. Its object turns with it after
// each frame's pointer events.
class SteeringWheelWidget : public Component,
                            public ui::IPointerDownHandler,
                            public ui::IInitializePotentialDragHandler,
                            public ui::IDragHandler,
                            public ui::IPointerUpHandler {
 public:
  // Wheel turn, in degrees either way, that gives full steering: a third of a turn, which a
  // thumb sweeps round the rim without letting go (half a turn was more than a thumb reaches,
  // and full lock took a second grip).
  static constexpr float kLock = 120.0f;
  // How fast a released wheel turns back, in degrees per second.
  static constexpr float kReturnSpeed = 360.0f;

  float angle() const { return angle_; }  // degrees, clockwise positive
  float steer() const { return angle_ / kLock; }
  bool held() const { return held_; }
  int pointer() const { return pointer_; }

  void OnPointerDown(ui::PointerEventData& data) override;
  void OnInitializePotentialDrag(ui::PointerEventData& data) override;
  void OnDrag(ui::PointerEventData& data) override;
  void OnPointerUp(ui::PointerEventData& data) override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  bool Turn(Vec2 pointer);
  bool Mine(const ui::PointerEventData& data) const;
  float angle_ = 0;
  float pointerAngle_ = 0;
  bool held_ = false;
  int pointer_ = 0;  // the pointer turning it while held
};

// A stick: the knob follows the drag within the base's radius and springs back when let go.
class JoystickWidget : public Component,
                       public ui::IPointerDownHandler,
                       public ui::IInitializePotentialDragHandler,
                       public ui::IDragHandler,
                       public ui::IPointerUpHandler {
 public:
  void SetKnob(ui::RectTransform* knob);
  Vec2 value() const { return value_; }  // -1..1 both ways, up is forward
  bool held() const { return held_; }
  int pointer() const { return pointer_; }

  void OnPointerDown(ui::PointerEventData& data) override;
  void OnInitializePotentialDrag(ui::PointerEventData& data) override;
  void OnDrag(ui::PointerEventData& data) override;
  void OnPointerUp(ui::PointerEventData& data) override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  void Follow(Vec2 pointer);
  bool Mine(const ui::PointerEventData& data) const;
  Ref<GameObject> knob_;
  Vec2 value_{0, 0};
  bool held_ = false;
  int pointer_ = 0;  // the pointer moving the knob while held
};

// Steers from the tilt reading while its object is shown (the tilt scheme's panel).
class TiltSteering : public Component {
 public:
  void OnEnable() override;
  void OnDisable() override;
};

// Shows how far the tilt steers: a knob that slides along its bar with the tilt reading, so a
// player sees the steering the tilt scheme gives.
class TiltGauge : public Component {
 public:
  void SetKnob(ui::RectTransform* knob);
  void LateUpdate() override;

 private:
  Ref<GameObject> knob_;
};

// Shows the panel of the chosen control scheme and hides the others.
class ControlSchemePanels : public Component {
 public:
  void SetPanel(ControlScheme scheme, GameObject* panel);
  GameObject* panel(ControlScheme scheme) const;
  void Start() override { Apply(); }
  void Update() override { Apply(); }

 private:
  void Apply();
  Ref<GameObject> panels_[4];
};

namespace OnScreenControls {
// What every shown on-screen control says, combined and clamped.
ControlState Read();
// The part of Read's steering the shown steering arrows give (-1, 0 or 1).
float ArrowSteer();
// Lets go of every finger and the mouse as they are down now: no button takes one of them again
// until it lifts (controls laid out anew under a finger that was pressing something else).
void LetGo();
}  // namespace OnScreenControls

// The four panels under parent (a canvas or a widget), filling it; with no parent, on a canvas
// of their own over the scene. Returns the root that holds the ControlSchemePanels.
GameObject& BuildOnScreenControls(Transform* parent = nullptr);

// The walking character's stick ("Stick" with its "Knob") in the bottom-left corner of parent,
// drawn as the driving stick is.
GameObject& BuildWalkStick(Transform& parent);

}  // namespace engine
