// Trigger enter and exit: the table of moves, what leaving the world does, report order and
// changes made from inside the callbacks.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "physics_fixture.hpp"
#include "platform/core/prefab.hpp"

using namespace engine;
using physics_test::PhysicsFixture;

namespace {

using Log = std::vector<std::string>;

// Records trigger reports as short strings and compares them, step by step, with the expected
// lists. An entry such as Zone+Probe means that Zone was told Probe entered, and a minus sign
// marks an exit. The fixture's Step clears the shared log, runs a change, advances physics once
// and returns what was reported, so each result covers one step. Scenes pair a trigger zone with
// bodies that are moved by their transforms or left to fall, and some callbacks change the scene
// while reports are being delivered.
class Recorder : public Component {
 public:
  explicit Recorder(Log& log) : log_(&log) {}
  void OnTriggerEnter(Collider& other) override {
    log_->push_back(gameObject().name() + "+" + other.gameObject().name());
  }
  void OnTriggerExit(Collider& other) override {
    log_->push_back(gameObject().name() + "-" + other.gameObject().name());
  }

 private:
  // Points at the fixture's list, so recorders on several objects append to one log and the order
  // between them can be compared.
  Log* log_;
};

// Counts only colliders carrying one tag, as the game's zones do.
class TagGate : public Component {
 public:
  explicit TagGate(std::string tag) : tag_(std::move(tag)) {}
  int inside = 0;
  void OnTriggerEnter(Collider& other) override {
    if (other.CompareTag(tag_)) ++inside;
  }
  void OnTriggerExit(Collider& other) override {
    // The same tag test as on entry keeps the count balanced, provided the tag does not change
    // while inside. Deactivating a collider inside the zone brings no exit, so it would stay
    // counted.
    if (other.CompareTag(tag_)) --inside;
  }

 private:
  std::string tag_;
};

constexpr Vec3 kOutside{10, 0.5f, 0};
constexpr Vec3 kInside{0, 0.5f, 0};

// Members are public because the table's actions reach them through a Triggers reference, which
// protected access would refuse even within a derived test class.
class Triggers : public PhysicsFixture {
 public:
  Log log;
  GameObject* zone = nullptr;
  GameObject* probe = nullptr;

  // A static trigger zone and a kinematic probe that the test moves by its transform.
  void BuildZoneAndProbe() {
    h.Build([&](Scene& s) {
      // Created before the probe, which puts the zone's report first in the expected pairs.
      zone = &Box(s, "Zone", {0, 0.5f, 0}, {2, 1, 2}, true);
      zone->AddComponent<Recorder>(log);
      probe = &MakeProbe(s, "Probe", kOutside);
    });
  }
  GameObject& MakeProbe(Scene& s, std::string name, Vec3 at) {
    GameObject& p = Box(s, name, at, {0.5f, 0.5f, 0.5f});
    p.SetTag("Probe");
    // The probe needs a body, since a static collider never meets a static trigger.
    p.AddComponent<Rigidbody>().SetKinematic(true);
    p.AddComponent<Recorder>(log);
    return p;
  }
  Log Step(const std::function<void()>& action = {}) {
    // Cleared before the action and not after it, so reports made during the action itself are
    // kept too.
    log.clear();
    if (action) action();
    Steps(1);
    // Returns a copy, so a result stays usable after the next Step clears the log.
    return log;
  }
  void MoveProbe(Vec3 to) { probe->transform().SetPosition(to); }
};

}  // namespace

