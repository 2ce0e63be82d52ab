// Draws a mesh at its object's transform in one flat colour, lit by the scene's sun.
// Renderers sharing a mesh (and the same lit/unlit, opaque/transparent kind) are drawn
// together in one instanced call, each with its own colour.
#pragma once

#include "platform/core/component.hpp"
#include "platform/render/color.hpp"
#include "platform/render/instance_list.hpp"
#include "platform/render/mesh.hpp"

namespace engine {

class MeshRenderer : public Component {
 public:
  MeshRenderer();
  explicit MeshRenderer(MeshPtr mesh, Color color = Colors::white);
  ~MeshRenderer() override;

  MeshPtr mesh;
  // Alpha below 1 draws the mesh blended, after the opaque world.
  Color color = Colors::white;
  // Added after lighting (glowing lamps, markers); black adds nothing.
  Color emission = Colors::black;
  // Ignores the light: the colour shows as it is.
  bool unlit = false;
  // Drawn into the sun's shadow map. Small repeated objects turn it off: their shadows are a
  // few pixels each and cost a second pass over every triangle.
  bool castShadows = true;

  bool transparent() const { return color.a < 0.999f; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  template <typename, int>
  friend class detail::InstanceList;
  size_t instanceSlot_ = 0;
  size_t activeSlot_ = detail::InstanceList<MeshRenderer, 1>::kNone;
};

namespace detail {
const std::vector<MeshRenderer*>& AllMeshRenderers();
// The renderers enabled on active objects, the only ones a frame can draw: a level keeps most
// of its renderers on hidden objects (a field patch's other crop stages), and the renderer
// walks its list twice a frame.
const std::vector<MeshRenderer*>& ActiveMeshRenderers();
}  // namespace detail

}  // namespace engine
