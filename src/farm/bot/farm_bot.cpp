// The farm bot's play: the menus' buttons to open a level, then the farmer to the door, the
// tractor to each task zone in the level's objective order, a pass-by-pass run over the field
// until every patch has counted, and the win panel's Next (or Home after a mode's last level).
#include "farm/bot/farm_bot.hpp"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "farm/crop_manager.hpp"
#include "farm/game_manager.hpp"
#include "menus/app_controller.hpp"
#include "menus/currency_manager.hpp"
#include "menus/level_selection.hpp"
#include "platform/camera_rig/third_person_controller.hpp"
#include "platform/camera_rig/virtual_camera.hpp"
#include "platform/core/log.hpp"
#include "platform/core/prefab.hpp"
#include "platform/core/time.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/prefs/prefs.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/selectable.hpp"
#include "scenes/farm/farm_level_data.hpp"

namespace farm_bot {

using namespace engine;
using scenes::farm::LevelData;
using scenes::farm::ZoneData;
using scenes::farm::ZoneKind;

// down_ holds the fingers the engine has been told about and wanted_ those that should be down.
// Each poll brings the first in line with the second, lifts before presses, and then runs at most
// one queued step.
void FarmBotInput::PollInput() {
  for (Key k : {Key::W, Key::A, Key::S, Key::D, Key::Up, Key::Down, Key::Left, Key::Right})
    Input::SetKey(k, held_.count(k) > 0);
  for (auto it = down_.begin(); it != down_.end();) {
    if (wanted_.count(it->first)) {
      ++it;
      continue;
    }
    Input::TouchUp(it->first, it->second);
    it = down_.erase(it);
  }
  for (const auto& [id, at] : wanted_) {
    auto it = down_.find(id);
    if (it == down_.end()) {
      Input::TouchDown(id, at);
      down_[id] = at;
    } else if (it->second != at) {
      Input::TouchMove(id, at);
      it->second = at;
    }
  }
  if (steps_.empty()) return;
  // The step leaves the queue before it runs, so it may queue further steps itself. One step per
  // poll puts a press and its release in separate frames.
  auto step = std::move(steps_.front());
  steps_.pop_front();
  step();
}

// Only queues the tap; PollInput carries it out. With a finger still down it takes three polls:
// the first lifts the finger, the second presses and the third releases.
void FarmBotInput::Tap(Vec2 at) {
  held_.clear();
  wanted_.clear();
  // Fingers still down lift in a frame of their own, so the tap is a press of its own.
  if (!down_.empty()) steps_.push_back([] {});
  steps_.push_back([at] { Input::PointerDown(0, at); });
  steps_.push_back([at] { Input::PointerUp(0, at); });
}

namespace {

constexpr int kFarmScene = 4;
constexpr int kModeScene = 2;
constexpr int kMenuScene = 1;

bool Shown(const std::string& name) {
  GameObject* go = FindObject(name);
  return go && go->activeInHierarchy();
}

// The centre of a shown widget that takes taps; false otherwise.
bool TapPoint(GameObject* go, Vec2& out) {
  if (!go || !go->activeInHierarchy()) return false;
  auto* rt = go->GetComponent<ui::RectTransform>();
  if (!rt) return false;
  // Only a Button that is not interactable is refused; a widget without a Button passes on its
  // rectangle alone. `out` is written on success only.
  if (auto* b = go->GetComponent<ui::Button>(); b && !b->IsInteractable()) return false;
  out = rt->GetWorldRect().center();
  return true;
}

GameObject* Tractor() {
  GameManager* gm = GameManager::Instance.get();
  return gm ? gm->InstantiatedTractror.get() : nullptr;
}

// Zero without a tractor or a body, so Brake ends at once instead of waiting for something that
// cannot slow down.
float Speed() {
  GameObject* t = Tractor();
  auto* rb = t ? t->GetComponent<Rigidbody>() : nullptr;
  return rb ? glm::length(rb->velocity()) : 0.0f;
}

// Collected afresh on each call and not kept across frames, so the pointers do not outlive a scene
// change. Only direct children of "Crops" are looked at.
std::vector<CropManager*> Patches() {
  std::vector<CropManager*> out;
  if (GameObject* crops = FindObject("Crops"))
    for (Transform* child : crops->transform().children())
      if (auto* c = child->gameObject().GetComponent<CropManager>()) out.push_back(c);
  return out;
}

// No patches means false. DriveThrough stops when this is true, so otherwise a ring course on a
// level without crops would end before it began.
bool AllCounted() {
  const auto p = Patches();
  if (p.empty()) return false;
  for (CropManager* c : p)
    if (!c->onecheck) return false;
  return true;
}

// An ad shown over the game (after Next or Home) closes once its countdown allows.
bool AdShown(FarmBotInput& input) {
  GameObject* close = FindObject("Close");
  if (!close || !close->activeInHierarchy()) return false;
  Vec2 at;
  if (input.idle() && TapPoint(close, at)) input.Tap(at);
  // True even while the close button takes no taps yet, so that TapWhenShown holds its own tap
  // back until the ad is gone.
  return true;
}

}  // namespace

void FarmBot::Start() { StartSequence(Run()); }

// An empty `why` means success and logs nothing. The keys are let go in either case.
void FarmBot::Finish(int code, std::string why) {
  exitCode = code;
  failure = std::move(why);
  input_.Hold({});
  if (!failure.empty()) Log::Error("Autoplay: " + failure);
}

// Waits in unscaled time, so it also works while the game's time stands still. ok says that the
// tap was made, not that the button did its work; on a timeout it stays false. The caller goes on
// only after the press and release have been played out.
Sequence FarmBot::TapWhenShown(const char* name, double seconds, bool& ok) {
  ok = false;
  const float until = Time::unscaledTime() + static_cast<float>(seconds);
  while (Time::unscaledTime() < until) {
    Vec2 at;
    if (!AdShown(input_) && input_.idle() && TapPoint(FindObject(name), at)) {
      input_.Tap(at);
      while (!input_.idle()) co_await NextFrame();
      co_await NextFrame();
      ok = true;
      co_return;
    }
    co_await NextFrame();
  }
}

void FarmBot::Steer(Vec3 point, float speed) {
  GameObject* t = Tractor();
  if (!t) return;
  Vec3 to = point - t->transform().position();
  to.y = 0;
  Vec3 f = t->transform().forward();
  f.y = 0;
  // Positive: the point lies to the left, seen from above.
  const float angle = std::atan2(f.x * to.z - f.z * to.x, f.x * to.x + f.z * to.z) * 57.29578f;
  // For a point more than 60 degrees off, the speed limit is halved: at 5 the throttle is released
  // from 2.5 up, which keeps the turn tight. Nothing brakes here; the tractor just coasts down.
  const bool sharp = std::fabs(angle) > 60;
  std::set<Key> keys;
  // Facing +Z with the point towards -X the angle is +90, so Left is held. Within 4 degrees
  // neither key is, which keeps the steering from flicking from side to side.
  if (angle > 4) keys.insert(Key::Left);
  if (angle < -4) keys.insert(Key::Right);
  if (Speed() < (sharp ? speed * 0.5f : speed)) keys.insert(Key::Up);
  input_.Hold(std::move(keys));
}

// Holds Down until the speed is under 0.6, for at most 120 frames, then lets two frames pass with
// the keys released before the caller acts.
Sequence FarmBot::Brake() {
  for (int i = 0; i < 120 && Speed() >= 0.6f; ++i) {
    input_.Hold({Key::Down});
    co_await NextFrame();
  }
  input_.Hold({});
  co_await NextFrame();
  co_await NextFrame();
}

// ok becomes true only when the widget `until` shows. With a reach above zero the walk also ends
// near the target; with zero it goes on until the widget shows or the time is up. The time is game
// time, unlike in TapWhenShown.
Sequence FarmBot::WalkTo(Vec3 target, const char* until, double seconds, bool& ok, float reach) {
  ok = false;
  const float end = Time::time() + static_cast<float>(seconds);
  while (Time::time() < end) {
    if (Shown(until)) {
      ok = true;
      break;
    }
    GameObject* farmer = FindObject("Farmer");
    GameObject* cam = CameraRig::MainCamera();
    if (farmer && cam) {
      Vec3 d = target - farmer->transform().position();
      d.y = 0;
      // Arriving leaves ok false. The caller takes that as the cue for its next point, not as a
      // failure.
      if (reach > 0 && glm::length(d) < reach) break;
      // The walk reads keys in the camera's heading of when they went down (held while any
      // is), so the keys are chosen in that frame.
      Vec3 f = cam->transform().forward();
      if (auto* walker = farmer->GetComponent<ThirdPersonController>()) f = walker->inputForward();
      f.y = 0;
      f = glm::normalize(f);
      // The frame's right: its forward turned a quarter clockwise from above.
      const Vec3 r(f.z, 0, -f.x);
      if (glm::length(d) > 0.01f) d = glm::normalize(d);
      std::set<Key> keys;
      // 0.38 is about the sine of 22.5 degrees, which splits the circle into eight equal headings.
      // A target 10 degrees to the right gives W alone; one at 45 degrees scores 0.71 on both axes
      // and gives W and D.
      if (glm::dot(d, f) > 0.38f) keys.insert(Key::W);
      if (glm::dot(d, f) < -0.38f) keys.insert(Key::S);
      if (glm::dot(d, r) > 0.38f) keys.insert(Key::D);
      if (glm::dot(d, r) < -0.38f) keys.insert(Key::A);
      input_.Hold(std::move(keys));
    }
    co_await NextFrame();
  }
  input_.Hold({});
  if (!ok && reach <= 0)
    if (GameObject* farmer = FindObject("Farmer")) {
      const Vec3 p = farmer->transform().position();
      Log::Infof(
          "farm bot: the farmer stands at ({:.1f}, {:.1f}, {:.1f}), short of ({:.1f}, {:.1f}, "
          "{:.1f})",
          p.x, p.y, p.z, target.x, target.y, target.z);
    }
  co_await NextFrame();
}

// Steers at the target until the widget `until` shows or the time is up, and brakes in both cases,
// so the tractor is slow when the caller taps. It does not stop for reaching the target alone.
Sequence FarmBot::DriveTo(Vec3 target, const char* until, double seconds, float speed, bool& ok) {
  ok = false;
  const float end = Time::time() + static_cast<float>(seconds);
  while (Time::time() < end) {
    if (Shown(until)) {
      ok = true;
      break;
    }
    Steer(target, speed);
    co_await NextFrame();
  }
  co_await Brake();
}

// TapWhenShown sets ok again, so true means that the button both appeared and was tapped.
Sequence FarmBot::DriveAndTap(Vec3 where, const char* button, double seconds, bool& ok) {
  co_await DriveTo(where, button, seconds, 5.0f, ok);
  if (ok) co_await TapWhenShown(button, 2, ok);
}

// Gives no result: it ends alike when the points are passed, the time is up, the tractor is gone
// or the patches have all counted. Callers that need to know must check for themselves, as
// WorkField does.
Sequence FarmBot::DriveThrough(std::vector<Vec3> points, double seconds, float speed, float reach) {
  size_t next = 0;
  const float end = Time::time() + static_cast<float>(seconds);
  while (next < points.size() && Time::time() < end && !AllCounted()) {
    GameObject* t = Tractor();
    if (!t) break;
    Vec3 to = points[next] - t->transform().position();
    to.y = 0;
    if (glm::length(to) < reach) {
      ++next;
      // No frame is awaited here, so several points already within reach are passed in the same
      // frame.
      continue;
    }
    Steer(points[next], speed);
    co_await NextFrame();
  }
  co_await Brake();
}

// Passes along the field's columns, each driven from the end the tractor is at, the nearest
// column with an uncounted patch first, until every patch has counted.
Sequence FarmBot::WorkField(Vec3 centre, float heading, int columns, int rows, float patch,
                            double seconds, bool& ok) {
  ok = false;
  const float rad = glm::radians(heading);
  // Field-local (x, z) to the world and back: the field turns about +Y by its heading.
  auto toWorld = [&](float x, float z) {
    return centre +
           Vec3(x * std::cos(rad) + z * std::sin(rad), 0, -x * std::sin(rad) + z * std::cos(rad));
  };
  // The result's y is the field's z. With a heading of 90, local (0, 1) lies at centre + (1, 0,
  // 0), and this turns it back into (0, 1).
  auto toLocal = [&](Vec3 p) {
    const Vec3 d = p - centre;
    return Vec2(d.x * std::cos(rad) - d.z * std::sin(rad),
                d.x * std::sin(rad) + d.z * std::cos(rad));
  };
  const float halfZ = patch * static_cast<float>(rows) * 0.5f;
  // The centre of the first column: four columns of width 2 lie at -3, -1, 1 and 3.
  const float startX = -patch * static_cast<float>(columns) * 0.5f + patch * 0.5f;
  const float end = Time::time() + static_cast<float>(seconds);
  // Four passes per column at most, so a patch that never counts cannot hold the bot here for
  // good. The time is checked between passes; one under way has its own 40 seconds.
  for (int pass = 0; pass < columns * 4 && Time::time() < end; ++pass) {
    if (AllCounted()) break;
    std::vector<int> open;
    for (int c = 0; c < columns; ++c) {
      const float x = startX + patch * static_cast<float>(c);
      for (CropManager* crop : Patches())
        if (!crop->onecheck &&
            std::fabs(toLocal(crop->transform().position()).x - x) < patch * 0.5f) {
          open.push_back(c);
          break;
        }
    }
    GameObject* t = Tractor();
    if (open.empty() || !t) break;
    const Vec2 at = toLocal(t->transform().position());
    int best = open.front();
    for (int c : open)
      if (std::fabs(startX + patch * static_cast<float>(c) - at.x) <
          std::fabs(startX + patch * static_cast<float>(best) - at.x))
        best = c;
    const float x = startX + patch * static_cast<float>(best);
    // Drives away from the end the tractor is at: from a positive z towards the negative. With
    // halfZ at 10 the points are then at z 19, 14.5 and -15: the first two line the tractor up
    // with the column, the last carries it clear of the far edge.
    const float dir = at.y > 0 ? -1.0f : 1.0f;
    const float lead = 9.0f;
    std::vector<Vec3> path;
    path.push_back(toWorld(x, -dir * (halfZ + lead)));
    path.push_back(toWorld(x, -dir * (halfZ + lead * 0.5f)));
    path.push_back(toWorld(x, dir * (halfZ + 5.0f)));
    co_await DriveThrough(std::move(path), 40, 4.0f, 2.0f);
  }
  ok = AllCounted();
}

// Each step looks at the active scene and makes that screen's move, so it can begin on any of
// them. It gives up with ok false after 40 steps or on a locked level.
Sequence FarmBot::OpenLevel(int mode, int level, bool& ok) {
  ok = false;
  // From wherever the last level left the game: the main menu's Play, the mode screen's mode,
  // level and Next, then the garage's Next.
  for (int step = 0; step < 40; ++step) {
    for (int i = 0; i < 1200 && SceneManager::activeSceneIndex() != kMenuScene &&
                    SceneManager::activeSceneIndex() != kModeScene &&
                    SceneManager::activeSceneIndex() != kFarmScene;
         ++i)
      co_await NextFrame();
    const int scene = SceneManager::activeSceneIndex();
    if (scene == kFarmScene) {
      // The farm counts only if it holds the level asked for. With another level selected it fails
      // at once instead of leaving the scene.
      ok = AppController::SelectedMode == mode && AppController::SelectedLevel == level;
      co_return;
    }
    bool tapped = false;
    if (scene == kMenuScene) {
      // The first two buttons may well not be up, so they get short waits, and Play is tried last.
      // The first one tapped ends the step, and the next step looks at the scene again.
      co_await TapWhenShown("SaveNameButton", 0.2, tapped);
      if (!tapped) co_await TapWhenShown("GarageNextButton", 0.3, tapped);
      if (!tapped) co_await TapWhenShown("PlayButton", 2, tapped);
    } else if (scene == kModeScene) {
      const std::string modeButton = "ModeButton" + std::to_string(mode);
      co_await TapWhenShown(modeButton.c_str(), 3, tapped);
      GameObject* cell =
          FindObject("Mode" + std::to_string(mode) + "Level" + std::to_string(level));
      Transform* face = cell ? cell->transform().Find("Face") : nullptr;
      Vec2 at;
      for (int i = 0; i < 120 && !(face && TapPoint(&face->gameObject(), at)); ++i)
        co_await NextFrame();
      if (!face || !TapPoint(&face->gameObject(), at)) co_return;  // the level is locked
      input_.Tap(at);
      while (!input_.idle()) co_await NextFrame();
      co_await TapWhenShown("NextButton", 3, tapped);
    }
    // The tapped button loads another scene: let it go.
    for (int i = 0; i < 30 && SceneManager::activeSceneIndex() == scene; ++i) co_await NextFrame();
  }
}

// Every early return leaves won false, and stage_ then tells Run where the level got stuck. The
// order is fixed: the intro, the door, the objectives, the field and the win panel.
Sequence FarmBot::PlayLevel(int mode, int level, bool& won) {
  won = false;
  const auto modes = scenes::farm::LoadModes();
  const LevelData data = scenes::farm::LoadLevel(scenes::farm::LevelName(modes, mode, level));
  const float started = Time::time();
  const auto wallStart = std::chrono::steady_clock::now();
  const double limit = levelTimeLimit;
  // Game seconds left of the level's limit, never under 1, so a step begun late still gets a short
  // try.
  auto left = [&] { return std::max(1.0, limit - (Time::time() - started)); };
  bool ok = false;

  // The intro ends with the farmer on foot; walk to the door and get in.
  stage_ = "waiting for the intro to end";
  // The intro starts once the level is set up, and the farmer may walk only after it.
  for (int i = 0; i < 60 * 5 && !Shown("CutScene"); ++i) co_await NextFrame();
  // The waits are counted in frames and simply run out; a missing farmer or door is caught further
  // on.
  for (int i = 0; i < 60 * 40 && (Shown("CutScene") || !Shown("Farmer")); ++i) co_await NextFrame();
  co_await Wait(1.0f);
  GameObject* door = FindObject("DoorZone");
  if (!door) co_return;
  stage_ = "walking to the tractor's door";
  // Round the tractor's nose or tail to the door's side, then straight in: walking into the
  // wheels would only push the tractor away.
  for (int attempt = 0; attempt < 3 && !ok; ++attempt) {
    door = FindObject("DoorZone");
    GameObject* tractor = Tractor();
    GameObject* farmer = FindObject("Farmer");
    if (!door || !tractor || !farmer) break;
    const Vec3 at = door->transform().position();
    const Vec3 centre = tractor->transform().position();
    Vec3 out = at - centre;
    out.y = 0;
    // Falls back to +X when the door lies almost over the tractor's centre, where there is no
    // direction to normalise.
    out = glm::length(out) > 0.1f ? glm::normalize(out) : Vec3(1, 0, 0);
    Vec3 along = tractor->transform().forward();
    along.y = 0;
    along = glm::normalize(along);
    const Vec3 from = farmer->transform().position() - centre;
    // Points `along` at whichever end of the tractor the farmer is nearer, so that he takes the
    // shorter way round.
    if (glm::dot(from, along) < 0) along = -along;
    std::vector<Vec3> path;
    // Under 2 units out on the door's side he still has the tractor to get round. From 3 units on
    // the far side the dot is -3, so he goes to the point 6 units past the nose or tail, then 4
    // units out, then to the spot before the door.
    if (glm::dot(from, out) < 2.0f) {
      path.push_back(centre + along * 6.0f + out * glm::max(0.0f, glm::dot(from, out)));
      path.push_back(centre + along * 6.0f + out * 4.0f);
    }
    path.push_back(at + out * 3.0f);
    for (const Vec3& p : path) {
      co_await WalkTo(p, "DoorBtn", 15, ok, 0.8f);
      if (ok) break;
    }
    // A reach of zero keeps him walking into the door until its button shows.
    if (!ok) co_await WalkTo(at, "DoorBtn", 10, ok, 0);
  }
  if (!ok) co_return;
  co_await TapWhenShown("DoorBtn", 2, ok);
  if (!ok) co_return;
  for (int i = 0; i < 240 && !Shown("VehicleUi"); ++i) co_await NextFrame();

  const auto task = [this](Vec3 where, const char* button, double seconds, bool& done) {
    return DriveAndTap(where, button, seconds, done);
  };
  // The animals of the level's pen stand in the trolley, then out in the yard.
  const ZoneData* pen = data.Zone(data.grainTrigger);
  const std::string herd = std::to_string(pen ? pen->transportId : 0);
  const std::string loaded = "Idle " + herd, unloaded = "Group " + herd;
  for (const auto& o : data.objectives) {
    stage_ = "objective '" + o.text + "'";
    if (o.target == "rings") {
      std::vector<Vec3> ring;
      for (const auto& r : data.rings) ring.push_back(r.position);
      // The loop goes on even when the time ran out with rings left, as DriveThrough reports
      // nothing back.
      co_await DriveThrough(ring, std::min(180.0, left()), 5.0f, 2.5f);
      continue;
    }
    const auto* zone = data.Zone(o.target);
    if (!zone) continue;
    const Vec3 at = zone->at.position;
    if (zone->kind == ZoneKind::Fuel || zone->kind == ZoneKind::Repair) {
      co_await task(at, zone->kind == ZoneKind::Fuel ? "FuelBtn" : "RepairBtn",
                    std::min(90.0, left()), ok);
      if (!ok) co_return;
      // The bar fills while the tractor stands.
      for (int i = 0; i < 60 * 20 && !Shown("VehicleUi"); ++i) co_await NextFrame();
    } else if (zone->kind == ZoneKind::Attach) {
      co_await task(at, "AttachBtn", std::min(90.0, left()), ok);
      if (!ok) co_return;
      co_await Wait(0.5f);
    } else if (zone->kind == ZoneKind::Load) {
      co_await task(at, "TransportBtn", std::min(90.0, left()), ok);
      if (!ok) co_return;
      // The tractor stands here until the herd shows in the trolley, for up to 1200 frames;
      // running out of them is not treated as a failure.
      for (int i = 0; i < 60 * 20 && !Shown(loaded); ++i) co_await NextFrame();
    } else if (zone->kind == ZoneKind::Unload) {
      // A ring course on the way is driven first, when the level has one and no objective of
      // its own.
      bool ringsObjective = false;
      for (const auto& other : data.objectives) ringsObjective |= other.target == "rings";
      if (!data.rings.empty() && !ringsObjective) {
        std::vector<Vec3> ring;
        for (const auto& r : data.rings) ring.push_back(r.position);
        co_await DriveThrough(ring, std::min(180.0, left()), 5.0f, 2.5f);
      }
      // Without a grainTrigger the load is let out by a button. With one there is nothing to tap:
      // the drive ends when the herd's group shows in the yard.
      if (data.grainTrigger.empty()) {
        co_await task(at, "GrainFillOutBtn", std::min(90.0, left()), ok);
      } else {
        co_await DriveTo(at, unloaded.c_str(), std::min(90.0, left()), 5.0f, ok);
      }
      if (!ok) co_return;
    }
  }
  if (data.field.present) {
    stage_ = "working the field";
    co_await TapWhenShown(data.IsHarvestLevel ? "HarvestBtn" : "PloughBtn", 3, ok);
    if (!ok) co_return;
    co_await WorkField(data.field.centre, data.field.heading, data.field.columns, data.field.rows,
                       data.field.patchSize, left(), ok);
    if (!ok) co_return;
  }
  stage_ = "waiting for the win panel";
  input_.Hold({});
  for (int i = 0; i < 60 * 30 && !Shown("Winpanel"); ++i) co_await NextFrame();
  if (!Shown("Winpanel")) co_return;
  won = true;
  ReportWin(mode, level, static_cast<double>(Time::time() - started),
            std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count());
}

// A level given without a mode applies to every mode: with three modes and level 3 the span is
// modes 0 to 2, level 3 alone in each.
CareerSpan CareerSpan::From(std::optional<int> onlyMode, std::optional<int> onlyLevel) {
  CareerSpan s;
  const int modes = static_cast<int>(scenes::farm::LoadModes().size());
  s.firstMode = onlyMode.value_or(0);
  s.lastMode = onlyMode ? s.firstMode : modes - 1;
  s.firstLevel = onlyLevel.value_or(0);
  s.lastLevel = onlyLevel ? s.firstLevel : menus::kLevelsPerMode - 1;
  s.asked = onlyLevel.has_value();
  return s;
}

// Raises the saved unlock and never lowers it. Without it OpenLevel would find the asked level
// locked and give up.
void CareerSpan::OpenAskedLevel(int mode) const {
  if (asked && menus::UnlockedLevel(mode) < firstLevel)
    Prefs::SetInt(menus::UnlockedLevelsKey(mode), firstLevel);
}

void ReportWin(int mode, int level, double gameSeconds, double wallSeconds) {
  const int coins = CurrencyManager::instance ? CurrencyManager::instance->GetCoins() : 0;
  std::printf("farm mode %d level %d: won in %.1f game s (%.1f wall s), coins %d\n", mode, level,
              gameSeconds, wallSeconds, coins);
  // Flushed so that each win is out at once, even when the output goes to a pipe and the run lasts
  // long.
  std::fflush(stdout);
}

Sequence FarmBot::Run() {
  // The sequence runs on this object while the menus and the farm load over one another, so it has
  // to survive scene changes.
  DontDestroyOnLoad(gameObject());
  const CareerSpan span = CareerSpan::From(onlyMode, onlyLevel);
  // Without stopWhenDone the span starts over after its last level, and only a failure ends the
  // run.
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
          // stage_ is worded to finish this sentence, as in "(stuck working the field)".
          Finish(1, "could not win " + which + " (stuck " + stage_ + ")");
          co_return;
        }
        // Next goes on within the mode; after a mode's last level (or a single level) home.
        const bool next = level < span.lastLevel;
        co_await TapWhenShown(next ? "NextBtn" : "WinHomeBtn", 5, ok);
        if (!ok) {
          Finish(1, "no way on from the win panel of " + which);
          co_return;
        }
        // OpenLevel judges by the active scene, so the level just won gets up to 120 frames to go.
        // While it is still up, OpenLevel would answer at once from the farm instead of going
        // through the menus.
        for (int i = 0; i < 120 && SceneManager::activeSceneIndex() == kFarmScene; ++i)
          co_await NextFrame();
      }
    }
  } while (!stopWhenDone);
  Finish(0, "");
}

}  // namespace farm_bot
