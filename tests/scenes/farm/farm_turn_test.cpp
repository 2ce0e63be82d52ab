// The farm level's interface when the window turns or changes size during play: in every state
// of a level (the intro, on foot, getting in under the fade, driving with each scheme's on-screen
// controls, a zone's button up, a tank filling, paused, the settings open, the win panel) the
// interface is laid out for the new screen at once and keeps every layout rule, nothing of the
// run changes, and a finger that held a pedal lets go.
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "farm/game_manager.hpp"
#include "farm/level_manager.hpp"
#include "farm/ui_manager.hpp"
#include "menus/currency_manager.hpp"
#include "platform/core/screen.hpp"
#include "platform/core/time.hpp"
#include "platform/input/input.hpp"
#include "platform/prefs/prefs.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/canvas_scaler.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/vehicle/on_screen_controls.hpp"
#include "platform/vehicle/vehicle_controller.hpp"
#include "platform/vehicle/vehicle_controls.hpp"
#include "scenes/farm/farm_level_fixture.hpp"
#include "scenes/layout/layout_rules.hpp"

namespace {

using engine::Input;
using engine::Vec2;
using engine::Vec3;
using farm_test::FarmLevelTest;
using testing_support::IsShown;

enum class State { Intro, OnFoot, GettingIn, Driving, ZoneButton, Refuelling, Paused, Settings, Won };

struct TurnCase {
  const char* name;
  State state;
  int mode = 0;
  int scheme = 0;  // the driving controls shown
  bool mouse = false;  // the pedal held by the mouse instead of a finger
};
void PrintTo(const TurnCase& c, std::ostream* os) { *os << c.name; }

// The widgets whose being shown is the run's state (panels, offered buttons, the phase's
// controls), by name.
const char* const kStateWidgets[] = {
    "VehicleUi",  "TpsControls", "OtherUi",     "ObjectiveImg", "CropImgObj",    "PauseBtn",
    "SettingBtn", "Pausepanel",  "SettingPanel", "Winpanel",    "CutScene",      "DoorBtn",
    "AttachBtn",  "FuelBtn",     "FuelImgObj",  "PloughBtn",    "StopPloughBtn", "WayPointMarker",
    "NextBtn",    "Reward2xBtn", "SoundOffButton", "Buttons",   "Tilt",          "Steering Wheel",
    "Joystick",   "DriveHint",   "Tutorial"};

// What of the run a turn must leave as it was.
struct RunState {
  const GameManager* manager = nullptr;
  std::map<std::string, bool> shown;
  std::string objective, progress, reward;
  int objectiveIndex = 0;
  bool driver = false;
  float timeScale = 1;
  int coins = 0;
  float fuel = 0;
  float fade = 0;  // the black cover's opacity
  Vec3 tractor{0};
};

std::string TextOf(const engine::Ref<engine::ui::Text>& t) { return t ? t->text() : "<none>"; }

RunState ReadRun() {
  RunState r;
  GameManager* gm = GameManager::Instance.get();
  UiManager* ui = UiManager::Instance.get();
  r.manager = gm;
  for (const char* name : kStateWidgets) r.shown[name] = IsShown(name);
  if (ui) {
    r.objective = TextOf(ui->ObjectiveText);
    r.progress = TextOf(ui->ObjectiveProgress);
    r.reward = TextOf(ui->RewardText);
    r.fuel = ui->FuelFillImg ? ui->FuelFillImg->fillAmount() : -1;
    if (ui->FadeSprite)
      if (auto* g = ui->FadeSprite->GetComponent<engine::ui::CanvasGroup>()) r.fade = g->alpha();
  }
  if (LevelManager* lm = LevelManager::Instance.get()) r.objectiveIndex = lm->targetcount;
  r.driver = gm && gm->IsDriver;
  r.timeScale = engine::Time::timeScale();
  if (CurrencyManager* w = CurrencyManager::instance.get()) r.coins = w->GetCoins();
  if (engine::GameObject* t = farm_test::Pilot::Tractor()) r.tractor = t->transform().position();
  return r;
}

Vec2 Centre(const char* name) {
  return engine::FindObject(name)->GetComponent<engine::ui::RectTransform>()->screenPosition();
}

// Where a thumb drives forward: on the accelerator, or the stick pushed most of the way up.
Vec2 ForwardSpot(int scheme) {
  if (scheme != 3) return Centre("Accelerator");
  const auto c = engine::FindObject("Stick")->GetComponent<engine::ui::RectTransform>()->GetWorldCorners();
  return Centre("Stick") + Vec2(0, 0.4f * glm::length(c[1] - c[0]));
}

class FarmTurn : public FarmLevelTest, public ::testing::WithParamInterface<TurnCase> {
 protected:
  void TearDown() override {
    Input::Reset();
    engine::DriveControls::Reset();
    FarmLevelTest::TearDown();
    engine::Screen::SetSize(1280, 720);
  }

