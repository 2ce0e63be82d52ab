// The level-complete HUD: the count-up, the progress towards the next vehicle, the rewarded
// videos and the close that banks the cash and starts the next level.
#include "harvest/hud/level_complete_hud.hpp"

#include <algorithm>
#include <memory>
#include <string>

#include "ads/ads_controller.hpp"
#include "ads/ads_manager.hpp"
#include "harvest/flow/game_states.hpp"
#include "harvest/flow/harvest_game_manager.hpp"
#include "harvest/flow/stars.hpp"
#include "harvest/hud/button_wiring.hpp"
#include "harvest/hud/not_enough_cash_hud.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/random.hpp"
#include "platform/core/tween.hpp"
#include "platform/prefs/prefs.hpp"
#include "platform/render/sprite.hpp"

namespace Game::UI::Hud {

namespace {

using UpdatedHandler = Core::Delegate<void()>;
using RewardHandler = Core::Delegate<void(const std::string&)>;

// OnComplete reads this back from the store and writes it again, so the key exists after the first
// finished count even if it was missing before.
constexpr const char* kLevelKey = "Level";
// Set to 1 in OnComplete only, so a HUD hidden before its count ends leaves it as it was.
constexpr const char* kTutorialKey = "HarvestTutorial";
// The price is appended straight after the sprite tag, so the icon stands in front of the amount
// on the second line.
constexpr const char* kBuyNowLabel = "Buy Now\n<sprite=\"CashIcon\" index=0>";

// One point serves as both anchors, so the popup is pinned to a spot in its parent and not
// stretched between two. A reference the layout left empty is skipped.
void SetAnchor(engine::ui::RectTransform* rect, engine::Vec2 anchor) {
  if (rect != nullptr) rect->SetAnchors(anchor, anchor);
}

// The share of a counter shown at count position t. In double precision: a float cannot hold
// every 32-bit amount, and the full amount must show exactly once the count has ended.
int32_t Counted(int32_t amount, float t) {
  // 500 at 0.5 gives 250, and the cast drops any fraction. At 1 the amount comes back whole:
  // 16777217 stays itself, where a float product would give 16777216.
  return static_cast<int32_t>(static_cast<double>(amount) * static_cast<double>(t));
}

}  // namespace

// The config is only read here and not kept by the view; the mediator holds it and passes it again
// after a change of view.
void LevelCompleteHudView::SetPlayer(const Config::PlayerConfig* playerConfig) {
  if (playerConfig == nullptr) {
    SetShown(_playerHolder, false);
    return;
  }
  SetShown(_playerHolder, true);
  // One sprite serves both icon images, so they cannot show different vehicles.
  const engine::Sprite* icon = engine::Sprites::Get(playerConfig->Icon);
  if (auto* bright = _playerIcon.get()) bright->SetSprite(icon);
  if (auto* dark = _playerIconDark.get()) dark->SetSprite(icon);
  if (auto* label = _playerLabel.get()) label->SetText(playerConfig->Label);
}

// Takes a percentage, not a share. The text drops the fraction, so 42.9 reads 42%, while the fill
// image gets 0.429. At 100 the text is hidden and only the full icon remains.
void LevelCompleteHudView::UpdatePlayerProgress(float playerProgress) {
  SetShown(_playerProgressText, playerProgress < 100.0f);
  if (auto* text = _playerProgressText.get()) {
    text->SetText(std::to_string(static_cast<int32_t>(playerProgress)) + "%");
  }
  if (auto* fill = _playerIconFillImage.get()) fill->SetFillAmount(playerProgress / 100.0f);
}

void LevelCompleteHudView::UpdateCashLvl(int32_t cashLvl) {
  if (auto* text = _cashLvlText.get()) text->SetText(std::to_string(cashLvl));
}

void LevelCompleteHudView::UpdateCashLvlLost(int32_t cashLvlLost) {
  if (auto* text = _cashLvlLostText.get()) text->SetText(std::to_string(cashLvlLost));
}

void LevelCompleteHudView::SetCashLvlPopupAnchor(engine::Vec2 anchor) {
  SetAnchor(_cashLvlPopup.get(), anchor);
}

void LevelCompleteHudView::SetCashLvlLostPopupAnchor(engine::Vec2 anchor) {
  SetAnchor(_cashLvlLostPopup.get(), anchor);
}

// A par of 0 or less hides the whole row, yet the colours and the text are still set, so the row
// is up to date if a later call shows it.
void LevelCompleteHudView::SetStars(int32_t stars, int32_t moves, int32_t par) {
  _shownStars = stars;
  SetShown(_starsHolder, par > 0);
  const engine::Vec4 lit(1.0f, 0.80f, 0.20f, 1);
  const engine::Vec4 unlit(0.25f, 0.27f, 0.32f, 0.85f);
  for (int32_t i = 0; i < static_cast<int32_t>(_starImages.size()); ++i) {
    if (auto* star = _starImages[static_cast<size_t>(i)].get()) {
      // With 2 stars the images 0 and 1 are lit and image 2 is dark; with 0 none is lit.
      star->SetColor(i < stars ? lit : unlit);
    }
  }
  if (auto* text = _movesText.get()) {
    text->SetText(std::to_string(moves) + " moves, par " + std::to_string(par));
  }
}

LevelCompleteHudMediator::~LevelCompleteHudMediator() = default;

// While the count runs only the progress shows; the offers and the way out come when it ends.
void LevelCompleteHudMediator::ShowCountOnly(LevelCompleteHudView& view) {
  // Reads _cashPopupAnchor, so Show sets that field before calling this. Both popups start in the
  // middle because no video button stands beside them yet.
  view.SetCashLvlPopupAnchor(_cashPopupAnchor);
  view.SetCashLvlLostPopupAnchor(_cashPopupAnchor);
  SetShown(view._playerProgressText, true);
  SetShown(view._adsCashLvlButton, false);
  SetShown(view._adsCashLvlLostButton, false);
  SetShown(view._adsGetPlayerButton, false);
  SetShown(view._selectPlayerButton, false);
  SetShown(view._selectedText, false);
  SetShown(view._closeButton, false);
  SetShown(view._buyPlayerButton, false);
}

// Prepares the state first and starts the count after it, since OnUpdate reads the progress and
// cash fields on each step. _timeElapsed, _counted, _isDoubled, _owned, _selected and _banked are
// not reset here: Show relies on a mediator whose fields still hold their initial values.
void LevelCompleteHudMediator::Show() {
  LevelCompleteHudView& view = *View();
  Domain::GameModel& model = _gameManager->Model;

  _cashPopupAnchor = engine::Vec2(0.5f, 0.4f);
  ShowCountOnly(view);

  // The first vehicle in configuration order that is not owned is the one on offer. The pointer
  // goes into _config->Players, so that list must not change while the HUD is in use. It stays
  // null when everything is owned, and the methods that use the offer check for that.
  _playerConfig = nullptr;
  for (const Config::PlayerConfig& player : _config->Players) {
    if (!model.LoadIsPlayerBeenBought(player.Index, player.AvailableByDefault)) {
      _playerConfig = &player;
      break;
    }
  }
  view.SetPlayer(_playerConfig);

  if (_playerConfig != nullptr) {
    // Picks one of the three steps 3, 4 or 5 at random. A stored progress of 38 with the step 4
    // gives the target 42; the store itself is not written until Bank.
    const int step = engine::Random::Range(0, static_cast<int>(_progressValues.size()));
    _playerProgress = model.LoadPLayerProgress(_playerConfig->Index);
    _playerProgressTarget =
        Domain::SaturatingAdd(_playerProgress, _progressValues[static_cast<std::size_t>(step)]);
  }

  // Already banked when the level was won; the screen counts it up and the videos add to it.
  _cashLvl = _gameManager->WonCash;
  // This cash is not in the bank yet. It is added only when its video is rewarded, unlike
  // _cashLvl.
  _cashLvlLost = model.CashLvlLost;

  if (_levelView != nullptr) {
    const int32_t stars = Domain::StarsFor(_levelView->_moves, _levelView->_par);
    // The best result is recorded here and not in Redraw, which only draws the same stars again.
    if (stars > 0) Domain::KeepBestStars(_levelView->_layoutFile, stars);
    view.SetStars(stars, _levelView->_moves, _levelView->_par);
  } else {
    view.SetStars(0, 0, 0);
  }

  // The count may outlive a mediator freed without being closed (the scene ends); it then
  // touches nothing.
  std::weak_ptr<char> life = _life;
  // Runs _timeElapsed from its current value to 1 in 1.5 seconds, quickly at first and slower
  // towards the end. The lambdas hold _life weakly on purpose: a shared copy would keep it alive
  // and expired() would never turn true. SetTarget(this) is what lets Hide find the tween and kill
  // it.
  engine::Tweens::To([this, life] { return life.expired() ? 0.0f : _timeElapsed; },
                     [this, life](float t) {
                       if (!life.expired()) _timeElapsed = t;
                     },
                     1.0f, _duration)
      .SetEase(engine::Ease::OutQuad)
      .SetTarget(this)
      .OnUpdate([this, life] {
        if (!life.expired()) OnUpdate();
      })
      .OnComplete([this, life] {
        if (!life.expired()) OnComplete();
      });

  WireButtons();
  // The controller may be absent; the HUD then works without video offers. Each handler added here
  // needs its match in Hide, built from the same method and the same object.
  if (AdsController* ads = _gameView->AdsController) {
    ads->ON_REWARD_USER.Add(RewardHandler::Of<&LevelCompleteHudMediator::OnRewardUser>(this));
    ads->ON_REWARDED_UPDATED.Add(
        UpdatedHandler::Of<&LevelCompleteHudMediator::OnRewardedUpdated>(this));
  }
}

// Undoes what Show started, in three parts: the tween, the video listeners and the buttons. All of
// them call into this mediator, so none may be left behind.
void LevelCompleteHudMediator::Hide() {
  // A HUD closed before its count ends stops counting.
  engine::Tweens::Kill(this);
  if (AdsController* ads = _gameView->AdsController) {
    ads->ON_REWARD_USER.Remove(RewardHandler::Of<&LevelCompleteHudMediator::OnRewardUser>(this));
    ads->ON_REWARDED_UPDATED.Remove(
        UpdatedHandler::Of<&LevelCompleteHudMediator::OnRewardedUpdated>(this));
  }
  UnwireButtons();
}

// The second argument marks the listeners as belonging to this mediator, and UnwireButtons removes
// them by that mark. A button added here must be added there too, or it would be wired twice after
// Rehome.
void LevelCompleteHudMediator::WireButtons() {
  LevelCompleteHudView& view = *View();
  Wire(view._closeButton, this, [this] { OnCloseButtonClick(); });
  Wire(view._homeButton, this, [this] { OnHomeButtonClick(); });
  Wire(view._adsCashLvlButton, this, [this] { OnAdsCashLvlButtonClick(); });
  Wire(view._adsCashLvlLostButton, this, [this] { OnAdsCashLvlLostButtonClick(); });
  Wire(view._adsGetPlayerButton, this, [this] { OnAdsGetPlayerButtonClick(); });
  Wire(view._selectPlayerButton, this, [this] { OnSelectPlayerButonClick(); });
  Wire(view._buyPlayerButton, this, [this] { OnBuyPlayerButtonClick(); });
}

void LevelCompleteHudMediator::UnwireButtons() {
  LevelCompleteHudView& view = *View();
  Unwire(view._closeButton, this);
  Unwire(view._homeButton, this);
  Unwire(view._adsCashLvlButton, this);
  Unwire(view._adsCashLvlLostButton, this);
  Unwire(view._adsGetPlayerButton, this);
  Unwire(view._selectPlayerButton, this);
  Unwire(view._buyPlayerButton, this);
}

void LevelCompleteHudMediator::Rehome(IHud* view, bool shown) {
  // Only a HUD that is on screen and already has a view takes the path below; the rest is left to
  // the base class.
  if (!shown || View() == nullptr) {
    Mediator::Rehome(view, shown);
    return;
  }
  // The count's tween and the video listeners belong to this mediator and go on; only the
  // buttons are wired again, to the new view.
  UnwireButtons();
  // UnwireButtons works on View(), so it has to run before this line puts the new view in its
  // place, and WireButtons after it.
  Mediate(view);
  View()->IsActive(true);
  Redraw();
  WireButtons();
}

// Unlike Show this starts nothing and stores nothing, so it may run at any point of the count. It
// first puts the view into the counting state and then adds the offers if the count is over.
void LevelCompleteHudMediator::Redraw() {
  LevelCompleteHudView& view = *View();
  ShowCountOnly(view);
  // ShowCountOnly does not touch the home button, so it is put away here and comes back at the end
  // together with the close button.
  SetShown(view._homeButton, false);
  view.SetPlayer(_playerConfig);
  if (_levelView != nullptr) {
    view.SetStars(Domain::StarsFor(_levelView->_moves, _levelView->_par), _levelView->_moves,
                  _levelView->_par);
  } else {
    view.SetStars(0, 0, 0);
  }
  // Draws the progress and both amounts for the present _timeElapsed, so the new view goes on from
  // the same numbers.
  OnUpdate();
  // While the count still runs, the offers are left to OnComplete, which will show them on the new
  // view.
  if (!_counted) return;
  UpdateGetPlayerVisibility();
  UpdateCashLvlVisibility();
  UpdateCashLvlLostVisibility();
  // OnUpdate has just drawn the stored target, which is 0 after the vehicle video or below 100
  // after a purchase. An owned vehicle must show as full, so that is drawn over.
  if (_owned) {
    view.UpdatePlayerProgress(100.0f);
    SetShown(view._selectPlayerButton, !_selected);
    SetShown(view._selectedText, _selected);
  } else {
    SetBuyPlayerButton();
  }
  SetShown(view._homeButton, true);
  SetShown(view._closeButton, true);
}

// False when there is no controller, which hides the video offers in the same way as having no
// video loaded.
bool LevelCompleteHudMediator::IsRewardedLoaded() const {
  const AdsController* ads = _gameView->AdsController;
  return ads != nullptr && ads->IsRewardedLoaded();
}

void LevelCompleteHudMediator::OnUpdate() {
  LevelCompleteHudView* view = View();
  if (view == nullptr) return;
  const float from = static_cast<float>(_playerProgress);
  const float to = static_cast<float>(_playerProgressTarget);
  // Going from 40 to 45, the half-way point gives 42.5, shown as 42%. The target may pass 100, as
  // with 97 plus 5, so the drawn value is capped while the target keeps its 102.
  view->UpdatePlayerProgress(std::min(100.0f, from + (to - from) * _timeElapsed));
  view->UpdateCashLvl(Counted(_cashLvl, _timeElapsed));
  view->UpdateCashLvlLost(Counted(_cashLvlLost, _timeElapsed));
}

// Runs once the tween has reached 1. It brings up the offers first, then the ways out, and sets
// _counted so that a later Redraw shows the same.
void LevelCompleteHudMediator::OnComplete() {
  LevelCompleteHudView* view = View();
  if (view == nullptr) return;
  const int32_t level = engine::Prefs::GetInt(kLevelKey, 0);
  // The stored level is the one that counts; the model is brought in line with it.
  _gameManager->Model.Level = level;
  engine::Prefs::SetInt(kLevelKey, level);
  if (_playerProgressTarget >= 100) UpdateGetPlayerVisibility();
  UpdateCashLvlVisibility();
  UpdateCashLvlLostVisibility();
  SetBuyPlayerButton();
  SetShown(view->_homeButton, true);
  SetShown(view->_closeButton, true);
  _counted = true;
  engine::Prefs::SetInt(kTutorialKey, 1);
}

// Without cash the whole block goes. With a video on offer the popup moves from x 0.5 to 0.3 to
// make room for the button, otherwise it returns to the middle. _isDoubled keeps the offer from
// coming back when another video loads.
void LevelCompleteHudMediator::UpdateCashLvlVisibility() {
  LevelCompleteHudView& view = *View();
  if (_cashLvl <= 0) {
    SetShown(view._cashLvlHolder, false);
    return;
  }
  SetShown(view._cashLvlHolder, true);
  if (IsRewardedLoaded() && !_isDoubled) {
    view.SetCashLvlPopupAnchor(engine::Vec2(_cashPopupAnchorX, _cashPopupAnchor.y));
    SetShown(view._adsCashLvlButton, true);
  } else {
    view.SetCashLvlPopupAnchor(_cashPopupAnchor);
    SetShown(view._adsCashLvlButton, false);
  }
}

// Needs no flag for a claimed reward: OnRewardUser sets _cashLvlLost to 0, and that alone hides
// the block here.
void LevelCompleteHudMediator::UpdateCashLvlLostVisibility() {
  LevelCompleteHudView& view = *View();
  if (_cashLvlLost <= 0) {
    SetShown(view._cashLvlLostHolder, false);
    return;
  }
  SetShown(view._cashLvlLostHolder, true);
  if (IsRewardedLoaded()) {
    view.SetCashLvlLostPopupAnchor(engine::Vec2(_cashPopupAnchorX, _cashPopupAnchor.y));
    SetShown(view._adsCashLvlLostButton, true);
  } else {
    view.SetCashLvlLostPopupAnchor(_cashPopupAnchor);
    SetShown(view._adsCashLvlLostButton, false);
  }
}

void LevelCompleteHudMediator::UpdateGetPlayerVisibility() {
  // Taking the vehicle resets the target to 0, which also withdraws this offer.
  SetShown(View()->_adsGetPlayerButton, _playerProgressTarget >= 100 && IsRewardedLoaded());
}

// Buying with cash and taking the vehicle by video exclude each other: from a target of 100 on,
// only the video can give it.
void LevelCompleteHudMediator::SetBuyPlayerButton() {
  LevelCompleteHudView& view = *View();
  if (_playerConfig == nullptr || _playerProgressTarget >= 100) {
    SetShown(view._buyPlayerButton, false);
    return;
  }
  SetShown(view._buyPlayerButton, true);
  // The product in 64 bits: a price near the 32-bit limit times a percentage does not fit in
  // 32, the discounted price always does.
  const int64_t price = _playerConfig->Price;
  // A price of 2000 at 35 % progress becomes 2000 - 700 = 1300. The discount is rounded down: 999
  // at 35 % takes off 349 and leaves 650. The result is kept because the click handler charges
  // exactly the amount printed on the button.
  _actualPrice = static_cast<int32_t>(price - (price * _playerProgressTarget) / 100);
  if (auto* label = view._buyPlayerButtonText.get()) {
    label->SetText(kBuyNowLabel + std::to_string(_actualPrice));
  }
}

void LevelCompleteHudMediator::OnAdsCashLvlButtonClick() {
  // Nothing is granted on the click. The reward is given in OnRewardUser, which tells the three
  // videos apart by this ID.
  if (AdsController* ads = _gameView->AdsController) ads->ShowRewarded(_adsCashLvlID);
}

void LevelCompleteHudMediator::OnAdsCashLvlLostButtonClick() {
  if (AdsController* ads = _gameView->AdsController) ads->ShowRewarded(_adsCashLvlLostID);
}

void LevelCompleteHudMediator::OnAdsGetPlayerButtonClick() {
  if (AdsController* ads = _gameView->AdsController) ads->ShowRewarded(_adsGetPlayerID);
}

// In both cash branches the bank gets only the additional amount, while _cashLvl grows to the
// total shown. With 100 won, doubling adds 100 to the bank and shows 200.
void LevelCompleteHudMediator::OnRewardUser(const std::string& ID) {
  LevelCompleteHudView* view = View();
  if (view == nullptr) return;
  if (ID == _adsCashLvlID) {
    _isDoubled = true;
    // The win is in the bank already: the doubling goes in at once as well.
    _gameManager->Model.AddCash(_cashLvl);
    _gameManager->Model.Save();
    // Must come after AddCash, which needs the amount before doubling; the other way round 200
    // would be added for a win of 100.
    _cashLvl = Domain::SaturatingAdd(_cashLvl, _cashLvl);
    UpdateCashLvlVisibility();
    view->UpdateCashLvl(Counted(_cashLvl, _timeElapsed));
  } else if (ID == _adsCashLvlLostID) {
    _gameManager->Model.AddCash(_cashLvlLost);
    _gameManager->Model.Save();
    _cashLvl = Domain::SaturatingAdd(_cashLvl, _cashLvlLost);
    // Cleared only after it has been added to the bank and to _cashLvl. A second reward with this
    // ID would then add 0.
    _cashLvlLost = 0;
    UpdateCashLvlVisibility();
    UpdateCashLvlLostVisibility();
    view->UpdateCashLvl(Counted(_cashLvl, _timeElapsed));
    view->UpdateCashLvlLost(Counted(_cashLvlLost, _timeElapsed));
  } else if (ID == _adsGetPlayerID) {
    // Only this HUD asks for the vehicle video, and only while one is on offer.
    if (_playerConfig == nullptr) return;
    // Bank stores this value as the vehicle's progress, so 0 is what remains in the store for a
    // vehicle taken by video.
    _playerProgressTarget = 0;
    _owned = true;
    _gameManager->Model.SavePlayerBeenBought(_playerConfig->Index, "Ads");
    SetShown(view->_playerProgressText, false);
    SetShown(view->_selectPlayerButton, true);
    SetShown(view->_buyPlayerButton, false);
    UpdateGetPlayerVisibility();
  }
}

// Asks again whether a video is loaded, so the buttons and the popup positions follow the answer.
void LevelCompleteHudMediator::OnRewardedUpdated() {
  if (View() == nullptr) return;
  UpdateCashLvlVisibility();
  UpdateCashLvlLostVisibility();
  UpdateGetPlayerVisibility();
}

void LevelCompleteHudMediator::OnBuyPlayerButtonClick() {
  if (_playerConfig == nullptr) return;
  Domain::GameModel& model = _gameManager->Model;
  // Cash equal to the price is enough. _actualPrice was set by SetBuyPlayerButton, which is also
  // what makes this button visible.
  if (model.Cash < _actualPrice) {
    _hudManager->ShowAdditional<NotEnoughCashHudMediator>();
    return;
  }
  model.Cash -= _actualPrice;
  model.SavePlayerBeenBought(_playerConfig->Index, "InGame");
  model.SetChanged();
  model.Save();
  // The target stays below 100 after a purchase, so Redraw needs this flag to know that the
  // vehicle is owned.
  _owned = true;
  LevelCompleteHudView& view = *View();
  view.UpdatePlayerProgress(100.0f);
  SetShown(view._buyPlayerButton, false);
  SetShown(view._selectPlayerButton, true);
}

void LevelCompleteHudMediator::OnSelectPlayerButonClick() {
  if (_playerConfig == nullptr) return;
  LevelCompleteHudView& view = *View();
  SetShown(view._selectPlayerButton, false);
  SetShown(view._selectedText, true);
  // Kept for Redraw, which chooses between the select button and the selected text by it.
  _selected = true;
  Domain::GameModel& model = _gameManager->Model;
  model.SelectedPlayer = _playerConfig->Index;
  model.Save();
}

void LevelCompleteHudMediator::OnCloseButtonClick() {
  // A second press ends here and causes neither another ad nor another scene load.
  if (!Bank()) return;
  if (AdsManager* ads = AdsManager::instance.get()) ads->ShowInter();
  engine::SceneManager::LoadScene(kHarvestScene);
  _gameStateManager->SwitchToState<States::GameLoadLevelState>();
}

void LevelCompleteHudMediator::OnHomeButtonClick() {
  // Leaving for the menu keeps the win exactly as Next would.
  if (!Bank()) return;
  if (_gameView->_manager != nullptr) _gameView->_manager->Home();
}

bool LevelCompleteHudMediator::Bank() {
  // Next and Home may both be pressed before the scene goes; the screen is left once. The
  // cash and the level were banked when the level was won.
  if (_banked) return false;
  _banked = true;
  Domain::GameModel& model = _gameManager->Model;
  // Without a vehicle on offer there is no progress to store.
  if (_playerConfig != nullptr) {
    // Progress that reached 100 % without the video is lost.
    if (_playerProgressTarget >= 100) _playerProgressTarget = 0;
    // A target of 42 is stored as 42 and the next level goes on from there; one of 102 was set
    // back to 0 just above.
    model.SavePlayerProgress(_playerConfig->Index, _playerProgressTarget);
  }
  model.Save();
  // A level end is where the saves go from the write-ahead log into the store file.
  engine::Prefs::Checkpoint();
  return true;
}

}  // namespace Game::UI::Hud
