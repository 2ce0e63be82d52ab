// The engine: owns the objects of the running scene and runs the frame loop.
#pragma once

#include <deque>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/clock.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/sequence.hpp"

namespace engine {

class Scene;
class TweenManager;

using SceneBuilder = std::function<void(Scene&)>;

// A scene being built: the builder creates objects through it.
class Scene {
 public:
  Scene(Engine& engine, int index) : engine_(engine), index_(index) {}
  int buildIndex() const { return index_; }
  GameObject& Create(std::string name, Transform* parent = nullptr);
  Engine& engine() const { return engine_; }

 private:
  Engine& engine_;
  int index_;
};

struct AsyncOperation {
  float progress = 0;  // 0..0.9 while loading, 1 once active
  bool isDone = false;
  // A later LoadSceneAsync took this one's place: it ends (isDone) without activating.
  bool cancelled = false;
};

// A subsystem that joins the frame loop at fixed points (physics, input, render, audio...).
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual void PollInput() {}
  virtual void PhysicsStep(float) {}
  virtual void Render() {}
  virtual void EndFrame() {}
  // Before the objects of a scene are destroyed by a scene load.
  virtual void BeforeSceneUnload() {}
};

class Engine {
 public:
  static constexpr float kFixedDeltaTime = 0.02f;
  static constexpr int kMaxFixedStepsPerFrame = 8;
  // Longest game-time frame: a stall does not turn into a leap.
  static constexpr float kMaximumDeltaTime = 1.0f / 3.0f;

  explicit Engine(std::unique_ptr<Clock> clock = std::make_unique<VirtualClock>());
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine the game code talks to through the free functions; one at a time.
  static Engine& Current();
  static bool HasCurrent();

  // --- scenes
  void SetBuildTable(std::vector<SceneBuilder> table) { buildTable_ = std::move(table); }
  int sceneCount() const { return static_cast<int>(buildTable_.size()); }
  int activeSceneIndex() const { return activeScene_; }
  // Replaces the scene at the end of the current frame.
  void LoadScene(int index);
  std::shared_ptr<AsyncOperation> LoadSceneAsync(int index);
  // Builds a scene right away (start-up and tests).
  void LoadSceneNow(int index);
  // Builds an ad-hoc scene right away, replacing the current one (tests, tools).
  void LoadSceneNow(const SceneBuilder& builder, int index = -1);

  // --- the frame
  void RunFrame(double realSeconds);

  // --- objects
  GameObject& CreateObject(std::string name, Transform* parent);
  GameObject& Instantiate(const std::function<void(GameObject&)>& build, std::string name,
                          Transform* parent);
  void Destroy(GameObject& go);
  void Destroy(Component& c);
  void DontDestroyOnLoad(GameObject& go);
  const std::vector<Component*>& components() const { return registry_; }
  std::vector<GameObject*> roots() const;
  // Builds run their callbacks when the outermost build ends.
  void BeginBuild() { ++buildDepth_; }
  void EndBuild();

  // --- subsystems
  void AddSystem(EngineSystem* system) { systems_.push_back(system); }
  void RemoveSystem(EngineSystem* system);

  // --- time
  Clock& clock() { return *clock_; }
  float time() const {
    return inFixed_ ? static_cast<float>(fixedTime_) : static_cast<float>(time_);
  }
  float deltaTime() const { return inFixed_ ? kFixedDeltaTime : deltaTime_; }
  float timeScale() const { return timeScale_; }
  void SetTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
  float unscaledTime() const { return static_cast<float>(unscaledTime_); }
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  double realtimeSinceStartup() const { return clock_->Seconds(); }
  int64_t frameCount() const { return frameCount_; }
  double gameTimeExact() const { return time_; }

