// Objects and components: the parts of the lifecycle that belong to a single object.
#include "platform/core/game_object.hpp"

#include "platform/core/engine.hpp"
#include "platform/core/prefab.hpp"

namespace engine {

// Keeps the local state of objects and components, and hands whatever affects the rest of the
// scene to the engine. Members reach it through the owning object's engine pointer, while the free
// functions and Create go through Engine::Current(). A component has to be attached before its
// accessors work, because they all go through its owner. The tag and name searches share one walk
// over the live hierarchy.
GameObject::GameObject(Engine& engine, std::string name)
    : engine_(&engine), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

GameObject& GameObject::Create(std::string name, Transform* parent) {
  return Engine::Current().CreateObject(std::move(name), parent);
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  // An object being torn down still records the flag, but the engine is no longer told.
  if (destroying_) return;
  engine_->OnActiveChanged(*this);
}

void GameObject::Attach(std::unique_ptr<Component> c) {
  // The owner is set before Register, so the engine gets a component whose accessors already work.
  c->owner_ = this;
  components_.push_back(std::move(c));
  engine_->Register(*components_.back());
}

Component::~Component() = default;

Transform& Component::transform() const { return owner_->transform(); }
const std::string& Component::name() const { return owner_->name(); }
const std::string& Component::tag() const { return owner_->tag(); }
bool Component::CompareTag(std::string_view t) const { return owner_->CompareTag(t); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  owner_->engine_->OnComponentEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const {
  // Only destroying_ counts here: a component merely marked by Destroy still reads as active,
  // although isDestroying() is already true for it.
  return enabled_ && owner_->activeInHierarchy() && !destroying_;
}

bool Component::isDestroying() const {
  return destroying_ || destroyMarked_ || gameObject().isDestroying();
}

Behaviour::~Behaviour() = default;

SequenceHandle Behaviour::StartSequence(Sequence sequence) {
  return gameObject().engine().StartSequence(*this, std::move(sequence));
}
void Behaviour::StopSequence(SequenceHandle handle) { gameObject().engine().StopSequence(handle); }
void Behaviour::StopAllSequences() { gameObject().engine().StopSequencesOf(this); }
void Behaviour::CancelInvoke() { gameObject().engine().CancelInvokes(this); }
bool Behaviour::IsInvoking() const { return gameObject().engine().IsInvoking(this); }
void Behaviour::InvokeFn(std::function<void()> fn, float seconds) {
  gameObject().engine().Invoke(*this, std::move(fn), seconds);
}

// --- free functions

GameObject& Instantiate(const Prefab& prefab, Transform* parent) {
  return Engine::Current().Instantiate(prefab.build, prefab.name, parent);
}

GameObject& Instantiate(const Prefab& prefab, Vec3 position, Quat rotation, Transform* parent) {
  return Engine::Current().Instantiate(
      [&](GameObject& go) {
        // The pose is set before the builder runs, so the builder can read it or override it.
        go.transform().SetPosition(position);
        go.transform().SetRotation(rotation);
        // The wrapping lambda is never empty, so an empty build must be tested here; calling it
        // would throw std::bad_function_call.
        if (prefab.build) prefab.build(go);
      },
      prefab.name, parent);
}

void Destroy(GameObject& object) { Engine::Current().Destroy(object); }
void Destroy(Component& component) { Engine::Current().Destroy(component); }
void DontDestroyOnLoad(GameObject& object) { Engine::Current().DontDestroyOnLoad(object); }

namespace {
// Visits active objects in hierarchy order; stops when visit returns true.
template <typename F>
void VisitActive(F&& visit) {
  for (GameObject* root : Engine::Current().roots()) {
    std::vector<GameObject*> stack{root};
    while (!stack.empty()) {
      GameObject* g = stack.back();
      stack.pop_back();
      // Skipping an object also skips its whole subtree, since its children are never pushed.
      if (!g->activeInHierarchy() || g->isDestroying()) continue;
      if (visit(*g)) return;
      const auto& kids = g->transform().children();
      // Pushed in reverse because the stack pops the last one first: children A, B go in as B, A,
      // so A and its descendants come before B.
      for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(&(*it)->gameObject());
    }
  }
}
}  // namespace

GameObject* FindWithTag(std::string_view tag) {
  GameObject* found = nullptr;
  // The assignment yields a non-null pointer, so a match is both stored and ends the walk; no
  // match leaves nullptr.
  VisitActive([&](GameObject& g) { return g.CompareTag(tag) && (found = &g); });
  return found;
}

std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) {
  std::vector<GameObject*> out;
  VisitActive([&](GameObject& g) {
    if (g.CompareTag(tag)) out.push_back(&g);
    // False keeps the walk going, so every match is collected.
    return false;
  });
  return out;
}

GameObject* FindObject(std::string_view name) {
  GameObject* found = nullptr;
  VisitActive([&](GameObject& g) { return g.name() == name && (found = &g); });
  return found;
}

}  // namespace engine
