// The level grid of the mode screen: locks, outline, picking and the next button.
#include "menus/level_selection.hpp"
#include "menus/menu_fixture.hpp"
#include "platform/core/prefab.hpp"

using menus_test::MenuTest;

namespace {

class LevelGrid : public MenuTest {
 protected:
  static LevelBtn& Button(int mode, int id) {
    return *engine::FindObject("Mode" + std::to_string(mode) + "Level" + std::to_string(id))
                ->GetComponent<LevelBtn>();
  }
  // Which levels of the mode are open and which one is framed, as the grid shows them.
  static std::string Row(int mode) {
    std::string s;
    for (int id = 0; id < menus::kLevelsPerMode; ++id) {
      LevelBtn& b = Button(mode, id);
      const bool open = !b._lockObj->activeSelf() && b._btn->interactable();
      s += b._outLine->activeSelf() ? (open ? 'O' : '?') : (open ? 'o' : '.');
    }
    return s;
  }
};

TEST_F(LevelGrid, LocksAndOutlineFollowTheProgressOfEachMode) {
  const struct {
    int mode;
    int unlocked;  // -1: nothing stored
    const char* row;
  } cases[] = {
      {0, -1, "O........."}, {1, -1, "O........."}, {2, -1, "O........."}, {1, 3, "oooO......"},
      {2, 9, "oooooooooO"},  {0, -4, "O........."}, {0, 10, "oooooooooo"},  // every level won: all
                                                                            // open, none framed
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " uLevels " << c.unlocked);
    engine::Prefs::DeleteAll();
    if (c.unlocked != -1) engine::Prefs::SetInt(menus::UnlockedLevelsKey(c.mode), c.unlocked);
    Open(2);
    ASSERT_TRUE(Click("ModeButton" + std::to_string(c.mode)));
    h_.Frame();
    EXPECT_EQ(Row(c.mode), c.row);
    EXPECT_EQ(Button(c.mode, 4).Leveltext->text(), "Level 5");
  }
}

TEST_F(LevelGrid, PickingALevelFramesItAndShowsNext) {
  engine::Prefs::SetInt("uLevels0", 3);
  Open(2);
  h_.Frame();
  EXPECT_FALSE(IsShown("NextButton"));
  ASSERT_TRUE(Click("Mode0Level2"));
  EXPECT_EQ(AppController::SelectedLevel, 2);
  EXPECT_EQ(Row(0), "ooOo......");
  EXPECT_TRUE(IsShown("NextButton"));
  // A locked level cannot be picked.
  ASSERT_TRUE(Click("Mode0Level6"));
  EXPECT_EQ(AppController::SelectedLevel, 2);
  // Another mode wants a level of its own before next.
  ASSERT_TRUE(Click("ModeButton2"));
  EXPECT_FALSE(IsShown("NextButton"));
  EXPECT_EQ(AppController::SelectedMode, 2);
}

TEST_F(LevelGrid, AButtonOpenedInTheSceneStaysOpen) {
  h_.Build([](engine::Scene& s) {
    auto& b = s.Create("L").AddComponent<LevelBtn>();
    b.id = 7;
    b.locked = false;
    auto& lock = s.Create("Lock");
    b._lockObj = &lock;
  });
  h_.Frame();
  auto* b = engine::FindObject("L")->GetComponent<LevelBtn>();
  EXPECT_FALSE(b->locked);
  EXPECT_FALSE(b->_lockObj->activeSelf());
}

}  // namespace
