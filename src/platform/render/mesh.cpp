// Mesh bookkeeping and the procedural shapes.
#include "platform/render/mesh.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/render/gpu_resources.hpp"

namespace engine {

// Takes the triangles exactly as given and only derives the bounds. Box relies on this, because
// its corner order must survive; the other shapes get their winding fixed in Builder::Build.
Mesh::Mesh(std::string n, std::vector<Vertex> v, std::vector<uint32_t> i)
    : name(std::move(n)), vertices(std::move(v)), indices(std::move(i)) {
  RecalculateBounds();
}

// One generation covers all four handles. Release ignores ids that are 0 and handles of a context
// that is gone, so a mesh that was never uploaded queues nothing.
Mesh::~Mesh() {
  gpu::Release(gpu::Kind::VertexArray, glVao, glGeneration);
  gpu::Release(gpu::Kind::Buffer, glVbo, glGeneration);
  gpu::Release(gpu::Kind::Buffer, glTintVbo, glGeneration);
  gpu::Release(gpu::Kind::Buffer, glIbo, glGeneration);
}

// Fits the box first, then a sphere round the box's centre that reaches the furthest vertex. That
// is often tighter than the box's half diagonal: the default cone gets about 0.71 instead of 0.87.
// Call it again after moving vertices, since MarkDirty does not refresh the bounds.
void Mesh::RecalculateBounds() {
  // An empty mesh gets a zero box and sphere, as there is no first vertex to start from.
  if (vertices.empty()) {
    boundsMin = boundsMax = boundsCenter = Vec3(0);
    boundsRadius = 0;
    return;
  }
  boundsMin = boundsMax = vertices[0].position;
  for (const Vertex& v : vertices) {
    boundsMin = glm::min(boundsMin, v.position);
    boundsMax = glm::max(boundsMax, v.position);
  }
  boundsCenter = (boundsMin + boundsMax) * 0.5f;
  boundsRadius = 0;
  for (const Vertex& v : vertices)
    boundsRadius = std::max(boundsRadius, glm::length(v.position - boundsCenter));
}

// Compares each triangle's cross product with the sum of its corner normals, so the normals must
// be set first. Swapping the last two corners keeps the first one but changes which comes last,
// which would spoil the lighting of a flat-shaded mesh.
void Mesh::FixWinding() {
  // The world is left-handed (+Z forward), so a triangle seen counter-clockwise from its
  // front has a right-handed cross product pointing away from the viewer, against the normal.
  for (size_t t = 0; t + 2 < indices.size(); t += 3) {
    const Vertex& a = vertices[indices[t]];
    const Vertex& b = vertices[indices[t + 1]];
    const Vertex& c = vertices[indices[t + 2]];
    const Vec3 face = glm::cross(b.position - a.position, c.position - a.position);
    // Only the sign of the dot product matters, so the sum need not be normalised. For Quad's
    // first triangle the cross product points to +Z and the normals to -Z, so its order stays.
    const Vec3 n = a.normal + b.normal + c.normal;
    if (glm::dot(face, n) > 0) std::swap(indices[t + 1], indices[t + 2]);
  }
  dirty = true;
}

namespace Meshes {
namespace {

constexpr float kTau = 6.28318530718f;

// Collects vertices and indices for one shape. The shapes may list triangles in either direction,
// because Build turns them to match the normals.
struct Builder {
  std::vector<Vertex> v;
  std::vector<uint32_t> i;
  // Returns the new vertex's index, for use in Tri and QuadIdx.
  uint32_t Add(Vec3 p, Vec3 n, Vec2 uv) {
    v.push_back({p, n, uv});
    return static_cast<uint32_t>(v.size() - 1);
  }
  void Tri(uint32_t a, uint32_t b, uint32_t c) { i.insert(i.end(), {a, b, c}); }
  // The corners must go round the quad, not across it, as it is split along the diagonal from a to
  // c.
  void QuadIdx(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    Tri(a, b, c);
    Tri(a, c, d);
  }
  // Moves the arrays out, so a builder makes one mesh.
  MeshPtr Build(std::string name) {
    auto m = std::make_shared<Mesh>(std::move(name), std::move(v), std::move(i));
    m->FixWinding();
    return m;
  }
};

// A flat disc cap of a round shape at height y, facing up or down.
void Cap(Builder& b, float radius, float y, bool up, int segments) {
  const Vec3 n(0, up ? 1.0f : -1.0f, 0);
  const uint32_t centre = b.Add({0, y, 0}, n, {0.5f, 0.5f});
  const uint32_t first = static_cast<uint32_t>(b.v.size());
  // The rim has segments + 1 points: the last repeats the first position, so the fan closes
  // without wrapping its indices.
  for (int s = 0; s <= segments; ++s) {
    const float a = kTau * static_cast<float>(s) / static_cast<float>(segments);
    const float c = std::cos(a), si = std::sin(a);
    b.Add({c * radius, y, si * radius}, n, {0.5f + 0.5f * c, 0.5f + 0.5f * si});
  }
  for (int s = 0; s < segments; ++s)
    b.Tri(centre, first + static_cast<uint32_t>(s), first + static_cast<uint32_t>(s + 1));
}

}  // namespace

MeshPtr Box(Vec3 size) {
  // Eight corners shared by the faces. Each face owns one corner, which carries the face's
  // normal and ends both of its triangles: the renderer takes a flat-shaded mesh's lighting
  // from that last corner alone, so every face is lit with its own normal.
  Builder b;
  const Vec3 h = size * 0.5f;
  // Each face as a quad of corner indices in order round it, and its normal.
  const uint32_t faces[6][4] = {{1, 3, 7, 5}, {0, 4, 6, 2}, {2, 6, 7, 3},
                                {0, 1, 5, 4}, {4, 5, 7, 6}, {0, 2, 3, 1}};
  const Vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  // A different corner for each face (corner k has the signs of bits 0, 1, 2 for x, y, z).
  const uint32_t owner[6] = {1, 2, 7, 4, 6, 3};
  // Corners that own no face, 0 and 5, keep the diagonal normal. No triangle ends at them, so it
  // does not reach the flat lighting.
  Vec3 cornerNormal[8];
  for (int k = 0; k < 8; ++k) {
    const Vec3 sign((k & 1) ? 1.0f : -1.0f, (k & 2) ? 1.0f : -1.0f, (k & 4) ? 1.0f : -1.0f);
    cornerNormal[k] = glm::normalize(sign);
  }
  for (int f = 0; f < 6; ++f) cornerNormal[owner[f]] = normals[f];
  // Added in order to an empty builder, so corner k is also vertex k, as the face table expects.
  for (int k = 0; k < 8; ++k) {
    const Vec3 sign((k & 1) ? 1.0f : -1.0f, (k & 2) ? 1.0f : -1.0f, (k & 4) ? 1.0f : -1.0f);
    b.Add(sign * h, cornerNormal[k], {(k & 1) ? 1.0f : 0.0f, (k & 2) ? 1.0f : 0.0f});
  }
  for (int f = 0; f < 6; ++f) {
    // Split along the diagonal through the owner, both halves ending at it, each turned to
    // face out (by swapping its first two corners, so the last stays the owner).
    int at = 0;
    while (faces[f][at] != owner[f]) ++at;
    // For the +X face the owner is corner 1, so a, c, d are 3, 7, 5 and the halves start as 3, 7,
    // 1 and 7, 5, 1. The first one's cross product points to +X, so it becomes 7, 3, 1.
    const uint32_t a = faces[f][(at + 1) % 4], c = faces[f][(at + 2) % 4], d = faces[f][(at + 3) % 4];
    for (auto [p, q] : {std::pair{a, c}, std::pair{c, d}}) {
      const Vec3 face = glm::cross(b.v[q].position - b.v[p].position,
                                   b.v[owner[f]].position - b.v[p].position);
      // Counter-clockwise from the front: the left-handed world's cross product points in.
      if (glm::dot(face, normals[f]) > 0) std::swap(p, q);
      b.Tri(p, q, owner[f]);
    }
  }
  // Not through Build: its winding fix may move a triangle's last corner.
  MeshPtr m = std::make_shared<Mesh>("Box", std::move(b.v), std::move(b.i));
  m->flatShaded = true;
  return m;
}

// The side and the caps have separate vertices, since their normals differ at the rim.
MeshPtr Cylinder(float radius, float height, int segments) {
  segments = segments < 3 ? 3 : segments;
  Builder b;
  const float y0 = -height * 0.5f, y1 = height * 0.5f;
  // The seam column is stored twice, so u can run up to 1 there instead of jumping back to 0
  // within a segment.
  for (int s = 0; s <= segments; ++s) {
    const float t = static_cast<float>(s) / static_cast<float>(segments);
    const float a = kTau * t;
    const Vec3 n(std::cos(a), 0, std::sin(a));
    b.Add({n.x * radius, y0, n.z * radius}, n, {t, 0});
    b.Add({n.x * radius, y1, n.z * radius}, n, {t, 1});
  }
  for (int s = 0; s < segments; ++s) {
    const uint32_t k = static_cast<uint32_t>(s * 2);
    // Even indices are the bottom ring and odd ones the top, so this order goes round the side
    // panel.
    b.QuadIdx(k, k + 2, k + 3, k + 1);
  }
  Cap(b, radius, y1, true, segments);
  Cap(b, radius, y0, false, segments);
  return b.Build("Cylinder");
}

MeshPtr Cone(float radius, float height, int segments) {
  segments = segments < 3 ? 3 : segments;
  Builder b;
  const float y0 = -height * 0.5f, y1 = height * 0.5f;
  for (int s = 0; s < segments; ++s) {
    const float t0 = static_cast<float>(s) / static_cast<float>(segments);
    const float t1 = static_cast<float>(s + 1) / static_cast<float>(segments);
    const float am = kTau * (t0 + t1) * 0.5f;
    auto normal = [&](float a) {
      // Height goes outwards and radius upwards because the normal must be perpendicular to the
      // slope, which runs radius outwards while falling by height.
      return glm::normalize(Vec3(std::cos(a) * height, radius, std::sin(a) * height));
    };
    const float a0 = kTau * t0, a1 = kTau * t1;
    const uint32_t p =
        b.Add({std::cos(a0) * radius, y0, std::sin(a0) * radius}, normal(a0), {t0, 0});
    const uint32_t q =
        b.Add({std::cos(a1) * radius, y0, std::sin(a1) * radius}, normal(a1), {t1, 0});
    // Each segment has its own tip vertex with the normal of its middle angle, as one shared tip
    // could not face all sides.
    const uint32_t tip = b.Add({0, y1, 0}, normal(am), {(t0 + t1) * 0.5f, 1});
    b.Tri(p, q, tip);
  }
  Cap(b, radius, y0, false, segments);
  return b.Build("Cone");
}

// Rings run from the bottom pole (v = 0) to the top one, with the seam column doubled as in
// Cylinder.
MeshPtr Sphere(float radius, int segments, int rings) {
  segments = segments < 3 ? 3 : segments;
  rings = rings < 2 ? 2 : rings;
  Builder b;
  for (int r = 0; r <= rings; ++r) {
    const float v = static_cast<float>(r) / static_cast<float>(rings);
    const float phi = v * kTau * 0.5f;
    for (int s = 0; s <= segments; ++s) {
      const float u = static_cast<float>(s) / static_cast<float>(segments);
      const float theta = u * kTau;
      const Vec3 n(std::sin(phi) * std::cos(theta), -std::cos(phi),
                   std::sin(phi) * std::sin(theta));
      b.Add(n * radius, n, {u, v});
    }
  }
  const uint32_t row = static_cast<uint32_t>(segments + 1);
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < segments; ++s) {
      const uint32_t a = static_cast<uint32_t>(r) * row + static_cast<uint32_t>(s);
      // At the poles a whole ring falls on one point, so one triangle of each quad would have no
      // area and is left out. The default 24 by 16 sphere thus has 24 * 2 * 15 = 720 triangles.
      if (r != 0) b.Tri(a, a + 1, a + row + 1);
      if (r != rings - 1) b.Tri(a, a + row + 1, a + row);
    }
  return b.Build("Sphere");
}

MeshPtr Torus(float majorRadius, float minorRadius, int segments, int sides) {
  segments = segments < 3 ? 3 : segments;
  sides = sides < 3 ? 3 : sides;
  Builder b;
  for (int s = 0; s <= segments; ++s) {
    const float u = static_cast<float>(s) / static_cast<float>(segments);
    const float a = u * kTau;
    const Vec3 dir(std::cos(a), 0, std::sin(a));
    for (int k = 0; k <= sides; ++k) {
      const float v = static_cast<float>(k) / static_cast<float>(sides);
      const float c = v * kTau;
      // The normal turns in the upright plane through dir, and the tube's surface lies minorRadius
      // along it from the ring's centre line.
      const Vec3 n = dir * std::cos(c) + Vec3(0, std::sin(c), 0);
      b.Add(dir * majorRadius + n * minorRadius, n, {u, v});
    }
  }
  // Both directions repeat their first point at the end, so a row has sides + 1 vertices.
  const uint32_t row = static_cast<uint32_t>(sides + 1);
  for (int s = 0; s < segments; ++s)
    for (int k = 0; k < sides; ++k) {
      const uint32_t a = static_cast<uint32_t>(s) * row + static_cast<uint32_t>(k);
      b.QuadIdx(a, a + row, a + row + 1, a + 1);
    }
  return b.Build("Torus");
}

MeshPtr Plane(Vec2 size, int subdivisions) {
  subdivisions = subdivisions < 1 ? 1 : subdivisions;
  Builder b;
  const Vec3 n(0, 1, 0);
  const uint32_t row = static_cast<uint32_t>(subdivisions + 1);
  for (int z = 0; z <= subdivisions; ++z)
    for (int x = 0; x <= subdivisions; ++x) {
      const float u = static_cast<float>(x) / static_cast<float>(subdivisions);
      const float v = static_cast<float>(z) / static_cast<float>(subdivisions);
      // size.y is the extent along Z.
      b.Add({(u - 0.5f) * size.x, 0, (v - 0.5f) * size.y}, n, {u, v});
    }
  for (int z = 0; z < subdivisions; ++z)
    for (int x = 0; x < subdivisions; ++x) {
      const uint32_t a = static_cast<uint32_t>(z) * row + static_cast<uint32_t>(x);
      // With one subdivision a row is 2 vertices and the quad is 0, 1, 3, 2.
      b.QuadIdx(a, a + 1, a + row + 1, a + row);
    }
  return b.Build("Plane");
}

MeshPtr Quad(Vec2 size) {
  Builder b;
  const Vec3 n(0, 0, -1);
  const Vec2 h = size * 0.5f;
  const uint32_t a = b.Add({-h.x, -h.y, 0}, n, {0, 0});
  const uint32_t c = b.Add({h.x, -h.y, 0}, n, {1, 0});
  const uint32_t d = b.Add({h.x, h.y, 0}, n, {1, 1});
  const uint32_t e = b.Add({-h.x, h.y, 0}, n, {0, 1});
  b.QuadIdx(a, c, d, e);
  return b.Build("Quad");
}

// Built on the first call and then shared by all callers, so an edit to this mesh shows on every
// object that uses it. The other unit shapes work the same way.
const MeshPtr& UnitBox() {
  static const MeshPtr m = Box();
  return m;
}
const MeshPtr& UnitSphere() {
  static const MeshPtr m = Sphere();
  return m;
}
const MeshPtr& UnitCylinder() {
  static const MeshPtr m = Cylinder();
  return m;
}
const MeshPtr& UnitCone() {
  static const MeshPtr m = Cone();
  return m;
}
const MeshPtr& UnitTorus() {
  static const MeshPtr m = Torus();
  return m;
}
const MeshPtr& UnitPlane() {
  static const MeshPtr m = Plane();
  return m;
}
const MeshPtr& UnitQuad() {
  static const MeshPtr m = Quad();
  return m;
}

namespace {
// Past this distance a small shape covers a handful of pixels at the usual field of view.
constexpr float kFarDetail = 22.0f;

// Changes the near mesh itself, which then keeps the far one alive. Pass a freshly built mesh, not
// a shared unit shape.
MeshPtr WithFar(MeshPtr near, MeshPtr far) {
  near->lowDetail = std::move(far);
  near->lowDetailDistance = kFarDetail;
  return near;
}
}  // namespace

const MeshPtr& LowSphere() {
  // 100 triangles near and 36 far, against 720 for the unit sphere. Both have the same radius, so
  // the switch keeps the size.
  static const MeshPtr m = WithFar(Sphere(0.5f, 10, 6), Sphere(0.5f, 6, 4));
  return m;
}
const MeshPtr& LowCylinder() {
  static const MeshPtr m = WithFar(Cylinder(0.5f, 2.0f, 10), Cylinder(0.5f, 2.0f, 6));
  return m;
}
const MeshPtr& LowCone() {
  static const MeshPtr m = WithFar(Cone(0.5f, 1.0f, 10), Cone(0.5f, 1.0f, 6));
  return m;
}

}  // namespace Meshes
}  // namespace engine
