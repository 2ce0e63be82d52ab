// The level-complete HUD: counts up the level's cash and the cash left on the field, advances
// the progress towards the next vehicle not yet owned, offers the rewarded videos (double,
// recover, take the vehicle) and, on close, banks the cash and starts the next level.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "harvest/core/game_view.hpp"
#include "harvest/core/hud.hpp"
#include "harvest/core/hud_manager.hpp"
#include "harvest/core/injection.hpp"
#include "harvest/core/mediator.hpp"
#include "harvest/flow/game_config.hpp"
#include "harvest/flow/game_model.hpp"
#include "harvest/hud/hud_forward.hpp"
#include "harvest/level/collectibles.hpp"
#include "platform/core/math.hpp"
#include "platform/core/object.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/selectable.hpp"

namespace Game::UI::Hud {

class LevelCompleteHudView : public BaseHud {
 public:
  engine::ui::Button* CloseButton() const { return _closeButton.get(); }
  engine::ui::Button* HomeButton() const { return _homeButton.get(); }
  engine::ui::Button* AdsCashLvlButton() const { return _adsCashLvlButton.get(); }
  engine::ui::Button* AdsCashLvlLostButton() const { return _adsCashLvlLostButton.get(); }
  engine::ui::Button* AdsGetPlayerButton() const { return _adsGetPlayerButton.get(); }
  engine::ui::Button* SelectPlayerButton() const { return _selectPlayerButton.get(); }
  engine::ui::Button* BuyPlayerButton() const { return _buyPlayerButton.get(); }
  engine::ui::Text* BuyPlayerButtonText() const { return _buyPlayerButtonText.get(); }
  engine::ui::Text* CashLvlText() const { return _cashLvlText.get(); }
  engine::ui::Text* CashLvlLostText() const { return _cashLvlLostText.get(); }
  engine::ui::Text* PlayerProgressText() const { return _playerProgressText.get(); }
  engine::ui::Image* PlayerIconFillImage() const { return _playerIconFillImage.get(); }
  engine::GameObject* CashLvlHolder() const { return _cashLvlHolder.get(); }
  engine::GameObject* CashLvlLostHolder() const { return _cashLvlLostHolder.get(); }
  engine::GameObject* PlayerHolder() const { return _playerHolder.get(); }
  engine::GameObject* SelectedText() const { return _selectedText.get(); }
  engine::ui::RectTransform* CashLvlPopup() const { return _cashLvlPopup.get(); }
  engine::ui::RectTransform* CashLvlLostPopup() const { return _cashLvlLostPopup.get(); }

  // None hides the vehicle block.
  void SetPlayer(const Config::PlayerConfig* playerConfig);
  void UpdatePlayerProgress(float playerProgress);
  void UpdateCashLvl(int32_t cashLvl);
  void UpdateCashLvlLost(int32_t cashLvlLost);
  void SetCashLvlPopupAnchor(engine::Vec2 anchor);
  void SetCashLvlLostPopupAnchor(engine::Vec2 anchor);
  // Lights `stars` of the three; none shows the row at all when the field has no par.
  void SetStars(int32_t stars, int32_t moves, int32_t par);
  int32_t ShownStars() const { return _shownStars; }

  void OnEnable() override {}
  void OnDisable() override {}

  // Set by the layout.
  engine::Ref<engine::ui::Button> _closeButton;
  engine::Ref<engine::ui::Button> _homeButton;
  engine::Ref<engine::ui::Text> _cashLvlText;
  engine::Ref<engine::ui::RectTransform> _cashLvlPopup;
  engine::Ref<engine::ui::RectTransform> _cashLvlLostPopup;
  engine::Ref<engine::GameObject> _cashLvlHolder;
  engine::Ref<engine::GameObject> _cashLvlLostHolder;
  engine::Ref<engine::ui::Text> _cashLvlLostText;
  engine::Ref<engine::GameObject> _playerHolder;
  engine::Ref<engine::ui::Image> _playerIcon;
  engine::Ref<engine::ui::Image> _playerIconDark;
  engine::Ref<engine::ui::Text> _playerLabel;
  engine::Ref<engine::ui::Text> _playerProgressText;
  engine::Ref<engine::ui::Image> _playerIconFillImage;
  engine::Ref<engine::ui::Button> _adsCashLvlButton;
  engine::Ref<engine::ui::Button> _adsCashLvlLostButton;
  engine::Ref<engine::ui::Button> _adsGetPlayerButton;
  engine::Ref<engine::ui::Button> _selectPlayerButton;
  engine::Ref<engine::ui::Button> _buyPlayerButton;
  engine::Ref<engine::ui::Text> _buyPlayerButtonText;
  engine::Ref<engine::GameObject> _selectedText;
  engine::Ref<engine::GameObject> _starsHolder;
  std::array<engine::Ref<engine::ui::Image>, 3> _starImages;
  engine::Ref<engine::ui::Text> _movesText;

