// The mesh renderer registry.
#include "platform/render/mesh_renderer.hpp"

#include <utility>

namespace engine {
namespace {
using Renderers = detail::InstanceList<MeshRenderer>;
using ActiveRenderers = detail::InstanceList<MeshRenderer, 1>;
}  // namespace

MeshRenderer::MeshRenderer() { Renderers::Add(this); }
MeshRenderer::MeshRenderer(MeshPtr m, Color c) : mesh(std::move(m)), color(c) {
  Renderers::Add(this);
}
MeshRenderer::~MeshRenderer() {
  Renderers::Remove(this);
  ActiveRenderers::Remove(this);
}

// The engine calls these as the renderer becomes enabled on an active object and stops being
// so, once each way (a hidden parent, a disabled renderer, a destroyed object).
void MeshRenderer::OnEnable() { ActiveRenderers::Add(this); }
void MeshRenderer::OnDisable() { ActiveRenderers::Remove(this); }

namespace detail {
const std::vector<MeshRenderer*>& AllMeshRenderers() { return Renderers::All(); }
const std::vector<MeshRenderer*>& ActiveMeshRenderers() { return ActiveRenderers::All(); }
}  // namespace detail

}  // namespace engine
