// The settings opened from the gameplay bar: a close button and, in debug builds, two
// developer buttons (add cash; wipe every saved key and start the game over).
#pragma once

#include <cstdint>

#include "harvest/core/game_view.hpp"
#include "harvest/core/hud.hpp"
#include "harvest/core/hud_manager.hpp"
#include "harvest/core/injection.hpp"
#include "harvest/core/mediator.hpp"
#include "harvest/flow/game_model.hpp"
#include "platform/core/object.hpp"
#include "platform/ui/graphic.hpp"  // before selectable.hpp, which needs Graphic complete
#include "platform/ui/selectable.hpp"

namespace Game::UI::Hud {

class SettingsHudView : public BaseHud {
 public:
  engine::ui::Button* CloseButton() const { return _closeButton.get(); }
  engine::ui::Button* AddCashButton() const { return _addCashButton.get(); }
  engine::ui::Button* ResetButton() const { return _resetButton.get(); }

  void OnEnable() override {}
  void OnDisable() override {}

  // Set by the layout.
  engine::Ref<engine::ui::Button> _closeButton;
  engine::Ref<engine::ui::Button> _addCashButton;
  engine::Ref<engine::ui::Button> _resetButton;
};

class SettingsHudMediator : public Core::UI::Mediator<SettingsHudView> {
 public:
  // Covers play; the back key does what its close button does.
  bool IsModal() const override { return true; }
  bool Back() override {
    OnCloseButtonClick();
    return true;
  }

  static constexpr int32_t _cash = 10000;
  // The splash scene, where a wiped game starts over.
  static constexpr int kFirstScene = 0;

  ~SettingsHudMediator() override;

 protected:
  void Show() override;
  void Hide() override;

 private:
  void OnCloseButtonClick();
  void OnAddCashButtonClick();
  void OnResetButtonClick();

  Managers::HudManager* _hudManager = nullptr;
  GameView* _gameView = nullptr;
  GameManager* _gameManager = nullptr;

 public:
  using Injections =
      Injection::Fields<&SettingsHudMediator::_hudManager, &SettingsHudMediator::_gameView,
                        &SettingsHudMediator::_gameManager>;
};

}  // namespace Game::UI::Hud