  // --- sequences and delayed calls (used by Behaviour)
  SequenceHandle StartSequence(const Behaviour& owner, Sequence seq);
  void StopSequence(SequenceHandle h);
  void StopSequencesOf(const void* owner);
  void Invoke(Behaviour& owner, std::function<void()> fn, float seconds);
  void CancelInvokes(const void* owner);
  bool IsInvoking(const void* owner) const;

  TweenManager& tweens() { return *tweens_; }

  // Called by components when their state changes.
  void OnComponentEnabledChanged(Component& c);
  void OnActiveChanged(GameObject& go);

 private:
  friend class GameObject;
  friend class Transform;
  friend class Component;
  void ActivateComponent(Component& c);
  void RunFixedSteps(float scaledDelta);
  void CallStarts();
  void ResumeSequences(bool endOfFrame);
  void RunInvokes();
  void EndOfFrame();
  void FlushDestroys();
  void UnloadScene();
  void BuildScene(const SceneBuilder& builder, int index);
  void Register(Component& c);
  void Wake(GameObject& go);
  void Sleep(GameObject& go);
  void RefreshActive(GameObject& go, bool parentActive);
  void DestroyNow(GameObject& go);
  void MarkDestroyed(GameObject& go);
  void DestroyComponentNow(Component& c);
  void Resume(detail::SequenceEntry& e);
  void ReleaseFinishedSequences();

  std::unique_ptr<Clock> clock_;
  std::vector<SceneBuilder> buildTable_;
  int activeScene_ = -1;
  int pendingScene_ = -1;
  std::shared_ptr<AsyncOperation> pendingAsync_;
  int asyncScene_ = -1;

  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Component*> registry_;
  // The components whose class overrides each per-frame hook, in creation order.
  std::vector<Component*> fixedUpdaters_;
  std::vector<Component*> updaters_;
  std::vector<Component*> lateUpdaters_;
  // Set when something was torn down outside the destroy queues (scene unload).
  bool immediateDestroys_ = false;
  std::vector<Component*> pendingStart_;
  std::vector<GameObject*> destroyQueue_;
  std::vector<Component*> componentDestroyQueue_;
  std::vector<GameObject*> building_;
  std::vector<Transform*> rootChildren_;
  struct Scratch {
    std::vector<GameObject*> changed;
    std::vector<std::pair<GameObject*, bool>> stack;
  };
  std::deque<Scratch> scratch_;  // one per nesting level of activation callbacks
  size_t scratchDepth_ = 0;
  int buildDepth_ = 0;

  std::vector<EngineSystem*> systems_;
  std::unique_ptr<TweenManager> tweens_;

  std::list<detail::SequenceEntry> sequences_;
  uint64_t nextSequenceId_ = 1;
  struct PendingInvoke {
    const void* owner;
    std::shared_ptr<Lifeline> life;
    double due;
    std::function<void()> fn;
  };
  std::vector<PendingInvoke> invokes_;

  double time_ = 0;
  double fixedTime_ = 0;
  double fixedAccumulator_ = 0;
  double unscaledTime_ = 0;
  float deltaTime_ = 0;
  float unscaledDeltaTime_ = 0;
  float timeScale_ = 1;
  bool inFixed_ = false;
  int64_t frameCount_ = 0;
};

// Every active component of type T, in creation order.
template <typename T>
T* FindObjectOfType(bool includeInactive = false) {
  for (Component* c : Engine::Current().components())
    if (auto* t = dynamic_cast<T*>(c))
      if (includeInactive || c->gameObject().activeInHierarchy()) return t;
  return nullptr;
}
template <typename T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
  std::vector<T*> out;
  for (Component* c : Engine::Current().components())
    if (auto* t = dynamic_cast<T*>(c))
      if (includeInactive || c->gameObject().activeInHierarchy()) out.push_back(t);
  return out;
}

namespace SceneManager {
void LoadScene(int index);
std::shared_ptr<AsyncOperation> LoadSceneAsync(int index);
int sceneCountInBuildSettings();
int activeSceneIndex();
}  // namespace SceneManager

}  // namespace engine
