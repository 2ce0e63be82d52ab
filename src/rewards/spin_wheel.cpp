// The prize wheel.
#include "rewards/spin_wheel.hpp"

#include <cmath>

#include <fmt/format.h>

#include "menus/currency_manager.hpp"
#include "platform/app/application.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/core/random.hpp"
#include "platform/core/time.hpp"
#include "platform/core/transform.hpp"
#include "platform/input/input.hpp"
#include "platform/ui/graphic.hpp"

using engine::Log::Info;

std::vector<int32_t> SpinWheel::BuildProbabilityList(const std::vector<Tovo_Reward>& prizes) {
  std::vector<int32_t> list;
  for (size_t i = 0; i < prizes.size(); ++i) {
    for (int32_t n = 0; n < prizes[i].priority; ++n) list.push_back(static_cast<int32_t>(i));
  }
  return list;
}

int32_t SpinWheel::Draw() const {
  if (_probabilityList.empty()) return 0;
  const int pick = engine::Random::Range(0, static_cast<int>(_probabilityList.size()));
  return _probabilityList[static_cast<size_t>(pick)];
}

void SpinWheel::Start() {
  for (size_t i = 0; i < prize.size(); ++i) {
    if (i < _rewardSprites.size() && _rewardSprites[i]) {
      _rewardSprites[i]->SetSprite(prize[i].Sprite());
    }
    if (i < _rewardTexts.size() && _rewardTexts[i]) _rewardTexts[i]->SetText(prize[i]._name);
  }
  spinning = false;
  anglePerItem = prize.empty() ? 0.0f : static_cast<float>(360 / static_cast<int>(prize.size()));
  _probabilityList = BuildProbabilityList(prize);
}

void SpinWheel::Update() {
  // A tester's shortcut: a free turn that leaves the timer alone. Never in a player's build.
  if (engine::Application::isDebugBuild() && engine::Input::GetKeyDown(engine::Key::Space)) {
    Spin(0);
  }
}

void SpinWheel::Spin(int paid) {
  if (spinning) return;
  if (_probabilityList.empty() || animationCurves.empty()) {
    engine::Log::Warning("The wheel has no segment that can win or no curve to turn along");
    return;
  }
  if (!gameObject().activeInHierarchy()) {
    // The turn runs on the wheel itself; a hidden wheel could not show it or pay it out.
    engine::Log::Warning("The wheel is not on screen; spin refused");
    return;
  }
  if (paid == 1) {
    CurrencyManager* wallet = CurrencyManager::instance.get();
    // A spin the player cannot pay for does not happen: the wallet would refuse the coins and
    // the prize would be free.
    if (!wallet || wallet->GetCoins() < kSpinPrice) {
      Info("Not enough coins for a spin");
      return;
    }
    wallet->SubtractCoins(kSpinPrice);
  }
  randomTime = engine::Random::Range(kMinTurns, kMaxTurns + 1);
  itemNumber = Draw();
  Info(fmt::format("Number: {}", itemNumber));
  duration_ = static_cast<float>(randomTime) * kSecondsPerTurn;
  target_ = anglePerItem * static_cast<float>(itemNumber) + static_cast<float>(randomTime) * 360.0f;
  spinning = true;
  turn_ = StartSequence(Turn());
}

float SpinWheel::CurrentAngle() const {
  float z = std::fmod(transform().localEulerAngles().z, 360.0f);
  if (z < 0) z += 360.0f;
  // A hair below a whole turn reads as 0, so a wheel resting on segment 0 starts from 0.
  if (z > 359.999f) z = 0;
  return z;
}

void SpinWheel::SetAngle(float degrees) {
  transform().SetLocalEulerAngles(engine::Vec3(0, 0, degrees));
}

engine::Sequence SpinWheel::Turn() {
  spinning = true;
  float timer = 0;
  const float start = CurrentAngle();
  const float span = target_ - start;
  const int curve = engine::Random::Range(0, static_cast<int>(animationCurves.size()));
  Info(fmt::format("Animation Curve No. : {}", curve));
  while (timer < duration_) {
    SetAngle(start +
             span * animationCurves[static_cast<size_t>(curve)].Evaluate(timer / duration_));
    timer += engine::Time::deltaTime();
    co_await engine::NextFrame();
  }
  SetAngle(start + span);
  spinning = false;
  turn_ = {};
  PayOut(true);
}

void SpinWheel::OnDisable() {
  // Leaving the menu mid-turn must not swallow the prize that was already drawn (and maybe paid
  // for): the wheel snaps to it and pays at once.
  if (!spinning) return;
  if (turn_) StopSequence(turn_);
  turn_ = {};
  SetAngle(target_);
  spinning = false;
  PayOut(false);
}

void SpinWheel::PayOut(bool showPanel) {
  if (itemNumber < 0 || static_cast<size_t>(itemNumber) >= prize.size()) return;
  const Tovo_Reward& won = prize[static_cast<size_t>(itemNumber)];
  if (showPanel) {
    if (rewardPanelsprite) rewardPanelsprite->SetSprite(won.Sprite());
    if (rewardPaneltext) rewardPaneltext->SetText(won._name);
    if (rewardPanel) rewardPanel->SetActive(true);
  }
  rewards::PayOut(won._rewards);
}
