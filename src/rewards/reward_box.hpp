// The reward chest: whenever it is shown it counts an amount of coins or experience up on
// screen, adds it to its own total and then offers OK to close.
#pragma once

#include <cstdint>

#include "platform/core/component.hpp"
#include "platform/core/object.hpp"

namespace engine {
class GameObject;
namespace ui {
class Image;
class Text;
}  // namespace ui
}  // namespace engine

class RewardBox : public engine::Behaviour {
 public:
  enum class RewardType : int32_t { xp = 0, coins = 1, card = 2 };

  static constexpr const char* kCoinsKey = "coins";
  static constexpr const char* kXpKey = "Xp";
  static constexpr float kStepSeconds = 0.01f;

  engine::Ref<engine::ui::Image> AvatarImg;
  RewardType mRewardType = RewardType::xp;
  int32_t cardId = 0;
  int32_t numCards = 0;
  engine::Ref<engine::ui::Text> cardNameText;
  engine::Ref<engine::ui::Text> cardLevelText;
  engine::Ref<engine::ui::Text> cardNeededText;
  engine::Ref<engine::ui::Text> cardsFoundText;
  engine::Ref<engine::ui::Image> FillBar;
  engine::Ref<engine::GameObject> Hint;
  engine::Ref<engine::GameObject> CharacterCard;
  engine::Ref<engine::GameObject> CoinsCard;
  engine::Ref<engine::GameObject> XpCard;
  engine::Ref<engine::ui::Text> TotalCashText;
  engine::Ref<engine::ui::Text> TotalCashText2;
  engine::Ref<engine::GameObject> highlightCash;
  int32_t Cashtogive = 0;
  engine::Ref<engine::GameObject> OkBtn;
  bool Rewarded = false;
  int32_t CardsNeeded = 1;
  int32_t Level = 1;

  void OnEnable() override;
  void OK();

  // How far the counter jumps with `stillToCount` left: big jumps for big amounts, single
  // units over the last ten.
  static int32_t CountStep(int32_t stillToCount);

 private:
  engine::Sequence Chest();
  engine::Sequence CountCoins();
  engine::Sequence CountXp();
  engine::Sequence Count();
};
