// Cash popups and the rate-limited upgrade-or-buy popup.
#include "harvest/level/notification_popup.hpp"

#include <algorithm>
#include <charconv>

#include "harvest/flow/game_states.hpp"
#include "harvest/hud/collectible_slot_view.hpp"
#include "harvest/level/collectibles.hpp"
#include "harvest/level/pick_up_item.hpp"
#include "harvest/level/player.hpp"
#include "platform/core/log.hpp"
#include "platform/core/random.hpp"
#include "platform/core/time.hpp"
#include "platform/core/tween.hpp"
#include "platform/prefs/prefs.hpp"
#include "platform/render/camera.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/selectable.hpp"

namespace Game::Level::NotificationPopup {

// Shows two kinds of pooled popup over a level and keeps them in step with the vehicle's events.
// The module subscribes to the player's pick-up and hit events and to the timer. It takes a view
// from a pool, initializes it, then listens to that view's own events to learn when to give it
// back. Cash popups end with their own tweens, while an offer ends by button, by deadline or by
// being remade. The time of the last offer lives in the preferences, so its rate limit outlasts
// the module. Dispose must run while the player and timer still exist, since it unsubscribes from
// both.
void CashPopupView::Initialize(int32_t value, engine::Vec3 playerPosition) {
  _rectTransform = gameObject().GetComponent<engine::ui::RectTransform>();
  engine::Transform& t = transform();
  t.SetLocalScale(engine::Vec3(0));
  _offset = engine::Vec3(engine::Random::Range(-50.0f, 50.0f), _popupPlayerOffsetY, 0);
  if (_text != nullptr) _text->SetText(std::to_string(value));
  // Without a main camera the world position itself serves as the screen position. The point is
  // taken once, so the popup does not follow the vehicle afterwards.
  engine::Vec3 screen = playerPosition;
  if (engine::Camera* camera = engine::Camera::main()) {
    screen = camera->WorldToScreenPoint(playerPosition);
  }
  // A screen point of (400, 300) with a random x of 10 gives a start of (410, 450). The moves
  // below then end at x -140 and at a y between 535 and 540.
  _initPosition = screen + _offset;
  t.SetPosition(_initPosition);
  // Both moves last the same time and both report their end. RemoveCashPopup unsubscribes on the
  // first report, so the second does not release the popup again.
  const auto remove = [this] { ON_REMOVE.Invoke(*this); };
  engine::Tweens::MoveY(t, _initPosition.y + engine::Random::Range(85.0f, 90.0f), _duartionMove)
      .SetEase(engine::Ease::OutQuad)
      .OnComplete(remove);
  engine::Tweens::MoveX(t, _initPosition.x - 550.0f, _duartionMove)
      .SetEase(engine::Ease::OutQuad)
      .OnComplete(remove);
  // The growth takes 0.8 s against 1 s for the moves, so the popup reaches full size before it is
  // removed.
  engine::Tweens::Scale(t, engine::Vec3(1), _duartionScale)
      .SetEase(engine::Ease::OutQuad, _amplitudeScaleIn);
}

// Sets the popup up afresh each time it leaves the pool, so whatever an earlier use changed must
// be set again here. It raises no event itself; the module adds its listeners after this returns.
void UpgradePlayerPopupView::Initialize(const Config::CollectibleConfig& collectibleConfig,
                                        bool isNeedToBuyNewPlayer) {
  const auto show = [](engine::Component* widget, bool shown) {
    if (widget != nullptr) widget->gameObject().SetActive(shown);
  };
  _isNeedToBuyNewPlayer = isNeedToBuyNewPlayer;
  _collectible = &collectibleConfig;
  show(_upgradePlayerText, !isNeedToBuyNewPlayer);
  show(_upgradeButton, !isNeedToBuyNewPlayer);
  show(_buyPlayerText, isNeedToBuyNewPlayer);
  show(_buyButton, isNeedToBuyNewPlayer);
  if (_collectibleSlot != nullptr) _collectibleSlot->Initialize(collectibleConfig);

  _rectTransform = gameObject().GetComponent<engine::ui::RectTransform>();
  // Back to the anchor before the position is read below. Otherwise a reused popup would start
  // from its last place and sit another 125 higher on each showing.
  if (_rectTransform != nullptr) _rectTransform->SetAnchoredPosition(engine::Vec2(0, 0));
  engine::Transform& t = transform();
  t.SetLocalScale(engine::Vec3(0.5f, 0, 1));
  _offset = engine::Vec3(0, _popupPlayerOffsetY, 0);
  _initPosition = t.position() + _offset;
  t.SetPosition(_initPosition);
  // With _distanceY at 0 the end of this move equals its start, so the visible opening comes from
  // the scale tween, from half width and no height to full size.
  engine::Tweens::MoveY(t, _initPosition.y + _distanceY, _duartionMove)
      .SetEase(engine::Ease::OutBack, _amplitudeMove);
  engine::Tweens::Scale(t, engine::Vec3(1), _duartionScale)
      .SetEase(engine::Ease::OutBack, _amplitudeScale);

  // A second Initialize without an OnDisable between them must not add the listeners again, or one
  // click would raise the event twice.
  if (!_wired) {
    for (engine::ui::Button* button : {_upgradeButton, _buyButton}) {
      if (button != nullptr) button->onClick().AddListener([this] { OnButtonClick(); }, this);
    }
    if (_closeButton != nullptr) {
      _closeButton->onClick().AddListener([this] { ON_CLOSE_BUTTON_CLICK.Invoke(*this); }, this);
    }
    _wired = true;
  }
}

void UpgradePlayerPopupView::OnDisable() {
  for (engine::ui::Button* button : {_upgradeButton, _buyButton, _closeButton}) {
    if (button != nullptr) button->onClick().RemoveListeners(this);
  }
  // Lets the next Initialize wire the buttons again; left true, a popup reused from the pool would
  // have dead buttons.
  _wired = false;
}

void UpgradePlayerPopupView::OnButtonClick() { ON_UPGRADE_OR_BUY_BUTTON_CLICK.Invoke(*this); }

namespace {
using CashHandler = Core::Delegate<void(PickUpItem::PickUpItemController&)>;
using HitHandler = Core::Delegate<void(Collectibles::CollectibleView&, bool, bool)>;
using RemoveCashHandler = Core::Delegate<void(CashPopupView&)>;
using ClickHandler = Core::Delegate<void(UpgradePlayerPopupView&)>;
}  // namespace

void NotificationPopupModule::Initialize() {
  // The largest float stands for no deadline, so OnTick removes nothing until an offer has set a
  // real one.
  _removeUpgradePlayerPopupTime = std::numeric_limits<float>::max();
  _upgradePlayerPopupRate = _config->UpgradePlayerPopupRate;
  _upgradePlayerPopupDuration = _config->UpgradePlayerPopupDuration;
  _gameManager->Player->ON_PICK_UP_ITEM.Add(
      CashHandler::Of<&NotificationPopupModule::CreateCashPopup>(this));
  _gameManager->Player->ON_HIT_COLLECTIBLE.Add(
      HitHandler::Of<&NotificationPopupModule::CreateUpgradePlayerPopup>(this));
  _timer->TICK().Add(Core::Delegate<void()>::Of<&NotificationPopupModule::OnTick>(this));
}

// Each Remove builds a delegate from the same method and object as the Add in Initialize, so the
// two lists must be changed together.
void NotificationPopupModule::Dispose() {
  _timer->TICK().Remove(Core::Delegate<void()>::Of<&NotificationPopupModule::OnTick>(this));
  _gameManager->Player->ON_PICK_UP_ITEM.Remove(
      CashHandler::Of<&NotificationPopupModule::CreateCashPopup>(this));
  _gameManager->Player->ON_HIT_COLLECTIBLE.Remove(
      HitHandler::Of<&NotificationPopupModule::CreateUpgradePlayerPopup>(this));
  // These popups go back through ReleaseAllInstances, not through RemoveCashPopup, so their
  // listener has to be dropped here. A pooled view would otherwise keep a delegate to this module.
  for (CashPopupView* popup : _popupsCash) {
    popup->ON_REMOVE.Remove(RemoveCashHandler::Of<&NotificationPopupModule::RemoveCashPopup>(this));
  }
  for (UpgradePlayerPopupView* popup : _popupsUpgradePlayer) {
    popup->ON_UPGRADE_OR_BUY_BUTTON_CLICK.Remove(
        ClickHandler::Of<&NotificationPopupModule::OnUpgradeOrBuyButtonClick>(this));
  }
  _popupsCash.clear();
  _popupsUpgradePlayer.clear();
  if (_view.CashPopupPool != nullptr) _view.CashPopupPool->ReleaseAllInstances();
  if (_view.UpgradePlayerPopupPool != nullptr) _view.UpgradePlayerPopupPool->ReleaseAllInstances();
}

// Runs for each pick-up the player reports. The popup is listed so that Dispose can still reach it
// if play ends before its tweens do.
void NotificationPopupModule::CreateCashPopup(PickUpItem::PickUpItemController& itemController) {
  if (_view.CashPopupPool == nullptr) return;
  CashPopupView* popup = _view.CashPopupPool->Get<CashPopupView>();
  if (popup == nullptr) return;
  popup->Initialize(itemController.CashReward(), _gameManager->Player->Transform().position());
  popup->ON_REMOVE.Add(RemoveCashHandler::Of<&NotificationPopupModule::RemoveCashPopup>(this));
  _popupsCash.push_back(popup);
}

// Called from the popup's own ON_REMOVE. The listener goes before the release, because the pool
// may hand the same view out again and CreateCashPopup would then add a second one.
void NotificationPopupModule::RemoveCashPopup(CashPopupView& cashPopupView) {
  cashPopupView.ON_REMOVE.Remove(
      RemoveCashHandler::Of<&NotificationPopupModule::RemoveCashPopup>(this));
  _view.CashPopupPool->Release(cashPopupView);
  _popupsCash.erase(std::remove(_popupsCash.begin(), _popupsCash.end(), &cashPopupView),
                    _popupsCash.end());
}

// The order of the checks matters: IsNotificationTime stores the current time when it agrees, so
// it must not be asked for a crop the vehicle can cut or while an offer is already up. Either
// would use up the interval without showing anything.
void NotificationPopupModule::CreateUpgradePlayerPopup(Collectibles::CollectibleView& collectible,
                                                       bool isSupportedByPlayer,
                                                       bool isNeededNewPlayer) {
  if (isSupportedByPlayer) return;
  if (!_popupsUpgradePlayer.empty()) return;
  if (!IsNotificationTime()) return;
  if (_view.UpgradePlayerPopupPool == nullptr) return;
  // The deadline is set here and not in ShowUpgradePlayerPopup, which RemakeUpgradePlayerPopups
  // also calls. An offer made at 10 s for 7 s and remade at 14 s therefore still closes at 17 s.
  _removeUpgradePlayerPopupTime = engine::Time::time() + _upgradePlayerPopupDuration;
  ShowUpgradePlayerPopup(collectible.Config(), isNeededNewPlayer);
}

UpgradePlayerPopupView* NotificationPopupModule::ShowUpgradePlayerPopup(
    const Config::CollectibleConfig& collectible, bool isNeededNewPlayer) {
  UpgradePlayerPopupView* popup = _view.UpgradePlayerPopupPool->Get<UpgradePlayerPopupView>();
  if (popup == nullptr) return nullptr;
  popup->Initialize(collectible, isNeededNewPlayer);
  popup->ON_UPGRADE_OR_BUY_BUTTON_CLICK.Add(
      ClickHandler::Of<&NotificationPopupModule::OnUpgradeOrBuyButtonClick>(this));
  popup->ON_CLOSE_BUTTON_CLICK.Add(
      ClickHandler::Of<&NotificationPopupModule::RemoveUpgradePlayerPopup>(this));
  _popupsUpgradePlayer.push_back(popup);
  return popup;
}

void NotificationPopupModule::RemakeUpgradePlayerPopups() {
  if (_view.UpgradePlayerPopupPool == nullptr) return;
  struct Offer {
    const Config::CollectibleConfig* collectible;
    bool buy;
  };
  // The crop and the kind of offer are copied out first, because the removals below empty the list
  // and return the views to the pool.
  std::vector<Offer> offers;
  for (UpgradePlayerPopupView* popup : _popupsUpgradePlayer) {
    if (popup->Collectible() != nullptr) {
      offers.push_back({popup->Collectible(), popup->IsNeedToBuyNewPlayer()});
    }
  }
  // Given back without the notification time moving: it is the same offer, drawn anew.
  while (!_popupsUpgradePlayer.empty()) RemoveUpgradePlayerPopup(*_popupsUpgradePlayer.front());
  for (const Offer& offer : offers) ShowUpgradePlayerPopup(*offer.collectible, offer.buy);
}

// Must stay in the form LoadNotificationTime parses, a plain decimal integer with nothing around
// it.
std::string NotificationPopupModule::FormatNotificationTime(engine::DateTime time) {
  return std::to_string(time.Ticks());
}

std::optional<engine::DateTime> NotificationPopupModule::LoadNotificationTime() {
  if (!engine::Prefs::HasKey(_upgradePlayerNotificationTimeKey)) return std::nullopt;
  const std::string text = engine::Prefs::GetString(_upgradePlayerNotificationTimeKey);
  int64_t ticks = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), ticks);
  // The whole text has to be one number that fits 64 bits. "123abc" stops early, and an empty or
  // too large value reports an error; each counts as no stored time.
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
    return std::nullopt;
  }
  return engine::DateTime::FromTicks(ticks);
}