  // Holds the control that drives forward, by a finger or the mouse.
  static void Press(const TurnCase& c) {
    if (c.mouse) {
      Input::SetPointer(ForwardSpot(c.scheme));
      Input::PointerDown(0, ForwardSpot(c.scheme));
    } else {
      Input::TouchDown(1, ForwardSpot(c.scheme));
    }
  }
  static void Lift(const TurnCase& c) {
    if (c.mouse) {
      Input::PointerUp(0, Input::mousePosition());
    } else {
      Input::TouchUp(1, Vec2(0));
    }
  }

  // Drives into the zone at `where` until its button shows.
  bool DriveToButton(engine::GameObject* zone, const char* button) {
    if (!zone) return false;
    const Vec3 at = zone->transform().position();
    return pilot_.DriveUntil(at, [button] { return IsShown(button); }, 60, 4.0f);
  }

  // Brings the level to the case's state; the finger that drives stays down (-1 when none).
  void Reach(const TurnCase& c) {
    if (c.state == State::Intro) {
      AppController::SelectedMode = c.mode;
      AppController::SelectedLevel = 0;
      AppController::IsNextBtn = true;
      h_.engine().LoadSceneNow(3);
      ASSERT_TRUE(pilot_.Until([] { return IsShown("CutScene"); }, 15));
      pilot_.Wait(2);
      return;
    }
    ASSERT_TRUE(Open(c.mode, 0));
    pilot_.Wait(1);
    if (c.state == State::OnFoot) return;
    GameManager::Instance->DoorOpen();
    // Turned under the fade that takes the farmer into the tractor.
    if (c.state == State::GettingIn) {
      pilot_.Wait(0.4);
      return;
    }
    ASSERT_TRUE(pilot_.Until([] { return IsShown("VehicleUi"); }, 3));
    pilot_.Wait(1);
    LevelManager* lm = LevelManager::Instance.get();
    ASSERT_NE(lm, nullptr);
    switch (c.state) {
      case State::Driving:
        // A little way on the scheme's own controls, the driving finger still down at the turn.
        Press(c);
        pilot_.Wait(1.5);
        ASSERT_GT(engine::OnScreenControls::Read().throttle, 0.5f);
        break;
      case State::ZoneButton:
        ASSERT_TRUE(DriveToButton(lm->AttachTrigger.get(), "AttachBtn"));
        pilot_.Wait(0.5);
        break;
      case State::Refuelling:
        ASSERT_TRUE(DriveToButton(lm->FuelTrigger.get(), "FuelBtn"));
        ASSERT_TRUE(pilot_.Click("FuelBtn"));
        pilot_.Wait(1.5);
        ASSERT_TRUE(IsShown("FuelImgObj"));
        break;
      case State::Paused:
        ASSERT_TRUE(pilot_.Click("PauseBtn"));
        pilot_.Wait(0.5);
        break;
      case State::Settings:
        ASSERT_TRUE(pilot_.Click("SettingBtn"));
        pilot_.Wait(0.5);
        break;
      case State::Won:
        GameManager::Instance->GameWinScreen();
        ASSERT_TRUE(pilot_.Until([] { return IsShown("Winpanel"); }, 12));
        pilot_.Wait(1);
        break;
      default:
        break;
    }
  }
};

// Each shape and size the window takes in turn, ending where it began.
const Vec2 kTurns[] = {{720, 1280}, {800, 600}, {1920, 1080}, {540, 1170}, {1280, 720}};

TEST_P(FarmTurn, TheInterfaceLaysOutForTheNewScreenAndTheRunGoesOn) {
  const TurnCase c = GetParam();
  engine::Prefs::SetInt("Control", c.scheme);
  engine::DriveControls::SetScheme(c.scheme);
  engine::DriveControls::SetTiltReader([] { return 0.0f; });
  Reach(c);
  if (HasFatalFailure()) return;
  for (const Vec2 size : kTurns) {
    SCOPED_TRACE(testing::Message() << c.name << " turned to " << size.x << "x" << size.y);
    const RunState before = ReadRun();
    const float levelSeconds = GameManager::Instance->LevelSeconds();
    engine::Screen::SetSize(static_cast<int>(size.x), static_cast<int>(size.y));
    pilot_.Frame();
    // At once: every canvas of the level is made for the new shape.
    for (const char* name : {"VehicleCanvas", "WalkCanvas", "LevelCanvas", "OverlayCanvas"}) {
      int live = 0;
      for (engine::ui::Canvas* canvas : engine::ui::Canvas::all()) {
        engine::GameObject& go = canvas->gameObject();
        if (go.name() != name || go.isDestroying()) continue;
        ++live;
        EXPECT_EQ(go.GetComponent<engine::ui::CanvasScaler>()->referenceResolution(),
                  size.y > size.x ? Vec2(720, 1280) : Vec2(1280, 720))
            << name;
      }
      EXPECT_EQ(live, 1) << name;
    }
    const RunState after = ReadRun();
    EXPECT_EQ(after.manager, before.manager) << "the level was loaded again";
    for (const auto& [name, shown] : before.shown)
      EXPECT_EQ(after.shown.at(name), shown) << name << (shown ? " went" : " came");
    EXPECT_EQ(after.objective, before.objective);
    EXPECT_EQ(after.progress, before.progress);
    EXPECT_EQ(after.reward, before.reward);
    EXPECT_EQ(after.objectiveIndex, before.objectiveIndex);
    EXPECT_EQ(after.driver, before.driver);
    EXPECT_EQ(after.timeScale, before.timeScale);
    EXPECT_EQ(after.coins, before.coins) << "the win paid again";
    EXPECT_NEAR(after.fuel, before.fuel, 0.02f) << "the tank's bar jumped";
    EXPECT_LT(glm::length(after.tractor - before.tractor), 0.6f) << "the tractor moved";
    EXPECT_NEAR(GameManager::Instance->LevelSeconds(), levelSeconds, 0.06f);
    if (c.state == State::Driving) {
      // The finger still on the old pedal's spot holds nothing in the new layout.
      EXPECT_EQ(engine::OnScreenControls::Read().throttle, 0.0f);
      pilot_.Frame();
      EXPECT_EQ(farm_test::Pilot::Tractor()->GetComponentInChildren<engine::VehicleController>()->lastInput().throttle,
                0.0f);
    }
    // The fade goes on where it was (a few frames of its one-second clip at most).
    pilot_.Frame();
    EXPECT_NEAR(ReadRun().fade, before.fade, 0.35f) << "the fade jumped";
    // Once the panels have settled (the task card pops up again as the farmer gets in), every
    // rule of the layout checker holds.
    pilot_.Wait(1.0);
    for (const auto& b : scenes::layout::CheckScreen()) ADD_FAILURE() << b.Describe();
    if (c.state == State::Driving) {
      // Lifted and pressed again where the control now is, it drives.
      Lift(c);
      pilot_.Frame();
      Press(c);
      pilot_.Wait(0.3);
      EXPECT_GT(engine::OnScreenControls::Read().throttle, 0.5f);
    }
  }
  // The run carries on from the last turn.
  switch (c.state) {
    case State::GettingIn: {
      EXPECT_TRUE(IsShown("VehicleUi"));
      engine::GameObject* fade = UiManager::Instance->FadeSprite.get();
      ASSERT_NE(fade, nullptr);
      EXPECT_EQ(fade->GetComponent<engine::ui::CanvasGroup>()->alpha(), 0.0f) << "the fade stuck";
      break;
    }
    case State::Intro:
      EXPECT_TRUE(pilot_.Until([] { return IsShown("Farmer") && !IsShown("CutScene"); }, 30));
      break;
    case State::ZoneButton:
      EXPECT_TRUE(pilot_.Click("AttachBtn"));
      EXPECT_TRUE(pilot_.Until([] { return IsShown("PloughBtn"); }, 3));
      break;
    case State::Refuelling: {
      const int objective = LevelManager::Instance->targetcount;
      EXPECT_TRUE(pilot_.Until([] { return !IsShown("FuelImgObj"); }, 15));
      EXPECT_EQ(LevelManager::Instance->targetcount, objective + 1) << "the refuel counted once";
      EXPECT_TRUE(IsShown("VehicleUi"));
      break;
    }
    case State::Paused:
      Input::SetKey(engine::Key::Escape, true);
      pilot_.Frame();
      Input::SetKey(engine::Key::Escape, false);
      pilot_.Wait(0.3);
      EXPECT_FALSE(IsShown("Pausepanel"));
      EXPECT_EQ(engine::Time::timeScale(), 1.0f);
      EXPECT_TRUE(IsShown("VehicleUi"));
      break;
    case State::Settings:
      EXPECT_TRUE(pilot_.Click("SettingsCloseButton"));
      EXPECT_FALSE(IsShown("SettingPanel"));
      EXPECT_EQ(engine::Time::timeScale(), 1.0f);
      EXPECT_TRUE(IsShown("VehicleUi"));
      break;
    case State::Won:
      EXPECT_TRUE(pilot_.Click("NextBtn"));
      EXPECT_EQ(AppController::SelectedLevel, 1);
      break;
    default:
      break;
  }
}

INSTANTIATE_TEST_SUITE_P(
    EveryState, FarmTurn,
    ::testing::Values(TurnCase{"Intro", State::Intro}, TurnCase{"OnFoot", State::OnFoot},
                      TurnCase{"GettingIn", State::GettingIn},
                      TurnCase{"DrivingButtons", State::Driving, 0, 0},
                      TurnCase{"DrivingTilt", State::Driving, 0, 1},
                      TurnCase{"DrivingWheel", State::Driving, 0, 2},
                      TurnCase{"DrivingStick", State::Driving, 0, 3},
                      TurnCase{"DrivingButtonsByMouse", State::Driving, 0, 0, true},
                      TurnCase{"ZoneButton", State::ZoneButton},
                      TurnCase{"Refuelling", State::Refuelling, 2},
                      TurnCase{"Paused", State::Paused}, TurnCase{"Settings", State::Settings},
                      TurnCase{"Won", State::Won}),
    [](const ::testing::TestParamInfo<TurnCase>& info) { return std::string(info.param.name); });

}  // namespace

