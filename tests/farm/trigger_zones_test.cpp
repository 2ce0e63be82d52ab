// The task zones: the enter and leave table by tag, the door zone firing once, the last attach
// zone winning, the animal trolley unloading at once; the machine effects by speed; and the
// animal trolley's loading and unloading timings.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "farm/machine_particle_controller.hpp"
#include "farm/trigger_zones.hpp"
#include "farm_fixture.hpp"
#include "platform/core/tween_animation.hpp"

using namespace engine;
using farm_test::FarmFixture;

namespace {

class Zones : public FarmFixture {
 protected:
  // The probe is made at the origin, where zones created without a position stand too. Most tests
  // pass its collider straight to the zone's enter and leave methods, so it needs no body and no
  // physics step.
  Collider& Tagged(const char* tag) {
    GameObject& go = GameObject::Create(std::string("Probe ") + tag);
    go.SetTag(tag);
    return go.AddComponent<BoxCollider>(Vec3(1));
  }
};

// One table serves five kinds of zone. Each has a row with the tag it answers and a row with one
// it must ignore, and the same steps run for both.
TEST_F(Zones, EachZoneAnswersItsOwnTagOnly) {
  BuildLevel();
  struct Case {
    const char* name;
    std::function<Behaviour&(GameObject&)> add;
    // A pointer to member names the button without needing the interface object, which is only
    // applied to it in the loop as ui->*c.button.
    Ref<GameObject> UiManager::*button;
    const char* tag;
    bool reacts;
  };
  // The written return type is needed: without it the lambda would deduce a plain value and return
  // a copy of the component instead of the one on the zone.
  auto fuel = [](GameObject& z) -> Behaviour& { return z.AddComponent<FuelFilling>(); };
  auto repair = [](GameObject& z) -> Behaviour& { return z.AddComponent<RepairFilling>(); };
  auto attach = [](GameObject& z) -> Behaviour& { return z.AddComponent<HarvestEvents>(); };
  auto load = [](GameObject& z) -> Behaviour& { return z.AddComponent<TrolleyEvent>(); };
  auto drain = [](GameObject& z) -> Behaviour& { return z.AddComponent<GrainDrain>(); };
  const Case cases[] = {
      {"fuel, tractor", fuel, &UiManager::FuelBtn, "TractorMesh", true},
      {"fuel, walker", fuel, &UiManager::FuelBtn, "Player1", false},
      {"repair, tractor", repair, &UiManager::RepairBtn, "TractorMesh", true},
      {"repair, trolley", repair, &UiManager::RepairBtn, "Trolley", false},
      {"attach, tractor", attach, &UiManager::AttachBtn, "TractorMesh", true},
      {"attach, animal trolley", attach, &UiManager::AttachBtn, "AnimalTrolley", false},
      {"load, animal trolley", load, &UiManager::TransportBtn, "AnimalTrolley", true},
      {"load, tractor", load, &UiManager::TransportBtn, "TractorMesh", false},
      {"unload, grain trolley", drain, &UiManager::GrainFillOutBtn, "Trolley", true},
      {"unload, tractor", drain, &UiManager::GrainFillOutBtn, "TractorMesh", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject& zone = GameObject::Create("Zone");
    Behaviour& b = c.add(zone);
    GameObject& arrow = GameObject::Create("Arrow", &zone.transform());
    // Arrow belongs to the concrete zone types and cannot be reached through Behaviour, so the
    // cast that matches the row's zone sets it.
    if (auto* z = dynamic_cast<FuelFilling*>(&b)) z->Arrow = &arrow;
    if (auto* z = dynamic_cast<RepairFilling*>(&b)) z->Arrow = &arrow;
    if (auto* z = dynamic_cast<HarvestEvents*>(&b)) z->Arrow = &arrow;
    if (auto* z = dynamic_cast<TrolleyEvent*>(&b)) z->Arrow = &arrow;
    if (auto* z = dynamic_cast<GrainDrain*>(&b)) z->Arrow = &arrow;
    Ref<GameObject>& button = ui->*c.button;
    // Hidden beforehand, so a button found shown after the entry was shown by this zone.
    button->SetActive(false);
    Collider& probe = Tagged(c.tag);
    b.OnTriggerEnter(probe);
    EXPECT_EQ(arrow.activeSelf(), !c.reacts);
    EXPECT_EQ(button->activeSelf(), c.reacts);
    // The exit is reported while the probe still stands at the zone's own position, at distance 0
    // and so within kReach. Leaving the collider alone must not take the button away.
    b.OnTriggerExit(probe);
    // Rolled just out, the button is kept; out of reach it goes and the arrow comes back.
    EXPECT_EQ(button->activeSelf(), c.reacts);
    probe.transform().SetPosition({0, 0, TaskZone::kReach + 5});
    Steps(1);
    EXPECT_TRUE(arrow.activeSelf());
    EXPECT_FALSE(button->activeSelf());
    // Rows share buttons, as the first two both use FuelBtn. The old zone and probe are removed,
    // and a step lets that take effect, before the next row uses the button.
    Destroy(zone);
    Destroy(probe.gameObject());
    Steps(1);
  }
}

// Here the entry and exit come from physics. The station's box reaches from 37 to 43 in x and from
// -3 to 3 in z, so a tractor at z = 0 is inside and one at z = 30 is well out.
TEST_F(Zones, TheTractorDrivingThroughTheFuelStationShowsAndHidesItsButton) {
  BuildLevel();
  GameObject& station = GameObject::Create("FuelStation");
  station.transform().SetPosition({40, 1, 0});
  station.AddComponent<BoxCollider>(Vec3(6, 2, 6), true);
  auto& zone = station.AddComponent<FuelFilling>();
  GameObject& arrow = GameObject::Create("Arrow", &station.transform());
  zone.Arrow = &arrow;
  SpawnTractor();
  GameObject& tractor = *gm->InstantiatedTractror;
  // Kinematic, so the tractor stays where the test puts it and does not roll or fall between
  // steps.
  tractor.GetComponent<Rigidbody>()->SetKinematic(true);
  tractor.transform().SetPosition({40, 0.2f, 0});
  Steps(2);
  EXPECT_TRUE(Shown(ui->FuelBtn));
  EXPECT_FALSE(arrow.activeSelf());
  tractor.transform().SetPosition({40, 0.2f, 30});
  Steps(2);
  EXPECT_FALSE(Shown(ui->FuelBtn));
  EXPECT_TRUE(arrow.activeSelf());
  // Refuelled inside the station, the button stays hidden, and a station that has done its
  // work offers nothing when the tractor comes again: a second refuel would report a second
  // finished task and skip the next objective.
  tractor.transform().SetPosition({40, 0.2f, 0});
  Steps(2);
  // Nearly full already, so the refuelling has only the last twentieth to go.
  ui->FuelFillImg->SetFillAmount(0.95f);
  gm->FuelFn();
  ASSERT_GT(SecondsUntil([&] { return objectivesRaised == 1; }), 0);
  // Set again after the refuel, so the tractor keeps its place whatever the refuelling did to its
  // body.
  tractor.GetComponent<Rigidbody>()->SetKinematic(true);
  Steps(5);
  EXPECT_FALSE(Shown(ui->FuelBtn));
  tractor.transform().SetPosition({40, 0.2f, 30});
  Steps(2);
  tractor.transform().SetPosition({40, 0.2f, 0});
  Steps(2);
  EXPECT_FALSE(Shown(ui->FuelBtn));
  // Called without the button, to show that the finished station also turns down a direct request:
  // the count of reported tasks stays at 1.
  gm->FuelFn();
  Steps(5);
  EXPECT_EQ(objectivesRaised, 1);
}

// The tractor enters B without leaving A. The manager holds one HarvestorId and one TempObj, so
// the later entry replaces both: 1 becomes 4, and the sprayer's model takes the place of the
// plough's. They have to change together, or attaching would show one implement and hide the model
// of another.
TEST_F(Zones, TheAttachButtonAttachesTheZoneEnteredLast) {
  BuildLevel();
  GameObject& a = GameObject::Create("ZoneA");
  auto& za = a.AddComponent<HarvestEvents>();
  za.HarvestId = 1;
  za.ObjtoHide = &GameObject::Create("PloughModel");
  GameObject& b = GameObject::Create("ZoneB");
  auto& zb = b.AddComponent<HarvestEvents>();
  zb.HarvestId = 4;
  zb.ObjtoHide = &GameObject::Create("SprayerModel");
  Collider& tractor = Tagged("TractorMesh");
  za.OnTriggerEnter(tractor);
  zb.OnTriggerEnter(tractor);
  EXPECT_EQ(gm->HarvestorId, 4);
  EXPECT_EQ(gm->TempObj.get(), zb.ObjtoHide.get());
  gm->AttachBtnFun();
  StepSeconds(0.12);
  EXPECT_TRUE(Shown(hc->Harvestors[4]));
  EXPECT_FALSE(Shown(hc->Harvestors[1]));
  EXPECT_FALSE(zb.ObjtoHide->activeSelf());
  EXPECT_TRUE(za.ObjtoHide->activeSelf());
}

// The recorded number later picks the animals: with 1, loading brings up GroupAnim[1] and
// afterwards IdleAnimals[1].
TEST_F(Zones, TheLoadingZoneRecordsItsAnimalGroup) {
  BuildLevel();
  auto& zone = GameObject::Create("Pen").AddComponent<TrolleyEvent>();
  zone.TransportId = 1;
  zone.OnTriggerEnter(Tagged("AnimalTrolley"));
  EXPECT_EQ(gm->TransportId, 1);
}

TEST_F(Zones, TheDoorZoneFiresOnceForTheWalkingCharacter) {
  BuildLevel();
  GameObject& door = GameObject::Create("Door");
  auto& zone = door.AddComponent<TractorTrigger>();
  // A Ref turns false once its object is gone, so it can still be asked after the destruction,
  // when the plain reference may no longer be used.
  Ref<GameObject> doorRef = &door;
  // The wrong tag comes first, to show that it does not use up the zone's single firing.
  zone.OnTriggerEnter(Tagged("TractorMesh"));
  EXPECT_FALSE(Shown(ui->DoorBtn));
  zone.OnTriggerEnter(Tagged("Player1"));
  EXPECT_FALSE(Shown(ui->TpsBtn));
  EXPECT_TRUE(Shown(ui->DoorBtn));
  // The button is hidden by hand so that a second firing would be seen. The zone's object lives on
  // until the next step, so the zone itself has to remember that it has fired.
  ui->DoorBtn->SetActive(false);
  zone.OnTriggerEnter(Tagged("Player1"));  // the same frame, before the zone goes
  EXPECT_FALSE(Shown(ui->DoorBtn));
  Steps(1);
  EXPECT_FALSE(doorRef);
}

TEST_F(Zones, TheAnimalTrolleyAtTheUnloadingPointUnloadsAtOnce) {
  BuildLevel();
  SpawnTractor();
  auto& zone = GameObject::Create("Unload").AddComponent<GrainDrain>();
  zone.OnTriggerEnter(Tagged("AnimalTrolley"));
  EXPECT_TRUE(trailer->enabled());
  EXPECT_FALSE(Shown(ui->GrainFillOutBtn));
  // Never loaded: both scenes run side by side, and the level is won at the end.
  const float won = SecondsUntil([&] { return !Shown(ui->OtherUi); });
  // The ten seconds are the sum of the unloading stages timed in the trolley test below: 1 until
  // the canvas goes, 2 until the fade, 1 until the final camera and 6 until the animals are down.
  EXPECT_NEAR(won, 10.0f, 0.1f);
}

TEST_F(Zones, MachineEffectsShowOnlyAboveWalkingSpeedWithTheImplementAtWork) {
  BuildLevel();
  GameObject& body = GameObject::Create("Body");
  // High above the ground and without gravity, so nothing but the test changes the body's speed.
  body.transform().SetPosition({0, 50, 0});
  auto& rb = body.AddComponent<Rigidbody>(100.0f);
  rb.SetUseGravity(false);
  gm->InstantiatedTractror = &body;
  GameObject& implement = GameObject::Create("Implement");
  auto& fx = implement.AddComponent<MachineParticleController>();
  fx.Particle = &GameObject::Create("Dust", &implement.transform());
  auto& roller =
      GameObject::Create("Roller", &implement.transform()).AddComponent<TweenAnimation>();
  // The empty entry checks that a gap in the list is passed over and does not keep the roller from
  // playing.
  fx.MachineTweens = {&roller, nullptr};
  struct Case {
    float speed;
    bool attached;
    bool shows;
  };
  // The limit is strict: 2.0 shows nothing, 2.5 does. The last rows go from hidden to shown and
  // back, so switching off is tested as well as switching on, and 6.0 with the implement raised
  // shows that speed alone is not enough.
  const Case cases[] = {{1.5f, true, false},  {2.0f, true, false}, {2.5f, true, true},
                        {6.0f, false, false}, {6.0f, true, true},  {0.0f, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.speed << (c.attached ? " at work" : " raised"));
    gm->isAttached = c.attached;
    rb.SetVelocity({0, 0, c.speed});
    Steps(1);
    // Set again before the second step, so whatever the first step did to the speed cannot push a
    // case near 2 over the limit.
    rb.SetVelocity({0, 0, c.speed});
    Steps(1);
    EXPECT_EQ(fx.Particle->activeSelf(), c.shows);
    EXPECT_EQ(roller.isPlaying(), c.shows);
  }
}

class AnimalTrolley : public FarmFixture {};

// Each SecondsUntil counts from the end of the one before, so the numbers are gaps, not times
// since the press. Added up, the camera comes at 1.0 s, the vehicle interface goes at 1.1, the
// trailer is enabled at 1.9, the animals appear at 2.9, the tractor is handed back at 10.9 and the
// idle animals stand there at 11.5. Changing one delay moves everything after it.
TEST_F(AnimalTrolley, LoadThenUnloadFollowsTheTimings) {
  BuildLevel();
  SpawnTractor();
  gm->TransportId = 1;
  ui->TransportBtn->SetActive(true);
  ui->VehicleUi->SetActive(true);
  gm->LoadBtnFn();
  // The task is reported at the press, not when the animals are in, and the button and the loading
  // trigger go at the same moment.
  EXPECT_EQ(objectivesRaised, 1);
  EXPECT_FALSE(Shown(ui->TransportBtn));
  EXPECT_FALSE(Shown(level().GrainTrigger));
  auto* door = trailer->DoorAnim->GetComponent<Animator>();
  GameObject& group = *trailer->GroupAnim[1];
  GameObject& idle = *trailer->IdleAnimals[1];
  EXPECT_NEAR(SecondsUntil([&] { return Shown(level().LoadCinematicCam); }), 1.0f, 0.05f);
  EXPECT_EQ(gm->InstantiatedTractror->transform().position(),
            level().GrainTrigger->transform().position());
  EXPECT_NEAR(SecondsUntil([&] { return !Shown(ui->VehicleUi); }), 0.1f, 0.05f);
  EXPECT_NEAR(SecondsUntil([&] { return trailer->enabled(); }), 0.8f, 0.05f);
  // The tractor is held still from here until the trailer is disabled, so it cannot move while the
  // animals walk in.
  EXPECT_TRUE(gm->TractorBody()->isKinematic());
  EXPECT_NEAR(SecondsUntil([&] { return door->enabled(); }), 0.0f, 0.05f);
  EXPECT_NEAR(SecondsUntil([&] { return group.activeSelf(); }), 1.0f, 0.05f);
  EXPECT_TRUE(group.GetComponent<Animator>()->enabled());
  EXPECT_FALSE(trailer->GroupAnim[0]->activeSelf());
  // The loading sequence hands the tractor back 9 s after enabling the trailer.
  EXPECT_NEAR(SecondsUntil([&] { return !trailer->enabled(); }), 8.0f, 0.06f);
  EXPECT_FALSE(gm->TractorBody()->isKinematic());
  EXPECT_TRUE(Shown(ui->VehicleUi));
  EXPECT_FALSE(Shown(level().LoadCinematicCam));
  // The walk-in ends under the second fade, as the tractor is handed back.
  EXPECT_NEAR(SecondsUntil([&] { return !group.activeSelf(); }), 0.0f, 0.05f);
  EXPECT_NEAR(SecondsUntil([&] { return idle.activeSelf(); }), 0.6f, 0.06f);
  // Five more seconds show that the idle animals stay on for the drive, with no late stage of the
  // loading hiding them.
  StepSeconds(5);
  EXPECT_TRUE(idle.activeSelf());

  auto& drain = GameObject::Create("Unload").AddComponent<GrainDrain>();
  GameObject& trolleyBody = GameObject::Create("TrolleyBody");
  trolleyBody.SetTag("AnimalTrolley");
  drain.OnTriggerEnter(trolleyBody.AddComponent<BoxCollider>(Vec3(1)));
  EXPECT_NEAR(SecondsUntil([&] { return !Shown(gm->VehicleCanvas); }), 1.0f, 0.05f);
  EXPECT_TRUE(gm->TractorBody()->isKinematic());
  // Loading has already fired fades, so the wait is for the count to grow and not for a particular
  // last trigger.
  const size_t fades = ui->FadeSprite->GetComponent<Animator>()->firedTriggers().size();
  EXPECT_NEAR(SecondsUntil([&] {
                return ui->FadeSprite->GetComponent<Animator>()->firedTriggers().size() > fades;
              }),
              2.0f, 0.05f);
  EXPECT_NEAR(SecondsUntil([&] { return trailer->FinalCam->activeSelf(); }), 1.0f, 0.05f);
  EXPECT_FALSE(idle.activeSelf());
  EXPECT_TRUE(group.activeSelf());
  // Unloading uses the same group that walked in, switched on again and sent the other way, while
  // the idle animals that replaced it are hidden.
  EXPECT_EQ(group.GetComponent<Animator>()->firedTriggers().back(), "MovingDown");
  EXPECT_NEAR(SecondsUntil([&] { return !group.activeSelf(); }), 6.0f, 0.05f);
  EXPECT_FALSE(group.GetComponent<Animator>()->enabled());
  EXPECT_FALSE(Shown(ui->OtherUi));  // the win sequence has begun
  // Only one loading scene in the level's life, though the trolley was enabled again.
  EXPECT_FALSE(idle.activeSelf());
}

}  // namespace
