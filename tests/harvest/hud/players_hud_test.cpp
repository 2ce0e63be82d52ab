// The menu HUD and the vehicle garage: slots, preview, price and MAX texts, and buying,
// upgrading and selecting with and without enough cash.
#include <gtest/gtest.h>

#include <string>

#include "harvest/hud/game_menu_hud.hpp"
#include "harvest/hud/players_hud.hpp"
#include "hud_fixture.hpp"
#include "platform/prefs/prefs.hpp"

namespace harvest_hud_test {
namespace {

using Game::UI::Hud::GameMenuHudMediator;
using Game::UI::Hud::PlayersHudMediator;
using Game::UI::Hud::PlayerSlotView;

const std::string kIcon = "<sprite=\"CashIcon\" index=0>";
// The slot template's colour for current values.
const std::string kCurrent = "<color=#2159BF>";

class PlayersHudTest : public HudFixture {
 protected:
  GameMenuHudMediator& OpenMenu() { return hudManager.ShowSingle<GameMenuHudMediator>(); }
  // The garage is never shown by a test directly: opening the menu adds it to the additional HUDs,
  // so it is looked up there. The throw turns a garage that did not open into a failed test
  // instead of a bad reference.
  PlayersHudMediator& Garage() {
    for (const auto& hud : hudManager.AdditionalHuds()) {
      if (auto* garage = dynamic_cast<PlayersHudMediator*>(hud.get())) return *garage;
    }
    throw std::logic_error("the garage is not open");
  }
  Game::UI::Hud::PlayersHudView& view() { return *layout.players; }
  // at() throws for an index without a slot, and the slots exist only once the menu has been
  // opened.
  PlayerSlotView& Slot(int i) { return *view().SlotViews().at(static_cast<std::size_t>(i)).get(); }
  void ClickSlot(int i) { Click(Slot(i)._button.get()); }
};

TEST_F(PlayersHudTest, OpeningTheMenuOpensTheGarageOnTheSelectedVehicle) {
  model().Cash = 1234;
  GameMenuHudMediator& menu = OpenMenu();
  EXPECT_TRUE(Shown(layout.players));
  EXPECT_EQ(layout.gameMenu->_cashText->text(), "1234");
  // The menu camera renders into a screen-sized target shown behind the garage.
  ASSERT_NE(menu.RenderTarget(), nullptr);
  EXPECT_EQ(menu.RenderTarget()->width(), 1280);
  EXPECT_EQ(menu.RenderTarget()->height(), 720);
  EXPECT_EQ(layout.gameMenu->Camera()->targetTexture, menu.RenderTarget());
  // Half the target's height of 720, so one camera unit covers one pixel.
  EXPECT_FLOAT_EQ(layout.gameMenu->Camera()->orthographicSize, 360);
  EXPECT_EQ(layout.gameMenu->RawImage()->texture(), menu.RenderTarget());

  ASSERT_EQ(view().SlotViews().size(), 3u);
  EXPECT_TRUE(Shown(Slot(0)._highlightedImage.get()));
  EXPECT_TRUE(Shown(Slot(0)._checkMarkIcon.get()));
  EXPECT_FALSE(Shown(Slot(1)._highlightedImage.get()));
  // The click on the selected slot reversed the initial -15.
  EXPECT_FLOAT_EQ(Garage().PlayerRotationSpeed(), 15);
  ASSERT_NE(view().Player(), nullptr);
  const float before = view().Player()->transform().localEulerAngles().y;
  h.Seconds(1);
  EXPECT_NEAR(view().Player()->transform().localEulerAngles().y - before, 15, 0.5f);
  // Owned, selected and upgradable: only the upgrade button.
  EXPECT_FALSE(Shown(view().BuyButton()));
  EXPECT_FALSE(Shown(view().SelectButton()));
  // Each vehicle level uses up one entry of the price sequence, the first level included, so going
  // from level 1 to 2 costs the second entry, 262, not 150.
  EXPECT_EQ(view().UpgradeButtonText()->text(), "Upgrade\n" + kIcon + "262");

  // Clicking the highlighted slot again only reverses the spin.
  ClickSlot(0);
  EXPECT_FLOAT_EQ(Garage().PlayerRotationSpeed(), -15);
  EXPECT_EQ(Garage().ClickedModelIndex(), 0);

  // Leaving the menu closes both and releases the render target.
  hudManager.HideSingle();
  EXPECT_FALSE(Shown(layout.players));
  EXPECT_EQ(menu.RenderTarget(), nullptr);
  EXPECT_EQ(layout.gameMenu->Camera()->targetTexture, nullptr);
  EXPECT_EQ(layout.gameMenu->RawImage()->texture(), nullptr);
  // The slots are counted after one more frame, so that a removal put off until the frame's end is
  // done by then.
  h.Frame();
  EXPECT_EQ(view().Container()->transform().childCount(), 0);
}

TEST_F(PlayersHudTest, SlotsShowLevelsSpeedsCropsAndLocks) {
  OpenMenu();
  h.Frame();
  PlayerSlotView& owned = Slot(0);
  EXPECT_EQ(owned._lvlText->text(), "Level " + kCurrent + "1</color>/<color=green>2</color>");
  EXPECT_EQ(owned._speedText->text(),
            "Speed:\n        " + kCurrent + "6</color> -> <color=green>7.5</color>");
  EXPECT_EQ(owned._collectiblesText->text(), "Crops:");
  EXPECT_EQ(owned._container->transform().childCount(), 1);      // wheat
  // Only what the next level adds is listed: it harvests wheat and corn, but wheat is already in
  // the first row.
  EXPECT_EQ(owned._containerNext->transform().childCount(), 1);  // corn comes next
  EXPECT_TRUE(Shown(owned._collectiblesNextHolder.get()));

  PlayerSlotView& locked = Slot(2);
  EXPECT_TRUE(Shown(locked._lockedText.get()));
  EXPECT_FALSE(Shown(locked._lvlText.get()));
  EXPECT_FALSE(Shown(locked._statsHolder.get()));
  EXPECT_FLOAT_EQ(locked._icon->color().r, 0.15f);
  // A one-level vehicle is at its last level from the start.
  EXPECT_EQ(locked._lvlText->text(), "Level <color=green>MAX</color>");
  EXPECT_FALSE(Shown(locked._collectiblesNextHolder.get()));

  ClickSlot(2);
  EXPECT_TRUE(Shown(Slot(2)._highlightedImage.get()));
  EXPECT_FALSE(Shown(Slot(0)._highlightedImage.get()));
  EXPECT_TRUE(Shown(view().BuyButton()));
  EXPECT_FALSE(Shown(view().SelectButton()));
  EXPECT_FALSE(Shown(view().UpgradeButton()));
  EXPECT_EQ(view().BuyButtonText()->text(), "Buy\n" + kIcon + "6250");
}

struct GarageCase {
  const char* name;
  int slot;
  bool upgrade;  // else buy
  int32_t cash;
  bool afforded;
  int32_t cashAfter;
};

class GarageBuyTest : public PlayersHudTest, public ::testing::WithParamInterface<GarageCase> {};

TEST_P(GarageBuyTest, BuysAndUpgradesOnlyWithEnoughCash) {
  const GarageCase& c = GetParam();
  model().Cash = c.cash;
  OpenMenu();
  // The menu opens with slot 0 already selected, and a second click on it would only reverse the
  // preview's spin.
  if (c.slot != 0) ClickSlot(c.slot);
  Click(c.upgrade ? view().UpgradeButton() : view().BuyButton());
  EXPECT_EQ(model().Cash, c.cashAfter);
  EXPECT_EQ(Shown(layout.notEnoughCash), !c.afforded);
  const std::string n = std::to_string(c.slot);
  if (c.upgrade) {
    // The stored level counts from 0: a 1 means the second level, and a refused upgrade must leave
    // 0.
    EXPECT_EQ(engine::Prefs::GetInt("PlayerLvl" + n), c.afforded ? 1 : 0);
  } else {
    EXPECT_EQ(engine::Prefs::GetInt(n + "PlayerBeenBought"), c.afforded ? 1 : 0);
  }
  // A paid deal must also reach the saved model, not just the one in memory; otherwise a restart
  // would bring the cash back.
  if (c.afforded) {
    EXPECT_EQ(Game::Domain::GameModel::FromJson(engine::Prefs::GetString("model")).Cash,
              c.cashAfter);
  }
}

// Each refusal is one unit short: 261 against 262, 2499 against 2500. The paid cases keep the
// change, 300 - 262 = 38 and 3000 - 2500 = 500, and a refusal leaves the balance as it was.
INSTANTIATE_TEST_SUITE_P(
    Garage, GarageBuyTest,
    ::testing::Values(GarageCase{"UpgradeWithoutCash", 0, true, 261, false, 261},
                      GarageCase{"Upgrade", 0, true, 300, true, 38},
                      GarageCase{"BuyWithoutCash", 1, false, 2499, false, 2499},
                      GarageCase{"Buy", 1, false, 3000, true, 500}),
    [](const auto& info) { return std::string(info.param.name); });

// The first vehicle has two levels, so one upgrade for 262 out of 300 reaches the last. There is
// no next value left to show: the speed text drops its arrow and holds 7.5 alone.
TEST_F(PlayersHudTest, UpgradingToTheLastLevelShowsMax) {
  model().Cash = 300;
  OpenMenu();
  Click(view().UpgradeButton());
  PlayerSlotView& slot = Slot(0);
  EXPECT_EQ(slot._lvlText->text(), "Level <color=green>MAX</color>");
  EXPECT_EQ(slot._speedText->text(), "Speed:\n        <color=green>7.5</color>");
  EXPECT_FALSE(Shown(slot._collectiblesNextHolder.get()));
  EXPECT_FALSE(Shown(view().UpgradeButton()));
}

TEST_F(PlayersHudTest, ABoughtVehicleCanBeUpgradedAndSelected) {
  model().Cash = 3000;
  OpenMenu();
  ClickSlot(1);
  Click(view().BuyButton());
  EXPECT_TRUE(Shown(Slot(1)._statsHolder.get()));
  EXPECT_FALSE(Shown(Slot(1)._lockedText.get()));
  EXPECT_FALSE(Shown(view().BuyButton()));
  // 500 is left after paying 2500, less than the 803 asked, yet the button must show: it depends
  // on a level being left, not on the cash.
  ASSERT_TRUE(Shown(view().UpgradeButton()));
  // The second vehicle's levels carry on the upgrade price sequence: 459, then 803.
  EXPECT_EQ(view().UpgradeButtonText()->text(), "Upgrade\n" + kIcon + "803");
  // Buying does not select, so the selection takes its own click, and the check mark moves over
  // with it.
  Click(view().SelectButton());
  EXPECT_EQ(model().SelectedPlayer, 1);
  EXPECT_TRUE(Shown(Slot(1)._checkMarkIcon.get()));
  EXPECT_FALSE(Shown(Slot(0)._checkMarkIcon.get()));
  EXPECT_FALSE(Shown(view().SelectButton()));
  EXPECT_EQ(Game::Domain::GameModel::FromJson(engine::Prefs::GetString("model")).SelectedPlayer, 1);
}

TEST_F(PlayersHudTest, ReopeningScrollsTheSelectedVehicleToTheTop) {
  // Both are set before the menu opens, since the opening is what picks the slot and the scroll.
  model().SelectedPlayer = 1;
  model().SavePlayerBeenBought(1, "InGame");
  OpenMenu();
  EXPECT_TRUE(Shown(Slot(1)._highlightedImage.get()));
  // One slot lies above index 1, so the list has moved up by one slot height.
  EXPECT_FLOAT_EQ(view().Container()->anchoredPosition().y, Scenes::HarvestHud::kPlayerSlotHeight);
}

}  // namespace
}  // namespace harvest_hud_test