// Not a pure question: a yes also stores the current time and starts the next interval.
bool NotificationPopupModule::IsNotificationTime() {
  const engine::DateTime now = engine::Time::Now();
  // With nothing stored, the start of yesterday stands in. That is at least a day back, so a rate
  // of a few minutes lets the first offer through at once.
  engine::DateTime last =
      LoadNotificationTime().value_or(now.Date() - engine::TimeSpan::FromDays(1));
  // A time ahead of the clock (a clock put back, an edited store) would hold the popup back
  // until then: it counts from now instead.
  if (last > now) {
    last = now;
    engine::Prefs::SetString(_upgradePlayerNotificationTimeKey, FormatNotificationTime(now));
  }
  // The comparison is strict. With a rate of 5 and a last offer at 12:00:00, exactly 12:05:00 is
  // still refused and any later moment passes.
  if (now > last + engine::TimeSpan::FromMinutes(_upgradePlayerPopupRate)) {
    engine::Prefs::SetString(_upgradePlayerNotificationTimeKey, FormatNotificationTime(now));
    return true;
  }
  return false;
}

void NotificationPopupModule::OnTick() {
  // The deadline is not reset when an offer closes, so the check for an empty list is what keeps a
  // passed deadline harmless.
  if (engine::Time::time() >= _removeUpgradePlayerPopupTime && !_popupsUpgradePlayer.empty()) {
    RemoveUpgradePlayerPopup(*_popupsUpgradePlayer.front());
  }
}

