// The frame loop and the object lifecycle. Everything runs on one thread.
#include "platform/core/engine.hpp"

#include <algorithm>
#include <stdexcept>

#include "platform/core/log.hpp"
#include "platform/core/time.hpp"
#include "platform/core/tween.hpp"
#include "platform/input/input.hpp"

namespace engine {
namespace {
// Runs one frame at a time over the live objects in a set order: starts, physics steps, updates,
// sequences and delayed calls, tweens, late updates, rendering, then the end-of-frame work.
// Objects woken by a build or an activation get their first callbacks at once but queue for Start.
// Destroy requests queue too: the end of the frame runs their callbacks, prunes the raw pointer
// lists and only then frees the memory, and scene changes follow. The free functions at the bottom
// reach the engine through one global pointer.
Engine* g_current = nullptr;
}  // namespace

Engine::Engine(std::unique_ptr<Clock> clock)
    : clock_(std::move(clock)), tweens_(std::make_unique<TweenManager>()) {
  // A second engine fails here before it touches the global. The destructor does not run for an
  // object whose constructor threw, so the first engine stays current.
  if (g_current) throw std::logic_error("only one Engine may run at a time");
  g_current = this;
}

Engine::~Engine() {
  // Tear the scene down with the full lifecycle so OnDisable/OnDestroy still run.
  for (GameObject* go : roots()) DestroyNow(*go);
  FlushDestroys();
  sequences_.clear();
  tweens_.reset();
  // Cleared last, so the callbacks run by the teardown above can still reach the engine through
  // Current().
  g_current = nullptr;
}

Engine& Engine::Current() {
  if (!g_current) throw std::logic_error("no Engine is running");
  return *g_current;
}

bool Engine::HasCurrent() { return g_current != nullptr; }

// ---------------------------------------------------------------------------------------------
// The frame: one pass in the fixed order every component relies on.

void Engine::RunFrame(double realSeconds) {
  if (realSeconds < 0) realSeconds = 0;
  ++frameCount_;
  clock_->Advance(realSeconds);
  // The cap keeps a stall from turning into a leap of game time; unscaled time is the real
  // clock's and follows it whole.
  unscaledDeltaTime_ = static_cast<float>(realSeconds);
  // A 1 s stall at time scale 0.5 gives min(1, 1/3) * 0.5, about 0.167 s of game time, while
  // unscaledDeltaTime_ stays 1. The cap is applied before the scale, so a scale of 3 can still
  // give a game-time frame of 1 s.
  deltaTime_ = static_cast<float>(std::min<double>(realSeconds, kMaximumDeltaTime)) * timeScale_;
  unscaledTime_ += realSeconds;
  time_ += deltaTime_;

  for (EngineSystem* s : systems_) s->PollInput();
  Input::BeginFrame();

  // Start must come before a component's first FixedUpdate, so the queue is drained here, and
  // again after the physics steps, which may have enabled more components.
  CallStarts();
  RunFixedSteps(deltaTime_);

  CallStarts();
  // The count is taken before the loop, so components registered by an Update wait for the next
  // frame, and indexing survives the vector growing. The flags are read at each turn because an
  // earlier Update may have disabled a later component.
  for (size_t i = 0, n = updaters_.size(); i < n; ++i) {
    Component* c = updaters_[i];
    if (c->enableCalled_ && c->started_) c->Update();
  }

  ResumeSequences(false);
  RunInvokes();
  tweens_->Advance(deltaTime_, unscaledDeltaTime_);

  for (size_t i = 0, n = lateUpdaters_.size(); i < n; ++i) {
    Component* c = lateUpdaters_[i];
    if (c->enableCalled_ && c->started_) c->LateUpdate();
  }

  for (EngineSystem* s : systems_) s->Render();

  EndOfFrame();
  Input::EndFrame();
}

// Spends the scaled frame time in steps of 0.02 s and keeps the remainder for the next frame. From
// an empty accumulator, a frame of 1/3 s holds 16 whole steps: 8 are dropped, moving fixedTime_ on
// by 0.16 s, 8 are run, and about 0.013 s is carried over. The epsilon lets a step through when
// rounding left the accumulator a hair short of it.
void Engine::RunFixedSteps(float scaledDelta) {
  constexpr double kEpsilon = 1e-7;
  fixedAccumulator_ += scaledDelta;
  // A frame that needs more steps than allowed drops the oldest ones instead of spiralling, and
  // the fixed clock skips them, so time read in a physics step stays within a step of frame
  // time however slow the frames.
  const auto wanted = static_cast<int64_t>((fixedAccumulator_ + kEpsilon) / kFixedDeltaTime);
  if (wanted > kMaxFixedStepsPerFrame) {
    const auto dropped = static_cast<double>(wanted - kMaxFixedStepsPerFrame);
    fixedTime_ += dropped * kFixedDeltaTime;
    fixedAccumulator_ -= dropped * kFixedDeltaTime;
  }
  int steps = 0;
  while (fixedAccumulator_ + kEpsilon >= kFixedDeltaTime && steps < kMaxFixedStepsPerFrame) {
    // While this is set, time() and deltaTime() answer from the fixed clock, so the same calls
    // give step values inside FixedUpdate and PhysicsStep.
    inFixed_ = true;
    fixedTime_ += kFixedDeltaTime;
    for (size_t i = 0, n = fixedUpdaters_.size(); i < n; ++i) {
      Component* c = fixedUpdaters_[i];
      if (c->enableCalled_ && c->started_) c->FixedUpdate();
    }
    for (EngineSystem* s : systems_) s->PhysicsStep(kFixedDeltaTime);
    inFixed_ = false;
    fixedAccumulator_ -= kFixedDeltaTime;
    ++steps;
  }
  if (fixedAccumulator_ >= kFixedDeltaTime) fixedAccumulator_ = 0;
  // A step let through by the epsilon can leave a tiny negative remainder, which is not carried
  // over as a debt.
  if (fixedAccumulator_ < 0) fixedAccumulator_ = 0;
}

void Engine::CallStarts() {
  // The size is read at each turn, so a component that a Start creates or enables gets its own
  // Start in this same pass.
  for (size_t i = 0; i < pendingStart_.size(); ++i) {
    Component* c = pendingStart_[i];
    // Cleared even when the component is skipped below: one that was disabled before its Start can
    // then be queued again by ActivateComponent when it is next enabled.
    c->startQueued_ = false;
    if (c->started_ || c->destroying_ || !c->enableCalled_) continue;
    c->started_ = true;
    c->Start();
  }
  pendingStart_.clear();
}

void Engine::EndOfFrame() {
  // Sequences waiting for the end of the frame run before the flush, so they can still use objects
  // whose destruction was requested during the frame.
  ResumeSequences(true);
  FlushDestroys();

  if (pendingAsync_) {
    // Progress climbs 0.3, 0.6, 0.9 over three frame ends, and the fourth one swaps the scenes.
    // The small margin keeps float rounding from adding another frame.
    if (pendingAsync_->progress < 0.9f - 1e-6f) {
      pendingAsync_->progress = std::min(0.9f, pendingAsync_->progress + 0.3f);
    } else {
      // The operation and its index are taken out of the members first, so a load requested by
      // callbacks or by the builder is kept as a new pending one. Waiters see isDone only once the
      // new scene is built.
      auto op = std::move(pendingAsync_);
      const int index = asyncScene_;
      pendingAsync_.reset();
      UnloadScene();
      BuildScene(buildTable_[static_cast<size_t>(index)], index);
      op->progress = 1.0f;
      op->isDone = true;
    }
  }
  if (pendingScene_ >= 0) {
    // Reset before the build, so a LoadScene call made while this scene is being built takes
    // effect at the end of the next frame.
    const int index = std::exchange(pendingScene_, -1);
    UnloadScene();
    BuildScene(buildTable_[static_cast<size_t>(index)], index);
  }

  for (EngineSystem* s : systems_) s->EndFrame();
}

// ---------------------------------------------------------------------------------------------
// Scenes

void Engine::LoadScene(int index) {
  if (index < 0 || index >= sceneCount()) {
    Log::Errorf("Scene with build index {} is not in the build ({} scenes)", index, sceneCount());
    return;
  }
  pendingScene_ = index;
}

std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(int index) {
  auto op = std::make_shared<AsyncOperation>();
  if (index < 0 || index >= sceneCount()) {
    Log::Errorf("Scene with build index {} is not in the build ({} scenes)", index, sceneCount());
    return op;
  }
  if (pendingAsync_) {
    // Only one scene can be the next; whoever waits on the first load is told it ended.
    Log::Infof("Loading scene {} replaces the unfinished load of scene {}", index, asyncScene_);
    pendingAsync_->cancelled = true;
    pendingAsync_->isDone = true;
  }
  pendingAsync_ = op;
  asyncScene_ = index;
  return op;
}

// Unlike LoadScene this does not wait for the end of the frame. A bad index throws before the
// unload, so the current scene is left as it was.
void Engine::LoadSceneNow(int index) {
  if (index < 0 || index >= sceneCount())
    throw std::out_of_range("scene index " + std::to_string(index) + " is not in the build");
  UnloadScene();
  BuildScene(buildTable_[static_cast<size_t>(index)], index);
}

void Engine::LoadSceneNow(const SceneBuilder& builder, int index) {
  UnloadScene();
  BuildScene(builder, index);
}

void Engine::UnloadScene() {
  // Systems are told while the objects still exist. Only roots are tested for persistence below,
  // which is why DontDestroyOnLoad marks the root of the object it is given.
  for (EngineSystem* s : systems_) s->BeforeSceneUnload();
  for (GameObject* go : roots())
    if (!go->persistent_) DestroyNow(*go);
  FlushDestroys();
}

void Engine::BuildScene(const SceneBuilder& builder, int index) {
  activeScene_ = index;
  Scene scene(*this, index);
  BeginBuild();
  try {
    builder(scene);
  } catch (...) {
    // The depth must come back down even on failure, or later objects would stay in the building
    // state and never wake.
    EndBuild();
    throw;
  }
  EndBuild();
}

GameObject& Scene::Create(std::string name, Transform* parent) {
  return engine_.CreateObject(std::move(name), parent);
}

// ---------------------------------------------------------------------------------------------
// Objects and their lifecycle

GameObject& Engine::CreateObject(std::string name, Transform* parent) {
  // Each object has its own allocation, so references to it stay valid when the vector grows.
  objects_.push_back(std::unique_ptr<GameObject>(new GameObject(*this, std::move(name))));
  GameObject& go = *objects_.back();
  go.building_ = buildDepth_ > 0;
  if (go.building_) building_.push_back(&go);
  rootChildren_.push_back(&go.transform_);
  go.activeInHierarchy_ = true;
  if (parent) go.transform_.SetParent(parent, false);
  return go;
}

// Components added by the build callback get no Awake until the outermost build ends, so the
// callback can finish setting them up first. Inside a scene build that means the end of the whole
// scene.
GameObject& Engine::Instantiate(const std::function<void(GameObject&)>& build, std::string name,
                                Transform* parent) {
  BeginBuild();
  GameObject* go = nullptr;
  try {
    go = &CreateObject(std::move(name), parent);
    if (build) build(*go);
  } catch (...) {
    EndBuild();
    throw;
  }
  EndBuild();
  return *go;
}

void Engine::EndBuild() {
  if (--buildDepth_ > 0) return;
  std::vector<GameObject*> built;
  // Taken into a local list because an Awake may start a build of its own, which fills building_
  // again. All flags are cleared before the first Wake, so a callback that changes another object
  // of the same build finds it ready to activate.
  built.swap(building_);
  for (GameObject* go : built) go->building_ = false;
  for (GameObject* go : built)
    if (go->activeInHierarchy_ && !go->destroying_) Wake(*go);
}

std::vector<GameObject*> Engine::roots() const {
  std::vector<GameObject*> out;
  out.reserve(rootChildren_.size());
  for (Transform* t : rootChildren_) out.push_back(&t->gameObject());
  return out;
}

void Engine::Register(Component& c) {
  registry_.push_back(&c);
  if (c.hooks_ & detail::kHookFixedUpdate) fixedUpdaters_.push_back(&c);
  if (c.hooks_ & detail::kHookUpdate) updaters_.push_back(&c);
  if (c.hooks_ & detail::kHookLateUpdate) lateUpdaters_.push_back(&c);
  GameObject& go = *c.owner_;
  // During a build, EndBuild does the activation later; on an inactive object, Wake does it when
  // the object becomes active.
  if (!go.building_ && go.activeInHierarchy_) ActivateComponent(c);
}

// Awake runs once, on an active object, even if the component is disabled; OnEnable and the
// queueing for Start also need it enabled. Each flag is set before its callback so that re-entry
// cannot repeat it, and the conditions are tested after Awake because Awake may have disabled,
// deactivated or destroyed the component.
void Engine::ActivateComponent(Component& c) {
  GameObject& go = *c.owner_;
  if (c.destroying_) return;
  if (!c.awakened_) {
    c.awakened_ = true;
    c.Awake();
  }
  if (c.enabled_ && !c.enableCalled_ && go.activeInHierarchy_ && !c.destroying_) {
    c.enableCalled_ = true;
    c.OnEnable();
    if (!c.started_ && !c.startQueued_) {
      c.startQueued_ = true;
      pendingStart_.push_back(&c);
    }
  }
}

void Engine::Wake(GameObject& go) {
  // Index loop: Awake may add components to its own object.
  for (size_t i = 0; i < go.components_.size(); ++i) {
    // A callback may have deactivated the object; the components left over then wait for the next
    // activation.
    if (!go.activeInHierarchy_) return;
    ActivateComponent(*go.components_[i]);
  }
}

void Engine::Sleep(GameObject& go) {
  for (size_t i = 0; i < go.components_.size(); ++i) {
    Component& c = *go.components_[i];
    // Done for disabled components too, since disabling one leaves its sequences running. Delayed
    // calls are not cancelled here, so they still fire while the object is inactive.
    StopSequencesOf(&c);
    if (c.enableCalled_) {
      c.enableCalled_ = false;
      c.OnDisable();
    }
  }
}

void Engine::OnComponentEnabledChanged(Component& c) {
  GameObject& go = *c.owner_;
  if (go.building_ || !go.activeInHierarchy_ || c.destroying_) return;
  if (c.enabled_) {
    ActivateComponent(c);
  } else if (c.enableCalled_) {
    c.enableCalled_ = false;
    c.OnDisable();
  }
}

void Engine::RefreshActive(GameObject& go, bool parentActive) {
  // First settle the flags of the whole subtree, then call back, so a callback sees a
  // consistent hierarchy. Callbacks may activate other objects, so each nesting level has its
  // own reusable buffers: activation is a per-frame path (pools) and must not allocate.
  if (scratchDepth_ == scratch_.size()) scratch_.emplace_back();
  Scratch& buf = scratch_[scratchDepth_++];
  buf.changed.clear();
  buf.stack.clear();
  buf.stack.push_back({&go, parentActive});
  while (!buf.stack.empty()) {
    auto [g, pa] = buf.stack.back();
    buf.stack.pop_back();
    const bool now = pa && g->activeSelf_;
    // A node whose flag does not change ends the walk there, because its children depend only on
    // that flag. Activating a parent thus passes by a child switched off itself, with everything
    // below it.
    if (now == g->activeInHierarchy_) continue;
    g->activeInHierarchy_ = now;
    buf.changed.push_back(g);
    const auto& kids = g->transform_.children_;
    // Pushed in reverse so that they pop in sibling order, which gives parents before children and
    // siblings in order for the callbacks.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it)
      buf.stack.push_back({&(*it)->gameObject(), now});
  }
  for (size_t i = 0; i < buf.changed.size(); ++i) {
    GameObject* g = buf.changed[i];
    if (g->building_ || g->destroying_) continue;
    // The flag is read again here, as an earlier callback in this loop may have flipped it since
    // the first pass.
    if (g->activeInHierarchy_)
      Wake(*g);
    else
      Sleep(*g);
  }
  --scratchDepth_;
}

void Engine::OnActiveChanged(GameObject& go) {
  Transform* parent = go.transform_.parent_;
  RefreshActive(go, parent ? parent->gameObject().activeInHierarchy_ : true);
}

void Engine::Destroy(GameObject& go) {
  if (go.destroying_ || go.destroyMarked_) return;
  // Marked at once, children too, so code later in the frame can tell the object is going.
  MarkDestroyed(go);
  // Only the top object is queued, since DestroyNow walks the subtree itself.
  destroyQueue_.push_back(&go);
}

void Engine::MarkDestroyed(GameObject& go) {
  go.destroyMarked_ = true;
  for (Transform* child : go.transform_.children_) MarkDestroyed(child->gameObject());
}

void Engine::Destroy(Component& c) {
  if (c.destroying_ || c.destroyMarked_) return;
  c.destroyMarked_ = true;
  componentDestroyQueue_.push_back(&c);
}

void Engine::DontDestroyOnLoad(GameObject& go) {
  Transform& root = go.transform_.root();
  root.gameObject().persistent_ = true;
}

void Engine::DestroyComponentNow(Component& c) {
  if (c.destroying_) return;
  c.destroying_ = true;
  immediateDestroys_ = true;
  StopSequencesOf(&c);
  CancelInvokes(&c);
  if (c.enableCalled_) {
    c.enableCalled_ = false;
    c.OnDisable();
  }
  // An object that was never active has had no Awake, so its components get no OnDestroy either.
  if (c.awakened_) c.OnDestroy();
}

void Engine::DestroyNow(GameObject& go) {
  if (go.destroying_) return;
  immediateDestroys_ = true;
  std::vector<GameObject*> subtree;
  std::vector<GameObject*> stack{&go};
  while (!stack.empty()) {
    GameObject* g = stack.back();
    stack.pop_back();
    if (g->destroying_) continue;
    // The whole subtree is flagged before the first callback runs, so no callback can destroy part
    // of it a second time.
    g->destroying_ = true;
    subtree.push_back(g);
    const auto& kids = g->transform_.children_;
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(&(*it)->gameObject());
  }
  for (GameObject* g : subtree)
    for (size_t i = 0; i < g->components_.size(); ++i) DestroyComponentNow(*g->components_[i]);
}

void Engine::FlushDestroys() {
  if (destroyQueue_.empty() && componentDestroyQueue_.empty() && !immediateDestroys_) return;
  immediateDestroys_ = false;
  // Callbacks may destroy more; keep going until nothing is left queued.
  while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
    // The queues are swapped out because the callbacks below may add to them while they are being
    // walked.
    auto objs = std::exchange(destroyQueue_, {});
    auto comps = std::exchange(componentDestroyQueue_, {});
    for (GameObject* g : objs) DestroyNow(*g);
    for (Component* c : comps) DestroyComponentNow(*c);
  }
  auto dead = [](Component* c) { return c->destroying_; };
  // These lists hold plain pointers and the test reads the component, so they must be pruned
  // before any component is freed below.
  for (auto* list : {&registry_, &fixedUpdaters_, &updaters_, &lateUpdaters_})
    list->erase(std::remove_if(list->begin(), list->end(), dead), list->end());
  pendingStart_.erase(std::remove_if(pendingStart_.begin(), pendingStart_.end(), dead),
                      pendingStart_.end());
  // Components removed on their own, from objects that stay.
  for (auto& o : objects_) {
    if (o->destroying_) continue;
    auto& cs = o->components_;
    cs.erase(std::remove_if(cs.begin(), cs.end(), [](auto& c) { return c->destroying_; }),
             cs.end());
  }
  // Detach dying objects from living parents before freeing them.
  for (auto& o : objects_) {
    if (!o->destroying_) continue;
    Transform& t = o->transform_;
    // A child whose parent is dying too needs no detaching, as both are freed together.
    if (!t.parent_ || !t.parent_->gameObject().destroying_) {
      auto& sib = t.Siblings();
      sib.erase(std::remove(sib.begin(), sib.end(), &t), sib.end());
      t.parent_ = nullptr;
    }
  }
  objects_.erase(
      std::remove_if(objects_.begin(), objects_.end(), [](auto& o) { return o->destroying_; }),
      objects_.end());
}

