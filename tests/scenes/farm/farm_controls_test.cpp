// Each control scheme in the real farm level, played by fingers alone: the scheme's panel shows
// its whole set of controls, and pressing and dragging them (a pedal held by one finger while
// another steers) drives the tractor forward and round to the right.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "farm/game_manager.hpp"
#include "farm/ui_manager.hpp"
#include "farm/way_point.hpp"
#include "menus/app_controller.hpp"
#include "platform/ads/fake_ad_networks.hpp"
#include "platform/core/screen.hpp"
#include "platform/core/time.hpp"
#include "platform/prefs/pref_store.hpp"
#include "platform/prefs/prefs.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/vehicle/on_screen_controls.hpp"
#include "platform/vehicle/vehicle_controller.hpp"
#include "platform/vehicle/vehicle_controls.hpp"
#include "scenes/build_table.hpp"
#include "scenes/farm/farm_pilot.hpp"

using namespace engine;
using farm_test::Pilot;
using testing_support::IsShown;

namespace {

struct SchemeCase {
  const char* name;
  int scheme;
  std::vector<const char*> controls;  // what its panel shows
};

class SchemeDrive : public ::testing::TestWithParam<SchemeCase> {
 protected:
  void SetUp() override {
    AppController::ResetForTests();
    DriveControls::Reset();
    Input::Reset();
    store_ = PrefStore::OpenMemory();
    Prefs::Use(store_.get());
    ads_ = std::make_unique<testing_support::FakeAdNetworks>(h_.engine());
    h_.engine().SetBuildTable(scenes::BuildTable());
  }
  void TearDown() override {
    Input::Reset();
    DriveControls::Reset();
    h_.engine().LoadSceneNow([](engine::Scene&) {});
    ads_.reset();
    Prefs::Use(nullptr);
    Time::SetTimeScale(1);
    AppController::ResetForTests();
    Screen::SetSize(1280, 720);
  }

  static Vec2 Centre(const char* name) {
    return FindObject(name)->GetComponent<ui::RectTransform>()->screenPosition();
  }
  static float Radius(const char* name) {
    const auto c = FindObject(name)->GetComponent<ui::RectTransform>()->GetWorldCorners();
    return 0.5f * glm::length(c[1] - c[0]);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) h_.Frame(Pilot::kFrame);
  }

  testing_support::Harness h_;
  Pilot pilot_{h_};
  std::unique_ptr<testing_support::FakeAdNetworks> ads_;
  std::unique_ptr<PrefStore> store_;
};

ui::UiRect RectOf(const GameObject& go) {
  return go.GetComponent<ui::RectTransform>()->GetWorldRect();
}

// Overlap area, screen pixels.
float Overlap(const ui::UiRect& a, const ui::UiRect& b) {
  const ui::UiRect i = ui::UiRect::Intersect(a, b);
  return i.width * i.height;
}

// The tool's and the task's buttons, shown as a zone and a tool offer them, cover none of the
// scheme's controls (a thumb going for a pedal must not press Attach) and not the marker's pin or
// its distance where they stand at the right edge for a target behind the camera; nor does the
// pin cover a control there, and the driving hint covers no button.
void ExpectButtonsClearOfControlsAndPin(const std::vector<const char*>& controls) {
  UiManager* ui = UiManager::Instance.get();
  ASSERT_NE(ui, nullptr);
  std::vector<GameObject*> buttons = {
      ui->PloughBtn.get(), ui->AttachBtn.get(),
      ui->MachineIconImg ? &ui->MachineIconImg->gameObject() : nullptr};
  for (GameObject* b : buttons) {
    ASSERT_NE(b, nullptr);
    b->SetActive(true);
  }
  Quorrel::WayPoint* wp = ui->WayPointMarker.get();
  ASSERT_NE(wp, nullptr);
  GameObject* pin = FindObject("Pin");
  ASSERT_NE(pin, nullptr);
  wp->ComputeBounds();
  const Vec3 edge(wp->maxX + 2, static_cast<float>(Screen::height()) * 0.5f, 0);
  pin->transform().SetPosition(edge);
  std::vector<std::pair<std::string, ui::UiRect>> marker = {{"the pin", RectOf(*pin)}};
  if (GameObject* d = FindObject("Distance")) marker.emplace_back("the distance", RectOf(*d));
  for (GameObject* b : buttons) {
    for (const char* control : controls)
      EXPECT_EQ(Overlap(RectOf(*b), RectOf(*FindObject(control))), 0.0f)
          << b->name() << " covers " << control;
    for (const auto& [what, rect] : marker)
      EXPECT_EQ(Overlap(RectOf(*b), rect), 0.0f) << b->name() << " covers " << what;
  }
  for (const char* control : controls)
    EXPECT_EQ(Overlap(RectOf(*FindObject(control)), marker[0].second), 0.0f)
        << "the pin at the edge covers " << control;
  // The first run's driving hint is drawn over the buttons' canvas: it must leave them whole.
  if (GameObject* hint = FindObject("DriveHint")) {
    for (GameObject* b : buttons)
      EXPECT_EQ(Overlap(RectOf(*hint), RectOf(*b)), 0.0f) << "the driving hint covers " << b->name();
  }
  for (GameObject* b : buttons) b->SetActive(false);
}

