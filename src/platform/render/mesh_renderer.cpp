// The mesh renderer registry.
#include "platform/render/mesh_renderer.hpp"

#include <utility>

namespace engine {
namespace {
using Renderers = detail::InstanceList<MeshRenderer>;
}  // namespace

// Both constructors enter the object in the list that AllMeshRenderers returns, and the destructor
// takes it out. The list holds plain pointers, so it keeps no renderer alive.
MeshRenderer::MeshRenderer() { Renderers::Add(this); }
MeshRenderer::MeshRenderer(MeshPtr m, Color c) : mesh(std::move(m)), color(c) {
  Renderers::Add(this);
}
MeshRenderer::~MeshRenderer() { Renderers::Remove(this); }

namespace detail {
const std::vector<MeshRenderer*>& AllMeshRenderers() { return Renderers::All(); }
}  // namespace detail

}  // namespace engine
