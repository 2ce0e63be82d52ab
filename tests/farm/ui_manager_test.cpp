// The farm level's menus: the time scale through every road in and out of the pause and
// settings panels, the routing flags and the hub request of next, restart and home, the
// tutorial key, the driving controls on resume, Escape, and the first-run hints.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "farm/tutorial.hpp"
#include "farm_fixture.hpp"
#include "platform/core/engine.hpp"
#include "platform/input/input.hpp"

using namespace engine;
using farm_test::FarmFixture;

namespace {

class LevelMenus : public FarmFixture {
 protected:
  void SetUp() override {
    FarmFixture::SetUp();
    loaded.clear();
    std::vector<SceneBuilder> table;
    for (int k = 0; k < 6; ++k)
      table.push_back([this, k](Scene& s) {
        loaded.push_back(k);
        s.Create("Scene " + std::to_string(k));
      });
    h.engine().SetBuildTable(table);
  }
  std::vector<int> loaded;
};

TEST_F(LevelMenus, TheTimeScaleComesBackOnEveryRoad) {
  // P pause, R resume, S settings, B back from the settings, H home, T restart, N next.
  struct Case {
    const char* steps;
    float scale;
    int hub;  // the scene loaded after the last step, -1 for none
  };
  const Case cases[] = {
      {"P", 0, -1},   {"PR", 1, -1}, {"S", 0, -1}, {"SB", 1, -1},
      {"PSB", 1, -1}, {"PH", 1, 3},  {"PT", 1, 3}, {"SN", 1, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.steps);
    TearDown();
    SetUp();
    BuildLevel();
    for (const char* k = c.steps; *k; ++k) {
      switch (*k) {
        case 'P':
          ui->PauseBtnfn();
          break;
        case 'R':
          ui->ResumeBtnfn();
          break;
        case 'S':
          ui->SettingBtnFn();
          break;
        case 'B':
          ui->SettingBackBtnFn();
          break;
        case 'H':
          ui->HomeBtnfn();
          break;
        case 'T':
          ui->RestartBtnfn();
          break;
        case 'N':
          ui->NextBtnFn();
          break;
      }
    }
    Steps(1);
    EXPECT_EQ(Time::timeScale(), c.scale);
    if (c.hub >= 0) {
      ASSERT_FALSE(loaded.empty());
      EXPECT_EQ(loaded.back(), c.hub);
    } else {
      EXPECT_TRUE(loaded.empty());
    }
    Time::SetTimeScale(1);
  }
}

TEST_F(LevelMenus, AnyLoadOutOfAPausedLevelUnfreezesTheNextScene) {
  BuildLevel();
  ui->PauseBtnfn();
  ASSERT_EQ(Time::timeScale(), 0);
  SceneManager::LoadScene(1);
  Steps(1);
  EXPECT_EQ(loaded.back(), 1);
  EXPECT_EQ(Time::timeScale(), 1);
}

TEST_F(LevelMenus, NextRestartAndHomeRouteThroughTheHub) {
  struct Case {
    const char* name;
    void (UiManager::*button)();
    int level;
    bool next, home, tutorial;
  };
  const Case cases[] = {
      {"next", &UiManager::NextBtnFn, 4, true, false, true},
      {"restart", &UiManager::RestartBtnfn, 3, true, false, false},
      {"home", &UiManager::HomeBtnfn, 3, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    BuildLevel();
    AppController::SelectedMode = 2;
    AppController::SelectedLevel = 3;
    (ui->*c.button)();
    EXPECT_TRUE(loaded.empty());  // the request takes effect after the frame
    Steps(1);
    EXPECT_EQ(loaded, std::vector<int>{3});
    EXPECT_EQ(AppController::SelectedLevel, c.level);
    EXPECT_EQ(AppController::SelectedMode, 2);
    EXPECT_EQ(AppController::IsNextBtn, c.next);
    EXPECT_EQ(AppController::IsHomeBtn, c.home);
    EXPECT_EQ(Prefs::HasKey("TutorialFinished"), c.tutorial);
    EXPECT_EQ(Prefs::GetInt("TutorialFinished", 0), c.tutorial ? 1 : 0);
  }
}

TEST_F(LevelMenus, DrivingControlsComeBackOnlyOnceDriving) {
  BuildLevel();
  ui->VehicleUi->SetActive(false);
  ui->PauseBtnfn();
  EXPECT_TRUE(Shown(ui->Pausepanel));
  ui->ResumeBtnfn();
  EXPECT_FALSE(Shown(ui->Pausepanel));
  EXPECT_FALSE(Shown(ui->VehicleUi));  // still walking
  ui->SettingBtnFn();
  EXPECT_TRUE(Shown(ui->SettingPanel));
  ui->SettingBackBtnFn();
  EXPECT_FALSE(Shown(ui->SettingPanel));
  EXPECT_FALSE(Shown(ui->VehicleUi));
  gm->IsDriver = true;
  ui->VehicleUi->SetActive(true);
  ui->PauseBtnfn();
  EXPECT_FALSE(Shown(ui->VehicleUi));
  ui->ResumeBtnfn();
  EXPECT_TRUE(Shown(ui->VehicleUi));
  ui->SettingBtnFn();
  EXPECT_FALSE(Shown(ui->VehicleUi));
  ui->SettingBackBtnFn();
  EXPECT_TRUE(Shown(ui->VehicleUi));
  const size_t boxes = ui->TaskBox->firedTriggers().size();
  ui->OpenTaskBox();
  EXPECT_EQ(ui->TaskBox->firedTriggers().size(), boxes + 1);
  EXPECT_EQ(ui->TaskBox->firedTriggers().back(), "OpenBox");
}

TEST_F(LevelMenus, EscapeTogglesThePausePanelWhereThePauseButtonIs) {
  BuildLevel();
  auto press = [&] {
    Input::SetKey(Key::Escape, true);
    Steps(1);
    Input::SetKey(Key::Escape, false);
    Steps(1);
  };
  press();
  EXPECT_TRUE(Shown(ui->Pausepanel));
  EXPECT_EQ(Time::timeScale(), 0);
  // A second Escape resumes, and a third pauses again.
  press();
  EXPECT_FALSE(Shown(ui->Pausepanel));
  EXPECT_EQ(Time::timeScale(), 1);
  press();
  EXPECT_TRUE(Shown(ui->Pausepanel));
  ui->ResumeBtnfn();
  // From the settings, Escape goes back to the level.
  ui->SettingBtnFn();
  press();
  EXPECT_FALSE(Shown(ui->SettingPanel));
  EXPECT_EQ(Time::timeScale(), 1);
  // Once the level is won the pause button is gone, and so is Escape's way to it.
  ui->PauseBtn->SetActive(false);
  press();
  EXPECT_FALSE(Shown(ui->Pausepanel));
  EXPECT_EQ(Time::timeScale(), 1);
}

TEST_F(LevelMenus, HintsShowUntilALevelIsFinished) {
  for (bool finished : {false, true}) {
    SCOPED_TRACE(finished);
    if (finished) Prefs::SetInt("TutorialFinished", 1);
    Tutorial* tutorial = nullptr;
    h.Build([&](Scene& s) {
      tutorial = &s.Create("Tutorial").AddComponent<Tutorial>();
      GameObject& hint = s.Create("Hint");
      hint.SetActive(false);
      tutorial->TutorialImg.push_back(&hint);
    });
    Steps(1);
    EXPECT_EQ(tutorial->TutorialImg[0]->activeSelf(), !finished);
  }
}

}  // namespace
