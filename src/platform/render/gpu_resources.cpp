// The queue of GPU handles waiting for the renderer to delete them.
#include "platform/render/gpu_resources.hpp"

namespace engine::gpu {
namespace {
uint32_t g_generation = 0;
uint32_t g_lastGeneration = 0;
std::vector<Handle> g_released;
}  // namespace

uint32_t Generation() { return g_generation; }

uint32_t BeginContext() {
  g_released.clear();
  g_generation = ++g_lastGeneration;
  return g_generation;
}

void EndContext() {
  g_released.clear();
  g_generation = 0;
}

void Release(Kind kind, uint32_t id, uint32_t generation) {
  if (id == 0 || generation == 0 || generation != g_generation) return;
  g_released.push_back({kind, id});
}

std::vector<Handle> TakeReleased() {
  std::vector<Handle> out;
  out.swap(g_released);
  return out;
}

}  // namespace engine::gpu
