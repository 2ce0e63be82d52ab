// The object lifecycle: order of hooks, activation, deferred destroy and weak handles.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/prefab.hpp"
#include "support/harness.hpp"

using namespace engine;
using testing_support::Harness;

namespace {

// Shared by the recorders and kept outside them, so OnDestroy can still be read after its object
// is freed. Tests clear it first because an earlier test may have left entries.
std::vector<std::string> g_log;

// Writes each hook it receives to g_log, which lets a test compare the exact order of calls,
// including calls that should not have happened.
class Recorder : public Behaviour {
 public:
  // The id becomes a prefix, as in "c:Awake"; with an empty id the bare hook name is logged.
  explicit Recorder(std::string id = "") : id_(std::move(id)) {}
  int field = 0;
  // -1 means Awake has not run. Otherwise it holds what field was at that moment, which shows
  // whether the builder's settings arrived in time.
  int fieldSeenInAwake = -1;
  void Awake() override {
    fieldSeenInAwake = field;
    Log("Awake");
  }
  void OnEnable() override { Log("OnEnable"); }
  void Start() override { Log("Start"); }
  void FixedUpdate() override { Log("FixedUpdate"); }
  void Update() override { Log("Update"); }
  void LateUpdate() override { Log("LateUpdate"); }
  void OnDisable() override { Log("OnDisable"); }
  void OnDestroy() override { Log("OnDestroy"); }

 private:
  void Log(const char* what) { g_log.push_back(id_.empty() ? what : id_ + ":" + what); }
  std::string id_;
};

using Log = std::vector<std::string>;

// Returns the log and empties it in one step, so a check sees just the hooks since the previous
// Take.
Log Take() { return std::exchange(g_log, {}); }

}  // namespace

TEST(Lifecycle, HooksRunInContractOrder) {
  g_log.clear();
  Harness h;
  GameObject* go = nullptr;
  Recorder* r = nullptr;
  h.Build([&](Scene& s) {
    go = &s.Create("a");
    r = &go->AddComponent<Recorder>();
    r->field = 7;  // set by the builder before Awake
  });
  EXPECT_EQ(Take(), (Log{"Awake", "OnEnable"}));
  EXPECT_EQ(r->fieldSeenInAwake, 7);

  // 0.02 s is exactly one fixed step, so FixedUpdate appears once. Start comes before it, in the
  // first frame and not while the scene is built.
  h.Frame(0.02);
  EXPECT_EQ(Take(), (Log{"Start", "FixedUpdate", "Update", "LateUpdate"}));

  // The rows run in order on the same object and each builds on the state the last one left, so
  // they cannot be reordered or run alone.
  struct Step {
    const char* what;
    std::function<void()> act;
    Log expected;
  };
  const std::vector<Step> steps = {
      {"deactivate", [&] { go->SetActive(false); }, {"OnDisable"}},
      {"frame while inactive", [&] { h.Frame(0.02); }, {}},
      {"reactivate: no second Awake or Start", [&] { go->SetActive(true); }, {"OnEnable"}},
      {"disable component", [&] { r->SetEnabled(false); }, {"OnDisable"}},
      {"frame while disabled", [&] { h.Frame(0.02); }, {}},
      {"enable component", [&] { r->SetEnabled(true); }, {"OnEnable"}},
      {"destroy is deferred to the end of the frame", [&] { Destroy(*go); }, {}},
      {"the frame still runs it, then it goes",
       [&] { h.Frame(0.02); },
       {"FixedUpdate", "Update", "LateUpdate", "OnDisable", "OnDestroy"}},
  };
  // The log is taken after every action, so a late or extra hook is blamed on the row that caused
  // it. The last row frees the object, after which go and r must not be used.
  for (const auto& s : steps) {
    s.act();
    EXPECT_EQ(Take(), s.expected) << s.what;
  }
}

TEST(Lifecycle, InactiveObjectsWakeWhenFirstActivated) {
  g_log.clear();
  Harness h;
  GameObject *parent = nullptr, *child = nullptr;
  h.Build([&](Scene& s) {
    parent = &s.Create("parent");
    // The parent is switched off before the child exists, so the recorder is added to an object
    // that is already inactive in the hierarchy and does not wake.
    parent->SetActive(false);
    child = &s.Create("child", &parent->transform());
    child->AddComponent<Recorder>("c");
  });
  EXPECT_TRUE(Take().empty());
  EXPECT_FALSE(child->activeInHierarchy());
  h.Frame();
  EXPECT_TRUE(Take().empty());

  parent->SetActive(true);
  EXPECT_EQ(Take(), (Log{"c:Awake", "c:OnEnable"}));
  // A frame of zero length adds no time towards a fixed step, which keeps FixedUpdate out of the
  // expected list.
  h.Frame(0.0);
  EXPECT_EQ(Take(), (Log{"c:Start", "c:Update", "c:LateUpdate"}));
}

