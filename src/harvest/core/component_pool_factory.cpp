// Taking and giving back pooled instances.
#include "harvest/core/component_pool_factory.hpp"

#include <algorithm>
#include <utility>

namespace Game::UI::Pool {

// A full ring is unrolled oldest first into a larger vector, so the order survives and the head
// returns to slot 0. Capacity starts at 8 or more and at least doubles.
void ComponentPoolFactory::Queue::push_back(Handle object) {
  if (size_ == slots_.size()) {
    std::vector<Handle> grown;
    grown.reserve(std::max<std::size_t>(8, slots_.size() * 2));
    for (std::size_t i = 0; i < size_; ++i) grown.push_back(std::move((*this)[i]));
    // Indexing wraps by slots_.size(), so the spare capacity has to become real empty slots before
    // it can be used.
    grown.resize(grown.capacity());
    slots_ = std::move(grown);
    head_ = 0;
  }
  // With 8 slots, head 6 and 3 entries, the new one lands in slot (6 + 3) % 8 = 1.
  slots_[(head_ + size_) % slots_.size()] = std::move(object);
  ++size_;
}

// The queue must not be empty: nothing here checks, and with no slots the modulo would divide by
// zero.
ComponentPoolFactory::Handle ComponentPoolFactory::Queue::pop_front() {
  Handle front = std::move(slots_[head_]);
  slots_[head_] = Handle();
  head_ = (head_ + 1) % slots_.size();
  --size_;
  return front;
}

void ComponentPoolFactory::Queue::clear() {
  for (auto& slot : slots_) slot = Handle();
  head_ = 0;
  size_ = 0;
}

void ComponentPoolFactory::Configure(engine::Prefab prefab, int32_t count,
                                     engine::Transform* content, engine::Transform* poolStorage) {
  _prefab = std::move(prefab);
  _count = count;
  _content = content;
  _poolStorage = poolStorage;
}

void ComponentPoolFactory::Awake() {
  if (!_instances.empty()) return;
  // All are taken before any is given back; releasing in between would hand the same instance out
  // again and stock one instead of `_count`.
  for (int32_t i = 0; i < _count; ++i) Get<engine::Transform>();
  ReleaseAllInstances();
}

void* ComponentPoolFactory::Take(int32_t sublingIndex, Finder find) {
  bool isNew = false;
  engine::GameObject* object = nullptr;
  // An object at rest that something else destroyed is dropped on the way.
  while (object == nullptr) {
    if (_pool.empty()) {
      if (!_prefab) return nullptr;
      // A new instance passes through the queue too, so the pop below serves both cases.
      _pool.push_back(Handle(&engine::Instantiate(_prefab)));
      isNew = true;
    }
    object = _pool.pop_front().get();
  }
  void* found = find(*object);
  if (found == nullptr) return nullptr;
  engine::Transform& transform = object->transform();
  // Without a separate storage parent, a resting instance never left `_content` and needs no move.
  if (isNew || (_poolStorage != nullptr && _poolStorage != _content)) {
    transform.SetParent(_content, false);
  }
  _instances.push_back(Handle(object));
  if (!object->activeSelf()) object->SetActive(true);
  if (transform.GetSiblingIndex() != sublingIndex) transform.SetSiblingIndex(sublingIndex);
  return found;
}

void ComponentPoolFactory::ReleaseObject(engine::GameObject& object) {
  const auto it = std::find_if(_instances.begin(), _instances.end(),
                               [&object](const Handle& h) { return h.get() == &object; });
  if (it == _instances.end()) return;
  ReleaseAt(static_cast<std::size_t>(it - _instances.begin()));
}

void ComponentPoolFactory::ReleaseAt(std::size_t index) {
  // Out of the in-use list first: deactivating runs the instance's OnDisable, which may give it
  // back again or take others.
  Handle handle = std::move(_instances[index]);
  _instances.erase(_instances.begin() + static_cast<std::ptrdiff_t>(index));
  engine::GameObject* object = handle.get();
  // A destroyed instance has already left the list, so it is simply forgotten and
  // ReleaseAllInstances() still advances.
  if (object == nullptr) return;
  object->SetActive(false);
  const auto outdated = std::find(_outdated.begin(), _outdated.end(), handle);
  if (outdated != _outdated.end()) {
    _outdated.erase(outdated);
    engine::Destroy(*object);
    return;
  }
  if (_poolStorage != nullptr) object->transform().SetParent(_poolStorage, false);
  _pool.push_back(std::move(handle));
}

void ComponentPoolFactory::Renew() {
  for (std::size_t i = 0; i < _pool.size(); ++i) {
    if (engine::GameObject* object = _pool[i].get()) engine::Destroy(*object);
  }
  _pool.clear();
  for (const Handle& h : _instances) {
    if (h) _outdated.push_back(h);
  }
}

// Releasing from the front queues the instances in the order they were taken. Emptiness is tested
// anew each round because an OnDisable may change the list.
void ComponentPoolFactory::ReleaseAllInstances() {
  while (!_instances.empty()) ReleaseAt(0);
}

// Instances in use go ahead of resting ones: with A, B in use and C resting the queue becomes A,
// B, C, so the next two takes return A and B, still active.
void ComponentPoolFactory::PutInstancesToPool() {
  Queue refreshed;
  for (const Handle& h : _instances) {
    if (h) refreshed.push_back(h);
  }
  for (std::size_t i = 0; i < _pool.size(); ++i) {
    const Handle& resting = _pool[i];
    if (!resting) continue;
    bool taken = false;
    for (std::size_t j = 0; j < refreshed.size() && !taken; ++j) taken = refreshed[j] == resting;
    if (!taken) refreshed.push_back(resting);
  }
  _pool = std::move(refreshed);
  _instances.clear();
}

void ComponentPoolFactory::HideUnusedInstances() {
  for (std::size_t i = 0; i < _pool.size(); ++i) {
    if (engine::GameObject* object = _pool[i].get()) object->SetActive(false);
  }
}

// Releasing first destroys the outdated instances and moves the others into the pool, where the
// loop reaches them.
void ComponentPoolFactory::Dispose() {
  ReleaseAllInstances();
  for (std::size_t i = 0; i < _pool.size(); ++i) {
    if (engine::GameObject* object = _pool[i].get()) engine::Destroy(*object);
  }
  _pool.clear();
}

}  // namespace Game::UI::Pool
