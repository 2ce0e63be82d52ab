// Popups over a harvest level: a floating cash amount for each pick-up that reaches the vehicle,
// and the upgrade-or-buy offer when the vehicle meets a crop it cannot cut, shown at most once
// per configured number of minutes across levels and restarts.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "harvest/core/component_pool_factory.hpp"
#include "harvest/core/injection.hpp"
#include "harvest/core/one_listener.hpp"
#include "harvest/core/timer.hpp"
#include "harvest/flow/game_config.hpp"
#include "harvest/flow/game_model.hpp"
#include "harvest/level/module.hpp"
#include "platform/core/component.hpp"
#include "platform/core/date_time.hpp"
#include "platform/core/math.hpp"

namespace engine::ui {
class Text;
class Button;
class RectTransform;
}  // namespace engine::ui
namespace Game::UI::Hud {
class CollectibleSlotView;
}
namespace Game::States {
class GameStateManager;
}
namespace Game::Level::Collectibles {
class CollectibleView;
}
namespace Game::Level::PickUpItem {
class PickUpItemController;
}

namespace Game::Level::NotificationPopup {

class CashPopupView : public engine::Behaviour {
 public:
  static constexpr float _popupPlayerOffsetY = 150.0f;
  static constexpr float _duartionMove = 1.0f;
  static constexpr float _duartionScale = 0.8f;
  static constexpr float _amplitudeScaleIn = 2.0f;

  // Passes the popup itself, which matches the signature of RemoveCashPopup, so the module can
  // tell which of several live popups has ended.
  Core::OneListener<CashPopupView&> ON_REMOVE;
  // Starts null and is public, so it has to be assigned from outside before anything writes the
  // amount into it.
  engine::ui::Text* _text = nullptr;

  void Initialize(int32_t value, engine::Vec3 playerPosition);

 private:
  engine::ui::RectTransform* _rectTransform = nullptr;
  engine::Vec3 _offset{0, 0, 0};
  engine::Vec3 _initPosition{0, 0, 0};
};

class UpgradePlayerPopupView : public engine::Behaviour {
 public:
  static constexpr float _popupPlayerOffsetY = 125.0f;
  static constexpr float _distanceY = 0.0f;
  static constexpr float _duartionMove = 0.4f;
  static constexpr float _duartionScale = 0.4f;
  static constexpr float _amplitudeMove = 3.0f;
  static constexpr float _amplitudeScale = 1.0f;

  Core::OneListener<UpgradePlayerPopupView&> ON_UPGRADE_OR_BUY_BUTTON_CLICK;
  Core::OneListener<UpgradePlayerPopupView&> ON_CLOSE_BUTTON_CLICK;
  engine::ui::Text* _upgradePlayerText = nullptr;
  engine::ui::Text* _buyPlayerText = nullptr;
  engine::ui::Button* _upgradeButton = nullptr;
  engine::ui::Button* _buyButton = nullptr;
  // Puts the popup away without leaving play.
  engine::ui::Button* _closeButton = nullptr;

  // The popup asks for a new vehicle, not an upgrade of the one in play.
  bool IsNeedToBuyNewPlayer() const { return _isNeedToBuyNewPlayer; }
  // The crop it was shown for; none before its first Initialize.
  const Config::CollectibleConfig* Collectible() const { return _collectible; }
  UI::Hud::CollectibleSlotView* _collectibleSlot = nullptr;

  void Initialize(const Config::CollectibleConfig& collectibleConfig, bool isNeedToBuyNewPlayer);
  // Back in the pool: the buttons are unwired so a reused popup raises its event once.
  void OnDisable() override;

 private:
  void OnButtonClick();

  engine::ui::RectTransform* _rectTransform = nullptr;
  engine::Vec3 _offset{0, 0, 0};
  engine::Vec3 _initPosition{0, 0, 0};
  bool _wired = false;
  bool _isNeedToBuyNewPlayer = false;
  const Config::CollectibleConfig* _collectible = nullptr;
};

class NotificationPopupModuleView : public engine::Behaviour {
 public:
  // Both pools are borrowed pointers that start null; they have to be set on the view before the
  // module can take popups from them.
  UI::Pool::ComponentPoolFactory* CashPopupPool = nullptr;
  UI::Pool::ComponentPoolFactory* UpgradePlayerPopupPool = nullptr;
};

class NotificationPopupModule : public Module<NotificationPopupModuleView> {
 public:
  // Names the stored moment. Changing the text would leave times already saved under the old key
  // unread, and an absent time loads as none.
  static constexpr const char* _upgradePlayerNotificationTimeKey = "UpgradePlayerNotificationTime";

  explicit NotificationPopupModule(NotificationPopupModuleView& view) : Module(view) {}

  // The four pointers listed in Injections are null while the constructor runs, so work that needs
  // them belongs here, after injection.
  void Initialize() override;
  void Dispose() override;

  // The preference key's text for a moment: its 100-ns ticks in decimal.
  static std::string FormatNotificationTime(engine::DateTime time);

  // Gives the live list, not a copy. It changes as popups come and go, so a caller should not hold
  // iterators or elements across a removal.
  const std::vector<CashPopupView*>& CashPopups() const { return _popupsCash; }
  const std::vector<UpgradePlayerPopupView*>& UpgradePlayerPopups() const {
    return _popupsUpgradePlayer;
  }

  // The screens were laid out again for a turned window: an offer that is up is made again
  // from its pool (renewed, so for the new shape) for the same crop, for the time it had left.
  void RemakeUpgradePlayerPopups();

 private:
  void CreateCashPopup(PickUpItem::PickUpItemController& itemController);
  void CreateUpgradePlayerPopup(Collectibles::CollectibleView& collectible,
                                bool isSupportedByPlayer, bool isNeededNewPlayer);
  // Takes an offer from the pool for the crop and wires it; none when the pool has none.
  UpgradePlayerPopupView* ShowUpgradePlayerPopup(const Config::CollectibleConfig& collectible,
                                                 bool isNeededNewPlayer);
  bool IsNotificationTime();
  // The stored moment of the last upgrade-or-buy popup; none when absent or unreadable.
  static std::optional<engine::DateTime> LoadNotificationTime();
  void RemoveCashPopup(CashPopupView& cashPopupView);
  void RemoveUpgradePlayerPopup(UpgradePlayerPopupView& popup);
  void OnTick();
  void OnUpgradeOrBuyButtonClick(UpgradePlayerPopupView& popup);

  GameManager* _gameManager = nullptr;
  States::GameStateManager* _gameStateManager = nullptr;
  Core::Timer* _timer = nullptr;
  Config::GameConfig* _config = nullptr;
  std::vector<CashPopupView*> _popupsCash;
  std::vector<UpgradePlayerPopupView*> _popupsUpgradePlayer;
  // The largest float stands for no deadline: a test of the current time against it cannot succeed
  // until a real time is written.
  float _removeUpgradePlayerPopupTime = std::numeric_limits<float>::max();
  // Not among the Injections, so this default holds until the module's own code assigns another
  // value; the same goes for the duration below.
  double _upgradePlayerPopupRate = 5.0;
  float _upgradePlayerPopupDuration = 7.0f;

 public:
  using Injections =
      Injection::Fields<&NotificationPopupModule::_gameManager,
                        &NotificationPopupModule::_gameStateManager,
                        &NotificationPopupModule::_timer, &NotificationPopupModule::_config>;
};

}  // namespace Game::Level::NotificationPopup
