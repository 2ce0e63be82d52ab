// From a store whose progress is broken (below 0): the bot wins level 0 of the crop mode and goes
// home; the mode screen's grid then has level 1 open (and level 2 still locked), and picking it
// with Next plays it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "farm/bot/farm_bot.hpp"
#include "menus/app_controller.hpp"
#include "platform/ads/fake_ad_networks.hpp"
#include "platform/core/screen.hpp"
#include "platform/core/time.hpp"
#include "platform/prefs/pref_store.hpp"
#include "platform/prefs/prefs.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/selectable.hpp"
#include "scenes/build_table.hpp"
#include "support/clicks.hpp"
#include "support/harness.hpp"

using namespace engine;
using testing_support::IsShown;

namespace {

class CareerFlow : public ::testing::Test {
 protected:
  void SetUp() override {
    AppController::ResetForTests();
    Screen::SetSize(1280, 720);
    store_ = PrefStore::OpenMemory();
    Prefs::Use(store_.get());
    ads_ = std::make_unique<testing_support::FakeAdNetworks>(h_.engine());
    h_.engine().SetBuildTable(scenes::BuildTable());
    farm_bot::FarmBot::exitCode = -1;
  }
  void TearDown() override {
    h_.engine().LoadSceneNow([](engine::Scene&) {});
    ads_.reset();
    Prefs::Use(nullptr);
    Time::SetTimeScale(1);
    AppController::ResetForTests();
  }
  bool Until(const std::function<bool()>& pred, double seconds) {
    return h_.FramesUntil(pred, static_cast<int>(seconds * 60));
  }
  // Taps a shown widget, or the named child of one ("Mode0Level1/Face").
  bool Tap(const std::string& name, const std::string& child = "") {
    GameObject* go = FindObject(name);
    if (go && !child.empty()) {
      Transform* c = go->transform().Find(child);
      go = c ? &c->gameObject() : nullptr;
    }
    if (!go || !go->activeInHierarchy()) return false;
    h_.Tap(go->GetComponent<ui::RectTransform>()->GetWorldRect().center());
    return true;
  }
  static const ui::Button* LevelButton(int level) {
    GameObject* cell = FindObject("Mode0Level" + std::to_string(level));
    Transform* face = cell ? cell->transform().Find("Face") : nullptr;
    return face ? face->gameObject().GetComponent<ui::Button>() : nullptr;
  }

  testing_support::Harness h_;
  std::unique_ptr<testing_support::FakeAdNetworks> ads_;
  std::unique_ptr<PrefStore> store_;
  farm_bot::FarmBotInput input_;
};

TEST_F(CareerFlow, WinningLevelZeroOpensLevelOneInTheGrid) {
  // A stored progress below 0 reads as level 0: winning it still opens level 1.
  Prefs::SetInt("uLevels0", -3);
  h_.engine().AddSystem(&input_);
  h_.engine().LoadSceneNow(0);
  auto& bot = GameObject::Create("Autoplay").AddComponent<farm_bot::FarmBot>(input_);
  bot.onlyMode = 0;
  bot.onlyLevel = 0;
  ASSERT_TRUE(Until([] { return farm_bot::FarmBot::exitCode >= 0; }, 400))
      << "the bot did not finish level 0";
  ASSERT_EQ(farm_bot::FarmBot::exitCode, 0) << farm_bot::FarmBot::failure;
  EXPECT_EQ(Prefs::GetInt("uLevels0"), 1);
  h_.engine().RemoveSystem(&input_);
  Destroy(bot.gameObject());

  // Home is the main menu; Play leads to the mode screen and its grid.
  ASSERT_TRUE(
      Until([] { return SceneManager::activeSceneIndex() == 1 && IsShown("PlayButton"); }, 20));
  ASSERT_TRUE(Tap("PlayButton"));
  ASSERT_TRUE(Until([] { return SceneManager::activeSceneIndex() == 2; }, 10));
  h_.Frames(5);
  ASSERT_NE(LevelButton(1), nullptr);
  EXPECT_TRUE(LevelButton(1)->IsInteractable());
  EXPECT_FALSE(LevelButton(2)->IsInteractable());
  ASSERT_TRUE(Tap("Mode0Level1", "Face"));
  EXPECT_EQ(AppController::SelectedLevel, 1);
  ASSERT_TRUE(Tap("NextButton"));
  // The garage comes first; its Next goes to the level.
  ASSERT_TRUE(Until([] { return IsShown("GarageNextButton"); }, 10));
  ASSERT_TRUE(Tap("GarageNextButton"));
  ASSERT_TRUE(Until([] { return SceneManager::activeSceneIndex() == 4; }, 15));
  EXPECT_EQ(AppController::SelectedMode, 0);
  EXPECT_EQ(AppController::SelectedLevel, 1);
}

}  // namespace
