// The wallet and its counters.
#include "menus/currency_manager.hpp"

#include <algorithm>
#include <limits>

#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/core/prefab.hpp"
#include "platform/prefs/prefs.hpp"
#include "platform/ui/graphic.hpp"

namespace {

// Balances saturate at the 32-bit range instead of wrapping into debt or riches.
int32_t Saturate(int64_t v) {
  return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

}  // namespace

void CurrencyManager::Awake() {
  if (!instance) {
    instance = this;
    engine::DontDestroyOnLoad(gameObject());
  } else if (instance.get() != this) {
    gameObject().SetActive(false);
    engine::Destroy(gameObject());
  }
  // Also for a copy on its way out: after a wipe of the store the grant is made again. The
  // grant goes only to a store with no wallet at all: a lost marker beside a balance (an old
  // or half-restored store) must not turn 9999 coins back into 500.
  const bool hasWallet = engine::Prefs::HasKey(_coinsPref) || engine::Prefs::HasKey(_gemsPref);
  if (!hasWallet) {
    engine::Prefs::SetInt(_coinsPref, _CoinDefaultValue);
    engine::Prefs::SetInt(_gemsPref, _GemsDefaultValue);
  }
  if (!engine::Prefs::HasKey("firstTimeUpdate")) engine::Prefs::SetInt("firstTimeUpdate", 1);
}

int32_t CurrencyManager::ReadBalance(const std::string& pref, int32_t def) {
  const int32_t stored = engine::Prefs::GetInt(pref, def);
  if (stored >= 0) return stored;
  // Nothing the game does leaves a balance below zero; a damaged or edited store might.
  engine::Log::Warningf("Stored {} = {} is below zero; using 0", pref, stored);
  engine::Prefs::SetInt(pref, 0);
  return 0;
}

int32_t CurrencyManager::Stored(const std::string& pref) const {
  return ReadBalance(pref, pref == _coinsPref ? _CoinDefaultValue : _GemsDefaultValue);
}

int32_t CurrencyManager::GetCoins() const { return Stored(_coinsPref); }
int32_t CurrencyManager::GetGems() const { return Stored(_gemsPref); }
void CurrencyManager::AddCoins(int _coins) { AddCurrency(_coinsPref, _coins); }
void CurrencyManager::AddGems(int _gems) { AddCurrency(_gemsPref, _gems); }
void CurrencyManager::SubtractCoins(int _coins) { SubtractCurrency(_coinsPref, _coins); }
void CurrencyManager::SubtractGems(int _gems) { SubtractCurrency(_gemsPref, _gems); }

void CurrencyManager::Raise(const std::string& pref) {
  if (pref == _coinsPref)
    coinsChangedEvent.Invoke(pref);
  else
    gemsChangedEvent.Invoke(pref);
}

void CurrencyManager::AddCurrency(const std::string& _pref, int _value) {
  // A negative amount may lower the balance, but never below zero.
  engine::Prefs::SetInt(_pref, std::max(Saturate(int64_t{Stored(_pref)} + _value), 0));
  Raise(_pref);
}

void CurrencyManager::SubtractCurrency(const std::string& _pref, int _value) {
  const int64_t next = int64_t{Stored(_pref)} - _value;
  if (next < 0) {
    engine::Log::Info("'dont have enough coins");
    return;
  }
  engine::Prefs::SetInt(_pref, Saturate(next));
  Raise(_pref);
}

void CurrencyUi::OnEnable() {
  coinsToken_ = CurrencyManager::coinsChangedEvent.Add(
      [this](const std::string& key) { UpdateCoinsUi(key); });
  gemsToken_ =
      CurrencyManager::gemsChangedEvent.Add([this](const std::string& key) { UpdateGemsUi(key); });
}

void CurrencyUi::OnDisable() {
  CurrencyManager::coinsChangedEvent.Remove(coinsToken_);
  CurrencyManager::gemsChangedEvent.Remove(gemsToken_);
  coinsToken_ = gemsToken_ = 0;
}

void CurrencyUi::Start() {
  if (_updatedOnce) return;
  const CurrencyManager* w = CurrencyManager::instance.get();
  UpdateCoinsUi(w ? w->_coinsPref : "Coins");
  UpdateGemsUi(w ? w->_gemsPref : "Crystals");
}

void CurrencyUi::UpdateCoinsUi(const std::string& _currencyName) {
  if (!_coinsText) return;
  const int32_t v = CurrencyManager::ReadBalance(_currencyName, 0);
  _coinsText->SetText(std::to_string(v));
  _updatedOnce = true;
  engine::Log::Debug(std::to_string(v));
}

void CurrencyUi::UpdateGemsUi(const std::string& _currencyName) {
  if (!_gemsText) return;
  const int32_t v = CurrencyManager::ReadBalance(_currencyName, 0);
  _gemsText->SetText(std::to_string(v));
  _updatedOnce = true;
  engine::Log::Debug(std::to_string(v));
}
