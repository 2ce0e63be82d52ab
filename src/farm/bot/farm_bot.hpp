// The farm career's autoplay bot: from the splash through the menus into the farm, then every
// level of a mode in turn, played through the keyboard and pointer taps a player would make.
// It prints one line per won level and stops at the first level it cannot win in time.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "platform/core/component.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/math.hpp"
#include "platform/input/input.hpp"

namespace farm_bot {

// Feeds the bot's keys and taps at the start of a frame, where a device's events arrive.
// What both farm bots play: the modes and levels of a run, from --mode and --level.
struct CareerSpan {
  int firstMode = 0, lastMode = 0, firstLevel = 0, lastLevel = 0;
  // A level asked for by number is opened for the bot; the rest are earned in turn.
  static CareerSpan From(std::optional<int> onlyMode, std::optional<int> onlyLevel);
  void OpenAskedLevel(int mode) const;
  bool asked = false;
};

// The one line a bot prints for a won level.
void ReportWin(int mode, int level, double gameSeconds, double wallSeconds);

class FarmBotInput : public engine::EngineSystem {
 public:
  void PollInput() override;
  // The keys held from the next frame on; every other driving key is released.
  void Hold(std::set<engine::Key> keys) { held_ = std::move(keys); }
  // The fingers held on the screen from the next frame on, by id (a finger that goes lifts, one
  // that moves drags); every other finger lifts.
  void Touch(std::map<int, engine::Vec2> fingers) { wanted_ = std::move(fingers); }
  // A tap lifts every key and finger first.
  void Tap(engine::Vec2 at);
  bool idle() const { return steps_.empty(); }

 private:
  std::set<engine::Key> held_;
  std::map<int, engine::Vec2> wanted_, down_;
  std::deque<std::function<void()>> steps_;
};

class FarmBot : public engine::Behaviour {
 public:
  // Which part of the career to play: every mode from 0 (no mode), one mode from level 0
  // (a mode), or one level (both).
  std::optional<int> onlyMode;
  std::optional<int> onlyLevel;
  // Headless the bot stops after the last level; in a window it keeps replaying.
  bool stopWhenDone = true;
  // Game seconds a level may take before the bot gives up on it.
  float levelTimeLimit = 600.0f;

  static inline int exitCode = -1;
  static inline std::string failure;

  explicit FarmBot(FarmBotInput& input) : input_(input) {}
  void Start() override;

 private:
  engine::Sequence Run();
  engine::Sequence OpenLevel(int mode, int level, bool& ok);
  engine::Sequence PlayLevel(int mode, int level, bool& won);
  engine::Sequence TapWhenShown(const char* name, double seconds, bool& ok);
  // Walks the farmer until the named widget shows, or within `reach` of the target when it is
  // above 0.
  engine::Sequence WalkTo(engine::Vec3 target, const char* until, double seconds, bool& ok,
                          float reach);
  // Drives towards a point until the named widget shows.
  engine::Sequence DriveTo(engine::Vec3 target, const char* until, double seconds, float speed,
                           bool& ok);
  engine::Sequence DriveAndTap(engine::Vec3 where, const char* button, double seconds, bool& ok);
  engine::Sequence DriveThrough(std::vector<engine::Vec3> points, double seconds, float speed,
                                float reach);
  engine::Sequence Brake();
  engine::Sequence WorkField(engine::Vec3 centre, float heading, int columns, int rows, float patch,
                             double seconds, bool& ok);
  void Steer(engine::Vec3 point, float speed);
  void Finish(int code, std::string why);

  FarmBotInput& input_;
  std::string stage_;  // what the bot was doing, for the failure message
};

}  // namespace farm_bot
