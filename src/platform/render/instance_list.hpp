// Every live instance of a component type in creation order, without scanning the scene.
// The renderer walks these each frame; removal leaves a hole that the next walk closes, so a
// scene unload that frees thousands of renderers stays linear.
#pragma once

#include <cstddef>
#include <vector>

namespace engine::detail {

template <typename T>
class InstanceList {
 public:
  static constexpr size_t kNone = static_cast<size_t>(-1);

  // T keeps its place in a member `size_t instanceSlot_` this class may touch.
  static void Add(T* item) {
    auto& s = state();
    item->instanceSlot_ = s.items.size();
    s.items.push_back(item);
  }
  static void Remove(T* item) {
    auto& s = state();
    const size_t slot = item->instanceSlot_;
    if (slot < s.items.size() && s.items[slot] == item) {
      s.items[slot] = nullptr;
      ++s.holes;
    }
    item->instanceSlot_ = kNone;
  }
  static const std::vector<T*>& All() {
    auto& s = state();
    if (s.holes) {
      size_t out = 0;
      for (T* p : s.items)
        if (p) {
          p->instanceSlot_ = out;
          s.items[out++] = p;
        }
      s.items.resize(out);
      s.holes = 0;
    }
    return s.items;
  }

 private:
  struct State {
    std::vector<T*> items;
    size_t holes = 0;
  };
  static State& state() {
    static State s;
    return s;
  }
};

}  // namespace engine::detail