// ---------------------------------------------------------------------------------------------
// Sequences and delayed calls

SequenceHandle Engine::StartSequence(const Behaviour& owner, Sequence seq) {
  if (!owner.gameObject().activeInHierarchy() || owner.isDestroying()) {
    Log::Warningf("Sequence could not be started: '{}' is inactive", owner.name());
    return {};
  }
  Sequence::Handle h = seq.release();
  if (!h) return {};
  // A list keeps its entries at fixed addresses, which matters because the coroutine's promise
  // stores a pointer to this one.
  auto& e = sequences_.emplace_back();
  e.id = nextSequenceId_++;
  e.owner = &owner;
  e.root = h;
  e.leaf = h;
  e.frame = frameCount_;
  h.promise().entry = &e;
  const SequenceHandle handle{e.id};
  Resume(e);
  return handle;
}

void Engine::Resume(detail::SequenceEntry& e) {
  // While this is set, stopping the sequence from its own body only marks it. Destroying a
  // coroutine that is still executing is undefined, so the frame is freed at the end of this
  // function instead.
  e.running = true;
  e.kind = detail::WaitKind::None;
  e.leaf.resume();
  e.running = false;
  if (e.root.done()) {
    e.finished = true;
    // Errors are logged here rather than passed on, so a failing sequence does not break the frame
    // for the others.
    if (auto err = e.root.promise().error) {
      try {
        std::rethrow_exception(err);
      } catch (const std::exception& ex) {
        Log::Exception(std::string("Sequence failed: ") + ex.what());
      } catch (...) {
        Log::Exception("Sequence failed");
      }
    }
  }
  if ((e.finished || e.stopped) && e.root) {
    e.root.destroy();
    e.root = {};
  }
}

