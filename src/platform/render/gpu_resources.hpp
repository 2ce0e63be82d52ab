// Frees GPU objects whose owners die outside the renderer (a texture dropped by game code, a
// mesh released with its scene). Owners queue their handles here; the renderer deletes them
// on its next frame under the right context. Handles from a context that no longer exists are
// dropped: that context took them with it.
#pragma once

#include <cstdint>
#include <vector>

namespace engine::gpu {

enum class Kind : uint8_t { Texture, Framebuffer, Renderbuffer, Buffer, VertexArray };

struct Handle {
  Kind kind;
  uint32_t id;
};

// The generation of the live GL context, 0 when there is none. Every context gets a new one.
uint32_t Generation();
uint32_t BeginContext();
void EndContext();

// Queues a handle made under `generation`; ignored when that context is gone or id is 0.
void Release(Kind kind, uint32_t id, uint32_t generation);
// The renderer takes the queued handles of the live context.
std::vector<Handle> TakeReleased();

}  // namespace engine::gpu