 private:
  int32_t _shownStars = 0;
};

class LevelCompleteHudMediator : public Core::UI::Mediator<LevelCompleteHudView> {
 public:
  // Each ID goes out with ShowRewarded and comes back in OnRewardUser, which tells the rewards
  // apart by it, so the three must stay distinct.
  static constexpr const char* _adsCashLvlID = "adsCashLvl";
  static constexpr const char* _adsCashLvlLostID = "adsCashLvlLost";
  static constexpr const char* _adsGetPlayerID = "adsGetPlayer";
  // Length of the count-up in seconds.
  static constexpr float _duration = 1.5f;
  // Horizontal anchor of a cash popup while its video button is shown; without the button it sits
  // at the x of _cashPopupAnchor.
  static constexpr float _cashPopupAnchorX = 0.3f;
  // The harvest mode's scene, loaded again for the next level.
  static constexpr int kHarvestScene = 5;

  ~LevelCompleteHudMediator() override;

  // The cash the close button will bank.
  int32_t CashLvl() const { return _cashLvl; }
  int32_t PlayerProgressTarget() const { return _playerProgressTarget; }
  // Null when every configured vehicle is already owned.
  const Config::PlayerConfig* OfferedPlayer() const { return _playerConfig; }

  // The count, the offers and what was bought go on as they were on the new view.
  void Rehome(IHud* view, bool shown) override;

 protected:
  void Show() override;
  void Hide() override;

 private:
  void WireButtons();
  void UnwireButtons();
  // Draws the whole screen from this showing's state: the count where it stands, and once it
  // has ended the offers as they stand.
  void Redraw();
  void ShowCountOnly(LevelCompleteHudView& view);
  void OnUpdate();
  void OnComplete();
  void UpdateCashLvlVisibility();
  void UpdateCashLvlLostVisibility();
  void UpdateGetPlayerVisibility();
  void SetBuyPlayerButton();
  bool IsRewardedLoaded() const;

  void OnCloseButtonClick();
  void OnHomeButtonClick();
  // Banks the level's cash, stores the vehicle progress and advances the level; false when
  // this showing has banked already.
  bool Bank();
  void OnAdsCashLvlButtonClick();
  void OnAdsCashLvlLostButtonClick();
  void OnAdsGetPlayerButtonClick();
  void OnSelectPlayerButonClick();
  void OnBuyPlayerButtonClick();
  void OnRewardUser(const std::string& ID);
  void OnRewardedUpdated();

  GameManager* _gameManager = nullptr;
  States::GameStateManager* _gameStateManager = nullptr;
  GameView* _gameView = nullptr;
  Config::GameConfig* _config = nullptr;
  Managers::HudManager* _hudManager = nullptr;
  Level::LevelView* _levelView = nullptr;
  int32_t _playerProgress = 0;
  int32_t _playerProgressTarget = 0;
  int32_t _cashLvl = 0;
  int32_t _cashLvlLost = 0;
  float _timeElapsed = 0;
  std::array<int32_t, 3> _progressValues{3, 4, 5};
  engine::Vec2 _cashPopupAnchor{0, 0};
  const Config::PlayerConfig* _playerConfig = nullptr;
  int32_t _actualPrice = 0;
  bool _isDoubled = false;
  bool _banked = false;
  // The count has ended; the vehicle on offer was taken (bought or by the video); selected.
  bool _counted = false;
  bool _owned = false;
  bool _selected = false;
  // Dies with the mediator, which makes the weak copies held by the tween's lambdas expire. The
  // char's value is irrelevant, but a second shared owner would defeat the check.
  std::shared_ptr<char> _life = std::make_shared<char>();

 public:
  using Injections = Injection::Fields<
      &LevelCompleteHudMediator::_gameManager, &LevelCompleteHudMediator::_gameStateManager,
      &LevelCompleteHudMediator::_gameView, &LevelCompleteHudMediator::_config,
      &LevelCompleteHudMediator::_hudManager, &LevelCompleteHudMediator::_levelView>;
};

}  // namespace Game::UI::Hud