void detail::Park(SequenceEntry* entry, std::coroutine_handle<> h, WaitKind kind, double seconds,
                  std::function<bool()> predicate) {
  Engine& en = Engine::Current();
  entry->leaf = h;
  entry->kind = kind;
  // ResumeSequences needs a later frame than this one, so even a wait of 0 seconds lasts until the
  // next frame. End-of-frame waits are exempt and can resume in the same frame.
  entry->frame = en.frameCount();
  entry->predicate = std::move(predicate);
  // A wait of 0.5 s begun at game time 2.0 is due at 2.5 and resumes in the first pass that
  // reaches it. Game time stands still at time scale 0, while a real-time wait goes on.
  if (kind == WaitKind::GameTime) entry->until = en.gameTimeExact() + seconds;
  if (kind == WaitKind::RealTime) entry->until = en.realtimeSinceStartup() + seconds;
}

void Engine::ResumeSequences(bool endOfFrame) {
  // Sequences started during this pass have already run up to their first wait.
  size_t count = sequences_.size();
  for (auto it = sequences_.begin(); count > 0 && it != sequences_.end(); ++it, --count) {
    auto& e = *it;
    if (e.finished || e.stopped || e.running || !e.root) continue;
    bool ready = false;
    using detail::WaitKind;
    if (endOfFrame) {
      ready = e.kind == WaitKind::EndOfFrame;
    } else if (e.kind != WaitKind::EndOfFrame && frameCount_ > e.frame) {
      switch (e.kind) {
        case WaitKind::None:
        case WaitKind::NextFrame:
          ready = true;
          break;
        case WaitKind::GameTime:
          ready = time_ >= e.until - 1e-9;
          break;
        case WaitKind::RealTime:
          ready = realtimeSinceStartup() >= e.until - 1e-9;
          break;
        case WaitKind::Until:
          ready = !e.predicate || e.predicate();
          break;
        case WaitKind::EndOfFrame:
          break;
      }
    }
    if (ready) Resume(e);
  }
  // Entries are erased only after the walk, as a resumed sequence may stop others in the list that
  // is being iterated.
  ReleaseFinishedSequences();
}

