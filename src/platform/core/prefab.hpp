// Templates: a prefab is a builder that fills a fresh object. Instantiating one runs the
// builder, then wakes the new objects, so builders can set fields before Awake.
#pragma once

#include <functional>
#include <string>

#include "platform/core/game_object.hpp"

namespace engine {

struct Prefab {
  std::string name;
  std::function<void(GameObject& root)> build;
  explicit operator bool() const { return static_cast<bool>(build); }
};

GameObject& Instantiate(const Prefab& prefab, Transform* parent = nullptr);
GameObject& Instantiate(const Prefab& prefab, Vec3 position, Quat rotation,
                        Transform* parent = nullptr);

// Instantiates and returns the root's component of type T (which the builder must add).
template <typename T>
T& Instantiate(const Prefab& prefab, Transform* parent = nullptr) {
  GameObject& go = Instantiate(prefab, parent);
  T* c = go.GetComponent<T>();
  if (!c) throw std::logic_error("prefab '" + prefab.name + "' has no such component");
  return *c;
}

// Deferred to the end of the frame: the object still runs until then.
void Destroy(GameObject& object);
void Destroy(Component& component);
void DontDestroyOnLoad(GameObject& object);

// Active objects only, as the game expects of a tag search.
GameObject* FindWithTag(std::string_view tag);
std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);
GameObject* FindObject(std::string_view name);

}  // namespace engine
