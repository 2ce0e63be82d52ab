// Odd values in the preference store (an edited or damaged file) are repaired to the nearest
// valid value when the menus read them, and written back.
#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "menus/currency_manager.hpp"
#include "menus/menu_fixture.hpp"
#include "menus/profile.hpp"
#include "platform/app/application.hpp"
#include "settings/settings_manager.hpp"

using menus_test::MenuTest;

namespace {

// Puts negative, oversized, non-finite and badly cut values into Prefs and checks both what the
// game reads and what the store holds afterwards. The first test takes one value at a time and
// calls its reader directly; the reader does the repair, so the store is looked at only after it.
// The second damages many values at once and lets the scenes do the reading, to show that the
// menus still open and leave repaired values behind.
class StoredValues : public MenuTest {};

TEST_F(StoredValues, OddValuesAreRepairedToTheNearestValidOne) {
  // Levels count from 0, so the highest valid one is one below the count; it is computed so that
  // the row holds for any number of levels.
  const int lastQuality = engine::QualitySettings::count() - 1;
  const std::string longName(1 << 20, 'x');
  // Results are compared as text so that whole numbers, floats and names fit one table. Floats go
  // through to_string on both sides, so 3.0f is "3.000000" in each.
  const struct {
    const char* what;
    std::function<void()> store;
    std::function<std::string()> read;  // the value the game uses
    // Numbers go to the nearer end of their range: -40 coins become 0, sensitivity 40 becomes 5
    // and 0.2 becomes 1. NaN has no nearer end and becomes 3. The name of 15 letters and two
    // two-byte characters has 19 bytes and keeps 17, so no half character is left at the end.
    std::string want;
    std::function<std::string()> stored;  // what the store holds afterwards
  } cases[] = {
      {"negative coins", [] { engine::Prefs::SetInt("Coins", -40); },
       [] { return std::to_string(CurrencyManager::instance->GetCoins()); }, "0",
       [] { return std::to_string(engine::Prefs::GetInt("Coins")); }},
      {"negative gems",
       [] { engine::Prefs::SetInt("Crystals", std::numeric_limits<int32_t>::min()); },
       [] { return std::to_string(CurrencyManager::instance->GetGems()); }, "0",
       [] { return std::to_string(engine::Prefs::GetInt("Crystals")); }},
      {"quality beyond the levels", [] { engine::Prefs::SetInt("Quality", 99); },
       [] { return std::to_string(settings::StoredQuality()); }, std::to_string(lastQuality),
       [] { return std::to_string(engine::Prefs::GetInt("Quality")); }},
      {"quality below 0", [] { engine::Prefs::SetInt("Quality", -3); },
       [] { return std::to_string(settings::StoredQuality()); }, "0",
       [] { return std::to_string(engine::Prefs::GetInt("Quality")); }},
      {"control 7", [] { engine::Prefs::SetInt("Control", 7); },
       [] { return std::to_string(settings::StoredControl()); }, "3",
       [] { return std::to_string(engine::Prefs::GetInt("Control")); }},
      {"sensitivity NaN", [] { engine::Prefs::SetFloat("Senstivity", std::nanf("")); },
       [] { return std::to_string(settings::StoredSensitivity()); }, std::to_string(3.0f),
       [] { return std::to_string(engine::Prefs::GetFloat("Senstivity")); }},
      {"sensitivity 40", [] { engine::Prefs::SetFloat("Senstivity", 40); },
       [] { return std::to_string(settings::StoredSensitivity()); }, std::to_string(5.0f),
       [] { return std::to_string(engine::Prefs::GetFloat("Senstivity")); }},
      {"sensitivity 0.2", [] { engine::Prefs::SetFloat("Senstivity", 0.2f); },
       [] { return std::to_string(settings::StoredSensitivity()); }, std::to_string(1.0f),
       [] { return std::to_string(engine::Prefs::GetFloat("Senstivity")); }},
      {"a 1 MB name", [&] { engine::Prefs::SetString("PlayerName", longName); },
       [] { return menus::StoredPlayerName(); }, std::string(menus::kMaxPlayerName, 'x'),
       [] { return engine::Prefs::GetString("PlayerName"); }},
      {"a name cut inside a character",
       [] { engine::Prefs::SetString("PlayerName", std::string(15, 'a') + "\xc3\xa9\xc3\xa9"); },
       [] { return menus::StoredPlayerName(); }, std::string(15, 'a') + "\xc3\xa9",
       [] { return engine::Prefs::GetString("PlayerName"); }},
      {"avatar beyond the six", [] { engine::Prefs::SetInt("SelectedAvatar", 12); },
       [] { return std::to_string(menus::StoredAvatar(6)); }, "5",
       [] { return std::to_string(engine::Prefs::GetInt("SelectedAvatar")); }},
      {"avatar below 0", [] { engine::Prefs::SetInt("SelectedAvatar", -1); },
       [] { return std::to_string(menus::StoredAvatar(6)); }, "0",
       [] { return std::to_string(engine::Prefs::GetInt("SelectedAvatar")); }},
  };
  // The coin and gem rows go through CurrencyManager::instance, so a menu has to be open before
  // the loop.
  Open(1);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.store();
    EXPECT_EQ(c.read(), c.want);
    // Has to follow the read, since storing a bad value repairs nothing by itself.
    EXPECT_EQ(c.stored(), c.want) << "the repair is written back";
  }
}

TEST_F(StoredValues, TheMenusOpenOnADamagedStore) {
  engine::Prefs::SetInt("firstTimeUpdate", 1);
  engine::Prefs::SetInt("Coins", -5);
  engine::Prefs::SetInt("Quality", 1000);
  engine::Prefs::SetInt("Control", 7);
  engine::Prefs::SetFloat("Senstivity", std::numeric_limits<float>::infinity());
  engine::Prefs::SetString("PlayerName", std::string(1 << 20, 'y'));
  engine::Prefs::SetInt("SelectedAvatar", 99);
  engine::Prefs::SetInt("uLevels0", -7);
  // Opened only after the damage is done, so the menu meets the bad values while it starts up.
  Open(1);
  h_.Frame();
  ASSERT_TRUE(Click("SettingsButton"));
  EXPECT_TRUE(IsShown("SettingsPanel"));
  Open(2);
  h_.Frame();
  // Negative progress in uLevels0 must not hide the first level.
  EXPECT_TRUE(IsShown("Mode0Level0"));
  // The test has called no reader itself, so these repairs come from opening the scenes and the
  // settings panel.
  EXPECT_EQ(engine::Prefs::GetInt("Coins"), 0);
  EXPECT_EQ(engine::Prefs::GetInt("Control"), 3);
  // Infinity, unlike NaN, lies beyond one end of the range, so it becomes the maximum, 5, and not
  // 3.
  EXPECT_EQ(engine::Prefs::GetFloat("Senstivity"), 5.0f);
  EXPECT_EQ(engine::Prefs::GetInt("SelectedAvatar"), 5);
}

}  // namespace