void Engine::ReleaseFinishedSequences() {
  for (auto it = sequences_.begin(); it != sequences_.end();) {
    if ((it->finished || it->stopped) && !it->running) {
      if (it->root) it->root.destroy();
      it = sequences_.erase(it);
    } else {
      ++it;
    }
  }
}

void Engine::StopSequence(SequenceHandle h) {
  for (auto& e : sequences_)
    if (e.id == h.id) {
      e.stopped = true;
      if (!e.running && e.root) {
        e.root.destroy();
        e.root = {};
      }
    }
}

void Engine::StopSequencesOf(const void* owner) {
  for (auto& e : sequences_)
    if (e.owner == owner && !e.stopped) {
      e.stopped = true;
      if (!e.running && e.root) {
        e.root.destroy();
        e.root = {};
      }
    }
}

void Engine::Invoke(Behaviour& owner, std::function<void()> fn, float seconds) {
  // A negative delay counts as zero. The shared lifeline lets RunInvokes check that the owner
  // still lives without touching the owner itself.
  invokes_.push_back({&owner, owner.lifeline(), time_ + std::max(0.0f, seconds), std::move(fn)});
}

void Engine::CancelInvokes(const void* owner) {
  // The entry is emptied, not erased; RunInvokes drops it on its next pass.
  for (auto& i : invokes_)
    if (i.owner == owner) i.fn = nullptr;
}