float Heading(const GameObject& t) {
  const Vec3 f = t.transform().forward();
  return std::atan2(f.x, f.z) * Mathf::Rad2Deg;
}

TEST_P(SchemeDrive, ItsControlsShowAndDriveTheTractor) {
  const SchemeCase c = GetParam();
  for (const Vec2 size : {Vec2(1280, 720), Vec2(720, 1280)}) {
    SCOPED_TRACE(testing::Message() << c.name << " at " << size.x << "x" << size.y);
    TearDown();
    SetUp();
    Screen::SetSize(static_cast<int>(size.x), static_cast<int>(size.y));
    Prefs::SetInt("Control", c.scheme);
    DriveControls::SetScheme(c.scheme);
    AppController::SelectedMode = 0;
    AppController::SelectedLevel = 0;
    AppController::IsNextBtn = true;
    h_.engine().LoadSceneNow(3);
    ASSERT_TRUE(pilot_.Until([] { return SceneManager::activeSceneIndex() == 4; }, 10));
    ASSERT_TRUE(pilot_.Until([] { return IsShown("Farmer"); }, 30));
    GameObject* tractor = Pilot::Tractor();
    ASSERT_NE(tractor, nullptr);
    GameManager::Instance->DoorOpen();
    ASSERT_TRUE(pilot_.Until([] { return IsShown("VehicleUi"); }, 3));
    Frames(2);
    for (const char* control : c.controls) {
      EXPECT_TRUE(IsShown(control)) << control << " is not shown";
      // On the screen, whatever its shape.
      const Vec2 at = Centre(control);
      EXPECT_TRUE(at.x > 0 && at.y > 0 && at.x < size.x && at.y < size.y) << control;
    }
    ExpectButtonsClearOfControlsAndPin(c.controls);
    const Vec3 from = tractor->transform().position();
    const float heading = Heading(*tractor);
    // One finger on the accelerator (the stick's finger does both), another steering right.
    std::function<void()> steer;
    switch (c.scheme) {
      case 0:
        Input::TouchDown(1, Centre("Accelerator"));
        Frames(20);
        Input::TouchDown(2, Centre("Steer Right"));
        break;
      case 1:
        DriveControls::SetTiltReader([] { return 0.0f; });
        Input::TouchDown(1, Centre("Accelerator"));
        Frames(20);
        DriveControls::SetTiltReader([] { return 0.8f; });
        break;
      case 2: {
        Input::TouchDown(1, Centre("Accelerator"));
        Frames(20);
        // Grabbed at the top of the rim and pulled clockwise: steer right.
        const Vec2 w = Centre("Wheel");
        const float r = 0.8f * Radius("Wheel");
        Input::TouchDown(2, w + Vec2(0, r));
        Frames(1);
        for (int i = 1; i <= 9; ++i) {
          const float a = (90 - 10 * static_cast<float>(i)) * Mathf::Deg2Rad;
          Input::TouchMove(2, w + r * Vec2(std::cos(a), std::sin(a)));
          Frames(1);
        }
        break;
      }
      case 3:
        // Pushed up, then dragged over to the right.
        Input::TouchDown(1, Centre("Stick") + Radius("Stick") * Vec2(0, 0.9f));
        Frames(20);
        Input::TouchMove(1, Centre("Stick") + Radius("Stick") * Vec2(0.55f, 0.8f));
        break;
    }
    Frames(30);  // a second and a half of steering
    const ControlState in = tractor->GetComponent<VehicleController>()->lastInput();
    EXPECT_GT(in.throttle, 0.5f);
    EXPECT_GT(in.steer, 0.2f);
    float turned = Heading(*tractor) - heading;
    if (turned > 180) turned -= 360;
    if (turned < -180) turned += 360;
    EXPECT_GT(glm::length(tractor->transform().position() - from), 3.0f) << "it hardly moved";
    EXPECT_GT(turned, 15.0f) << "it did not turn right";
    Input::TouchUp(2, Vec2(0));
    Input::TouchUp(1, Vec2(0));
    Frames(2);
  }
}