TEST_F(Triggers, MovesThroughTheZoneReportAsTheTableSays) {
  // Rows share one scene and each starts from the state the previous row left, so their order
  // matters. Nothing may use the probe once it is destroyed, and the row after that does nothing.
  struct Row {
    const char* what;
    std::function<void(Triggers&)> action;
    Log expected;
  };
  const Log in{"Zone+Probe", "Probe+Zone"};
  const Log out{"Zone-Probe", "Probe-Zone"};
  const std::vector<Row> rows = {
      {"outside", [](Triggers&) {}, {}},
      {"enters", [](Triggers& t) { t.MoveProbe(kInside); }, in},
      {"stays", [](Triggers&) {}, {}},
      {"moves inside", [](Triggers& t) { t.MoveProbe(kInside + Vec3(0.5f, 0, 0.5f)); }, {}},
      {"leaves", [](Triggers& t) { t.MoveProbe(kOutside); }, out},
      {"stays out", [](Triggers&) {}, {}},
      {"jumps back in", [](Triggers& t) { t.MoveProbe(kInside); }, in},
      {"deactivated inside", [](Triggers& t) { t.probe->SetActive(false); }, {}},
      {"reactivated outside",
       [](Triggers& t) {
         // Moved while inactive, so the probe rejoins the world already outside the zone.
         t.MoveProbe(kOutside);
         t.probe->SetActive(true);
       },
       {}},
      {"enters again", [](Triggers& t) { t.MoveProbe(kInside); }, in},
      {"collider disabled inside",
       [](Triggers& t) { t.probe->GetComponent<BoxCollider>()->SetEnabled(false); },
       {}},
      {"collider enabled inside",
       [](Triggers& t) { t.probe->GetComponent<BoxCollider>()->SetEnabled(true); }, in},
      {"zone deactivated with the probe inside", [](Triggers& t) { t.zone->SetActive(false); }, {}},
      {"zone reactivated around the probe", [](Triggers& t) { t.zone->SetActive(true); }, in},
      {"probe destroyed inside", [](Triggers& t) { Destroy(*t.probe); }, {}},
      {"after the destroy", [](Triggers&) {}, {}},
  };
  BuildZoneAndProbe();
  for (const Row& row : rows) EXPECT_EQ(Step([&] { row.action(*this); }), row.expected) << row.what;
}

TEST_F(Triggers, ZoneCountsOnlyItsTagAndEveryColliderIsReportedAsItself) {
  TagGate* gate = nullptr;
  GameObject* stray = nullptr;
  h.Build([&](Scene& s) {
    zone = &Box(s, "Zone", {0, 0.5f, 0}, {2, 1, 2}, true);
    gate = &zone->AddComponent<TagGate>("Probe");
    probe = &MakeProbe(s, "Probe", kOutside);
    stray = &MakeProbe(s, "Stray", kOutside);
    // Replaces the tag MakeProbe has just set, leaving a body that enters the zone but must not be
    // counted.
    stray->SetTag("Untagged");
  });
  Step([&] { stray->transform().SetPosition(kInside); });
  EXPECT_EQ(gate->inside, 0);
  Step([&] { MoveProbe(kInside); });
  EXPECT_EQ(gate->inside, 1);
  // The untagged body leaves while the tagged one is still inside, so the count must hold at 1.
  Step([&] { stray->transform().SetPosition(kOutside); });
  EXPECT_EQ(gate->inside, 1);
  Step([&] { MoveProbe(kOutside); });
  EXPECT_EQ(gate->inside, 0);
}

TEST_F(Triggers, StaticCollidersNeverMeetStaticTriggersButFallingBodiesDo) {
  GameObject* ball = nullptr;
  h.Build([&](Scene& s) {
    Ground(s);
    GameObject& z = Box(s, "Zone", {0, 0.5f, 0}, {2, 1, 2}, true);
    z.AddComponent<Recorder>(log);
    // A static post standing in the zone, and the ground under it: neither is reported.
    Box(s, "Post", {0.5f, 0.5f, 0}, {0.2f, 1, 0.2f});
    ball = &s.Create("Ball");
    ball->transform().SetPosition({0, 4, 0});
    ball->AddComponent<SphereCollider>(0.25f);
    ball->AddComponent<Rigidbody>(2.0f);
  });
  Log all;
  // Two seconds of steps, gathered here because Step clears the log each time. The ball needs
  // about 0.87 s to fall and then rests inside the zone, so one entry and no exit is expected. It
  // carries no recorder, so only the zone's side appears.
  for (int i = 0; i < 100; ++i) {
    const Log l = Step();
    all.insert(all.end(), l.begin(), l.end());
  }
  EXPECT_EQ(all, (Log{"Zone+Ball"}));
  EXPECT_NEAR(ball->transform().position().y, 0.25f, 0.05f);
}