bool Engine::IsInvoking(const void* owner) const {
  return std::any_of(invokes_.begin(), invokes_.end(),
                     [&](const PendingInvoke& i) { return i.owner == owner && i.fn; });
}

void Engine::RunInvokes() {
  if (invokes_.empty()) return;
  std::vector<PendingInvoke> due;
  for (auto it = invokes_.begin(); it != invokes_.end();) {
    if (!it->fn || !it->life->alive) {
      it = invokes_.erase(it);
    } else if (it->due <= time_ + 1e-9) {
      // Due calls are moved out before any of them runs, because a call may add to invokes_. One
      // added with no delay therefore runs in the next frame.
      due.push_back(std::move(*it));
      it = invokes_.erase(it);
    } else {
      ++it;
    }
  }
  // With calls due at 1.2 and 1.1 and a frame landing on 1.25, the one due at 1.1 runs first.
  // Calls due at the same time keep the order they were requested in.
  std::stable_sort(due.begin(), due.end(),
                   [](const PendingInvoke& a, const PendingInvoke& b) { return a.due < b.due; });
  for (auto& i : due)
    if (i.life->alive) i.fn();
}

void Engine::RemoveSystem(EngineSystem* system) {
  // The engine keeps plain pointers and does not own its systems, so a system has to be removed
  // before it is destroyed.
  systems_.erase(std::remove(systems_.begin(), systems_.end(), system), systems_.end());
}