// Shared by the close button, the deadline, the remake and the upgrade-or-buy click. After the
// release the popup is used only for its address, to find it in the list.
void NotificationPopupModule::RemoveUpgradePlayerPopup(UpgradePlayerPopupView& popup) {
  popup.ON_UPGRADE_OR_BUY_BUTTON_CLICK.Remove(
      ClickHandler::Of<&NotificationPopupModule::OnUpgradeOrBuyButtonClick>(this));
  popup.ON_CLOSE_BUTTON_CLICK.Remove(
      ClickHandler::Of<&NotificationPopupModule::RemoveUpgradePlayerPopup>(this));
  _view.UpgradePlayerPopupPool->Release(popup);
  _popupsUpgradePlayer.erase(
      std::remove(_popupsUpgradePlayer.begin(), _popupsUpgradePlayer.end(), &popup),
      _popupsUpgradePlayer.end());
}

void NotificationPopupModule::OnUpgradeOrBuyButtonClick(UpgradePlayerPopupView& popup) {
  // Read before the removal, because afterwards the popup belongs to the pool.
  const bool buyNew = popup.IsNeedToBuyNewPlayer();
  RemoveUpgradePlayerPopup(popup);
  // Upgrade buys the next level of the vehicle in play at once when the cash covers it; either
  // way the garage opens on that vehicle (or, for a new one, on the list to pick from).
  if (!buyNew && _gameManager->Player != nullptr) {
    Domain::GameModel& model = _gameManager->Model;
    Player::PlayerModel& vehicle = _gameManager->Player->Model();
    // Reads the stored level again, so the price and the next level below are current.
    vehicle.UpdateLvls(model);
    const int32_t price = vehicle.LvlConfigNext.PriceUpgrade;
    // Cash equal to the price is enough: 300 buys an upgrade at 300 and leaves 0. A vehicle at its
    // top level is charged nothing.
    if (!vehicle.IsUpgradedMax() && model.Cash >= price) {
      model.Cash -= price;
      model.SavePlayerLvl(vehicle.Index, vehicle.LvlNext);
      model.SetChanged();
      model.Save();
      engine::Log::Infof("Upgrade popup: {} upgraded to level {} for {}", vehicle.Label,
                         vehicle.LvlNext + 1, price);
    }
  }
  // Kept last, since leaving play disposes the level modules, this one among them.
  _gameStateManager->SwitchToState<States::GameMenuState>();
}

}  // namespace Game::Level::NotificationPopup
