// The reuse pool for small views that come and go many times a level (cash and upgrade popups,
// pick-up items): instances rest inactive in a queue and are taken again instead of making and
// destroying scene objects.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "harvest/core/disposable.hpp"
#include "platform/core/component.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/object.hpp"
#include "platform/core/prefab.hpp"
#include "platform/core/transform.hpp"

namespace Game::UI::Pool {

class IComponentPoolFactory : public Core::IDisposable {
 public:
  // Parent of the instances in use.
  virtual engine::Transform* Content() const = 0;
  virtual int32_t CountInstances() const = 0;

  // An instance's component T (a component type on the template, or engine::Transform), placed
  // last among the instances in use; none when the template has no T.
  template <typename T>
  T* Get() {
    return Get<T>(CountInstances());
  }
  template <typename T>
  T* Get(int32_t sublingIndex) {
    return static_cast<T*>(Take(sublingIndex, &Find<T>));
  }
  // Gives an instance back; one not in use is ignored.
  template <typename T>
  void Release(T& component) {
    if constexpr (std::is_same_v<T, engine::GameObject>) {
      ReleaseObject(component);
    } else {
      ReleaseObject(component.gameObject());
    }
  }
  virtual void ReleaseAllInstances() = 0;
  void Dispose() override = 0;

 protected:
  using Finder = void* (*)(engine::GameObject&);
  virtual void* Take(int32_t sublingIndex, Finder find) = 0;
  virtual void ReleaseObject(engine::GameObject& object) = 0;

 private:
  template <typename T>
  static void* Find(engine::GameObject& object) {
    if constexpr (std::is_same_v<T, engine::Transform>) {
      return &object.transform();
    } else if constexpr (std::is_same_v<T, engine::GameObject>) {
      return &object;
    } else {
      return object.GetComponent<T>();
    }
  }
};

class ComponentPoolFactory : public engine::Behaviour, public IComponentPoolFactory {
 public:
  // The scene's settings, given before the component wakes: the template, the advance stock,
  // the parent of the instances in use and, optionally, the parent of those at rest.
  void Configure(engine::Prefab prefab, int32_t count, engine::Transform* content,
                 engine::Transform* poolStorage = nullptr);

  // Makes the advance stock: `_count` instances wait inactive.
  void Awake() override;

  engine::Transform* Content() const override { return _content; }
  int32_t CountInstances() const override { return static_cast<int32_t>(_instances.size()); }
  void ReleaseAllInstances() override;
  void Dispose() override;

  // Refreshing a list of views in place: every instance counts as at rest again, without being
  // hidden or moved; the Get calls that follow take them back in order, and
  // HideUnusedInstances() then hides only the leftovers.
  void PutInstancesToPool();
  void HideUnusedInstances();

  // The template makes other instances now (the screens were laid out for a turned window):
  // those at rest are destroyed and those in use are destroyed when given back, so every later
  // Get makes a new one. The ones in use stay as they are until then.
  void Renew();

 protected:
  void* Take(int32_t sublingIndex, Finder find) override;
  void ReleaseObject(engine::GameObject& object) override;

 private:
  using Handle = engine::Ref<engine::GameObject>;

  // First in, first out, without allocating once it has grown to the pool's size.
  class Queue {
   public:
    bool empty() const { return size_ == 0; }
    std::size_t size() const { return size_; }
    const Handle& operator[](std::size_t i) const { return slots_[(head_ + i) % slots_.size()]; }
    void push_back(Handle object);
    Handle pop_front();
    void clear();

   private:
    std::vector<Handle> slots_;
    std::size_t head_ = 0;
    std::size_t size_ = 0;
  };

  void ReleaseAt(std::size_t index);

  engine::Prefab _prefab;
  int32_t _count = 0;
  engine::Transform* _content = nullptr;
  engine::Transform* _poolStorage = nullptr;
  std::vector<Handle> _instances;  // in use, in the order they were taken
  Queue _pool;
  // In use when the pool was renewed: destroyed instead of kept when given back.
  std::vector<Handle> _outdated;
};

}  // namespace Game::UI::Pool
