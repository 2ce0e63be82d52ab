// The profile, the press feel of buttons and the screenshot key.
#include <filesystem>

#include "menus/menu_fixture.hpp"
#include "menus/profile.hpp"
#include "platform/core/prefab.hpp"
#include "platform/core/time.hpp"
#include "platform/input/input.hpp"
#include "platform/ui/ui.hpp"

using menus_test::MenuTest;

namespace {

// Drives the name box, the avatar picker, the press animation of buttons and the screenshot key,
// and compares what the screen shows with what Prefs holds. Input given to engine::Input takes
// effect when a frame runs, so the steps go input, frame, check. Sel() looks its component up by
// name on each call instead of keeping a pointer, so it follows the scene that is open now and
// needs one with that object. Prefs, the time scale and the screenshot hook are global, so a test
// that changes the last two puts them back.
class Profile : public MenuTest {
 protected:
  static AvatarsSel& Sel() { return *engine::FindObject("AvatarsSel")->GetComponent<AvatarsSel>(); }
};

TEST_F(Profile, FirstRunOpensTheNameBoxOnceAndAnEmptyNameIsGuest) {
  engine::Prefs::SetInt("TutorialFinished", 1);
  Open(1, /*nameAnswered=*/false);
  EXPECT_TRUE(IsShown("ChangenameBox"));
  // The 2 is stored as soon as the box opens, before a name is saved; the second Open below relies
  // on it to stay quiet.
  EXPECT_EQ(engine::Prefs::GetInt("firstTime", 0), 2);
  EXPECT_TRUE(Sel().NameInput->isFocused()) << "the box takes the keyboard at once";
  // Typing, then clearing it again and saving an empty name.
  engine::Input::AddText("Ann");
  // The typed text reaches the focused field during this frame, so the check has to come after it.
  h_.Frame();
  EXPECT_EQ(Sel().NameInput->text(), "Ann");
  Sel().NameInput->SetText("");
  ASSERT_TRUE(Click("SaveNameButton"));
  EXPECT_FALSE(IsShown("ChangenameBox"));
  EXPECT_EQ(engine::Prefs::GetString("PlayerName"), "Guest");
  EXPECT_EQ(Sel().nameText1->text(), "Guest");

  Open(1, false);
  EXPECT_FALSE(IsShown("ChangenameBox")) << "the box opens by itself only once";
  // A name typed through the keyboard, saved with Enter.
  ASSERT_TRUE(Click("ProfileButton"));
  ASSERT_TRUE(Click("ChangeNameButton"));
  // The field starts with the stored name, so it is cleared before typing to leave just "Bea".
  EXPECT_EQ(Sel().NameInput->text(), "Guest");
  Sel().NameInput->SetText("");
  engine::Input::AddText("Bea");
  h_.Frame();
  // Enter is held across one frame so that the press is seen, then let go so that it does not stay
  // down for later steps.
  engine::Input::SetKey(engine::Key::Enter, true);
  h_.Frame();
  engine::Input::SetKey(engine::Key::Enter, false);
  EXPECT_EQ(engine::Prefs::GetString("PlayerName"), "Bea");
  EXPECT_FALSE(IsShown("ChangenameBox"));
}

TEST_F(Profile, ChoosingAnAvatarFramesItInYellowAndTheOthersInWhite) {
  Open(1);
  ASSERT_TRUE(Click("ProfileButton"));
  EXPECT_TRUE(IsShown("ProfilePanel"));
  ASSERT_TRUE(Click("AvatarFrame3"));
  EXPECT_EQ(engine::Prefs::GetInt("SelectedAvatar"), 3);
  EXPECT_EQ(AvatarsSel::selectedAvatar, 3);
  // Walks all six borders, so a frame left yellow from an earlier choice fails too. Numbers start
  // at 0: AvatarFrame3 is the fourth picture and k == 3 the one yellow border.
  for (int k = 0; k < 6; ++k)
    EXPECT_EQ(Sel().avatarBorders[static_cast<size_t>(k)]->color(),
              k == 3 ? AvatarsSel::kSelectedFrame : AvatarsSel::kOtherFrame);
  // By the end of the click the picture has already changed, unlike after the bare SelectAvatar
  // call below.
  EXPECT_EQ(Sel().profileImage1->sprite(), Sel().Avatars[3]);
  // SelectAvatar alone leaves the picture until the profile is loaded again.
  Sel().SelectAvatar(1);
  EXPECT_EQ(Sel().profileImage1->sprite(), Sel().Avatars[3]);
  Sel().LoadStats();
  EXPECT_EQ(Sel().profileImage1->sprite(), Sel().Avatars[1]);
}

// The press feel: what a tap does to the control's scale, by kind of control.
TEST_F(Profile, ButtonPressTweenTable) {
  // The scale stays at 1 when the animation depends on interactability and there is no button, or
  // one that is not interactable. With the dependence off, even a widget without a button shrinks,
  // as the last row shows.
  const struct {
    const char* name;
    bool hasButton;
    bool interactable;
    bool dependsOnInteractability;
    bool moves;
  } cases[] = {
      {"interactable", true, true, true, true},
      {"not interactable", true, false, true, false},
      {"no button, depends", false, true, true, false},
      {"no button, free", false, true, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ButtonAnimation* feel = nullptr;
    engine::GameObject* go = nullptr;
    h_.Build([&](engine::Scene&) {
      auto& canvas = engine::ui::CreateCanvas("C");
      go = &engine::ui::CreateWidget("B", &canvas.transform());
      auto* rt = go->GetComponent<engine::ui::RectTransform>();
      rt->SetSizeDelta({200, 100});
      go->AddComponent<engine::ui::Image>();
      if (c.hasButton) go->AddComponent<engine::ui::Button>().SetInteractable(c.interactable);
      feel = &go->AddComponent<ButtonAnimation>();
      feel->_depensOnInteactability = c.dependsOnInteractability;
    });
    // Measured at full size and reused for the release, so both events land on the same point
    // although the widget has shrunk in between.
    const engine::Vec2 at = go->GetComponent<engine::ui::RectTransform>()->GetWorldRect().center();
    engine::Input::PointerDown(0, at);
    h_.Frames(4);  // 0.067 s: the press-in (0.05 s) is done
    EXPECT_NEAR(go->transform().localScale().x, c.moves ? 0.9f : 1.0f, 1e-4f);
    engine::Input::PointerUp(0, at);
    h_.Frames(5);  // 0.083 s into the 0.15 s release: OutBack is past 1 by now
    if (c.moves) {
      EXPECT_GT(go->transform().localScale().x, 1.0f) << "the release overshoots";
    }
    // Five and six frames make 11, about 0.183 s after the release, which is past its 0.15 s, so
    // the overshoot has settled back to 1.
    h_.Frames(6);
    EXPECT_NEAR(go->transform().localScale().x, 1.0f, 1e-4f);
  }
}

TEST_F(Profile, ThePressFeelRunsOnRealTimeSoPauseMenusSpringBack) {
  ButtonAnimation* feel = nullptr;
  h_.Build([&](engine::Scene&) {
    auto& canvas = engine::ui::CreateCanvas("C");
    auto& go = engine::ui::CreateWidget("B", &canvas.transform());
    go.AddComponent<engine::ui::Button>();
    feel = &go.AddComponent<ButtonAnimation>();
  });
  // With the scale at 0 game time stands still. Five frames are still 0.083 s of real time, enough
  // for the 0.05 s press-in to reach 0.9.
  engine::Time::SetTimeScale(0);
  feel->PlayScaleIn();
  h_.Frames(5);
  EXPECT_NEAR(feel->gameObject().transform().localScale().y, 0.9f, 1e-4f);
  engine::Time::SetTimeScale(1);
}

TEST_F(Profile, CTakesNumberedScreenshotsInTheDataFolderButNotWhileTyping) {
  const auto dir = std::filesystem::temp_directory_path() / "furrow_shots_test";
  // A prefs.db left by an earlier run would carry its counter on, and the numbers 2 and 3 expected
  // below would not match.
  std::filesystem::remove_all(dir);
  // The pictures are expected beside prefs.db, so this test needs a store in a file of its own.
  auto fileStore = engine::PrefStore::OpenFile((dir / "prefs.db").string());
  engine::Prefs::Use(fileStore.get());
  std::vector<std::string> taken;
  // The hook holds a reference to the local list, so it has to be removed before the test returns.
  engine::Application::SetScreenshotHook([&](const std::string& path) {
    taken.push_back(path);
    return true;
  });
  Open(1);
  // One frame with the key down and one with it up make two separate presses; a key held
  // throughout would not test that.
  for (int k = 0; k < 2; ++k) {
    engine::Input::SetKey(engine::Key::C, true);
    h_.Frame();
    engine::Input::SetKey(engine::Key::C, false);
    h_.Frame();
  }
  ASSERT_EQ(taken.size(), 2u);
  // Numbering starts at 2 here, and the stored counter ends on the number used last, 3.
  EXPECT_EQ(taken[0], (dir / "Screenshots" / "ScreenShot_2.png").string());
  EXPECT_EQ(taken[1], (dir / "Screenshots" / "ScreenShot_3.png").string());
  EXPECT_TRUE(std::filesystem::is_directory(dir / "Screenshots"));
  EXPECT_EQ(engine::Prefs::GetInt("ScreenShot"), 3);

  // A C typed into the name is a letter.
  ASSERT_TRUE(Click("ProfileButton"));
  ASSERT_TRUE(Click("ChangeNameButton"));
  // Both the key and its letter are sent, as a keyboard does, so only the open name field can keep
  // the third picture from being taken.
  engine::Input::SetKey(engine::Key::C, true);
  engine::Input::AddText("c");
  h_.Frame();
  engine::Input::SetKey(engine::Key::C, false);
  EXPECT_EQ(taken.size(), 2u);
  engine::Application::SetScreenshotHook(nullptr);
  // The order matters. The menu goes while the file store is still in use, Prefs then moves back
  // to the fixture's store before the file store it points to is destroyed, and the folder is
  // removed last, once the database is closed.
  h_.engine().LoadSceneNow([](engine::Scene&) {});
  engine::Prefs::Use(store_.get());
  fileStore.reset();
  std::filesystem::remove_all(dir);
}

}  // namespace
