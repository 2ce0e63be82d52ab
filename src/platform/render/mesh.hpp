// Triangle meshes and the procedural shapes the game builds its world from.
//
// Shapes are centred on their origin and sized like the usual editor primitives: a unit box
// (eight shared corners, flat-shaded),
// a sphere of radius 0.5, a cylinder of height 2, a 10 x 10 plane lying in XZ, a unit quad in
// XY facing -Z (towards a camera that looks along +Z). Meshes are shared: many renderers point
// at one mesh, and the renderer draws them together.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.hpp"
#include "platform/render/color.hpp"

namespace engine {

struct Vertex {
  Vec3 position{0, 0, 0};
  Vec3 normal{0, 1, 0};
  Vec2 uv{0, 0};
};

class Mesh {
 public:
  Mesh() = default;
  Mesh(std::string name, std::vector<Vertex> vertices, std::vector<uint32_t> indices);
  ~Mesh();
  Mesh(const Mesh&) = delete;
  Mesh& operator=(const Mesh&) = delete;

  std::string name;
  std::vector<Vertex> vertices;
  std::vector<uint32_t> indices;  // triangles, counter-clockwise seen from the normal side
  // Optional tint per vertex, multiplied into the renderer's colour (one per vertex, or none):
  // a ground's tones blend across it without a texture.
  std::vector<Color> tints;
  Vec3 boundsMin{0, 0, 0};
  Vec3 boundsMax{0, 0, 0};
  // The sphere around the vertices, for culling.
  Vec3 boundsCenter{0, 0, 0};
  float boundsRadius = 0;
  // Faces are lit with their own flat normal: each triangle takes the lighting of its last
  // corner, so corners can be shared between faces when each face's triangles end at a
  // corner whose normal is the face's (see Meshes::Box).
  bool flatShaded = false;
  // Level of detail: beyond `lowDetailDistance` from the camera (in world units, measured to
  // the instance's centre) the renderer draws `lowDetail` instead. Small repeated shapes use
  // it, since a few pixels on screen cannot show their curvature.
  std::shared_ptr<Mesh> lowDetail;
  float lowDetailDistance = 0;

  void RecalculateBounds();
  // Orders every triangle so that it faces the way its vertex normals point.
  void FixWinding();
  // Call after editing vertices or indices so the renderer uploads them again.
  void MarkDirty() { dirty = true; }
  int triangleCount() const { return static_cast<int>(indices.size() / 3); }

  // Renderer-side state. A mesh made under one GL context and drawn under another is
  // uploaded again (the generation tells them apart).
  uint32_t glVao = 0, glVbo = 0, glIbo = 0, glTintVbo = 0;
  uint32_t glGeneration = 0;
  bool dirty = true;
  // Renderer scratch: the instanced batch of each kind this mesh joined in the current pass.
  uint32_t drawPass = 0;
  int drawBatch[16] = {};
};

using MeshPtr = std::shared_ptr<Mesh>;

namespace Meshes {
MeshPtr Box(Vec3 size = Vec3(1, 1, 1));
// Axis along Y, from -height/2 to +height/2, capped.
MeshPtr Cylinder(float radius = 0.5f, float height = 2.0f, int segments = 24);
// Base at -height/2, tip at +height/2, capped base.
MeshPtr Cone(float radius = 0.5f, float height = 1.0f, int segments = 24);
MeshPtr Sphere(float radius = 0.5f, int segments = 24, int rings = 16);
// Ring in the XZ plane around Y.
MeshPtr Torus(float majorRadius = 0.5f, float minorRadius = 0.15f, int segments = 32,
              int sides = 12);
// In XZ, normal +Y, subdivided so vertex counts stay reasonable for large ground planes.
MeshPtr Plane(Vec2 size = Vec2(10, 10), int subdivisions = 1);
// In XY, normal -Z.
MeshPtr Quad(Vec2 size = Vec2(1, 1));

// Shared instances of the default shapes, so repeated objects batch into one draw.
const MeshPtr& UnitBox();
const MeshPtr& UnitSphere();
const MeshPtr& UnitCylinder();
const MeshPtr& UnitCone();
const MeshPtr& UnitTorus();
const MeshPtr& UnitPlane();
const MeshPtr& UnitQuad();

// Coarse shared versions of the round shapes, same sizes as the unit ones, for small objects
// repeated by the hundred (plants, pick-ups): about a seventh of the triangles, and coarser
// still far from the camera.
const MeshPtr& LowSphere();
const MeshPtr& LowCylinder();
const MeshPtr& LowCone();
}  // namespace Meshes

}  // namespace engine
