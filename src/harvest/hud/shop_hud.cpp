// The shop: the player's cash and the cash-for-ads offer, which shows while a rewarded video
// is ready and pays only through the reward callback.
#include "harvest/hud/shop_hud.hpp"

#include <string>

#include "ads/ads_controller.hpp"
#include "harvest/hud/button_wiring.hpp"

namespace Game::UI::Hud {

namespace {
using UpdatedHandler = Core::Delegate<void()>;
using RewardHandler = Core::Delegate<void(const std::string&)>;
}  // namespace

void ShopSlotView::Initialize(const std::string& title, int32_t amount, const std::string& price) {
  if (auto* t = _titleText.get()) t->SetText(title);
  if (auto* a = _amountText.get()) a->SetText(std::to_string(amount));
  if (auto* p = _priceText.get()) p->SetText(price);
}

// Runs on each change the game model announces, so a reward paid while the shop is open shows at
// once.
void ShopHudView::OnModelChanged(Domain::GameModel& model) {
  if (auto* cash = _cashText.get()) cash->SetText(std::to_string(model.Cash));
}

ShopHudMediator::~ShopHudMediator() = default;

void ShopHudMediator::Show() {
  ShopHudView& view = *View();
  view.Model(&_gameManager->Model);
  // Taken from the game view at each opening and possibly null. It must be set before
  // UpdateSlotVisibility, which hides the offer when there is no controller.
  _adsController = _gameView->AdsController;
  UpdateSlotVisibility();
  ShopSlotView* slot = view.CashForAdsSlot();
  if (slot != nullptr) slot->Initialize(_cashForAdsWord, _cashForAdsAmount, _cashForAdsPrice);
  Wire(view._closeButton, this, [this] { OnCloseButtonClick(); });
  if (slot != nullptr) Wire(slot->_button, this, [this] { OnCashForAdsButtonClick(); });
  if (_adsController != nullptr) {
    _adsController->ON_REWARD_USER.Add(RewardHandler::Of<&ShopHudMediator::OnRewardUser>(this));
    // Lets the offer appear or vanish while the shop stays open, as a video becomes ready or is
    // used up.
    _adsController->ON_REWARDED_UPDATED.Add(
        UpdatedHandler::Of<&ShopHudMediator::UpdateSlotVisibility>(this));
  }
}

void ShopHudMediator::Hide() {
  ShopHudView& view = *View();
  Unwire(view._closeButton, this);
  if (ShopSlotView* slot = view.CashForAdsSlot()) Unwire(slot->_button, this);
  // Tests the pointer stored by Show, so the handlers are removed from the same controller they
  // were added to.
  if (_adsController != nullptr) {
    _adsController->ON_REWARD_USER.Remove(RewardHandler::Of<&ShopHudMediator::OnRewardUser>(this));
    _adsController->ON_REWARDED_UPDATED.Remove(
        UpdatedHandler::Of<&ShopHudMediator::UpdateSlotVisibility>(this));
  }
}

void ShopHudMediator::UpdateSlotVisibility() {
  ShopSlotView* slot = View() != nullptr ? View()->CashForAdsSlot() : nullptr;
  if (slot == nullptr) return;
  // Depends on a loaded video alone; the slot's texts and click handler are set up even while it
  // is hidden.
  slot->gameObject().SetActive(_adsController != nullptr && _adsController->IsRewardedLoaded());
}

void ShopHudMediator::OnCloseButtonClick() {
  // Closed through its own path: the HUD manager keeps the closed mediator listed until the
  // scene ends, and nothing reads that entry.
  InternalHide();
}

void ShopHudMediator::OnCashForAdsButtonClick() {
  // Pays nothing here: a click only starts the video, and the cash waits for OnRewardUser.
  if (_adsController != nullptr) _adsController->ShowRewarded(_cashForAdsID);
}

void ShopHudMediator::OnRewardUser(const std::string& ID) {
  // The callback carries the identifier of the offer that was watched; rewards for other offers
  // must not pay out here.
  if (ID != _cashForAdsID) return;
  Domain::GameModel& model = _gameManager->Model;
  model.AddCash(_cashForAdsAmount);
  model.SetChanged();
  model.Save();
}

}  // namespace Game::UI::Hud
