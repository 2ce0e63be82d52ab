// On-screen driving widgets, what they add up to, and the panels the scene shows them on.
#include "platform/vehicle/on_screen_controls.hpp"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "platform/core/game_object.hpp"
#include "platform/core/time.hpp"
#include "platform/core/transform.hpp"
#include "platform/input/input.hpp"
#include "platform/render/sprite.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/ui_system.hpp"

namespace engine {
namespace {

// Shown controls, in the order they were shown.
template <typename T>
std::vector<T*>& Shown() {
  // One list for each control type, living as long as the program. It holds plain pointers, so a
  // control must leave it in OnDisable or Read would follow a dead one.
  static std::vector<T*> list;
  return list;
}

template <typename T>
void Show(T* c) {
  // Duplicates are not checked for: a control added twice would steer twice in Read, so each
  // OnEnable needs its OnDisable.
  Shown<T>().push_back(c);
}

template <typename T>
void Hide(T* c) {
  auto& v = Shown<T>();
  v.erase(std::remove(v.begin(), v.end(), c), v.end());
}

// Centre and radius on screen of a round widget (its pivot is its centre).
void Round(const ui::RectTransform& rt, Vec2& centre, float& radius) {
  // The radius is half of one side, so the widget is taken to be square. Measuring between corners
  // keeps it the same while the steering wheel is turned.
  const auto corners = rt.GetWorldCorners();
  centre = rt.screenPosition();
  radius = 0.5f * glm::length(corners[1] - corners[0]);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Widgets

namespace {

// A held control turns yellow, so a player sees which of them the fingers are on.
constexpr Vec4 kHeldTint{1, 0.8f, 0.2f, 1};

void ShowHeld(Component& c, bool held) {
  if (auto* img = c.GetComponent<ui::Image>()) {
    const Vec4 want = held ? kHeldTint : Vec4(1);
    if (img->tint() != want) img->SetTint(want);
  }
}

}  // namespace

namespace {

// The pointers that were down when the controls were let go: no button takes them until they
// lift (a finger that lifts and lands again in one frame is a new press).
std::vector<int>& LetGoPointers() {
  static std::vector<int> ids;
  return ids;
}
int64_t g_underFrame = -1;

bool StillLetGo(const PointerState& p) {
  auto& ids = LetGoPointers();
  const auto it = std::find(ids.begin(), ids.end(), p.id);
  if (it == ids.end()) return false;
  if (p.held && !p.pressed) return true;
  ids.erase(it);
  return false;
}

// What the fingers that are down are on this frame: the top-most target under each, found once
// a frame for every button to ask. Fingers turning a wheel or moving a stick are theirs alone.
const std::vector<GameObject*>& UnderFingers() {
  static std::vector<GameObject*> under;
  if (Time::frameCount() == g_underFrame) return under;
  g_underFrame = Time::frameCount();
  under.clear();
  // Let-go pointers that have lifted are forgotten.
  auto& ids = LetGoPointers();
  ids.erase(std::remove_if(ids.begin(), ids.end(),
                           [](int id) {
                             for (int i = 0; i < Input::pointerCount(); ++i)
                               if (Input::pointer(i).id == id && Input::pointer(i).held) return false;
                             return true;
                           }),
            ids.end());
  auto owned = [](int id) {
    for (SteeringWheelWidget* w : Shown<SteeringWheelWidget>())
      if (w->held() && w->pointer() == id) return true;
    for (JoystickWidget* j : Shown<JoystickWidget>())
      if (j->held() && j->pointer() == id) return true;
    return false;
  };
  for (int i = 0; i < Input::pointerCount(); ++i) {
    const PointerState& p = Input::pointer(i);
    if (!p.held || owned(p.id) || StillLetGo(p)) continue;
    if (GameObject* hit = ui::Raycast(p.position)) under.push_back(hit);
  }
  return under;
}

}  // namespace

bool HoldButton::held() const {
  if (!IsInteractable()) return false;
  for (GameObject* hit : UnderFingers())
    for (Transform* t = &hit->transform(); t; t = t->parent())
      if (t == &transform()) return true;
  return false;
}

void HoldButton::OnEnable() {
  // The held look is the button's own (below), not the press the event system saw.
  SetPressedColor(Vec4(1));
  ui::Selectable::OnEnable();
  Show(this);
}

void HoldButton::LateUpdate() { ShowHeld(*this, held()); }

void HoldButton::OnDisable() {
  Hide(this);
  ui::Selectable::OnDisable();
}

void SteeringWheelWidget::OnEnable() { Show(this); }

void SteeringWheelWidget::OnDisable() {
  Hide(this);
  // A wheel hidden in mid-drag comes back centred and released.
  held_ = false;
  angle_ = 0;
}

bool SteeringWheelWidget::Mine(const ui::PointerEventData& data) const {
  return held_ && data.pointerId == pointer_;
}

// Adds how far the pointer went round since the last call, so the wheel does not jump to where it
// was grabbed. From 90 degrees (the top) to 60 the difference is -30, so angle_ grows by 30 and
// steer() by 30 / 180. DeltaAngle takes the short way, which carries the turn across the jump from
// 180 to -180.
bool SteeringWheelWidget::Turn(Vec2 pointer) {
  auto* rt = GetComponent<ui::RectTransform>();
  if (!rt) return false;
  Vec2 centre;
  float radius;
  Round(*rt, centre, radius);
  const Vec2 d = pointer - centre;
  // Near the hub the pointer's angle jumps about: the wheel holds still there.
  if (glm::length(d) < 0.15f * radius) return false;
  const float a = std::atan2(d.y, d.x) * Mathf::Rad2Deg;
  // Screen angles grow anticlockwise; turning the wheel clockwise steers right.
  angle_ = std::clamp(angle_ - Mathf::DeltaAngle(pointerAngle_, a), -kLock, kLock);
  // Stored even when the clamp stopped the wheel, so turning back from the lock acts at once.
  pointerAngle_ = a;
  return true;
}

void SteeringWheelWidget::OnPointerDown(ui::PointerEventData& data) {
  // The finger that took the wheel turns it; another one landing on it changes nothing.
  if (data.button != 0 || held_) return;
  held_ = true;
  pointer_ = data.pointerId;
  auto* rt = GetComponent<ui::RectTransform>();
  if (!rt) return;
  Vec2 centre;
  float radius;
  Round(*rt, centre, radius);
  const Vec2 d = data.position - centre;
  pointerAngle_ = std::atan2(d.y, d.x) * Mathf::Rad2Deg;
}

void SteeringWheelWidget::OnInitializePotentialDrag(ui::PointerEventData& data) {
  // Small turns count from the first movement, with no dead distance before the drag begins.
  data.useDragThreshold = false;
}

void SteeringWheelWidget::OnDrag(ui::PointerEventData& data) {
  if (Mine(data)) Turn(data.position);
}

void SteeringWheelWidget::OnPointerUp(ui::PointerEventData& data) {
  if (Mine(data)) held_ = false;
}

void SteeringWheelWidget::LateUpdate() {
  ShowHeld(*this, held_);
  if (!held_) angle_ = Mathf::MoveTowards(angle_, 0, kReturnSpeed * Time::deltaTime());
  transform().SetLocalEulerAngles({0, 0, -angle_});
}

void JoystickWidget::SetKnob(ui::RectTransform* knob) {
  knob_.Reset(knob ? &knob->gameObject() : nullptr);
}

void JoystickWidget::OnEnable() { Show(this); }

void JoystickWidget::OnDisable() {
  Hide(this);
  value_ = Vec2(0);
  held_ = false;
}

bool JoystickWidget::Mine(const ui::PointerEventData& data) const {
  return held_ && data.pointerId == pointer_;
}

void JoystickWidget::Follow(Vec2 pointer) {
  auto* rt = GetComponent<ui::RectTransform>();
  if (!rt) return;
  Vec2 centre;
  float radius;
  Round(*rt, centre, radius);
  // A widget with no size yet would divide by zero below.
  if (radius <= 0) return;
  // With a radius of 120, a pointer 60 to the right gives (0.5, 0). Beyond the rim only the
  // direction is kept, so a full diagonal gives about 0.71 on each axis.
  value_ = (pointer - centre) / radius;
  if (glm::length(value_) > 1) value_ = glm::normalize(value_);
}

void JoystickWidget::OnPointerDown(ui::PointerEventData& data) {
  if (data.button != 0 || held_) return;
  held_ = true;
  pointer_ = data.pointerId;
  Follow(data.position);
}

void JoystickWidget::OnInitializePotentialDrag(ui::PointerEventData& data) {
  data.useDragThreshold = false;
}

void JoystickWidget::OnDrag(ui::PointerEventData& data) {
  if (Mine(data)) Follow(data.position);
}

void JoystickWidget::OnPointerUp(ui::PointerEventData& data) {
  if (!Mine(data)) return;
  held_ = false;
  value_ = Vec2(0);
}

void JoystickWidget::LateUpdate() {
  ShowHeld(*this, held_);
  GameObject* knob = knob_.get();
  auto* base = GetComponent<ui::RectTransform>();
  if (!knob || !base) return;
  if (auto* k = knob->GetComponent<ui::RectTransform>())
    k->SetAnchoredPosition(value_ * (0.5f * base->rect().width));
}

void TiltGauge::SetKnob(ui::RectTransform* knob) {
  knob_.Reset(knob ? &knob->gameObject() : nullptr);
}

void TiltGauge::LateUpdate() {
  GameObject* knob = knob_.get();
  auto* bar = GetComponent<ui::RectTransform>();
  if (!knob || !bar) return;
  auto* k = knob->GetComponent<ui::RectTransform>();
  if (!k) return;
  const float travel = 0.5f * (bar->rect().width - k->rect().width);
  k->SetAnchoredPosition(Vec2(DriveControls::ReadTilt() * travel, 0));
}

void TiltSteering::OnEnable() { Show(this); }
void TiltSteering::OnDisable() { Hide(this); }

void ControlSchemePanels::SetPanel(ControlScheme scheme, GameObject* panel) {
  // The scheme's number is the index here and in Apply, so it must stay within 0 to 3.
  panels_[static_cast<int>(scheme)].Reset(panel);
  Apply();
}

GameObject* ControlSchemePanels::panel(ControlScheme scheme) const {
  return panels_[static_cast<int>(scheme)].get();
}

// Runs at Start and on every Update, so a changed scheme shows without anyone reporting it. Hiding
// a panel also takes its widgets out of the lists Read walks.
void ControlSchemePanels::Apply() {
  for (int i = 0; i < 4; ++i)
    if (GameObject* p = panels_[i].get()) p->SetActive(i == DriveControls::scheme());
}

void OnScreenControls::LetGo() {
  auto& ids = LetGoPointers();
  ids.clear();
  for (int i = 0; i < Input::pointerCount(); ++i)
    if (Input::pointer(i).held) ids.push_back(Input::pointer(i).id);
  g_underFrame = -1;
}

float OnScreenControls::ArrowSteer() {
  float steer = 0;
  for (HoldButton* b : Shown<HoldButton>()) {
    if (!b->held()) continue;
    if (b->role() == ControlRole::SteerLeft) steer -= 1;
    if (b->role() == ControlRole::SteerRight) steer += 1;
  }
  return steer;
}

ControlState OnScreenControls::Read() {
  ControlState s;
  for (HoldButton* b : Shown<HoldButton>()) {
    if (!b->held()) continue;
    switch (b->role()) {
      case ControlRole::SteerLeft:
        // Steering adds up, so left and right held together cancel out.
        s.steer -= 1;
        break;
      case ControlRole::SteerRight:
        s.steer += 1;
        break;
      case ControlRole::Accelerator:
        s.throttle = 1;
        break;
      case ControlRole::Brake:
        s.brake = 1;
        break;
    }
  }
  for (SteeringWheelWidget* w : Shown<SteeringWheelWidget>()) s.steer += w->steer();
  for (JoystickWidget* j : Shown<JoystickWidget>()) {
    const Vec2 v = j->value();
    s.steer += v.x;
    // One axis serves both pedals: at y = -0.6 the throttle stays as it was and the brake becomes
    // at least 0.6. Against a held pedal the stronger input wins.
    s.throttle = std::max(s.throttle, v.y);
    s.brake = std::max(s.brake, -v.y);
  }
  // Only asks whether any is shown, so several would still add the tilt once.
  if (!Shown<TiltSteering>().empty()) s.steer += DriveControls::ReadTilt();
  // Clamped after everything is added: a button at 1 and a wheel at 0.5 make 1.5, which becomes 1.
  s.steer = std::clamp(s.steer, -1.0f, 1.0f);
  s.throttle = Mathf::Clamp01(s.throttle);
  s.brake = Mathf::Clamp01(s.brake);
  return s;
}

// ---------------------------------------------------------------------------------------------
// The panels

namespace {

// The controls' own pictures, painted once: a disc, a ring with spokes, an arrow, a pedal.
float Coverage(const std::string& kind, float u, float v) {
  const float r = std::sqrt(u * u + v * v);
  if (kind == "disc") return r <= 1 ? 1.0f : 0.0f;
  if (kind == "ring") {
    const bool rim = r <= 1 && r >= 0.75f;
    const bool hub = r <= 0.25f;
    const bool spoke = r <= 0.8f && (std::fabs(u) < 0.08f || (v < 0 && std::fabs(v) < 0.08f));
    return rim || hub || spoke ? 1.0f : 0.0f;
  }
  if (kind == "bar") return std::fabs(u) <= 0.97f && std::fabs(v) <= 0.3f ? 1.0f : 0.0f;
  if (kind == "arrow")
    return u >= -0.6f && std::fabs(v) <= 0.7f * (1 - (u + 0.6f) / 1.4f) ? 1.0f : 0.0f;
  // A pedal: a plate with ribs.
  if (std::fabs(u) > 0.8f || std::fabs(v) > 0.95f) return 0;
  return std::fmod(v + 1, 0.4f) < 0.12f && std::fabs(u) < 0.6f ? 0.5f : 1.0f;
}

// The pictures share one texture, a cell each with a clear gutter round it (so neither
// filtering nor the smaller mipmap levels mix neighbours): a panel of controls is one batch.
const Sprite* Picture(const char* kind) {
  const std::string name = std::string("drive-controls/") + kind;
  if (const Sprite* s = Sprites::Find(name)) return s;
  static constexpr const char* kKinds[] = {"disc", "ring", "bar", "arrow", "pedal"};
  constexpr int n = 64, gutter = 8, pitch = n + 2 * gutter;
  constexpr int rim = 3;  // pixels of dark edge
  constexpr int count = static_cast<int>(std::size(kKinds));
  Image atlas(pitch * count, pitch);
  for (int k = 0; k < count; ++k) {
    const std::string cell = kKinds[k];
    auto at = [&](int x, int y) {
      if (x < 0 || y < 0 || x >= n || y >= n) return 0.0f;
      // A little room round every shape for its edge, so a turned wheel keeps its whole rim.
      const float u = ((static_cast<float>(x) + 0.5f) / n * 2 - 1) * 1.08f;
      const float v = (1 - (static_cast<float>(y) + 0.5f) / n * 2) * 1.08f;
      return Coverage(cell, u, v);
    };
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) {
        const float c = at(x, y);
        // A dark edge round every shape: pale controls alone vanish over a sunlit path or a
        // ploughed field, and a player has to find them at a glance.
        bool edge = false;
        for (int dy = -rim; dy <= rim && c > 0 && !edge; ++dy)
          for (int dx = -rim; dx <= rim && !edge; ++dx)
            edge = dx * dx + dy * dy <= rim * rim && at(x + dx, y + dy) == 0;
        uint8_t* p = atlas.at(k * pitch + gutter + x, gutter + y);
        p[0] = p[1] = p[2] = edge ? 40 : 255;
        p[3] = static_cast<uint8_t>((edge ? 1.0f : c) * 255);
      }
  }
  TexturePtr texture = MakeTexture(std::move(atlas));
  for (int k = 0; k < count; ++k)
    Sprites::RegisterRegion(std::string("drive-controls/") + kKinds[k], texture,
                            k * pitch + gutter, gutter, n, n);
  return Sprites::Get(name);
}

constexpr Vec4 kTint{1, 1, 1, 0.55f};

// Anchors on the parent's corners with no extra size make the widget fill its parent and follow
// its resizing. The object must already have a RectTransform.
ui::RectTransform& Stretch(GameObject& go) {
  auto& rt = *go.GetComponent<ui::RectTransform>();
  rt.SetAnchors(Vec2(0), Vec2(1));
  rt.SetSizeDelta(Vec2(0));
  rt.SetAnchoredPosition(Vec2(0));
  return rt;
}

GameObject& Place(const char* name, Transform& parent, Vec2 anchor, Vec2 at, Vec2 size,
                  const char* picture) {
  GameObject& go = ui::CreateWidget(name, &parent);
  auto& rt = *go.GetComponent<ui::RectTransform>();
  // Both anchors are the same point, so the size stays fixed and "at" is the offset of the
  // widget's centre from that point.
  rt.SetAnchors(anchor, anchor);
  // Round takes the pivot for the centre, so the wheel and the stick depend on this.
  rt.SetPivot({0.5f, 0.5f});
  rt.SetSizeDelta(size);
  rt.SetAnchoredPosition(at);
  auto& img = go.AddComponent<ui::Image>();
  img.SetSprite(Picture(picture));
  img.SetColor(kTint);
  return go;
}

// Both pedals hang from the lower right corner with their bottoms level: 95 - 65 and 115 - 85 are
// both 30.
void Pedals(Transform& panel) {
  Place("Brake", panel, {1, 0}, {-250, 95}, {120, 130}, "pedal")
      .AddComponent<HoldButton>(ControlRole::Brake);
  Place("Accelerator", panel, {1, 0}, {-100, 115}, {120, 170}, "pedal")
      .AddComponent<HoldButton>(ControlRole::Accelerator);
}

// A stick's base with its knob, in the corner at its anchor.
GameObject& Stick(Transform& parent, Vec2 at, float size) {
  GameObject& base = Place("Stick", parent, {0, 0}, at, {size, size}, "disc");
  base.GetComponent<ui::Image>()->SetColor({1, 1, 1, 0.35f});
  GameObject& knob =
      Place("Knob", base.transform(), {0.5f, 0.5f}, {0, 0}, {size * 0.42f, size * 0.42f}, "disc");
  knob.GetComponent<ui::Image>()->SetRaycastTarget(false);
  base.AddComponent<JoystickWidget>().SetKnob(knob.GetComponent<ui::RectTransform>());
  return base;
}

GameObject& Panel(const char* name, GameObject& root) {
  GameObject& p = ui::CreateWidget(name, &root.transform());
  Stretch(p);
  return p;
}

}  // namespace

GameObject& BuildWalkStick(Transform& parent) { return Stick(parent, {160, 160}, 220); }

GameObject& BuildOnScreenControls(Transform* parent) {
  GameObject* root = nullptr;
  if (parent) {
    root = &ui::CreateWidget("Driving Controls", parent);
    Stretch(*root);
  } else {
    root = &ui::CreateCanvas("Driving Controls", 10);
    root->GetComponent<ui::Canvas>()->SetReferenceResolution({1280, 720}, 0.5f);
  }
  auto& panels = root->AddComponent<ControlSchemePanels>();

  GameObject& buttons = Panel("Buttons", *root);
  Place("Steer Left", buttons.transform(), {0, 0}, {100, 100}, {130, 130}, "arrow")
      .AddComponent<HoldButton>(ControlRole::SteerLeft)
      .transform()
      .SetLocalEulerAngles({0, 0, 180});
  Place("Steer Right", buttons.transform(), {0, 0}, {250, 100}, {130, 130}, "arrow")
      .AddComponent<HoldButton>(ControlRole::SteerRight);
  Pedals(buttons.transform());

  GameObject& tilt = Panel("Tilt", *root);
  tilt.AddComponent<TiltSteering>();
  // Where the steering wheel or the arrows sit in the other schemes, the tilt's own gauge.
  GameObject& gauge = Place("Tilt Gauge", tilt.transform(), {0, 0}, {180, 110}, {300, 90}, "bar");
  GameObject& tiltKnob =
      Place("Tilt Knob", gauge.transform(), {0.5f, 0.5f}, {0, 0}, {56, 56}, "disc");
  tiltKnob.GetComponent<ui::Image>()->SetRaycastTarget(false);
  gauge.GetComponent<ui::Image>()->SetRaycastTarget(false);
  gauge.AddComponent<TiltGauge>().SetKnob(tiltKnob.GetComponent<ui::RectTransform>());
  Pedals(tilt.transform());

  GameObject& wheel = Panel("Steering Wheel", *root);
  Place("Wheel", wheel.transform(), {0, 0}, {170, 170}, {260, 260}, "ring")
      .AddComponent<SteeringWheelWidget>();
  Pedals(wheel.transform());

  GameObject& stick = Panel("Joystick", *root);
  Stick(stick.transform(), {160, 160}, 240);
  // The stick drives and steers; a brake pedal beside it stops hard while the stick steers.
  Place("Brake", stick.transform(), {1, 0}, {-100, 95}, {120, 130}, "pedal")
      .AddComponent<HoldButton>(ControlRole::Brake);

  panels.SetPanel(ControlScheme::Buttons, &buttons);
  panels.SetPanel(ControlScheme::Tilt, &tilt);
  panels.SetPanel(ControlScheme::SteeringWheel, &wheel);
  panels.SetPanel(ControlScheme::Joystick, &stick);
  return *root;
}

}  // namespace engine