namespace {

class FarmTextSize : public FarmLevelTest {};

// A text size picked in the level's own settings takes effect at once, the settings still open
// over the paused level, and the rules hold at it.
TEST_F(FarmTextSize, PickedInTheLevelsSettingsItTakesEffectAtOnce) {
  ASSERT_TRUE(Open(0, 0));
  GameManager::Instance->DoorOpen();
  ASSERT_TRUE(pilot_.Until([] { return IsShown("VehicleUi"); }, 3));
  pilot_.Wait(1);
  // The task card's "Task" title: a label the card's fitting leaves at its size.
  const auto titleSize = [] {
    engine::GameObject* card = UiManager::Instance->ObjectiveImg.get();
    engine::Transform* t = card ? card->transform().Find("Title") : nullptr;
    auto* text = t ? t->gameObject().GetComponent<engine::ui::Text>() : nullptr;
    return text ? text->fontSize() : 0.0f;
  };
  const float title = titleSize();
  ASSERT_GT(title, 0.0f);
  const std::string objective = TextOf(UiManager::Instance->ObjectiveText);
  ASSERT_TRUE(pilot_.Click("SettingBtn"));
  ASSERT_TRUE(pilot_.Click("TextSize2"));
  pilot_.Wait(0.5);
  EXPECT_TRUE(IsShown("SettingPanel"));
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  EXPECT_GE(titleSize(), title * 1.4f) << "the task card's title kept its size";
  EXPECT_EQ(TextOf(UiManager::Instance->ObjectiveText), objective);
  for (const auto& b : scenes::layout::CheckScreen()) ADD_FAILURE() << b.Describe();
  ASSERT_TRUE(pilot_.Click("SettingsCloseButton"));
  EXPECT_TRUE(IsShown("VehicleUi"));
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

}  // namespace
