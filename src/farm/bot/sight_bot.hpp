// The farm career's bot that plays by sight: it knows only what is drawn. It finds widgets by
// their roles in the level's interface registry and presses one only when it is active,
// visible, inside the screen and the top-most target under the pointer; it steers by the
// waypoint marker's drawn arrow and distance text, reads the task card and the field's
// progress bar, and sees the tractor, the farmer, the door marking and the crop patches only
// while the real camera projects them onto the screen. What it saw it may remember.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "farm/bot/farm_bot.hpp"
#include "platform/core/component.hpp"
#include "platform/core/math.hpp"

namespace farm_bot {

// What counts as seen, the rules every look of the bot goes through.
namespace sight {
// A widget a player sees: active, not faded out, its centre on the screen.
bool Visible(engine::GameObject* go);
// A button a player can press: seen, interactable, and a tap at its centre (written to `at`)
// reaches it or a child of it, not something drawn over it.
bool Pressable(engine::GameObject* go, engine::Vec2& at);
// The world point the main camera shows of `world`, when it lies in front of the camera,
// within its clip planes and inside its view; nothing behind or off the screen is seen.
bool InView(engine::Vec3 world, engine::Vec3& seen);
}  // namespace sight

class SightBot : public engine::Behaviour {
 public:
  std::optional<int> onlyMode;
  std::optional<int> onlyLevel;
  // The on-screen control scheme to pick in the first level's settings (0 buttons, 1 tilt,
  // 2 wheel, 3 stick); none plays with the stored one.
  std::optional<int> controls;
  bool stopWhenDone = true;
  // Game seconds a level may take before the bot gives up on it: what a new player should
  // need at most.
  float levelTimeLimit = 400.0f;

  static inline int exitCode = -1;
  static inline std::string failure;

  explicit SightBot(FarmBotInput& input) : input_(input) {}
  void Start() override;
  void LateUpdate() override;

 private:
  // A crop patch as last seen: where it lies and which of its layers were drawn.
  struct SeenPatch {
    engine::Ref<engine::GameObject> object;
    engine::Vec3 at{0};
    uint32_t look = 0;
    bool seen = false;
    bool passed = false;  // driven over since it was last seen unworked
    bool marked = false;  // its orange still-to-do marker shows
  };

  engine::Sequence Run();
  engine::Sequence OpenLevel(int mode, int level, bool& ok);
  engine::Sequence PlayLevel(int mode, int level, bool& won);
  engine::Sequence Press(engine::GameObject* widget, bool& ok);
  engine::Sequence PressNamed(const char* name, double seconds, bool& ok);
  engine::Sequence Brake();
  engine::Sequence PickControls(int scheme, bool& ok);
  engine::Sequence WalkToDoor(double seconds);
  engine::Sequence DoTask(engine::GameObject* button);
  engine::Sequence WorkField(double seconds);
  engine::Sequence DrivePass(float x, float from, float to, float speed, int column);
  void FollowMarker();
  void Steer(engine::Vec3 point, float speed);
  void Drive(int turn, float speed);
  // Works the driving controls shown: turn 1 left, -1 right; brake also drives backwards.
  void Controls(int turn, bool throttle, bool brake);
  // Lets go of every key and finger.
  void Release();
  void LookAtPatches();
  bool Unworked(const SeenPatch& p) const;
  void Finish(int code, std::string why);
  // What the bot is doing, logged when it changes and named when a level is lost.
  void SetStage(std::string stage);

  FarmBotInput& input_;
  std::string stage_;
  float levelStart_ = 0;
  // The tractor's drawn model, found once a level.
  engine::Ref<engine::GameObject> tractor_;
  // The finger on the steering wheel: where round the hub it is (degrees, 90 at the top).
  bool wheelDown_ = false;
  bool controlsPicked_ = false;
  float closeAt_ = -100;  // when the marker last read its target as close
  std::string drivenWith_;  // the on-screen controls last driven with, for the log
  float wheelAt_ = 90;
  float wheelGrabbed_ = 0;
  float wheelStraightSince_ = 0;
  // The finger on the stick, and the same watch on its knob.
  bool stickDown_ = false;
  float stickGrabbed_ = 0;
  float stickStraightSince_ = 0;
  // The tractor as last seen, and its speed worked out from how far it moved between frames.
  bool tractorSeen_ = false;
  engine::Vec3 tractorAt_{0};
  engine::Vec3 tractorForward_{0, 0, 1};
  // The walking frame: the view's heading when the walking keys went down, held while any is.
  engine::Vec3 walkFrame_{0, 0, 1};
  bool walkFrameHeld_ = false;
  float speed_ = 0;
  // Backing off after running into something.
  float stuckSince_ = 0;
  float lastDrive_ = -1;
  float reverseUntil_ = 0;
  float detourUntil_ = 0;
  engine::Vec3 stuckAt_{1e6f};
  int backTurn_ = 0;
  // Where the marker's target was last worked out to lie, and for which task card.
  bool haveGoal_ = false;
  engine::Vec3 goal_{0};
  std::string goalCard_;
  std::vector<SeenPatch> patches_;
  bool haveBaseLook_ = false;
  bool haveAxes_ = false;
  uint32_t baseLook_ = 0;
  // The look of a patch still to do while the tool works, when the field marks those.
  bool haveWorkingLook_ = false;
  uint32_t workingLook_ = 0;
  // The field's grid as worked out from the patches seen.
  engine::Vec3 across_{1, 0, 0};
  engine::Vec3 along_{0, 0, 1};
  float patchSize_ = 3;
};

}  // namespace farm_bot
