// A farm level's objectives: the intro, the field progress from the patch event, the next
// objective from the task event, joining and leaving both events, the ring course and the
// last-level notice on the win panel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "farm/check_point_system.hpp"
#include "farm/win_complete_panel.hpp"
#include "farm/hint_texts.hpp"
#include "farm_fixture.hpp"

using namespace engine;
using farm_test::FarmFixture;
using farm_test::LevelOptions;

namespace {

class Objectives : public FarmFixture {};

// Raises the patch event by hand, once per patch, so the test covers the counting, the text and
// the bar without a tractor crossing anything. With 3 patches the second raise gives 2/3 = 0.667,
// and the text must read "66%": the percentage is cut down, not rounded.
TEST_F(Objectives, FieldProgressCountsEveryPatchAndWinsAtTheLast) {
  struct Case {
    int patches;
    std::vector<float> fills;
    std::vector<std::string> texts;
  };
  const Case cases[] = {
      {4, {0.25f, 0.5f, 0.75f, 1.0f}, {"25%", "50%", "75%", "100%"}},
      {3, {1 / 3.0f, 2 / 3.0f, 1.0f}, {"33%", "66%", "100%"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.patches);
    // The fixture has already run SetUp for this test, so each case first takes that world down
    // and builds a new one. Without it the second case would start beside the finished level of
    // the first. The framework's own TearDown then closes the world of the last case.
    TearDown();
    SetUp();
    LevelOptions o;
    o.patches = c.patches;
    BuildLevel(o);
    EXPECT_EQ(level().childCount, c.patches);
    for (int k = 0; k < c.patches; ++k) {
      // Checked before the raise, so after k of n patches the interface must still be up. A level
      // won one patch too early fails here with the one-based number of the patch.
      EXPECT_TRUE(Shown(ui->OtherUi)) << "won before patch " << k + 1;
      CropManager::iscrossed.Invoke();
      EXPECT_FLOAT_EQ(level().j, c.fills[k]);
      EXPECT_EQ(ui->CropFillPercent->text(), c.texts[k]);
      // The bar glides there within half a second instead of jumping.
      const float before = ui->CropFillImg->fillAmount();
      // One step is enough to see movement and too little to arrive. The fill must lie strictly
      // between its old value and the new target, so a bar that jumps and a bar that stands still
      // both fail.
      Steps(1);
      EXPECT_LT(ui->CropFillImg->fillAmount(), c.fills[k]);
      EXPECT_GT(ui->CropFillImg->fillAmount(), before);
      StepSeconds(0.5);
      EXPECT_FLOAT_EQ(ui->CropFillImg->fillAmount(), c.fills[k]);
    }
    // The win sequence hides the level's interface.
    EXPECT_FALSE(Shown(ui->OtherUi));
  }
}

// A hundredth has no exact binary form, so a fraction can land just under a whole percent: in
// double precision 0.29 * 100 is 28.999999999999996, which truncates to 28. Counting whole patches
// gives 29 * 100 / 100 = 29.
TEST_F(Objectives, PercentIsCountedInWholeNumbersNotFloatSteps) {
  LevelOptions o;
  o.patches = 100;
  BuildLevel(o);
  for (int k = 0; k < 29; ++k) CropManager::iscrossed.Invoke();
  EXPECT_EQ(ui->CropFillPercent->text(), "29%");
}

// The heap's position is read right after each raise, with no step in between, so it has to move
// inside the event itself, unlike the progress bar, which glides. With two patches the heights are
// those at half and at full harvest.
TEST_F(Objectives, TheGrainHeapRisesWithTheHarvest) {
  LevelOptions o;
  o.harvest = true;
  o.patches = 2;
  BuildLevel(o);
  CropManager::iscrossed.Invoke();
  Vec3 p = hc->GrainFillImg->transform().localPosition();
  EXPECT_FLOAT_EQ(p.y, 0.78f);
  EXPECT_FLOAT_EQ(p.z, -3.344f);
  CropManager::iscrossed.Invoke();
  EXPECT_FLOAT_EQ(hc->GrainFillImg->transform().localPosition().y, 1.03f);
}

TEST_F(Objectives, EachTaskMovesToTheNextObjectiveAndNothingPastTheLast) {
  BuildLevel();
  ASSERT_EQ(level().Targets.size(), 3u);
  EXPECT_EQ(ui->ObjectiveText->text(), "Objective 0");
  EXPECT_FALSE(Shown(level().Targets[1]));
  for (int k = 1; k <= 2; ++k) {
    // The box has already opened once for the first objective, so the last trigger alone would
    // prove nothing. The count taken before the raise shows that this raise opened it exactly once
    // more.
    const size_t boxes = ui->TaskBox->firedTriggers().size();
    GameManager::ObjEventCheck.Invoke();
    EXPECT_EQ(level().targetcount, k);
    EXPECT_TRUE(Shown(level().Targets[k]));
    EXPECT_EQ(ui->ObjectiveText->text(), "Objective " + std::to_string(k));
    EXPECT_EQ(ui->WayPointMarker->target.get(), level().Targets[k].get());
    ASSERT_EQ(ui->TaskBox->firedTriggers().size(), boxes + 1);
    EXPECT_EQ(ui->TaskBox->firedTriggers().back(), "OpenBox");
  }
  // The third raise goes one past the last objective. targetcount still grows to 3, which equals
  // Targets.size() and is no longer a valid index, while the text stays on "Objective 2" and the
  // box does not open again.
  const size_t boxes = ui->TaskBox->firedTriggers().size();
  GameManager::ObjEventCheck.Invoke();
  EXPECT_EQ(level().targetcount, 3);
  EXPECT_EQ(ui->ObjectiveText->text(), "Objective 2");
  EXPECT_EQ(ui->TaskBox->firedTriggers().size(), boxes);
}

TEST_F(Objectives, AnInactiveLevelHearsNeitherEventAndRejoinsOnce) {
  BuildLevel();
  GameObject& levelObject = level().gameObject();
  levelObject.SetActive(false);
  GameManager::ObjEventCheck.Invoke();
  CropManager::iscrossed.Invoke();
  EXPECT_EQ(level_->targetcount, 0);
  EXPECT_EQ(level_->i, 0);
  // Switching on, off and on again checks that each joining is matched by a leaving. A listener
  // left over from the first activation would make the single raise below count twice and give 2.
  levelObject.SetActive(true);
  levelObject.SetActive(false);
  levelObject.SetActive(true);
  GameManager::ObjEventCheck.Invoke();
  EXPECT_EQ(level_->targetcount, 1);
  // Once the level is gone, a raise reaches nobody but the test's own counter.
  Destroy(levelObject);
  // The step lets the destruction take effect before the listeners are counted. The patch event
  // has no counter of the test on it, so it must be empty, while the task event keeps one.
  Steps(1);
  EXPECT_EQ(GameManager::ObjEventCheck.size(), 1u);
  EXPECT_TRUE(CropManager::iscrossed.empty());
}

TEST_F(Objectives, TheIntroRunsItsTimeAndTheMarkerGetsItsTarget) {
  BuildLevel();
  const float built = Time::time();
  EXPECT_TRUE(Shown(ui->CutSceneObj));
  EXPECT_EQ(ui->CutSceneObjText->text(), "Objective 0");
  EXPECT_EQ(ui->TaskBox->firedTriggers().front(), "OpenBox");
  // The walking character stands on the level's spawn point.
  EXPECT_EQ(gm->ThirdPerson->transform().position(),
            level().PlayerSpawnPoint->transform().position());
  // The two waits bracket five seconds from either side: at 4.9 s the marker must have no target
  // yet, at 5.1 s it must have the first objective.
  StepSeconds(4.9);
  EXPECT_FALSE(ui->WayPointMarker->target);
  StepSeconds(0.2);
  EXPECT_EQ(ui->WayPointMarker->target.get(), level().Targets[0].get());
  gm->ThirdPerson->SetActive(false);  // the walking mode has not begun
  // The level started within the fixture's first frames, before the 5.1 s stepped above.
  auto elapsed = [&] { return Time::time() - built; };
  ASSERT_TRUE(h.FramesUntil([&] { return !Shown(ui->CutSceneObj); }));
  EXPECT_NEAR(elapsed(), LevelManager::kIntroSeconds, 0.07f);
  EXPECT_EQ(ui->FadeSprite->GetComponent<Animator>()->firedTriggers().back(), "PlayFade");
  EXPECT_TRUE(Shown(level().CinematicCam));
  EXPECT_FALSE(Shown(gm->ThirdPerson));
  // The fade is timed from the moment the cut scene went away, not from the build, so the
  // tolerance of the first measurement does not add to the second. Through the fade the cinematic
  // camera is still on and the walking character still off.
  const float hidden = elapsed();
  ASSERT_TRUE(h.FramesUntil([&] { return !Shown(level().CinematicCam); }));
  EXPECT_NEAR(elapsed() - hidden, LevelManager::kIntroFadeSeconds, 0.04f);
  EXPECT_TRUE(Shown(gm->ThirdPerson));
}

// A trolley level has no patches to count, and its crop parent must stay without children rather
// than hold an empty set.
TEST_F(Objectives, ATrolleyLevelHasNoCropSet) {
  LevelOptions o;
  o.trolley = true;
  BuildLevel(o);
  EXPECT_EQ(level().childCount, 0);
  EXPECT_FALSE(level().tempcrops);
  EXPECT_TRUE(level().CropParent->transform().children().empty());
}

// Levels 8 and 9 lie on either side of the border: 8 still offers the next level, 9 is the last
// and shows the notice.
TEST_F(Objectives, TheWinPanelOfTheLastLevelShowsTheNoticeInsteadOfNext) {
  for (int lvl : {8, 9}) {
    SCOPED_TRACE(lvl);
    AppController::SelectedLevel = lvl;
    WinCompletePanel* panel = nullptr;
    h.Build([&](Scene& s) {
      GameObject& win = s.Create("Win");
      panel = &win.AddComponent<WinCompletePanel>();
      panel->NextBtn = &s.Create("Next", &win.transform());
      GameObject& notice = s.Create("Notice", &win.transform());
      // The notice starts hidden and the next button starts shown, so for level 9 both have to be
      // switched by the panel itself.
      notice.SetActive(false);
      panel->Notisfication = &notice;
    });
    Steps(1);
    EXPECT_EQ(panel->NextBtn->activeSelf(), lvl != 9);
    EXPECT_EQ(panel->Notisfication->activeSelf(), lvl == 9);
  }
}

class RingCourse : public FarmFixture {
 protected:
  std::vector<CheckPointEvent*> rings;
  GameObject* probe = nullptr;
  GameObject* walker = nullptr;

  // Rings stand 20 apart along x, so four of them are at 0, 20, 40 and 60. They go into rings and
  // Circles in the same order, which lets a test use one number for both. The tractor and the
  // walker wait at z = -30, outside every ring, and are kinematic so that only SetPosition moves
  // them.
  void BuildCourse(int count) {
    h.Build([&](Scene& s) {
      auto& system = s.Create("Course").AddComponent<CheckPointSystem>();
      for (int k = 0; k < count; ++k) {
        GameObject& ring = s.Create("Ring" + std::to_string(k));
        ring.transform().SetPosition({k * 20.0f, 1, 0});
        ring.AddComponent<BoxCollider>(Vec3(4, 4, 1), true);
        rings.push_back(&ring.AddComponent<CheckPointEvent>());
        system.Circles.push_back(rings.back());
      }
      probe = &s.Create("Tractor");
      probe->SetTag("TractorMesh");
      probe->transform().SetPosition({0, 1, -30});
      probe->AddComponent<BoxCollider>(Vec3(1));
      probe->AddComponent<Rigidbody>(1.0f).SetKinematic(true);
      walker = &s.Create("Walker");
      walker->SetTag("Player1");
      walker->transform().SetPosition({0, 1, -30});
      walker->AddComponent<BoxCollider>(Vec3(1));
      walker->AddComponent<Rigidbody>(1.0f).SetKinematic(true);
    });
    Steps(2);
  }
  std::vector<bool> Active() {
    std::vector<bool> out;
    for (auto* r : rings) out.push_back(r->gameObject().activeSelf());
    return out;
  }
  // Puts the body in the ring and then back at the start, with two steps each time so that physics
  // sees the overlap begin and end. Without the way back, a later call could find the body already
  // inside and report no new entry.
  void DriveThrough(GameObject& who, int ring) {
    who.transform().SetPosition(rings[ring]->transform().position());
    Steps(2);
    who.transform().SetPosition({0, 1, -30});
    Steps(2);
  }
};

// The course opens with ring 1 shown, not ring 0. Passing 1 shows 2 and passing 2 shows 3; passing
// 3 has no ring 4 to turn to, so 3 stays.
TEST_F(RingCourse, OnlyTheNextRingShowsAndTheLastStays) {
  BuildCourse(4);
  EXPECT_EQ(rings[3]->Index, 3);
  EXPECT_EQ(Active(), (std::vector<bool>{false, true, false, false}));
  DriveThrough(*walker, 1);  // not the tractor
  EXPECT_EQ(Active(), (std::vector<bool>{false, true, false, false}));
  DriveThrough(*probe, 1);
  EXPECT_EQ(Active(), (std::vector<bool>{false, false, true, false}));
  DriveThrough(*probe, 2);
  DriveThrough(*probe, 3);
  EXPECT_EQ(Active(), (std::vector<bool>{false, false, false, true}));
}

// There is no expectation after the calls: the test passes if neither index makes the empty list
// be read.
TEST_F(RingCourse, AnEmptyCourseDoesNothing) {
  BuildCourse(0);
  ASSERT_NE(CheckPointSystem::Instance.get(), nullptr);
  CheckPointSystem::Instance->UpdateCheckPoint(0);
  CheckPointSystem::Instance->UpdateCheckPoint(-1);
}

// The guidance of a new player: on foot the card asks for the tractor and the marker leads
// from the farmer to the door; driving, the card and the marker follow the objectives; on
// the field the card counts the patches, every patch left is marked and the marker leads to
// the nearest of them.
TEST_F(Objectives, TheCardAndTheMarkerGuideFromTheDoorToTheLastPatch) {
  BuildLevel();
  for (CropManager* p : Patches())
    p->Unworked = &GameObject::Create("Unworked", &p->transform());
  // The marks are created active, so they are switched off first. Those seen later have then been
  // shown by the level.
  for (CropManager* p : Patches()) p->Unworked->SetActive(false);
  SpawnTractor();
  Quorrel::WayPoint& wp = *ui->WayPointMarker;
  gm->DoorSpot = &GameObject::Create("Door");
  // Called directly, so the walking stage begins without waiting for the intro to run out.
  level().ShowWalkObjective();
  EXPECT_EQ(ui->ObjectiveText->text(), FarmHints::kGetIn);
  EXPECT_EQ(wp.Player.get(), gm->ThirdPerson.get());
  EXPECT_EQ(wp.target.get(), gm->DoorSpot.get());
  EXPECT_TRUE(wp.gameObject().activeSelf());

  gm->DoorOpen();
  StepSeconds(1.1);
  EXPECT_EQ(ui->ObjectiveText->text(), "Objective 0");
  EXPECT_EQ(wp.Player.get(), gm->InstantiatedTractror.get());
  EXPECT_EQ(wp.target.get(), level().Targets[0].get());
  for (CropManager* p : Patches()) EXPECT_FALSE(p->Unworked->activeSelf());

  // Two raises lead from objective 0 over 1 to 2, the one in which the field is worked. The checks
  // on the patches below depend on that, hence the ASSERT.
  GameManager::ObjEventCheck.Invoke();
  GameManager::ObjEventCheck.Invoke();
  Steps(1);
  ASSERT_TRUE(level().FieldInWork());
  EXPECT_EQ(ui->ObjectiveText->text(), "Objective 2");
  EXPECT_EQ(ui->ObjectiveProgress->text(), "0/4 patches");
  EXPECT_TRUE(Shown(ui->CropImgObj));
  const std::vector<CropManager*> patches = Patches();
  for (CropManager* p : patches) EXPECT_TRUE(p->Unworked->activeSelf());
  // The tractor stands at the level's origin: patch 0 is the nearest.
  EXPECT_EQ(wp.target.get(), &patches[0]->gameObject());
  // Finishes patch 0 while the tractor stays where it is. Patch 0 is still the nearest, so the
  // marker moving to patch 1 shows that finished patches are left out of the search.
  patches[0]->CheckOneTimeCon();
  Steps(1);
  EXPECT_FALSE(patches[0]->Unworked->activeSelf());
  EXPECT_TRUE(patches[1]->Unworked->activeSelf());
  EXPECT_EQ(wp.target.get(), &patches[1]->gameObject());
  EXPECT_EQ(ui->ObjectiveProgress->text(), "1/4 patches");
}

}  // namespace
