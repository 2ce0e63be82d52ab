// The farm career's wallet of coins and gems, kept in the preference store. One wallet lives
// for the whole process; every change is announced so the counters on screen follow it.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/callback_list.hpp"
#include "platform/core/component.hpp"
#include "platform/core/object.hpp"

namespace engine::ui {
class Text;
}

class CurrencyManager : public engine::Behaviour {
 public:
  using OnCoinsChangeEvent = engine::CallbackList<const std::string&>;
  using OnGemsChangeEvent = engine::CallbackList<const std::string&>;

  static inline engine::Ref<CurrencyManager> instance;
  static inline OnCoinsChangeEvent coinsChangedEvent;
  static inline OnGemsChangeEvent gemsChangedEvent;

  // The amounts a new player starts with.
  static constexpr int32_t kStartingCoins = 500;
  static constexpr int32_t kStartingGems = 5;

  std::string _coinsPref = "Coins";
  std::string _gemsPref = "Crystals";
  int32_t _CoinDefaultValue = kStartingCoins;
  int32_t _GemsDefaultValue = kStartingGems;

  void Awake() override;

  int32_t GetCoins() const;
  int32_t GetGems() const;
  void AddCoins(int _coins);
  void AddGems(int _gems);
  void SubtractCoins(int _coins);
  void SubtractGems(int _gems);

  void AddCurrency(const std::string& _pref, int _value);

  // The stored balance under pref (def when missing); a negative one is repaired to 0, written
  // back and logged.
  static int32_t ReadBalance(const std::string& pref, int32_t def);
  void SubtractCurrency(const std::string& _pref, int _value);

 private:
  int32_t Stored(const std::string& pref) const;
  void Raise(const std::string& pref);
};

// Shows the two balances and follows the wallet's events while enabled.
class CurrencyUi : public engine::Behaviour {
 public:
  engine::Ref<engine::ui::Text> _coinsText;
  engine::Ref<engine::ui::Text> _gemsText;
  bool _updatedOnce = false;

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

  void UpdateCoinsUi(const std::string& _currencyName);
  void UpdateGemsUi(const std::string& _currencyName);

 private:
  engine::CallbackList<const std::string&>::Token coinsToken_ = 0;
  engine::CallbackList<const std::string&>::Token gemsToken_ = 0;
};
