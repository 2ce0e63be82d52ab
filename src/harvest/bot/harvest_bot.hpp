// The autoplay bot: walks from the splash into the harvest mode and plays it through the real
// input path (taps on buttons, swipes on the swipe surface), printing one line per level.
#pragma once

#include <deque>
#include <functional>
#include <string>

#include "platform/core/component.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/math.hpp"

namespace bot {

// Feeds the bot's pointer gestures at the start of frames, where a real device's events go.
class BotInput : public engine::EngineSystem {
 public:
  void PollInput() override;
  void Push(std::function<void()> step) { steps_.push_back(std::move(step)); }
  bool idle() const { return steps_.empty(); }
  void Clear() { steps_.clear(); }

  void Tap(engine::Vec2 at);
  void Swipe(engine::Vec2 from, engine::Vec2 to, int frames = 4);

 private:
  std::deque<std::function<void()>> steps_;
};

class HarvestBot : public engine::Behaviour {
 public:
  // Play every shipped layout once, then finish (headless); otherwise keep playing.
  bool playEachLayoutOnce = true;
  // Game seconds a level may take before the bot gives up on it.
  float levelTimeLimit = 900.0f;

  // Set once the bot is done: 0 when every layout was finished, 1 otherwise.
  static inline int exitCode = -1;
  static inline std::string failure;

  explicit HarvestBot(BotInput& input) : input_(input) {}
  void Start() override;

 private:
  engine::Sequence Run();
  engine::Sequence EnterHarvestMode();
  engine::Sequence PlayLevel(int layoutIndex, bool& won);
  engine::Sequence WaitForInput();
  void Finish(int code, std::string why);

  BotInput& input_;
};

// Centre of a named active widget in screen pixels; false when it is not shown.
bool WidgetCentre(const std::string& name, engine::Vec2& out);

}  // namespace bot
