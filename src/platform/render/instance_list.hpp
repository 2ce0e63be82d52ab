// Every live instance of a component type in creation order, without scanning the scene.
// The renderer walks these each frame; removal leaves a hole that the next walk closes, so a
// scene unload that frees thousands of renderers stays linear. A type may keep more than one
// list (`Which`), each with its own slot in the item: the mesh renderers also keep the ones
// active now, in the order they became active.
#pragma once

#include <cstddef>
#include <vector>

namespace engine::detail {

template <typename T, int Which = 0>
class InstanceList {
 public:
  static constexpr size_t kNone = static_cast<size_t>(-1);

  // T keeps its place in a member `size_t instanceSlot_` this class may touch (for a second
  // list, `activeSlot_`).
  static void Add(T* item) {
    auto& s = state();
    Slot(item) = s.items.size();
    s.items.push_back(item);
  }
  static void Remove(T* item) {
    auto& s = state();
    const size_t slot = Slot(item);
    if (slot < s.items.size() && s.items[slot] == item) {
      s.items[slot] = nullptr;
      ++s.holes;
    }
    Slot(item) = kNone;
  }
  static const std::vector<T*>& All() {
    auto& s = state();
    if (s.holes) {
      size_t out = 0;
      for (T* p : s.items)
        if (p) {
          Slot(p) = out;
          s.items[out++] = p;
        }
      s.items.resize(out);
      s.holes = 0;
    }
    return s.items;
  }

 private:
  static size_t& Slot(T* item) {
    if constexpr (Which == 0)
      return item->instanceSlot_;
    else
      return item->activeSlot_;
  }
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
