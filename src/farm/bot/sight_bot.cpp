// The by-sight farm bot's play. Every decision comes from the interface as drawn (widgets
// found through the level's interface registry or by name, pressed only when a tap there would
// reach them) and from the real camera's projection of drawn things that lie on the screen.
#include "farm/bot/sight_bot.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "farm/game_manager.hpp"
#include "farm/ui_manager.hpp"
#include "farm/way_point.hpp"
#include "farm/win_complete_panel.hpp"
#include "menus/currency_manager.hpp"
#include "menus/level_selection.hpp"
#include "platform/core/log.hpp"
#include "platform/core/prefab.hpp"
#include "platform/core/screen.hpp"
#include "platform/core/time.hpp"
#include "platform/prefs/prefs.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/selectable.hpp"
#include "platform/ui/ui_system.hpp"
#include "farm/trigger_zones.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/physics.hpp"
#include "scenes/farm/farm_level_data.hpp"
#include "scenes/farm_art/tractor_models.hpp"

namespace farm_bot {

using namespace engine;

namespace {

// Alpha of everything a widget is drawn under: the canvas groups multiply down the tree.
float DrawnAlpha(GameObject& go) {
  float a = 1;
  for (Transform* t = &go.transform(); t; t = t->parent())
    if (auto* g = t->gameObject().GetComponent<ui::CanvasGroup>()) a *= g->alpha();
  return a;
}

bool OnScreen(Vec2 p) {
  return p.x >= 0 && p.y >= 0 && p.x <= static_cast<float>(Screen::width()) &&
         p.y <= static_cast<float>(Screen::height());
}

}  // namespace

namespace sight {

// Within this many metres of a point, a hit is the thing looked at.
constexpr float kSelf = 3.0f;

// A widget a player sees: active, not faded out, its centre inside the screen.
bool Visible(GameObject* go) {
  if (!go || !go->activeInHierarchy() || DrawnAlpha(*go) < 0.1f) return false;
  auto* rt = go->GetComponent<ui::RectTransform>();
  return rt && OnScreen(rt->GetWorldRect().center());
}

// A button a player can press: visible, interactable, and a tap at its centre reaches it
// (nothing drawn over it takes the tap).
bool Pressable(GameObject* go, Vec2& at) {
  if (!Visible(go)) return false;
  if (auto* s = go->GetComponent<ui::Selectable>(); s && !s->IsInteractable()) return false;
  at = go->GetComponent<ui::RectTransform>()->GetWorldRect().center();
  GameObject* hit = ui::Raycast(at);
  return hit && (hit == go || hit->transform().IsChildOf(go->transform()));
}

// The world point the camera shows at a screen point in front of it, when that point lies on
// the screen: what a player sees of a place. Nothing behind the camera or off screen is seen.
bool InView(Vec3 world, Vec3& seen) {
  Camera* cam = Camera::main();
  if (!cam) return false;
  const Vec3 s = cam->WorldToScreenPoint(world);
  if (s.z < cam->nearClipPlane || s.z > cam->farClipPlane) return false;
  const Vec4 r = cam->pixelRect();
  if (s.x < r.x || s.y < r.y || s.x > r.x + r.z || s.y > r.y + r.w) return false;
  // Behind a building, a tree or a hill it is not seen. The tractor and the farmer hide
  // nothing: the cameras look over them. What is hit within a few metres of the point is the
  // thing itself (or what it stands in).
  const Vec3 eye = cam->transform().position();
  const Vec3 to = world + Vec3(0, 0.4f, 0) - eye;
  const float d = glm::length(to);
  RaycastHit hit;
  if (d > kSelf + 0.5f && Physics::Raycast(eye, to / d, d - kSelf, hit, QueryTriggers::Ignore) &&
      hit.collider && !hit.collider->gameObject().CompareTag(FarmTags::TractorMesh) &&
      !hit.collider->gameObject().CompareTag(FarmTags::Player1))
    return false;
  seen = cam->ScreenToWorldPoint(s);
  return true;
}

}  // namespace sight

namespace {

using sight::InView;
using sight::Pressable;
using sight::Visible;

constexpr int kFarmScene = 4;
constexpr int kModeScene = 2;
constexpr int kMenuScene = 1;

UiManager* Ui() { return UiManager::Instance.get(); }

bool Pressable(GameObject* go) {
  Vec2 at;
  return Pressable(go, at);
}

std::string TextOf(const Ref<ui::Text>& t) {
  if (!t || !Visible(&t->gameObject())) return "";
  return t->text();
}

// Whether any mesh of the object or below it is drawn.
bool Drawn(GameObject& go) {
  if (!go.activeInHierarchy()) return false;
  for (MeshRenderer* r : go.GetComponentsInChildren<MeshRenderer>())
    if (r->isActiveAndEnabled()) return true;
  return false;
}

bool Seen(GameObject* go, Vec3& at) {
  return go && Drawn(*go) && InView(go->transform().position(), at);
}

// The tractor as drawn: the catalogue's model standing in the level.
GameObject* TractorModel() {
  for (int i = 0; i < scenes::farm_art::kTractorCount; ++i) {
    GameObject* go = FindObject(std::string("TractorModel ") + scenes::farm_art::TractorSpecOf(i).name);
    if (go && go->activeInHierarchy()) return go;
  }
  return nullptr;
}

// The first shown object of that name under `t`.
GameObject* ShownUnder(Transform& t, std::string_view name) {
  for (Transform* c : t.children()) {
    GameObject& go = c->gameObject();
    if (!go.activeSelf()) continue;
    if (go.name() == name) return &go;
    if (GameObject* found = ShownUnder(*c, name)) return found;
  }
  return nullptr;
}

// The marker as drawn: shown or not, on the screen at the target or held at an edge with its
// arrow, and the distance it reads.
struct MarkerView {
  bool shown = false;
  bool atEdge = false;
  Vec2 pin{0};
  float arrow = 0;  // the arrow's drawn direction on screen, degrees anticlockwise from right
  float distance = -1;
};

MarkerView ReadMarker() {
  MarkerView m;
  UiManager* ui = Ui();
  Quorrel::WayPoint* wp = ui ? ui->WayPointMarker.get() : nullptr;
  if (!wp || !wp->UIWayPoint || !Visible(&wp->gameObject())) return m;
  GameObject& pin = wp->UIWayPoint->gameObject();
  if (!pin.activeInHierarchy() || DrawnAlpha(pin) < 0.3f) return m;
  m.shown = true;
  m.pin = Vec2(pin.transform().position());
  if (wp->Arrow && wp->Arrow->activeInHierarchy()) {
    m.atEdge = true;
    const Vec3 right = wp->Arrow->transform().right();
    m.arrow = glm::degrees(std::atan2(right.y, right.x));
  }
  if (wp->DistanceTxt && wp->DistanceTxt->gameObject().activeInHierarchy())
    m.distance = static_cast<float>(std::atof(wp->DistanceTxt->text().c_str()));
  return m;
}

// An ad shown over the game (after Next or Home) closes once its countdown allows.
bool AdShown(FarmBotInput& input) {
  GameObject* close = FindObject("Close");
  if (!close || !close->activeInHierarchy()) return false;
  Vec2 at;
  if (input.idle() && Pressable(close, at)) input.Tap(at);
  return true;
}

// The task buttons a zone or the farmer's door offers, in the order the bot looks for them.
std::vector<GameObject*> TaskButtons() {
  std::vector<GameObject*> out;
  if (UiManager* ui = Ui())
    for (const auto* b : {&ui->DoorBtn, &ui->AttachBtn, &ui->TransportBtn, &ui->FuelBtn,
                          &ui->RepairBtn, &ui->GrainFillOutBtn})
      if (GameObject* go = b->get()) out.push_back(go);
  return out;
}

// Signed angle from the tractor's heading to a direction, seen from above: left is positive.
float Bearing(Vec3 forward, Vec3 to) {
  return glm::degrees(
      std::atan2(forward.x * to.z - forward.z * to.x, forward.x * to.x + forward.z * to.z));
}

Vec3 Flat(Vec3 v) { return Vec3(v.x, 0, v.z); }

}  // namespace

void SightBot::Start() { StartSequence(Run()); }

void SightBot::SetStage(std::string stage) {
  if (stage == stage_) return;
  stage_ = std::move(stage);
  Log::Infof("sight bot: {} at {:.1f} s", stage_, Time::time() - levelStart_);
}

void SightBot::Finish(int code, std::string why) {
  exitCode = code;
  failure = std::move(why);
  Release();
  if (!failure.empty()) Log::Error("Autoplay: " + failure);
}

// Every frame, what the camera shows of the tractor: where it is, where it faces, how fast it
// goes.
void SightBot::LateUpdate() {
  Vec3 at;
  if (!tractor_ && SceneManager::activeSceneIndex() == kFarmScene) tractor_ = TractorModel();
  GameObject* t = tractor_.get();
  const float dt = Time::deltaTime();
  if (t && Seen(t, at)) {
    if (tractorSeen_ && dt > 0) {
      const float v = glm::length(Flat(at - tractorAt_)) / dt;
      speed_ = speed_ * 0.6f + v * 0.4f;
    }
    tractorAt_ = at;
    Vec3 f = Flat(t->transform().forward());
    if (glm::length(f) > 0.01f) tractorForward_ = glm::normalize(f);
    tractorSeen_ = true;
  } else {
    tractorSeen_ = false;
  }
}

Sequence SightBot::Press(GameObject* widget, bool& ok) {
  ok = false;
  Vec2 at;
  if (!Pressable(widget, at)) co_return;
  input_.Tap(at);
  while (!input_.idle()) co_await NextFrame();
  co_await NextFrame();
  ok = true;
}

Sequence SightBot::PressNamed(const char* name, double seconds, bool& ok) {
  ok = false;
  const float until = Time::unscaledTime() + static_cast<float>(seconds);
  while (Time::unscaledTime() < until) {
    if (!AdShown(input_) && input_.idle() && Pressable(FindObject(name))) {
      co_await Press(FindObject(name), ok);
      if (ok) co_return;
    }
    co_await NextFrame();
  }
}

void SightBot::Steer(Vec3 point, float speed) {
  if (!tractorSeen_) {
    Release();
    return;
  }
  const float angle = Bearing(tractorForward_, Flat(point - tractorAt_));
  Drive(angle > 4 ? 1 : (angle < -4 ? -1 : 0), std::fabs(angle) > 60 ? speed * 0.5f : speed);
}

// Throttle up to a speed with the wheels turned left (1), right (-1) or straight (0). A
// tractor that stays put with the throttle held has run into something: it backs off for a
// moment, turning its nose the way it wants to go.
void SightBot::Drive(int turn, float speed) {
  const float now = Time::time();
  if (now < reverseUntil_) {
    Controls(-backTurn_, false, true);
    return;
  }
  // Then round it: a short way forward, still turned away from what it hit.
  if (now < detourUntil_) {
    turn = backTurn_;
    speed = std::min(speed, 3.0f);
  }
  const bool throttle = speed_ < speed;
  // Time spent standing for a task or a brake is no sign of being stuck.
  const bool resumed = now - lastDrive_ > 0.2f;
  lastDrive_ = now;
  if (resumed || !throttle || speed_ > 0.4f || !tractorSeen_) {
    stuckSince_ = now;
  } else if (now - stuckSince_ > 2.0f) {
    Log::Infof("sight bot: the tractor is stuck; backing off at {:.1f} s", now - levelStart_);
    // Stuck again close to the last place: try the other side.
    const bool again = glm::length(Flat(tractorAt_ - stuckAt_)) < 4.0f;
    backTurn_ = again ? -backTurn_ : (turn != 0 ? turn : 1);
    if (backTurn_ == 0) backTurn_ = 1;
    stuckAt_ = tractorAt_;
    reverseUntil_ = now + 1.5f;
    detourUntil_ = reverseUntil_ + 2.0f;
    stuckSince_ = detourUntil_;
  }
  Controls(turn, throttle, false);
}

void SightBot::Release() {
  input_.Hold({});
  input_.Touch({});
  wheelDown_ = false;
  stickDown_ = false;
}

// The driving controls on the screen, as a player's fingers work them: a finger on a pedal and
// one on a steering arrow (buttons), one turning the wheel round its hub, or one on the stick
// (which steers and drives) beside the brake pedal; with tilt, the fingers work the pedals and
// the keys steer. Where no on-screen control shows, the keys drive.
void SightBot::Controls(int turn, bool throttle, bool brake) {
  // A finger for each control: moving from one control to another is lifting one finger and
  // pressing with another, never a drag across (which would keep the first one held).
  enum : int { kThrottleFinger = 1, kBrakeFinger, kLeftFinger, kRightFinger, kWheelFinger,
               kStickFinger };
  UiManager* ui = Ui();
  GameObject* panel = ui && Visible(ui->VehicleUi.get()) ? ui->VehicleUi.get() : nullptr;
  std::map<int, Vec2> fingers;
  std::set<Key> keys;
  bool shown = false;
  auto finger = [&](int id, const char* name) {
    GameObject* go = panel ? ShownUnder(panel->transform(), name) : nullptr;
    Vec2 at;
    if (!go || !Pressable(go, at)) return false;
    fingers[id] = at;
    return true;
  };
  GameObject* wheel = panel ? ShownUnder(panel->transform(), "Wheel") : nullptr;
  GameObject* stick = panel ? ShownUnder(panel->transform(), "Stick") : nullptr;
  Vec2 at;
  if (stick && Pressable(stick, at)) {
    shown = true;
    const float r = 0.5f * stick->GetComponent<ui::RectTransform>()->GetWorldRect().width;
    // The same for a stick whose knob stays in the middle under the finger.
    const float now = Time::time();
    GameObject* knob = ShownUnder(stick->transform(), "Knob");
    const bool centred =
        !knob || glm::length(Vec2(knob->transform().position()) - at) < 0.05f * r;
    if (!stickDown_ || !centred) stickStraightSince_ = now;
    const bool lost = stickDown_ && now - stickGrabbed_ > 0.5f && now - stickStraightSince_ > 0.3f;
    const bool wanted = !brake && (throttle || turn != 0);
    if (!stickDown_ && wanted) stickGrabbed_ = now;
    stickDown_ = wanted && !lost;
    if (brake) {
      finger(kBrakeFinger, "Brake");
    } else if (stickDown_) {
      fingers[kStickFinger] = at + r * Vec2(turn > 0 ? -0.75f : (turn < 0 ? 0.75f : 0.0f), throttle ? 0.7f : 0.0f);
    }
  } else if (panel && (ShownUnder(panel->transform(), "Accelerator") || wheel)) {
    shown = true;
    if (throttle) finger(kThrottleFinger, "Accelerator");
    if (brake) finger(kBrakeFinger, "Brake");
    if (wheel && Pressable(wheel, at)) {
      // Grabbed at the top of the rim and carried round, a step a frame, towards full lock
      // (clockwise for the right); let go, it springs back.
      const float r = 0.4f * wheel->GetComponent<ui::RectTransform>()->GetWorldRect().width;
      // A wheel that stays straight under a finger carried round has not taken that finger
      // (it still follows one it lost while hidden): let go and take it again.
      const float now = Time::time();
      const Vec3 up = wheel->transform().up();
      if (!wheelDown_ || std::fabs(glm::degrees(std::atan2(up.x, up.y))) > 10.0f)
        wheelStraightSince_ = now;
      const bool lost = wheelDown_ && now - wheelGrabbed_ > 0.5f && now - wheelStraightSince_ > 0.3f;
      if (turn == 0 || lost) {
        wheelDown_ = false;
      } else if (!wheelDown_) {
        wheelDown_ = true;
        wheelAt_ = 90;
        wheelGrabbed_ = now;
      } else {
        const float want = turn < 0 ? -90.0f : 270.0f;
        wheelAt_ += std::clamp(want - wheelAt_, -25.0f, 25.0f);
      }
      if (wheelDown_) {
        const float a = glm::radians(wheelAt_);
        fingers[kWheelFinger] = at + r * Vec2(std::cos(a), std::sin(a));
      }
    } else if (turn != 0 && !(turn > 0 ? finger(kLeftFinger, "Steer Left")
                                       : finger(kRightFinger, "Steer Right"))) {
      // The tilt scheme's steering, without a phone to tilt.
      keys.insert(turn > 0 ? Key::Left : Key::Right);
    }
  }
  const std::string with = !shown ? "keys" : stick ? "stick" : wheel ? "wheel"
                         : ShownUnder(panel->transform(), "Steer Left") ? "buttons" : "tilt pedals";
  if ((throttle || brake || turn != 0) && with != drivenWith_) {
    drivenWith_ = with;
    Log::Infof("sight bot: driving with {}",
               with == "keys" ? std::string("the keys (no on-screen controls shown)")
                              : "the on-screen " + with);
  }
  if (!shown) {
    if (turn > 0) keys.insert(Key::Left);
    if (turn < 0) keys.insert(Key::Right);
    if (throttle) keys.insert(Key::Up);
    if (brake) keys.insert(Key::Down);
  }
  input_.Hold(std::move(keys));
  input_.Touch(std::move(fingers));
}

// The level's settings, as a player opens them: the gear, the scheme's button, Close.
Sequence SightBot::PickControls(int scheme, bool& ok) {
  ok = false;
  UiManager* ui = Ui();
  if (!ui) co_return;
  Release();
  co_await Press(ui->SettingBtn.get(), ok);
  if (!ok) co_return;
  const std::string name = "Control" + std::to_string(scheme);
  co_await PressNamed(name.c_str(), 3, ok);
  bool closed = false;
  co_await PressNamed("SettingsCloseButton", 3, closed);
  ok = ok && closed;
  Log::Infof("sight bot: picked the on-screen controls {} in the settings: {}", scheme,
             ok ? "done" : "failed");
}

Sequence SightBot::Brake() {
  for (int i = 0; i < 120 && speed_ >= 0.6f; ++i) {
    Controls(0, false, true);
    co_await NextFrame();
  }
  Release();
  co_await NextFrame();
  co_await NextFrame();
}

// The marker leads: on the screen it stands over the target, so the target lies along the
// camera's ray through the pin at the distance the marker reads; at an edge its arrow says
// which way to turn. Once it fades out close by, the place worked out last is where to go.
void SightBot::FollowMarker() {
  const std::string card = Ui() ? TextOf(Ui()->ObjectiveText) : "";
  if (!card.empty() && card != goalCard_) {
    goalCard_ = card;
    haveGoal_ = false;
  }
  const MarkerView m = ReadMarker();
  Camera* cam = Camera::main();
  if (m.shown && !m.atEdge && cam && tractorSeen_) {
    const Ray ray = cam->ScreenPointToRay(m.pin);
    // The point of the ray, seen from above, that lies the read distance from the tractor.
    const Vec2 o(ray.origin.x - tractorAt_.x, ray.origin.z - tractorAt_.z);
    Vec2 d(ray.direction.x, ray.direction.z);
    const float dl = glm::length(d);
    if (dl > 1e-3f) {
      d /= dl;
      const float b = glm::dot(o, d);
      const float c = glm::dot(o, o) - m.distance * m.distance;
      const float disc = b * b - c;
      const float t = disc >= 0 ? -b + std::sqrt(disc) : -b;
      goal_ = tractorAt_ + Vec3(o.x + d.x * t, 0, o.y + d.y * t);
      haveGoal_ = true;
    }
  }
  const float far = m.distance > 15 ? 6.0f : 3.5f;
  if (m.shown && m.atEdge) {
    haveGoal_ = false;
    const float c = std::cos(glm::radians(m.arrow)), s = std::sin(glm::radians(m.arrow));
    int turn = 0;
    if (c > 0.3f || (s < -0.7f && c >= 0))
      turn = -1;
    else if (c < -0.3f || s < -0.7f)
      turn = 1;
    Drive(turn, s > 0.7f ? far : 3.0f);
    return;
  }
  if (haveGoal_) {
    Steer(goal_, m.shown ? far : 2.5f);
    return;
  }
  // Nothing to go by: roll on slowly and look about.
  Drive(-1, 2.5f);
}

// Round the tractor's nose or tail to the door's side, then straight in: walking into the
// wheels would only push it. The door is found by its marking and arrow on the screen; until
// they are in view the farmer turns about.
Sequence SightBot::WalkToDoor(double seconds) {
  const float end = Time::time() + static_cast<float>(seconds);
  // The door by its marking on the ground.
  Ref<GameObject> door = FindObject("DoorMark");
  bool known = false;
  Vec3 doorAt{0}, centre{0}, along{0, 0, 1};
  std::vector<Vec3> path;
  size_t next = 0;
  while (Time::time() < end) {
    UiManager* ui = Ui();
    if (!ui || Pressable(ui->DoorBtn.get()) || !door) break;
    GameObject* farmer = FindWithTag("Player1");
    Vec3 farmerAt;
    Camera* cam = Camera::main();
    if (!farmer || !cam || !Seen(farmer, farmerAt)) {
      Release();
      co_await NextFrame();
      continue;
    }
    Vec3 seen;
    if (!known && Seen(door.get(), seen) && tractorSeen_) {
      known = true;
      doorAt = seen;
      centre = tractorAt_;
      Vec3 out = Flat(doorAt - centre);
      out = glm::length(out) > 0.1f ? glm::normalize(out) : Vec3(1, 0, 0);
      along = tractorForward_;
      const Vec3 from = Flat(farmerAt - centre);
      if (glm::dot(from, along) < 0) along = -along;
      if (glm::dot(from, out) < 2.0f) {
        path.push_back(centre + along * 6.0f + out * std::max(0.0f, glm::dot(from, out)));
        path.push_back(centre + along * 6.0f + out * 4.0f);
      }
      path.push_back(doorAt + out * 3.0f);
      path.push_back(doorAt);
    }
    if (!known) {
      input_.Touch({});
      input_.Hold({Key::D});
      co_await NextFrame();
      continue;
    }
    Vec3 d = Flat(path[next] - farmerAt);
    if (glm::length(d) < 0.8f && next + 1 < path.size()) {
      ++next;
      continue;
    }
    // The walk takes keys in the view's heading of when they went down and holds that frame
    // while any key is held, as a player sees it: the frame is the view as it was then.
    if (!walkFrameHeld_) walkFrame_ = glm::normalize(Flat(cam->transform().forward()));
    const Vec3 f = walkFrame_;
    const Vec3 r(f.z, 0, -f.x);  // the frame's right: its forward turned a quarter clockwise
    if (glm::length(d) > 0.01f) d = glm::normalize(d);
    std::set<Key> keys;
    if (glm::dot(d, f) > 0.38f) keys.insert(Key::W);
    if (glm::dot(d, f) < -0.38f) keys.insert(Key::S);
    if (glm::dot(d, r) > 0.38f) keys.insert(Key::D);
    if (glm::dot(d, r) < -0.38f) keys.insert(Key::A);
    walkFrameHeld_ = !keys.empty();
    input_.Touch({});
    input_.Hold(std::move(keys));
    co_await NextFrame();
  }
  walkFrameHeld_ = false;
  Release();
  co_await NextFrame();
}

// A task button showed: stop, press it if it is still there, and wait while the task runs (the
// driving controls go while the tractor is held) until the card moves on or the level is won.
Sequence SightBot::DoTask(GameObject* button) {
  Ref<GameObject> b = button;
  UiManager* ui = Ui();
  const bool door = ui && ui->DoorBtn.get() == button;
  if (!door) co_await Brake();
  // The card as it read before the press: attaching and loading move it on at once.
  const std::string card = Ui() ? TextOf(Ui()->ObjectiveText) : "";
  bool ok = false;
  if (b) co_await Press(b.get(), ok);
  if (!ok || door) co_return;
  Release();
  const float start = Time::time();
  while (Time::time() - start < 25) {
    ui = Ui();
    if (!ui || Visible(ui->Winpanel.get())) break;
    const bool controls = Visible(ui->VehicleUi.get());
    const std::string now = TextOf(ui->ObjectiveText);
    if (controls && Time::time() - start > 1.5f && !now.empty() && now != card) break;
    // The unloading ends the level without a new card; the bot stands and waits for the win.
    co_await NextFrame();
  }
  haveGoal_ = false;
}

uint32_t LookOf(GameObject& patch) {
  uint32_t look = 0, bit = 1;
  for (Transform* child : patch.transform().children()) {
    if (child->gameObject().activeSelf()) look |= bit;
    bit <<= 1;
  }
  return look;
}

// The patches the camera shows, with how they look now; the first look seen of a field, before
// any tool touches it, is what an unworked patch looks like.
void SightBot::LookAtPatches() {
  GameObject* crops = FindObject("Crops");
  if (!crops) return;
  const auto& children = crops->transform().children();
  if (patches_.size() != children.size()) {
    patches_.assign(children.size(), SeenPatch{});
    for (size_t k = 0; k < children.size(); ++k) patches_[k].object = &children[k]->gameObject();
  }
  for (SeenPatch& p : patches_) {
    Vec3 at;
    if (!Seen(p.object.get(), at)) continue;
    p.at = at;
    const uint32_t look = LookOf(*p.object);
    if (!p.seen || look != p.look) p.passed = false;
    p.look = look;
    // The field's marker over a patch still to do, while a tool works it.
    Transform* mark = p.object->transform().Find("Unworked");
    p.marked = mark && mark->gameObject().activeSelf();
    p.seen = true;
  }
}

bool SightBot::Unworked(const SeenPatch& p) const {
  return p.seen && !p.passed && haveBaseLook_ &&
         (p.look == baseLook_ || p.marked || (haveWorkingLook_ && p.look == workingLook_));
}

// Drives along a column's line from `from` to `to` (distances along the field's axis from the
// first patch seen), chasing a point a few metres ahead on the line, so the tractor turns onto
// it wherever it starts. Stops past the end, when the column has no unworked patch left in
// sight or memory, or when the level is won.
Sequence SightBot::DrivePass(float x, float from, float to, float speed, int column) {
  const float end = Time::time() + 40;
  const Vec3 origin = patches_.empty() ? Vec3(0) : patches_.front().at;
  const float dir = to > from ? 1.0f : -1.0f;
  auto inColumn = [&](const SeenPatch& p) {
    return static_cast<int>(std::lround(glm::dot(p.at - origin, across_) / patchSize_)) == column;
  };
  auto line = [&](float a) { return origin + across_ * x + along_ * a; };
  bool done = false;
  while (Time::time() < end) {
    UiManager* ui = Ui();
    if (!ui || Visible(ui->Winpanel.get()) || !Visible(ui->VehicleUi.get())) break;
    LookAtPatches();
    bool left = false;
    for (const SeenPatch& p : patches_)
      if (Unworked(p) && inColumn(p)) left = true;
    if (!left) break;
    if (!tractorSeen_) {
      co_await NextFrame();
      continue;
    }
    const float at = glm::dot(tractorAt_ - origin, along_);
    const float off = glm::dot(tractorAt_ - origin, across_) - x;
    if ((at - to) * dir > 0) {
      done = true;
      break;
    }
    const bool onLine =
        std::fabs(off) < patchSize_ * 0.4f && glm::dot(tractorForward_, along_ * dir) > 0.9f;
    // Patches the tool has just gone over count as done until they are seen again.
    if (onLine)
      for (SeenPatch& p : patches_)
        if (inColumn(p) && (glm::dot(p.at - origin, along_) - at) * dir < -patchSize_)
          p.passed = true;
    // Before the start the chase point waits at the start; then it runs ahead of the tractor.
    const float ahead = (at - from) * dir < 0 && std::fabs(off) > 1.0f
                            ? from - dir * 2.0f
                            : at + dir * std::max(5.0f, std::fabs(off) * 1.5f);
    Steer(line(ahead), onLine ? speed : speed * 0.75f);
    co_await NextFrame();
  }
  if (done)
    for (SeenPatch& p : patches_)
      if (inColumn(p)) p.passed = true;
  co_await Brake();
}

// Passes along the field's columns as seen: the grid comes from the spacing of the patches in
// view, each pass starts from the end the tractor is at, the nearest column with an unworked
// patch first. When none is known to be left but the bar is not full, it looks about.
Sequence SightBot::WorkField(double seconds) {
  const float end = Time::time() + static_cast<float>(seconds);
  while (Time::time() < end) {
    UiManager* ui = Ui();
    if (!ui || Visible(ui->Winpanel.get())) break;
    if (!Visible(ui->VehicleUi.get())) {
      Release();
      co_await NextFrame();
      continue;
    }
    // A full bar is a finished field: the win follows.
    const bool full = ui->CropFillImg && Visible(&ui->CropFillImg->gameObject()) &&
                      ui->CropFillImg->fillAmount() >= 0.999f;
    if (full) {
      co_await Brake();
      co_await NextFrame();
      continue;
    }
    LookAtPatches();
    std::vector<const SeenPatch*> seen;
    for (const SeenPatch& p : patches_)
      if (p.seen) seen.push_back(&p);
    if (seen.size() < 2 || !tractorSeen_) {
      FollowMarker();
      co_await NextFrame();
      continue;
    }
    // The grid: the closest pair of patches gives the spacing and one axis.
    float best = 1e9f;
    Vec3 axis(1, 0, 0);
    for (const SeenPatch* a : seen)
      for (const SeenPatch* b : seen) {
        const float d = glm::length(Flat(b->at - a->at));
        if (a != b && d > 0.5f && d < best) {
          best = d;
          axis = Flat(b->at - a->at) / d;
        }
      }
    patchSize_ = best;
    const Vec3 perp(-axis.z, 0, axis.x);
    // Passes run along whichever axis the tractor faces more when the work starts, and keep
    // that way for the whole field.
    if (!haveAxes_) {
      haveAxes_ = true;
      const bool first =
          std::fabs(glm::dot(axis, tractorForward_)) >= std::fabs(glm::dot(perp, tractorForward_));
      along_ = first ? axis : perp;
      across_ = first ? perp : axis;
    }
    const Vec3 origin = patches_.front().at;
    std::map<int, int> open;
    float lo = 1e9f, hi = -1e9f;
    for (const SeenPatch* p : seen) {
      const float a = glm::dot(p->at - origin, along_);
      lo = std::min(lo, a);
      hi = std::max(hi, a);
      if (Unworked(*p))
        ++open[static_cast<int>(std::lround(glm::dot(p->at - origin, across_) / patchSize_))];
    }
    if (open.empty()) {
      // None known to be left: what was driven over may have been missed; look again.
      bool any = false;
      for (SeenPatch& p : patches_)
        if (p.passed) {
          p.passed = false;
          any = true;
        }
      if (!any) {
        Drive(1, 3.0f);
        co_await NextFrame();
      }
      continue;
    }
    const float at = glm::dot(tractorAt_ - origin, across_) / patchSize_;
    int column = open.begin()->first;
    for (const auto& [c, n] : open)
      if (std::fabs(static_cast<float>(c) - at) < std::fabs(static_cast<float>(column) - at))
        column = c;
    const float x = static_cast<float>(column) * patchSize_;
    const float mid = (lo + hi) * 0.5f, half = (hi - lo) * 0.5f + patchSize_ * 0.5f;
    const float tractorAlong = glm::dot(tractorAt_ - origin, along_) - mid;
    const float dir = tractorAlong > 0 ? -1.0f : 1.0f;
    Log::Infof("sight bot: pass along column {} ({} open columns, {} patches seen) at {:.1f} s",
               column, open.size(), seen.size(), Time::time() - levelStart_);
    co_await DrivePass(x, mid - dir * (half + 2.0f), mid + dir * (half + 4.0f), 4.0f, column);
  }
  Release();
}

Sequence SightBot::OpenLevel(int mode, int level, bool& ok) {
  ok = false;
  for (int step = 0; step < 40; ++step) {
    for (int i = 0; i < 1200 && SceneManager::activeSceneIndex() != kMenuScene &&
                    SceneManager::activeSceneIndex() != kModeScene &&
                    SceneManager::activeSceneIndex() != kFarmScene;
         ++i)
      co_await NextFrame();
    const int scene = SceneManager::activeSceneIndex();
    if (scene == kFarmScene) {
      ok = true;
      co_return;
    }
    bool tapped = false;
    if (scene == kMenuScene) {
      co_await PressNamed("SaveNameButton", 0.2, tapped);
      if (!tapped) co_await PressNamed("GarageNextButton", 0.3, tapped);
      if (!tapped) co_await PressNamed("PlayButton", 2, tapped);
    } else if (scene == kModeScene) {
      const std::string modeButton = "ModeButton" + std::to_string(mode);
      co_await PressNamed(modeButton.c_str(), 3, tapped);
      GameObject* cell =
          FindObject("Mode" + std::to_string(mode) + "Level" + std::to_string(level));
      Transform* face = cell ? cell->transform().Find("Face") : nullptr;
      for (int i = 0; i < 120 && !(face && Pressable(&face->gameObject())); ++i)
        co_await NextFrame();
      if (!face || !Pressable(&face->gameObject())) co_return;  // the level is locked
      co_await Press(&face->gameObject(), tapped);
      co_await PressNamed("NextButton", 3, tapped);
    }
    for (int i = 0; i < 30 && SceneManager::activeSceneIndex() == scene; ++i) co_await NextFrame();
  }
}

Sequence SightBot::PlayLevel(int mode, int level, bool& won) {
  won = false;
  const float started = Time::time();
  levelStart_ = started;
  const auto wallStart = std::chrono::steady_clock::now();
  patches_.clear();
  tractor_ = nullptr;
  haveBaseLook_ = false;
  haveWorkingLook_ = false;
  haveAxes_ = false;
  haveGoal_ = false;
  reverseUntil_ = 0;
  detourUntil_ = 0;
  drivenWith_.clear();
  closeAt_ = -100;
  goalCard_.clear();
  bool driving = false;
  SetStage("waiting for the intro to end");
  while (Time::time() - started < levelTimeLimit) {
    UiManager* ui = Ui();
    if (SceneManager::activeSceneIndex() != kFarmScene || !ui) {
      co_await NextFrame();
      continue;
    }
    if (Visible(ui->Winpanel.get())) {
      won = true;
      break;
    }
    if (AdShown(input_) || Visible(ui->CutSceneObj.get())) {
      co_await NextFrame();
      continue;
    }
    // A zone's button counts when the marker's target is close (or the marker has faded out
    // there): a station passed on the way to another task is not the task.
    // The marker may move on to the next place as the tractor rolls into the zone, so a target
    // read as close a moment ago still counts.
    const MarkerView marker = ReadMarker();
    if (!marker.shown || (marker.distance >= 0 && marker.distance < 12)) closeAt_ = Time::time();
    const bool close = Time::time() - closeAt_ < 3.0f;
    GameObject* task = nullptr;
    for (GameObject* b : TaskButtons())
      if (Pressable(b) && (close || b == ui->DoorBtn.get())) task = b;
    if (task) {
      SetStage("pressing " + task->name() + " for '" + TextOf(ui->ObjectiveText) + "'");
      co_await DoTask(task);
      if (task == ui->DoorBtn.get()) driving = true;
      continue;
    }
    if (controls && !controlsPicked_ && Pressable(ui->SettingBtn.get())) {
      controlsPicked_ = true;
      bool ok = false;
      co_await PickControls(*controls, ok);
      if (!ok) {
        SetStage("picking the on-screen controls in the settings");
        break;
      }
      continue;
    }
    if (!driving) {
      GameObject* farmer = FindWithTag("Player1");
      Vec3 at;
      if (farmer && Seen(farmer, at)) {
        SetStage("walking to the tractor's door");
        co_await WalkToDoor(20);
      } else {
        co_await NextFrame();
      }
      continue;
    }
    if (!Visible(ui->VehicleUi.get())) {
      Release();
      co_await NextFrame();
      continue;
    }
    LookAtPatches();
    GameObject* tool = Pressable(ui->PloughBtn.get())    ? ui->PloughBtn.get()
                       : Pressable(ui->HarvestBtn.get()) ? ui->HarvestBtn.get()
                                                         : nullptr;
    const bool working = Visible(ui->StopPloghBtn.get()) || Visible(ui->StopHarvestBtn.get());
    if (tool && !working) {
      // The tool goes down once the field is near: an unworked-looking patch close ahead.
      uint32_t common = 0;
      std::map<uint32_t, int> looks;
      for (const SeenPatch& p : patches_)
        if (p.seen) ++looks[p.look];
      int most = 0;
      for (const auto& [look, n] : looks)
        if (n > most) {
          most = n;
          common = look;
        }
      bool near = false;
      for (const SeenPatch& p : patches_)
        if (p.seen && glm::length(Flat(p.at - tractorAt_)) < 14) near = true;
      if (near && most > 0) {
        SetStage("lowering the tool for '" + TextOf(ui->ObjectiveText) + "'");
        baseLook_ = common;
        haveBaseLook_ = true;
        co_await Brake();
        bool ok = false;
        co_await Press(tool, ok);
        // The field may mark what is left once a tool works it: the look most patches in
        // view take on then is unworked too.
        co_await Wait(0.3f);
        LookAtPatches();
        looks.clear();
        for (const SeenPatch& p : patches_)
          if (p.seen && p.look != baseLook_) ++looks[p.look];
        most = 0;
        for (const auto& [look, n] : looks)
          if (n > most) {
            most = n;
            workingLook_ = look;
          }
        haveWorkingLook_ = most > 1;
        continue;
      }
    }
    if (working) {
      SetStage("working the field");
      co_await WorkField(std::max(1.0f, levelTimeLimit - (Time::time() - started)));
      continue;
    }
    SetStage("following the marker for '" + TextOf(ui->ObjectiveText) + "'");
    FollowMarker();
    co_await NextFrame();
  }
  Release();
  if (!won) co_return;
  ReportWin(mode, level, static_cast<double>(Time::time() - started),
            std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count());
  co_await Wait(0.5f);
}

Sequence SightBot::Run() {
  DontDestroyOnLoad(gameObject());
  const CareerSpan span = CareerSpan::From(onlyMode, onlyLevel);
  do {
    for (int mode = span.firstMode; mode <= span.lastMode; ++mode) {
      span.OpenAskedLevel(mode);
      for (int level = span.firstLevel; level <= span.lastLevel; ++level) {
        bool ok = false;
        co_await OpenLevel(mode, level, ok);
        const std::string which =
            "mode " + std::to_string(mode) + " level " + std::to_string(level);
        if (!ok) {
          Finish(1, "could not open " + which);
          co_return;
        }
        bool won = false;
        co_await PlayLevel(mode, level, won);
        if (!won) {
          Finish(1, "could not win " + which + " (stuck " + stage_ + ")");
          co_return;
        }
        const bool next = level < span.lastLevel;
        co_await PressNamed(next ? "NextBtn" : "WinHomeBtn", 5, ok);
        if (!ok) {
          Finish(1, "no way on from the win panel of " + which);
          co_return;
        }
        for (int i = 0; i < 120 && SceneManager::activeSceneIndex() == kFarmScene; ++i)
          co_await NextFrame();
      }
    }
  } while (!stopWhenDone);
  Finish(0, "");
}

}  // namespace farm_bot