TEST_F(Triggers, ReportsFollowCreationOrderAndReachTheBodysObject) {
  GameObject* cart = nullptr;
  h.Build([&](Scene& s) {
    GameObject& z = Box(s, "Zone", {0, 0.5f, 0}, {4, 1, 4}, true);
    z.AddComponent<Recorder>(log);
    cart = &s.Create("Cart");
    cart->transform().SetPosition(kOutside);
    cart->AddComponent<Rigidbody>().SetKinematic(true);
    cart->AddComponent<Recorder>(log);
    // Two colliders on children of one body, created in this order.
    for (const char* n : {"Front", "Back"}) {
      GameObject& part = s.Create(n, &cart->transform());
      // Front goes to z = 0.5 and Back to z = -0.5, so both parts fit inside the zone when the
      // cart is at its centre.
      part.transform().SetLocalPosition({0, 0, n[0] == 'F' ? 0.5f : -0.5f});
      part.AddComponent<BoxCollider>(Vec3(0.4f));
      part.AddComponent<Recorder>(log);
    }
    // A trigger on the body itself: it never meets its own body's colliders.
    GameObject& sensor = s.Create("Sensor", &cart->transform());
    sensor.AddComponent<SphereCollider>(2.0f, true);
  });
  EXPECT_EQ(Step(), Log{});
  const Log entered = Step([&] { cart->transform().SetPosition(kInside); });
  // For each pair the zone reports first, then the collider's object, then the object holding the
  // body. Sensor has no recorder, so its pair yields two entries while Front and Back yield three
  // each.
  EXPECT_EQ(entered, (Log{"Zone+Front", "Front+Zone", "Cart+Zone", "Zone+Back", "Back+Zone",
                          "Cart+Zone", "Zone+Sensor", "Cart+Zone"}));
  EXPECT_EQ(physics.triggerPairCount(), 3u);
}

namespace {

// Deactivates the first probe it meets and destroys the second, from inside the callback.
class Remover : public Component {
 public:
  GameObject* deactivate = nullptr;
  GameObject* destroy = nullptr;
  int calls = 0;
  void OnTriggerEnter(Collider&) override {
    // Acts on the first entry only; later ones just raise the counter.
    if (calls++ > 0) return;
    deactivate->SetActive(false);
    Destroy(*destroy);
  }
};

}  // namespace

TEST_F(Triggers, RemovingBodiesFromACallbackWaitsForTheEndOfTheStep) {
  GameObject* a = nullptr;
  GameObject* b = nullptr;
  Remover* remover = nullptr;
  h.Build([&](Scene& s) {
    GameObject& z = Box(s, "Zone", {0, 0.5f, 0}, {4, 1, 4}, true);
    // Added before the recorder, so A is already inactive when the zone's recorder would have
    // written Zone+A.
    remover = &z.AddComponent<Remover>();
    z.AddComponent<Recorder>(log);
    a = &MakeProbe(s, "A", kOutside);
    b = &MakeProbe(s, "B", kOutside + Vec3(0, 0, 2));
  });
  remover->deactivate = a;
  remover->destroy = b;
  const Log entered = Step([&] {
    a->transform().SetPosition(kInside);
    b->transform().SetPosition(kInside + Vec3(0, 0, 1));
  });
  // A left during the zone's own callback, so the rest of its report is dropped; B is still
  // there until the end of the frame.
  EXPECT_EQ(entered, (Log{"Zone+B", "B+Zone"}));
  EXPECT_FALSE(a->GetComponent<Rigidbody>()->inWorld());
  EXPECT_EQ(Step(), Log{});
  EXPECT_EQ(physics.triggerPairCount(), 0u);
}

TEST_F(Triggers, SceneReloadForgetsContactsWithoutExits) {
  BuildZoneAndProbe();
  EXPECT_EQ(Step([&] { MoveProbe(kInside); }).size(), 2u);
  // Cleared ahead of the rebuild, so an exit reported while the old scene goes away would be
  // caught.
  log.clear();
  BuildZoneAndProbe();
  EXPECT_EQ(log, Log{});
  EXPECT_EQ(Step(), Log{});
  // Both entries must come again: a contact remembered from the old scene would suppress them.
  EXPECT_EQ(Step([&] { MoveProbe(kInside); }), (Log{"Zone+Probe", "Probe+Zone"}));
}
