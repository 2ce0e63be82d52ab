// The prize wheel: its segments, the weighted draw, the turn along an easing curve and the
// payout of the segment it stops on. The component sits on the wheel graphic; turning the
// object turns the wheel.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/object.hpp"
#include "rewards/animation_curve.hpp"
#include "rewards/tovo_reward.hpp"

namespace engine {
class GameObject;
namespace ui {
class Image;
class Text;
}  // namespace ui
}  // namespace engine

class SpinWheel : public engine::Behaviour {
 public:
  // What a paid spin costs, in coins.
  static constexpr int32_t kSpinPrice = 100;
  // Extra full turns of a spin: 3 to 8 inclusive; each turn adds this much time.
  static constexpr int kMinTurns = 3;
  static constexpr int kMaxTurns = 8;
  static constexpr float kSecondsPerTurn = 1.5f;

  std::vector<Tovo_Reward> prize;
  std::vector<rewards::AnimationCurve> animationCurves;
  bool spinning = false;
  float anglePerItem = 0;
  int32_t randomTime = 0;
  int32_t itemNumber = 0;
  std::vector<engine::Ref<engine::ui::Image>> _rewardSprites;
  std::vector<engine::Ref<engine::ui::Text>> _rewardTexts;
  engine::Ref<engine::GameObject> rewardPanel;
  engine::Ref<engine::ui::Image> rewardPanelsprite;
  engine::Ref<engine::ui::Text> rewardPaneltext;
  std::vector<int32_t> _probabilityList;

  void Start() override;
  void Update() override;
  void OnDisable() override;

  // paid 1 charges kSpinPrice; anything else spins for nothing. Ignored while turning, and a
  // paid spin the wallet cannot cover is refused.
  void Spin(int paid);

  // The wheel's angle about its facing axis, 0 to 360.
  float CurrentAngle() const;
  // Seconds the current (or last) spin lasts.
  float duration() const { return duration_; }
  float targetAngle() const { return target_; }

  // One weighted draw from the table: the index of a segment.
  int32_t Draw() const;

  // Builds the draw table from the priorities: segment i appears priority(i) times.
  static std::vector<int32_t> BuildProbabilityList(const std::vector<Tovo_Reward>& prizes);

 private:
  engine::Sequence Turn();
  void SetAngle(float degrees);
  void PayOut(bool showPanel);

  float duration_ = 0;
  float target_ = 0;
  engine::SequenceHandle turn_;
};