TEST(Lifecycle, ComponentDisabledBeforeStartStartsWhenEnabled) {
  g_log.clear();
  Harness h;
  Recorder* r = nullptr;
  h.Build([&](Scene& s) { r = &s.Create("a").AddComponent<Recorder>(); });
  r->SetEnabled(false);
  // Throws away the hooks from building and disabling, leaving the frames below as the subject.
  Take();
  h.Frame(0.0);
  EXPECT_TRUE(Take().empty());
  // Start was held back, not lost: it runs in the first frame in which the component is enabled.
  r->SetEnabled(true);
  h.Frame(0.0);
  EXPECT_EQ(Take(), (Log{"OnEnable", "Start", "Update", "LateUpdate"}));
}

TEST(Lifecycle, AddedAtRunTimeWakesAtOnceAndStartsNextFrame) {
  g_log.clear();
  Harness h;
  GameObject* go = nullptr;
  h.Build([&](Scene& s) { go = &s.Create("a"); });
  // Outside a scene builder Awake and OnEnable run within AddComponent itself, so fields set on
  // the result come too late for them.
  go->AddComponent<Recorder>();
  EXPECT_EQ(Take(), (Log{"Awake", "OnEnable"}));
  h.Frame(0.0);
  EXPECT_EQ(Take(), (Log{"Start", "Update", "LateUpdate"}));
}

TEST(Lifecycle, DestroyedHandlesReadAsNoneAfterTheFrame) {
  g_log.clear();
  Harness h;
  GameObject *parent = nullptr, *child = nullptr;
  h.Build([&](Scene& s) {
    parent = &s.Create("parent");
    child = &s.Create("child", &parent->transform());
    child->AddComponent<Recorder>("c");
  });
  // Raw pointers dangle once the object is freed; a Ref turns into none instead. Both stay true
  // until the frame ends, since Destroy merely marks the object.
  Ref<GameObject> pref(parent);
  Ref<Recorder> cref(child->GetComponent<Recorder>());
  Destroy(*parent);
  EXPECT_TRUE(pref);
  EXPECT_TRUE(cref);
  h.Frame();
  // The child was not destroyed by name: it went with its parent, and its component with it.
  EXPECT_FALSE(pref);
  EXPECT_FALSE(cref);
  EXPECT_EQ(cref.get(), nullptr);
  EXPECT_TRUE(h.engine().roots().empty());
}

TEST(Lifecycle, DestroyingAComponentLeavesItsObject) {
  g_log.clear();
  Harness h;
  GameObject* go = nullptr;
  h.Build([&](Scene& s) {
    go = &s.Create("a");
    go->AddComponent<Recorder>();
  });
  Take();
  // Destroyed before its first frame, the component still gets that whole frame, Start included,
  // and then OnDisable before OnDestroy.
  Destroy(*go->GetComponent<Recorder>());
  h.Frame(0.0);
  EXPECT_EQ(Take(), (Log{"Start", "Update", "LateUpdate", "OnDisable", "OnDestroy"}));
  EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
  EXPECT_TRUE(Ref<GameObject>(go));
}

TEST(Lifecycle, PrefabBuildsBeforeAwakeAndFindsByTag) {
  g_log.clear();
  Harness h;
  h.Build([](Scene&) {});
  // The builder sets the tag, the field and the child first; Awake follows, which is why the
  // instance below sees 3 and not 0.
  Prefab crate{"Crate", [](GameObject& root) {
                 root.SetTag("Crate");
                 root.AddComponent<Recorder>().field = 3;
                 GameObject::Create("Lid", &root.transform());
               }};
  // Asking for a component type returns that component of the new root rather than the root
  // object.
  Recorder& r = Instantiate<Recorder>(crate);
  EXPECT_EQ(r.fieldSeenInAwake, 3);
  EXPECT_EQ(r.transform().childCount(), 1);
  EXPECT_EQ(FindWithTag("Crate"), &r.gameObject());
  GameObject& placed = Instantiate(crate, Vec3(1, 2, 3), Rotation::Identity());
  EXPECT_EQ(placed.transform().position(), Vec3(1, 2, 3));
  EXPECT_EQ(FindGameObjectsWithTag("Crate").size(), 2u);
  // Inactive objects drop out of the tag search and the plain type search. Passing true to
  // FindObjectsOfType brings them back, so it counts 2 again.
  placed.SetActive(false);
  EXPECT_EQ(FindGameObjectsWithTag("Crate").size(), 1u);
  EXPECT_EQ(FindObjectsOfType<Recorder>().size(), 1u);
  EXPECT_EQ(FindObjectsOfType<Recorder>(true).size(), 2u);
}