// At field speed, the keys held at full lock: the tractor slows for the turn and circles within
// 6.6 m (sliding through the turn at field speed it took 7), so a headland turn lands a pass or
// two over instead of going wide.
TEST_F(SchemeDrive, FullLockAtFieldSpeedTurnsTight) {
  AppController::IsNextBtn = true;
  h_.engine().LoadSceneNow(3);
  ASSERT_TRUE(pilot_.Until([] { return SceneManager::activeSceneIndex() == 4; }, 10));
  ASSERT_TRUE(pilot_.Until([] { return IsShown("Farmer"); }, 30));
  GameObject* tractor = Pilot::Tractor();
  ASSERT_NE(tractor, nullptr);
  tractor->transform().SetPosition({80, 0.3f, 80});
  GameManager::Instance->DoorOpen();
  ASSERT_TRUE(pilot_.Until([] { return IsShown("VehicleUi"); }, 3));
  Input::SetKey(Key::Up, true);
  Frames(80);
  Input::SetKey(Key::Right, true);
  Frames(60);
  Vec3 lo(1e9f), hi(-1e9f);
  for (int i = 0; i < 200; ++i) {
    Frames(1);
    lo = glm::min(lo, tractor->transform().position());
    hi = glm::max(hi, tractor->transform().position());
  }
  EXPECT_LT(hi.x - lo.x, 6.6f);
  EXPECT_LT(hi.z - lo.z, 6.6f);
  Input::Reset();
}

// A player who opens the pause panel or the settings (to pick a scheme) while still on foot has
// the driving controls once he gets in: they were put away with the panels and never came back.
TEST_F(SchemeDrive, PanelsOpenedOnFootLeaveTheDrivingControls) {
  AppController::IsNextBtn = true;
  h_.engine().LoadSceneNow(3);
  ASSERT_TRUE(pilot_.Until([] { return SceneManager::activeSceneIndex() == 4; }, 10));
  ASSERT_TRUE(pilot_.Until([] { return IsShown("Farmer"); }, 30));
  ASSERT_TRUE(pilot_.Click("SettingBtn"));
  ASSERT_TRUE(pilot_.Click("Control2"));
  ASSERT_TRUE(pilot_.Click("SettingsCloseButton"));
  ASSERT_TRUE(pilot_.Click("PauseBtn"));
  ASSERT_TRUE(pilot_.Click("ResumeBtn"));
  GameManager::Instance->DoorOpen();
  EXPECT_TRUE(pilot_.Until([] { return IsShown("VehicleUi"); }, 3));
  EXPECT_TRUE(IsShown("Wheel"));
}

INSTANTIATE_TEST_SUITE_P(
    EveryScheme, SchemeDrive,
    ::testing::Values(SchemeCase{"buttons", 0, {"Steer Left", "Steer Right", "Brake", "Accelerator"}},
                      SchemeCase{"tilt", 1, {"Tilt Gauge", "Brake", "Accelerator"}},
                      SchemeCase{"wheel", 2, {"Wheel", "Brake", "Accelerator"}},
                      SchemeCase{"joystick", 3, {"Stick", "Brake"}}),
    [](const ::testing::TestParamInfo<SchemeCase>& info) { return std::string(info.param.name); });

}  // namespace
