// The tractor garage: catalogue, ownership, buying, picking, browsing and its two roads in.
#include <nlohmann/json.hpp>

#include "menus/character_selection.hpp"
#include "menus/currency_manager.hpp"
#include "menus/menu_fixture.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/prefab.hpp"
#include "platform/core/transform.hpp"
#include "platform/ui/ui.hpp"

using menus_test::MenuTest;

namespace {

// Drives the tractor garage from its catalogue data up to the click that leaves for a level. Two
// tests read AllPlayerData with no scene at all; the others bring up a scene, act through clicks
// or direct calls on CharacterSelection, and read the result from widgets, preference keys and
// AppController's statics. Preferences and statics outlive a reload within a test, so what decides
// how the garage opens has to be set before Open(1). Frames are run between a click and a look at
// the turntable, because a model swap is not complete at once.
class TractorGarage : public MenuTest {
 protected:
  CharacterSelection& Selection() {
    return *engine::FindObject("CharacterSelection")->GetComponent<CharacterSelection>();
  }
  // The main menu's garage button, as a returning player uses it.
  void OpenFromMainMenu() {
    // Has to be stored before the scene opens: without this key the main menu is in its first run,
    // where the garage button does not answer.
    engine::Prefs::SetInt("TutorialFinished", 1);
    Open(1);
    // A failed ASSERT returns from this helper only, so the calling test carries on to its own
    // checks.
    ASSERT_TRUE(Click("GarageButton"));
    h_.Frames(2);
  }
  int ModelsOnTurntable() {
    int n = 0;
    // Counts direct children of PlayerPos whose name begins with "Tractor"; rfind with position 0
    // can match only at the start, so it works as a prefix test.
    for (engine::Transform* c : engine::FindObject("PlayerPos")->transform().children())
      if (c->gameObject().name().rfind("Tractor", 0) == 0) ++n;
    return n;
  }
};

TEST(GarageCatalogue, TheShippedTractorsInTheSharedOrder) {
  // The position in this list is also the number in the ownership key and in selectedPlayer:
  // Meadowlark at index 1 is stored as "Cars1". Reordering entries would hand saved purchases to
  // other tractors.
  const AllPlayerData data = AllPlayerData::Load();
  const std::vector<std::pair<std::string, int>> want = {{"Sprout", 0},
                                                         {"Meadowlark", 2500},
                                                         {"Ridgeback", 6000},
                                                         {"Thresher", 12000},
                                                         {"Goliath", 20000}};
  // Stops the test on a size mismatch, since the loop below indexes _player up to want.size().
  ASSERT_EQ(data._player.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(data._player[i].itemName, want[i].first);
    EXPECT_EQ(data._player[i].cost(), want[i].second);
    for (float r : {data._player[i]._stats._Control, data._player[i]._stats._Speed,
                    data._player[i]._stats._Acceleration})
      EXPECT_TRUE(r > 0 && r <= 100);
  }
}

TEST(GarageCatalogue, BadEntriesNameTheFieldThatIsWrong) {
  const struct {
    const char* json;
    const char* message;
  } cases[] = {
      {R"({"_player": []})", "at least one tractor"},
      {R"({"_player": [{"itemName": "A", "itemPrice": -5, "_stats": {"_Control": 1, "_Speed": 1, "_Acceleration": 1}}]})",
       "_player[0].itemPrice"},
      {R"({"_player": [{"itemName": "A", "itemPrice": 5, "_stats": {"_Control": 1, "_Speed": 140, "_Acceleration": 1}}]})",
       "_player[0]._stats._Speed"},
      {R"({"_player": [{"itemName": "A", "itemPrice": 5, "_unlockType": "beans", "_stats": {"_Control": 1, "_Speed": 1, "_Acceleration": 1}}]})",
       "_unlockType"},
  };
  // Each entry is well-formed JSON with one thing wrong, so parsing succeeds and FromJson has to
  // raise the AssetError. A _Speed of 140, for instance, must be reported with the path
  // "_player[0]._stats._Speed", index included.
  for (const auto& c : cases) {
    try {
      AllPlayerData::FromJson(nlohmann::json::parse(c.json),
                              engine::AssetContext("AllPlayerData.json"));
      // Reached only when FromJson accepted the bad entry.
      ADD_FAILURE() << c.json;
    } catch (const engine::AssetError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

TEST_F(TractorGarage, FreshInstallOwnsTheFirstTractorAndShowsItOnTheTurntable) {
  OpenFromMainMenu();
  // The store starts empty and the read defaults to 0, so a 1 proves that ownership was really
  // written.
  EXPECT_EQ(engine::Prefs::GetInt("Cars0", 0), 1);
  EXPECT_TRUE(IsShown("CharacterSelectionPanel"));
  EXPECT_FALSE(IsShown("MainMenuPanel"));
  // The tractor already picked shows its mark where the select button would be.
  EXPECT_TRUE(IsShown("SelectedMark"));
  EXPECT_FALSE(IsShown("SelectButton"));
  EXPECT_FALSE(IsShown("BuyButton"));
  EXPECT_FALSE(IsShown("LockedImage"));
  EXPECT_EQ(ModelsOnTurntable(), 1);
  EXPECT_FALSE(Selection().PreviousButton->interactable());
  EXPECT_TRUE(Selection().NextButton->interactable());
  EXPECT_FLOAT_EQ(Selection().SpeedBarImg->fillAmount(), 0.35f);
  EXPECT_EQ(Selection().PriceText->text(), " 0");
}

TEST_F(TractorGarage, BuyingAtTheExactPriceAndOneCoinShort) {
  const struct {
    int coins;
    bool bought;
  } cases[] = {{2500, true}, {2499, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.coins);
    // Both cases share one store: the first buys tractor 1, and the second needs it locked again.
    engine::Prefs::DeleteKey("Cars1");
    OpenFromMainMenu();
    // Written after the scene is up, so it replaces the starting balance, and the purchase has to
    // go by the stored amount at the time of the click.
    engine::Prefs::SetInt("Coins", c.coins);
    ASSERT_TRUE(Click("NextTractorButton"));
    h_.Frames(2);
    EXPECT_TRUE(IsShown("LockedImage"));
    ASSERT_TRUE(Click("BuyButton"));
    EXPECT_EQ(engine::Prefs::GetInt("Cars1", 0), c.bought ? 1 : 0);
    // 2500 - 2500 leaves 0; with 2499 the purchase is refused and nothing is deducted.
    EXPECT_EQ(CurrencyManager::instance->GetCoins(), c.bought ? 0 : c.coins);
    EXPECT_EQ(IsShown("BuyWarning"), !c.bought);
    EXPECT_EQ(IsShown("SelectButton"), c.bought);
    EXPECT_EQ(AppController::selectedPlayer, 0) << "buying never picks";
    h_.Seconds(1.1);
    EXPECT_FALSE(IsShown("BuyWarning")) << "the notice goes after a second";
  }
}

TEST_F(TractorGarage, BrowsingStopsAtBothEndsAndKeepsOneModel) {
  OpenFromMainMenu();
  // Five tractors take four steps from index 0 to 4, so the last two calls push against the end.
  for (int k = 0; k < 6; ++k) {
    Selection().nextPlayer();  // the button is off at the end, the index is clamped anyway
    h_.Frame();
  }
  EXPECT_EQ(Selection().i, 4);
  EXPECT_FALSE(Selection().NextButton->interactable());
  // Refreshes faster than a model swap completes: only the last model stays.
  Selection().PreviousPlayer();
  // No frame runs between the two calls, so the index goes from 4 to 2 while the swap to tractor 3
  // is still unfinished. Its model must not be left beside Tractor2.
  Selection().PreviousPlayer();
  h_.Frames(2);
  EXPECT_EQ(Selection().i, 2);
  EXPECT_EQ(ModelsOnTurntable(), 1);
  EXPECT_EQ(Selection()._currentweapon->name(), "Tractor2");
}

TEST_F(TractorGarage, BothRoadsIn) {
  // From the main menu: a place to look and buy, back to the main menu.
  OpenFromMainMenu();
  EXPECT_FALSE(IsShown("GarageNextButton"));
  EXPECT_TRUE(IsShown("BackBtn1"));
  EXPECT_FALSE(IsShown("BackBtn2"));
  ASSERT_TRUE(Click("BackBtn1"));
  EXPECT_TRUE(IsShown("MainMenuPanel"));
  EXPECT_FALSE(IsShown("CharacterSelectionPanel"));
  EXPECT_FALSE(IsShown("PlayerPos"));
  // It opens again.
  ASSERT_TRUE(Click("GarageButton"));
  EXPECT_TRUE(IsShown("CharacterSelectionPanel"));
  EXPECT_TRUE(IsShown("PlayerPos"));

  // From the mode screen's next: the last stop before the level; first run shows the hint.
  engine::Prefs::DeleteKey("TutorialFinished");
  // Read when the scene comes up: with it set, the garage opens without a click and offers the
  // road on to the level.
  AppController::IsFromModeSelection = true;
  Open(1);
  EXPECT_TRUE(IsShown("CharacterSelectionPanel"));
  EXPECT_TRUE(IsShown("GarageNextButton"));
  EXPECT_TRUE(IsShown("BackBtn2"));
  EXPECT_FALSE(IsShown("BackBtn1"));
  EXPECT_TRUE(IsShown("GarageFocusImg"));
  ASSERT_TRUE(Click("BackBtn2"));
  EXPECT_TRUE(AppController::IsFromCharacterSelection);
  ASSERT_TRUE(h_.FramesUntil([&] { return Scene() == 2; }, 120));
}

TEST_F(TractorGarage, ASingleTractorCannotBeBrowsed) {
  h_.Build([](engine::Scene& s) {
    auto data = std::make_shared<AllPlayerData>();
    // One default entry is both first and last, so neither direction has a neighbour.
    data->_player.resize(1);
    auto& cs = s.Create("Garage").AddComponent<CharacterSelection>();
    cs.Player = data;
    auto& canvas = engine::ui::CreateCanvas("C");
    auto& next =
        engine::ui::CreateWidget("N", &canvas.transform()).AddComponent<engine::ui::Button>();
    auto& prev =
        engine::ui::CreateWidget("P", &canvas.transform()).AddComponent<engine::ui::Button>();
    cs.NextButton = &next;
    cs.PreviousButton = &prev;
  });
  h_.Frame();
  // Looked up afresh, as the references made while building are local to the lambda.
  auto* cs = engine::FindObject("Garage")->GetComponent<CharacterSelection>();
  EXPECT_FALSE(cs->NextButton->interactable());
  EXPECT_FALSE(cs->PreviousButton->interactable());
}

TEST_F(TractorGarage, TheTurntableSpinsSlowlyAndTurnsByDragging) {
  OpenFromMainMenu();
  engine::Transform& table = engine::FindObject("PlayerPos")->transform();
  const float before = table.localEulerAngles().y;
  h_.Seconds(1.0);
  const float spun = table.localEulerAngles().y;
  // Adding 360 before fmod keeps a turn through zero positive: from 350 to 8 gives 8 - 350 + 360 =
  // 18 degrees for the second.
  EXPECT_NEAR(std::fmod(spun - before + 360.0f, 360.0f), 18.0f, 2.0f);
  const auto* view = engine::FindObject("TurntableView")->GetComponent<engine::ui::RectTransform>();
  const engine::Vec2 c = view->GetWorldRect().center();
  h_.Swipe(c, c + engine::Vec2(-100, 0), 5);
  // Measured from the angle after the free spin, with the same wrap: from 350 to 35 gives 405,
  // which fmod brings to 45.
  const float dragged = std::fmod(table.localEulerAngles().y - spun + 720.0f, 360.0f);
  EXPECT_NEAR(dragged, 45.0f, 6.0f) << "a drag of 100 px to the left turns it 45 degrees";
}

}  // namespace

namespace {

class GarageNext : public MenuTest {};

// Next with a tractor on show that is not the player's: the garage says why it is not taken,
// shows the one that will drive, and the second Next goes on with it.
TEST_F(GarageNext, ALockedTractorOnShowIsNotTakenWithoutAWord) {
  engine::Prefs::SetInt("TutorialFinished", 1);
  AppController::IsFromModeSelection = true;
  Open(1);
  h_.Frames(2);
  ASSERT_TRUE(IsShown("GarageNextButton"));
  ASSERT_TRUE(Click("NextTractorButton"));
  h_.Frames(2);
  ASSERT_TRUE(IsShown("BuyButton")) << "Meadowlark is for sale";
  ASSERT_TRUE(Click("GarageNextButton"));
  h_.Frame();
  EXPECT_EQ(Scene(), 1) << "not off to the level";
  ASSERT_TRUE(IsShown("LockedWarning"));
  // The names come from two places: the tractor on show, and the one already picked, which Next
  // falls back to.
  EXPECT_EQ(engine::FindObject("LockedWarning")->GetComponentInChildren<engine::ui::Text>()->text(),
            "Meadowlark is locked: buy it to drive it. Next takes your Sprout.");
  EXPECT_FALSE(IsShown("BuyButton")) << "the Sprout is on show again";
  ASSERT_TRUE(Click("GarageNextButton"));
  // The second click goes through because the tractor now on show is an owned one.
  ASSERT_TRUE(h_.FramesUntil([&] { return Scene() == 3; }, 10));
  EXPECT_EQ(AppController::selectedPlayer, 0);
}

}  // namespace
