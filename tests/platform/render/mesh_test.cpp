// The procedural shapes: sizes, unit normals, triangles facing their normals, valid indices.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/render/mesh.hpp"

namespace {

using engine::MeshPtr;
using engine::Vec3;

// Builds the procedural shapes from a table and checks each mesh's bounds, normals, indices and
// winding in one loop, so a new shape needs only a new row. A second test pins which way the
// default quad and plane face, that the unit box is shared, and the unit sphere's radius.
struct ShapeCase {
  std::string name;
  std::function<MeshPtr()> make;
  Vec3 boundsMin, boundsMax;
  bool closed;  // every face points away from the centre
};

TEST(Meshes, ShapesHaveTheirSizeAndFaceOutwards) {
  const ShapeCase cases[] = {
      {"box",
       [] {
         // The size is the full extent around the origin, so 2 by 1 by 4 gives bounds of plus and
         // minus 1, 0.5 and 2.
         return engine::Meshes::Box({2, 1, 4});
       },
       {-1, -0.5f, -2},
       {1, 0.5f, 2},
       true},
      {"sphere", [] { return engine::Meshes::Sphere(0.5f, 20, 12); }, Vec3(-0.5f), Vec3(0.5f),
       true},
      {"cylinder",
       [] { return engine::Meshes::Cylinder(0.5f, 2, 16); },
       {-0.5f, -1, -0.5f},
       {0.5f, 1, 0.5f},
       true},
      {"cone", [] { return engine::Meshes::Cone(1, 2, 16); }, {-1, -1, -1}, {1, 1, 1}, true},
      {"torus",
       [] { return engine::Meshes::Torus(1, 0.25f, 24, 8); },
       {-1.25f, -0.25f, -1.25f},
       {1.25f, 0.25f, 1.25f},
       false},
      {"plane",
       [] {
         return engine::Meshes::Plane({10, 6}, 4);
       },
       {-5, 0, -3},
       {5, 0, 3},
       false},
      {"quad",
       [] {
         return engine::Meshes::Quad({2, 1});
       },
       {-1, -0.5f, 0},
       {1, 0.5f, 0},
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const MeshPtr m = c.make();
    // Stops here on an empty mesh, which would otherwise pass the loops below without checking
    // anything.
    ASSERT_GT(m->triangleCount(), 0);
    EXPECT_NEAR(glm::length(m->boundsMin - c.boundsMin), 0, 1e-3f);
    EXPECT_NEAR(glm::length(m->boundsMax - c.boundsMax), 0, 1e-3f);
    for (const auto& v : m->vertices) EXPECT_NEAR(glm::length(v.normal), 1, 1e-4f);
    // An assertion that ends the test, because the triangle loop uses these indices to read
    // vertices unchecked.
    for (uint32_t i : m->indices) ASSERT_LT(i, m->vertices.size());
    int wrong = 0, outward = 0;
    for (size_t t = 0; t < m->indices.size(); t += 3) {
      const auto& a = m->vertices[m->indices[t]];
      const auto& b = m->vertices[m->indices[t + 1]];
      const auto& cc = m->vertices[m->indices[t + 2]];
      // Counter-clockwise from the front in a left-handed world: the right-handed cross
      // product points into the surface.
      const Vec3 face = glm::cross(b.position - a.position, cc.position - a.position);
      // Summing the three vertex normals gives the side the triangle should face, even on smooth
      // shapes where they differ. With normals along -Z, correct winding gives a cross product
      // along +Z and a negative dot.
      if (glm::dot(face, a.normal + b.normal + cc.normal) > 0) ++wrong;
      const Vec3 centroid = (a.position + b.position + cc.position) / 3.0f;
      // The shapes are centred on the origin, so the centroid doubles as the direction away from
      // the centre. A torus fails this on its inner side, which is why it is not marked closed.
      if (glm::dot(a.normal + b.normal + cc.normal, centroid) > 0) ++outward;
    }
    EXPECT_EQ(wrong, 0);
    if (c.closed) {
      EXPECT_EQ(outward, m->triangleCount());
    }
  }
}

TEST(Meshes, TheQuadFacesACameraLookingAlongZAndThePlaneFacesUp) {
  const MeshPtr quad = engine::Meshes::Quad();
  // A camera looking along +Z sees surfaces whose normals point back at it, along -Z.
  for (const auto& v : quad->vertices) EXPECT_EQ(v.normal, Vec3(0, 0, -1));
  const MeshPtr plane = engine::Meshes::Plane();
  for (const auto& v : plane->vertices) EXPECT_EQ(v.normal, Vec3(0, 1, 0));
  // The shared default shapes are one mesh each, so their renderers batch together.
  EXPECT_EQ(engine::Meshes::UnitBox(), engine::Meshes::UnitBox());
  EXPECT_NEAR(engine::Meshes::UnitSphere()->boundsRadius, 0.5f, 1e-4f);
}

}  // namespace
