// The shop opened from the gameplay bar: the player's cash and a "Cash for Ads" offer that
// pays 100 cash for a watched rewarded video.
#pragma once

#include <cstdint>
#include <string>

#include "harvest/core/game_view.hpp"
#include "harvest/core/hud.hpp"
#include "harvest/core/hud_manager.hpp"
#include "harvest/core/injection.hpp"
#include "harvest/core/mediator.hpp"
#include "harvest/flow/game_model.hpp"
#include "harvest/hud/hud_forward.hpp"
#include "platform/core/object.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/selectable.hpp"

namespace Game::UI::Hud {

// Has no model of its own, unlike the garage's PlayerSlotView: its three texts come in through
// Initialize, and it raises no click event but hands its button out through Button().
class ShopSlotView : public BaseHud {
 public:
  engine::ui::Button* Button() const { return _button.get(); }
  void Initialize(const std::string& title, int32_t amount, const std::string& price);

  void OnEnable() override {}
  void OnDisable() override {}

  // Set by the layout.
  engine::Ref<engine::ui::Button> _button;
  engine::Ref<engine::ui::Text> _titleText;
  engine::Ref<engine::ui::Text> _amountText;
  engine::Ref<engine::ui::Text> _priceText;
};

class ShopHudView : public BaseHudWithModel<Domain::GameModel> {
 public:
  engine::ui::Button* CloseButton() const { return _closeButton.get(); }
  // A plain pointer taken from the Ref that the layout sets; the view keeps the reference, so
  // callers must not delete the slot.
  ShopSlotView* CashForAdsSlot() const { return _cashForAdsSlot.get(); }

  void OnEnable() override {}
  void OnDisable() override {}

  // Set by the layout.
  engine::Ref<engine::ui::Button> _closeButton;
  engine::Ref<engine::ui::Text> _cashText;
  engine::Ref<ShopSlotView> _cashForAdsSlot;

 protected:
  // Runs through the model base class; _cashText has no getter, unlike the close button and the
  // slot that the mediator reaches.
  void OnModelChanged(Domain::GameModel& model) override;
};

class ShopHudMediator : public Core::UI::Mediator<ShopHudView> {
 public:
  // Covers play; the back key does what its close button does.
  bool IsModal() const override { return true; }
  bool Back() override {
    // Calls the handler directly, so closing by key must not depend on the button having been
    // pressed.
    OnCloseButtonClick();
    return true;
  }

  static constexpr const char* _cashForAdsWord = "Cash for Ads";
  // The icon is a sprite tag inside the string, so the slot needs only a text field for its price.
  static constexpr const char* _cashForAdsPrice = "<sprite=\"AdsIcon\" index=0> Watch";
  static constexpr const char* _cashForAdsID = "cashForAds";
  static constexpr int32_t _cashForAdsAmount = 100;

  ~ShopHudMediator() override;

 protected:
  void Show() override;
  void Hide() override;

 private:
  void UpdateSlotVisibility();
  void OnCloseButtonClick();
  void OnCashForAdsButtonClick();
  void OnRewardUser(const std::string& ID);

  // Null until the Injections list below fills it, so the constructor cannot use it.
  Managers::HudManager* _hudManager = nullptr;
  GameManager* _gameManager = nullptr;
  GameView* _gameView = nullptr;
  // Not in the Injections list, unlike the three pointers above: it stays null until this class's
  // own code assigns it.
  AdsController* _adsController = nullptr;

 public:
  using Injections = Injection::Fields<&ShopHudMediator::_hudManager,
                                       &ShopHudMediator::_gameManager, &ShopHudMediator::_gameView>;
};

}  // namespace Game::UI::Hud