// ---------------------------------------------------------------------------------------------
// The free functions the game code uses.

namespace SceneManager {
// These wrappers throw std::logic_error through Current() when no Engine exists.
void LoadScene(int index) { Engine::Current().LoadScene(index); }
std::shared_ptr<AsyncOperation> LoadSceneAsync(int index) {
  return Engine::Current().LoadSceneAsync(index);
}
int sceneCountInBuildSettings() { return Engine::Current().sceneCount(); }
int activeSceneIndex() { return Engine::Current().activeSceneIndex(); }
}  // namespace SceneManager

float Time::time() { return Engine::Current().time(); }
float Time::deltaTime() { return Engine::Current().deltaTime(); }
float Time::fixedDeltaTime() { return Engine::kFixedDeltaTime; }
float Time::timeScale() { return Engine::Current().timeScale(); }
void Time::SetTimeScale(float scale) { Engine::Current().SetTimeScale(scale); }
float Time::unscaledTime() { return Engine::Current().unscaledTime(); }
float Time::unscaledDeltaTime() { return Engine::Current().unscaledDeltaTime(); }
float Time::realtimeSinceStartup() {
  return static_cast<float>(Engine::Current().realtimeSinceStartup());
}
int64_t Time::frameCount() { return Engine::Current().frameCount(); }
int32_t Time::TickCount() { return Engine::Current().clock().TickCount(); }
DateTime Time::Now() { return Engine::Current().clock().Now(); }

}  // namespace engine
