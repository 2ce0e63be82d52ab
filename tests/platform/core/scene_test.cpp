// Scene loading: deferred replacement, asynchronous progress and objects kept across loads.
#include <gtest/gtest.h>

#include "platform/core/log.hpp"
#include "platform/core/prefab.hpp"
#include "support/harness.hpp"

using namespace engine;
using testing_support::Harness;

namespace {
// A scene's index is its place in this list. Each scene creates one object with a name of its own,
// so FindObject tells which scene is loaded.
void Table(Harness& h) {
  h.engine().SetBuildTable({
      [](Scene& s) { s.Create("zero"); },
      [](Scene& s) { s.Create("one"); },
      [](Scene& s) { s.Create("two"); },
  });
}
}  // namespace

TEST(Scenes, LoadSceneReplacesAfterTheFrame) {
  Harness h;
  Table(h);
  h.engine().LoadSceneNow(0);
  EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), 3);
  // The request is just noted here; the swap happens at the end of the frame, so code running in
  // this frame can still use its objects.
  SceneManager::LoadScene(2);
  EXPECT_NE(FindObject("zero"), nullptr);  // still there during the frame
  h.Frame();
  EXPECT_EQ(FindObject("zero"), nullptr);
  EXPECT_NE(FindObject("two"), nullptr);
  EXPECT_EQ(SceneManager::activeSceneIndex(), 2);
}

TEST(Scenes, AsyncLoadReportsProgressThenActivates) {
  Harness h;
  Table(h);
  h.engine().LoadSceneNow(0);
  auto op = SceneManager::LoadSceneAsync(1);
  std::vector<float> seen;
  // The limit of 20 ends the test if the load never finishes. Progress is read before each frame,
  // so the final 1.0 is not among the values seen.
  while (!op->isDone && seen.size() < 20) {
    seen.push_back(op->progress);
    h.Frame();
  }
  ASSERT_TRUE(op->isDone);
  EXPECT_FLOAT_EQ(op->progress, 1.0f);
  for (size_t i = 1; i < seen.size(); ++i) EXPECT_GE(seen[i], seen[i - 1]);
  for (float p : seen) EXPECT_LE(p, 0.9f + 1e-6f);
  // Loading stops at 0.9 and the remainder stands for activation, so 0.9 is the last value before
  // isDone.
  EXPECT_FLOAT_EQ(seen.back(), 0.9f);
  EXPECT_NE(FindObject("one"), nullptr);
  EXPECT_EQ(FindObject("zero"), nullptr);
}

TEST(Scenes, DontDestroyOnLoadKeepsTheWholeRoot) {
  Harness h;
  Table(h);
  h.engine().LoadSceneNow(0);
  GameObject& keeper = GameObject::Create("keeper");
  GameObject& child = GameObject::Create("child", &keeper.transform());
  // Called on the child, yet the whole tree is kept from its root, as a child cannot outlive its
  // parent.
  DontDestroyOnLoad(child);
  h.engine().LoadScene(1);
  h.Frame();
  EXPECT_NE(FindObject("keeper"), nullptr);
  EXPECT_NE(FindObject("child"), nullptr);
  EXPECT_EQ(FindObject("zero"), nullptr);
}

TEST(Scenes, UnknownIndexIsRefusedWithALogLine) {
  Harness h;
  Table(h);
  h.engine().LoadSceneNow(0);
  // Cleared so that the line found below comes from this refusal; it has to name the bad index.
  Log::ClearRecent();
  SceneManager::LoadScene(7);
  h.Frame();
  EXPECT_NE(FindObject("zero"), nullptr);
  ASSERT_FALSE(Log::Recent().empty());
  EXPECT_NE(Log::Recent().back().find("7"), std::string::npos);
  // The immediate load throws for a bad index, whereas LoadScene logs it and keeps the current
  // scene.
  EXPECT_THROW(h.engine().LoadSceneNow(-1), std::out_of_range);
}
