// GL ES 3.0 drawing: shaders, uploads, instanced mesh batches, particles and the interface.
#include "platform/render/renderer.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/gl.hpp"
#include "platform/render/gpu_resources.hpp"
#include "platform/render/light.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/particle_system.hpp"
#include "platform/render/sprite.hpp"
#include "platform/render/ui_geometry.hpp"

namespace engine {
namespace {

// ---------------------------------------------------------------- shaders

// Meshes are lit per vertex: the world is flat-coloured, so faces look the same as with
// per-pixel lighting for a fraction of the shading. Flat meshes (boxes) share their corners
// between faces, so a box costs eight vertices instead of twenty-four: each face's triangles
// end at a corner of its own that carries the face's normal, and the colours lit there are
// passed on unblended (the last corner's, as GL takes flat values), so a face is lit with its
// own normal and nothing is worked out per pixel. With shadows the sun's share is kept apart
// and darkened per pixel.
constexpr const char* kMeshVs = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
// The instance's placement as the three rows of an affine matrix, its colours as bytes.
layout(location = 2) in vec4 iRow0;
layout(location = 3) in vec4 iRow1;
layout(location = 4) in vec4 iRow2;
// A mesh's own per-vertex tint (ground tones); white when the mesh has none.
layout(location = 5) in vec4 aTint;
layout(location = 6) in vec4 iColor;
layout(location = 7) in vec3 iEmission;
uniform mat4 uViewProj;
uniform vec3 uCameraPos;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uSky;
uniform vec3 uGround;
uniform float uUnlit;
#ifdef FLAT
#define FACE flat
#else
#define FACE
#endif
FACE out vec4 vColor;
// From the camera to the vertex: the fog's distance is taken per pixel, since a big face's
// corners can lie far beyond what it shows.
out highp vec3 vFogRay;
#ifdef SHADOWS
uniform mat4 uLightViewProj;
FACE out vec3 vSun;
out highp vec3 vShadowPos;
#endif
void main() {
  mat3 basis = transpose(mat3(iRow0.xyz, iRow1.xyz, iRow2.xyz));
  vec4 world = vec4(basis * aPosition + vec3(iRow0.w, iRow1.w, iRow2.w), 1.0);
  vec3 c = iColor.rgb * aTint.rgb;
  vec3 sun = vec3(0.0);
  if (uUnlit < 0.5) {
    // Inverse-transpose of a rotation-and-scale matrix without building it.
    vec3 s2 = vec3(dot(basis[0], basis[0]), dot(basis[1], basis[1]), dot(basis[2], basis[2]));
    vec3 n = normalize(basis * (aNormal / max(s2, vec3(1e-12))));
    float diffuse = max(dot(n, -uLightDir), 0.0);
    sun = c * uLightColor * diffuse;
    c *= mix(uGround, uSky, n.y * 0.5 + 0.5);
  }
#ifdef SHADOWS
  vSun = sun;
#else
  c += sun;
#endif
  vColor = vec4(c + iEmission, iColor.a * aTint.a);
#ifdef SHADOWS
  vShadowPos = (uLightViewProj * world).xyz * 0.5 + 0.5;
#endif
  vFogRay = world.xyz - uCameraPos;
  gl_Position = uViewProj * world;
}
)";

constexpr const char* kMeshFs = R"(
precision mediump float;
#ifdef FLAT
#define FACE flat
#else
#define FACE
#endif
FACE in vec4 vColor;
in highp vec3 vFogRay;
uniform vec3 uFogColor;
uniform highp vec3 uFog;  // start, end, on
out vec4 fragColor;
#ifdef SHADOWS
uniform highp sampler2DShadow uShadow;
uniform float uShadowStrength;
uniform highp float uShadowTexel;
uniform highp vec2 uShadowFade;  // distances over which shadows give way, at the map's reach
in highp vec3 vShadowPos;
FACE in vec3 vSun;
#endif
void main() {
  float lit = 1.0;
#ifdef SHADOWS
  // Past the map's reach nothing is sampled: the far part of the view pays no shadow taps.
  highp float viewDistance = length(vFogRay);
  if (viewDistance < uShadowFade.y && all(greaterThan(vShadowPos, vec3(0.0))) &&
      all(lessThan(vShadowPos, vec3(1.0)))) {
#ifdef SOFT
    // Four filtered taps half a texel apart: a softer edge. On a software rasteriser they are
    // a large share of the frame, so only the highest quality takes them.
    highp float d = uShadowTexel * 0.5;
    float s = (texture(uShadow, vShadowPos + vec3(-d, -d, 0.0)) +
               texture(uShadow, vShadowPos + vec3(d, -d, 0.0)) +
               texture(uShadow, vShadowPos + vec3(-d, d, 0.0)) +
               texture(uShadow, vShadowPos + vec3(d, d, 0.0))) * 0.25;
#else
    // One tap, which the comparison sampler's own filtering already smooths over four texels.
    float s = texture(uShadow, vShadowPos);
#endif
    lit = mix(1.0, s, uShadowStrength * (1.0 - smoothstep(uShadowFade.x, uShadowFade.y,
                                                            viewDistance)));
  }
#endif
  vec3 c = vColor.rgb;
#ifdef SHADOWS
  c += vSun * lit;
#endif
  if (uFog.z > 0.5) {
    float fog = clamp((length(vFogRay) - uFog.x) / max(uFog.y - uFog.x, 1e-3), 0.0, 1.0);
    c = mix(c, uFogColor, fog);
  }
  fragColor = vec4(c, vColor.a);
}
)";

// Depth from the sun for the shadow map.
constexpr const char* kDepthVs = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 iRow0;
layout(location = 3) in vec4 iRow1;
layout(location = 4) in vec4 iRow2;
uniform mat4 uLightViewProj;
void main() {
  vec4 p = vec4(aPosition, 1.0);
  gl_Position = uLightViewProj * vec4(dot(iRow0, p), dot(iRow1, p), dot(iRow2, p), 1.0);
}
)";

// The shadow framebuffer has no colour attachment, so there is nothing to output: the rasteriser
// writes the depth by itself.
constexpr const char* kDepthFs = R"(#version 300 es
void main() {}
)";

// Builds a quad that faces the camera from the corner offsets (-0.5 to 0.5) along the camera's
// right and up axes, so the instance's w is the full edge length. The bottom corners get uUv.y and
// the top ones uUv.y + uUv.w. DrawParticles passes a negative t-span, because uploaded images have
// their top row first.
constexpr const char* kParticleVs = R"(#version 300 es
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iPositionSize;
layout(location = 2) in vec4 iColor;
uniform mat4 uViewProj;
uniform vec3 uRight;
uniform vec3 uUp;
uniform vec4 uUv;  // u0, t-bottom, u-span, t-span
out vec2 vUv;
out vec4 vColor;
void main() {
  vec3 p = iPositionSize.xyz + (uRight * aCorner.x + uUp * aCorner.y) * iPositionSize.w;
  vUv = uUv.xy + (aCorner + 0.5) * uUv.zw;
  vColor = iColor;
  gl_Position = uViewProj * vec4(p, 1.0);
}
)";

constexpr const char* kParticleFs = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
uniform float uRound;  // the plain soft dot, worked out instead of sampled
out vec4 fragColor;
void main() {
  vec4 tint = vec4(vColor.rgb * vColor.a, vColor.a);
  if (uRound > 0.5) {
    float a = clamp(1.0 - length(vUv * 2.0 - 1.0), 0.0, 1.0);
    fragColor = tint * (a * a * (3.0 - 2.0 * a));
  } else {
    fragColor = texture(uTex, vUv) * tint;
  }
}
)";

// Positions are in pixels with the origin at the bottom left, and nothing is flipped on the way to
// clip space. On a 1280x720 screen the point (640, 180) becomes (0, -0.5).
constexpr const char* kUiVs = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aMode;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out float vMode;
void main() {
  vUv = aUv;
  vColor = aColor;
  vMode = aMode;
  gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Pictures: most of the interface's pixels, so the plainest shader.
constexpr const char* kUiImageFs = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
in float vMode;
uniform sampler2D uTex;
out vec4 fragColor;
void main() {
  fragColor = texture(uTex, vUv) * vec4(vColor.rgb * vColor.a, vColor.a);
}
)";

// Plain fills: the colour alone, premultiplied like the pictures.
constexpr const char* kUiFillFs = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
in float vMode;
out vec4 fragColor;
void main() {
  fragColor = vec4(vColor.rgb * vColor.a, vColor.a);
}
)";

// Text from the glyph atlas.
constexpr const char* kUiFs = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
in float vMode;
uniform sampler2D uTex;
out vec4 fragColor;
void main() {
  vec4 t = texture(uTex, vUv);
  // Distance-field glyphs: the edge sits at 0.5, smoothed over one screen pixel.
  float w = max(fwidth(t.a), 1e-4);
  float glyph = clamp((t.a - 0.5) / w + 0.5, 0.0, 1.0);
  vec4 tint = vec4(vColor.rgb * vColor.a, vColor.a);
  fragColor = vMode > 0.5 ? tint * glyph : t * tint;
}
)";

// The sky behind an outdoor camera's world, drawn after the opaque things so only the pixels
// they left uncovered are shaded. Its colour is worked out at the corners of a dome around the
// camera: from the horizon's colour up to the zenith's by the square root of the height, so the
// dome's rings lie evenly in that root (close together just above the horizon, where it changes
// fastest) and a pixel between two rings gets what its own direction would. The dome lies just
// inside the far plane, so nothing drawn can be behind it. The sun's glow and disc change far
// too quickly for corners; they are worked out per pixel on a square around the sun, out to
// where they are below a step of the screen's colours, and only that square pays for them (it
// is off the screen whenever the sun is).
constexpr const char* kSkyVs = R"(#version 300 es
layout(location = 0) in vec3 aDir;
uniform highp mat4 uViewProj;
uniform highp vec3 uCameraPos;
uniform highp float uRadius;
uniform vec3 uZenith;
uniform vec3 uHorizon;
out vec3 vColor;
void main() {
  vColor = mix(uHorizon, uZenith, sqrt(clamp(aDir.y, 0.0, 1.0)));
  gl_Position = uViewProj * vec4(uCameraPos + aDir * uRadius, 1.0);
}
)";

constexpr const char* kSkyFs = R"(#version 300 es
precision mediump float;
in vec3 vColor;
out vec4 fragColor;
void main() { fragColor = vec4(vColor, 1.0); }
)";

// The sun's square: its corners are directions around the sun (`aCorner` across the square,
// which spans kSunReach from its centre), added onto the dome's colour.
constexpr const char* kSunVs = R"(#version 300 es
layout(location = 0) in vec2 aCorner;
uniform highp mat4 uViewProj;
uniform highp vec3 uCameraPos;
uniform highp float uRadius;
uniform highp vec3 uSunDir;  // towards the sun
uniform highp vec3 uSunRight;
uniform highp vec3 uSunUp;
out highp vec3 vDir;
void main() {
  vDir = uSunDir + aCorner.x * uSunRight + aCorner.y * uSunUp;
  gl_Position = uViewProj * vec4(uCameraPos + normalize(vDir) * uRadius, 1.0);
}
)";

constexpr const char* kSunFs = R"(#version 300 es
precision highp float;
in highp vec3 vDir;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
out vec4 fragColor;
void main() {
  vec3 dir = normalize(vDir);
  float s = max(dot(dir, uSunDir), 0.0);
  float s2 = s * s, s4 = s2 * s2, s8 = s4 * s4, s16 = s8 * s8;
  float s64 = s16 * s16 * s16 * s16;
  // A glow around the sun and its disc, both fading out below the horizon.
  float above = smoothstep(-0.05, 0.05, dir.y);
  fragColor = vec4(uSunColor * (0.18 * s16 + 0.9 * smoothstep(0.9990, 0.9994, s) + 0.12 * s64) *
                   above, 1.0);
}
)";

// Contact shadows: flat discs on the ground, darkening what is under them by a soft falloff
// worked out per pixel (no texture to fetch).
constexpr const char* kContactVs = R"(#version 300 es
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iCentreRadius;
layout(location = 2) in float iStrength;
uniform mat4 uViewProj;
out vec2 vLocal;
out float vStrength;
void main() {
  vLocal = aCorner * 2.0;
  vStrength = iStrength;
  vec3 p = iCentreRadius.xyz + vec3(vLocal.x, 0.0, vLocal.y) * iCentreRadius.w;
  gl_Position = uViewProj * vec4(p, 1.0);
}
)";

constexpr const char* kContactFs = R"(#version 300 es
precision mediump float;
in vec2 vLocal;
in float vStrength;
out vec4 fragColor;
void main() {
  float f = max(1.0 - dot(vLocal, vLocal), 0.0);
  fragColor = vec4(0.0, 0.0, 0.0, vStrength * f * f);
}
)";

// Returns 0 after logging and deleting the shader when compilation fails, so callers test the name
// alone. The log is cut to fit the buffer, including its terminating zero.
GLuint Compile(GLenum type, const char* src, const char* name) {
  GLuint s = glCreateShader(type);
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetShaderInfoLog(s, sizeof(log), nullptr, log);
    Log::Errorf("Shader '{}' does not compile: {}", name, log);
    glDeleteShader(s);
    return 0;
  }
  return s;
}

// Returns 0 on failure, and no shader or program object is left behind on any path. Both stages
// are compiled before either is tested, so one run logs the errors of both.
GLuint Link(const char* vs, const char* fs, const char* name) {
  GLuint v = Compile(GL_VERTEX_SHADER, vs, name);
  GLuint f = Compile(GL_FRAGMENT_SHADER, fs, name);
  if (!v || !f) {
    if (v) glDeleteShader(v);
    if (f) glDeleteShader(f);
    return 0;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  // The shaders are still attached, so GL only marks them here and frees them together with the
  // program.
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(p, sizeof(log), nullptr, log);
    Log::Errorf("Shader program '{}' does not link: {}", name, log);
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

// ---------------------------------------------------------------- per-instance data

// 56 bytes a renderer: the affine rows of its matrix and two colours as bytes.
struct MeshInstance {
  Vec4 rows[3];
  uint32_t color;
  uint32_t emission;
};
// 3 rows of 16 bytes plus 2 colours of 4 make 56, with no padding. The array is uploaded byte for
// byte and DrawBatch uses this size as the stride, so a new field needs a matching attribute
// there, in Prepare and in the shaders.
static_assert(sizeof(MeshInstance) == 56);

// Clamps each channel to 0..1 and rounds to the nearest byte: 0.5 becomes 127.5 + 0.5 = 128. Red
// goes into the lowest byte, which on a little-endian machine is the first in memory, as the
// four-byte vertex attribute expects. Colours and emission brighter than 1 are cut to 1.
uint32_t PackRgba(Color c) {
  auto b = [](float v) { return static_cast<uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  return b(c.r) | (b(c.g) << 8) | (b(c.b) << 16) | (b(c.a) << 24);
}

// The matrix is indexed by column first, so row r collects element r of each column and its w
// holds the translation. The fourth row is dropped and the shaders assume it is (0, 0, 0, 1), so
// the matrix must be affine.
MeshInstance MakeInstance(const Mat4& m, Color color, Color emission) {
  MeshInstance i;
  for (int r = 0; r < 3; ++r) i.rows[r] = Vec4(m[0][r], m[1][r], m[2][r], m[3][r]);
  i.color = PackRgba(color);
  i.emission = PackRgba(emission);
  return i;
}

// The centre with the quad's edge length in w, then the straight, not premultiplied, colour.
// Colours stay floats here, unlike those of meshes, so values above 1 reach the shader. Init sets
// the attribute offsets by hand from this order: position at 0, colour after one Vec4.
struct ParticleInstance {
  Vec4 positionSize;
  Vec4 color;
};

// Batch kinds: lit or unlit, opaque or blended, mirrored (negative scale flips winding), and
// whether the sun's shadow map can darken any of it (see ShadowReceivers).
constexpr int kUnlit = 1, kTransparent = 2, kMirrored = 4, kUnshadowed = 8;
constexpr int kBatchKinds = 16;

// Meshes outlive renderers (a new context, a second window) and remember the pass that last
// batched them. Pass numbers come from one counter for the whole process so that a new
// renderer's pass can never be mistaken for an old renderer's, whose batch slot would point
// past the new renderer's pool.
uint32_t NextMeshPass() {
  static uint32_t counter = 0;
  return ++counter;
}

struct MeshBatch {
  Mesh* mesh = nullptr;
  int kind = 0;
  std::vector<MeshInstance> instances;
  // Opaque camera batches: each instance's depth key (see Gather), in step with instances.
  std::vector<float> keys;
  size_t offset = 0;  // into the frame's instance buffer, in instances
  float sortDistance = 0;
};

// A point p is on the inner side when dot(n, p) + d is zero or more. With n of unit length that
// sum is the distance in world units.
struct Plane {
  Vec3 n;
  float d;
};

// A point is inside when -w <= x, y, z <= w in clip space, so each plane is the matrix's last row
// plus or minus one of the others. This holds for perspective cameras and for the sun's
// orthographic box alike. Dividing by the normal's length turns d into a world distance, which
// SphereVisible needs to compare it with a radius.
std::array<Plane, 6> FrustumPlanes(const Mat4& m) {
  auto row = [&](int i) { return Vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
  const Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
  const Vec4 raw[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
  std::array<Plane, 6> out{};
  for (int i = 0; i < 6; ++i) {
    const Vec3 n(raw[i]);
    const float len = glm::length(n);
    out[static_cast<size_t>(i)] = {n / len, raw[i].w / len};
  }
  return out;
}

// Rejects a sphere only when it lies wholly behind one plane: at distance -1.5 a radius of 2 is
// kept, at -2.5 it is dropped. A sphere near a corner of the frustum can pass while being outside,
// which costs a draw but never loses a visible object.
bool SphereVisible(const std::array<Plane, 6>& planes, Vec3 c, float r) {
  for (const Plane& p : planes)
    if (glm::dot(p.n, c) + p.d < -r) return false;
  return true;
}

// Which things the sun's shadow map can darken this frame. On a software rasteriser the shadow
// lookup is about a fifth of the farm's frame, and a branch around it saves nothing (the
// rasteriser runs both sides of a branch for its block of pixels), so things no shadow can
// reach are drawn with the program without it. In the sun's (orthographic) view a caster's
// shadow lies within its box's outline there, from its near side on away from the sun; a thing
// whose box meets no such column, or lies outside the map, is lit the same with or without the
// lookup. Boxes rather than spheres, since a field patch or a track is flat and its sphere
// would reach up into every shadow passing over it. The columns are binned in a grid over the
// map so each thing tests only the casters near it.
class ShadowReceivers {
 public:
  // Starts a frame's map: `lightViewProj` its projection, `texel` one texel in its clip units,
  // by which the filtered comparison can reach past a caster's edge.
  void Begin(const Mat4& lightViewProj, float texel) {
    m_ = lightViewProj;
    margin_ = 2 * texel;
    casters_.clear();
    active_ = true;
  }
  void AddCaster(const Mat4& model, const Mesh& mesh) {
    Box b = Project(model, mesh);
    b.hx += margin_;
    b.hy += margin_;
    if (b.x + b.hx < -1 || b.x - b.hx > 1 || b.y + b.hy < -1 || b.y - b.hy > 1) return;
    casters_.push_back(b);
  }
  // Bins the casters; after this, Receives may be asked.
  void Finish() {
    for (auto& cell : cells_) cell.clear();
    for (uint32_t i = 0; i < casters_.size(); ++i) {
      int x0, y0, x1, y1;
      Cells(casters_[i], x0, y0, x1, y1);
      for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) cells_[static_cast<size_t>(y * kGrid + x)].push_back(i);
    }
  }
  void Clear() { active_ = false; }

  // Whether any of the renderer's box can fall in a caster's shadow.
  bool Receives(const Mat4& model, const Mesh& mesh) const {
    if (!active_) return false;
    const Box r = Project(model, mesh);
    // Outside the map: the lookup there finds no shadow.
    if (r.x + r.hx < -1 || r.x - r.hx > 1 || r.y + r.hy < -1 || r.y - r.hy > 1 ||
        r.z + r.hz < -1 || r.z - r.hz > 1)
      return false;
    int x0, y0, x1, y1;
    Cells(r, x0, y0, x1, y1);
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x)
        for (uint32_t i : cells_[static_cast<size_t>(y * kGrid + x)]) {
          const Box& c = casters_[i];
          // Beyond the caster's near side from the sun, and under its outline.
          if (r.z + r.hz >= c.z - c.hz && std::fabs(r.x - c.x) <= r.hx + c.hx &&
              std::fabs(r.y - c.y) <= r.hy + c.hy)
            return true;
        }
    return false;
  }

 private:
  // A renderer's box in the map's clip space, as a centre and half sizes along its axes.
  struct Box {
    float x, y, z, hx, hy, hz;
  };
  static constexpr int kGrid = 32;

  Box Project(const Mat4& model, const Mesh& mesh) const {
    const Mat4 m = m_ * model;
    const Vec3 c = (mesh.boundsMin + mesh.boundsMax) * 0.5f;
    const Vec3 h = (mesh.boundsMax - mesh.boundsMin) * 0.5f;
    const Vec4 p = m * Vec4(c, 1.0f);
    Vec3 half(0);
    for (int j = 0; j < 3; ++j)
      half += glm::abs(Vec3(m[j])) * h[j];
    return {p.x, p.y, p.z, half.x, half.y, half.z};
  }
  static int Cell(float v) {
    return std::clamp(static_cast<int>(std::floor((v * 0.5f + 0.5f) * kGrid)), 0, kGrid - 1);
  }
  static void Cells(const Box& b, int& x0, int& y0, int& x1, int& y1) {
    x0 = Cell(b.x - b.hx);
    x1 = Cell(b.x + b.hx);
    y0 = Cell(b.y - b.hy);
    y1 = Cell(b.y + b.hy);
  }

  Mat4 m_{1.0f};
  float margin_ = 0;
  std::vector<Box> casters_;
  std::array<std::vector<uint32_t>, kGrid * kGrid> cells_;
  bool active_ = false;
};

// Makes a white disc whose alpha falls smoothly from the centre to the rim. Distances are taken
// from pixel centres, hence the 0.5, so the picture is symmetric. Halfway out, a = 0.5 and the
// curve gives 0.25 * 2 = 0.5, stored as 128; beyond the rim a is clamped to 0, which leaves the
// corners empty.
Image SoftDot() {
  constexpr int kSize = 64;
  Image img(kSize, kSize);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const float dx = (static_cast<float>(x) + 0.5f) / kSize * 2 - 1;
      const float dy = (static_cast<float>(y) + 0.5f) / kSize * 2 - 1;
      const float r = std::sqrt(dx * dx + dy * dy);
      const float a = std::clamp(1.0f - r, 0.0f, 1.0f);
      uint8_t* p = img.at(x, y);
      p[0] = p[1] = p[2] = 255;
      p[3] = static_cast<uint8_t>(std::lround(255.0f * a * a * (3 - 2 * a)));
    }
  return img;
}

}  // namespace

// ---------------------------------------------------------------- state

struct Renderer::Impl {
  bool ready = false;
  uint32_t generation = 0;
  uint64_t framesDrawn = 0;
  std::string description;
  RenderStats stats;

  // The mesh program without and with shadows, the sun's depth program, particles, interface.
  struct MeshUniforms {
    GLint viewProj, cameraPos, lightDir, lightColor, sky, ground, unlit, fog, fogColor;
    GLint lightViewProj, shadow, shadowStrength, shadowTexel, shadowFade;
  };
  // Indexed by (flat ? 2 : 0) + (shadows ? (soft ? 5 : 1) : 0).
  GLuint meshPrograms[8] = {};
  MeshUniforms meshUniforms[8] = {};
  MeshUniforms mu{};  // of the program in use
  GLuint depthProgram = 0, particleProgram = 0, uiProgram = 0, glyphProgram = 0,
         skyProgram = 0, contactProgram = 0, fillProgram = 0;
  GLint depthLightViewProj = -1;
  struct {
    GLint viewProj, right, up, uv, tex, round;
  } pu{};
  struct {
    GLint screen, tex;
  } uu{}, gu{}, fu{};
  struct {
    GLint viewProj, cameraPos, radius, zenith, horizon;
  } skyU{};
  struct {
    GLint viewProj, cameraPos, radius, sunDir, sunRight, sunUp, sunColor;
  } sunU{};
  GLuint sunProgram = 0;
  // The dome's corners and triangles, then the sun's square (four corners, two triangles).
  GLuint skyVao = 0, skyVbo = 0, skyIbo = 0, sunVao = 0, sunVbo = 0, sunIbo = 0;
  GLsizei skyIndexCount = 0, sunIndexCount = 0;
  GLint contactViewProj = -1;
  GLuint contactVao = 0, contactVbo = 0;
  struct ContactInstance {
    Vec4 centreRadius;
    float strength;
  };
  std::vector<ContactInstance> contactStaging;

  // Shared by the shadow pass and the cameras: each refills it from staging before drawing its
  // batches, and DrawBatch aims the mesh attributes into it.
  GLuint instanceVbo = 0;
  GLuint particleVao = 0, particleCornerVbo = 0, particleIbo = 0, particleInstanceVbo = 0;
  GLuint uiVao = 0, uiVbo = 0, uiIbo = 0;
  // The picture for particle systems that have no sprite of their own.
  TexturePtr particleTexture;

  // The screen cameras' own framebuffer when the quality level scales the scene or
  // multisamples it: drawn there, then resolved and stretched onto the window.
  struct SceneTarget {
    GLuint fbo = 0, color = 0, depth = 0;  // color: a renderbuffer when multisampled
    GLuint resolveFbo = 0, resolveTexture = 0;
    GLuint texture = 0;  // what the window shows when stretched: color or resolveTexture
    // A sample count of 0 means no multisampling, and then color is a texture instead of a
    // renderbuffer.
    int width = 0, height = 0, samples = 0;
    bool scaled = false;
  } scene;
  int maxSamples = 0;

  // GL skips the name 0 when deleting, so this also works on an empty target, as when
  // EnsureSceneTarget builds its first one. The texture field is only an alias of color or
  // resolveTexture, so it is not deleted separately. Clearing the struct is what makes the next
  // EnsureSceneTarget build anew.
  void FreeSceneTarget() {
    glDeleteFramebuffers(1, &scene.fbo);
    if (scene.samples > 0)
      glDeleteRenderbuffers(1, &scene.color);
    else
      glDeleteTextures(1, &scene.color);
    glDeleteRenderbuffers(1, &scene.depth);
    glDeleteFramebuffers(1, &scene.resolveFbo);
    glDeleteTextures(1, &scene.resolveTexture);
    scene = {};
  }

  // The filter has to be set: GL's default minification filter expects mipmaps, and without them
  // the texture would count as incomplete. The new texture stays bound to the active unit.
  static GLuint ColorTexture(int w, int h) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return t;
  }

  // Makes sure the scene target matches the size and samples; false when it cannot be made
  // (the cameras then draw straight into the window).
  bool EnsureSceneTarget(int w, int h, int samples, int windowW, int windowH) {
    samples = std::min(samples, maxSamples);
    if (samples < 2) samples = 0;
    const bool scaled = w != windowW || h != windowH || samples == 0;
    if (scene.fbo && scene.width == w && scene.height == h && scene.samples == samples &&
        scene.scaled == scaled)
      return true;
    FreeSceneTarget();
    glGenFramebuffers(1, &scene.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, scene.fbo);
    if (samples > 0) {
      glGenRenderbuffers(1, &scene.color);
      glBindRenderbuffer(GL_RENDERBUFFER, scene.color);
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, scene.color);
    } else {
      scene.color = ColorTexture(w, h);
      glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, scene.color, 0);
      scene.texture = scene.color;
    }
    glGenRenderbuffers(1, &scene.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, scene.depth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, scene.depth);
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (ok && samples > 0 && scaled) {
      // A multisampled buffer resolves only at its own size; stretching needs a second step.
      glGenFramebuffers(1, &scene.resolveFbo);
      glBindFramebuffer(GL_FRAMEBUFFER, scene.resolveFbo);
      scene.resolveTexture = ColorTexture(w, h);
      glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                             scene.resolveTexture, 0);
      scene.texture = scene.resolveTexture;
      ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!ok) {
      Log::Warningf("Scene target {}x{} with {} samples is incomplete: drawing to the window", w, h,
                    samples);
      FreeSceneTarget();
      return false;
    }
    scene.width = w;
    scene.height = h;
    scene.samples = samples;
    scene.scaled = scaled;
    return true;
  }

  // Puts the scene into `out` (of the window's size): a multisample resolve straight into it
  // at full size, else the (resolved) picture stretched over it with filtering. Both are
  // copies, which llvmpipe does far faster than the same stretch drawn as a textured quad
  // (about 40 ms of CPU a frame at 1280x720 on two threads).
  void ResolveSceneTarget(GLuint out, int width, int height) {
    if (scene.samples > 0) {
      glBindFramebuffer(GL_READ_FRAMEBUFFER, scene.fbo);
      glBindFramebuffer(GL_DRAW_FRAMEBUFFER, scene.scaled ? scene.resolveFbo : out);
      glBlitFramebuffer(0, 0, scene.width, scene.height, 0, 0, scene.width, scene.height,
                        GL_COLOR_BUFFER_BIT, GL_NEAREST);
      ++stats.drawCalls;
    }
    if (scene.scaled) {
      glBindFramebuffer(GL_READ_FRAMEBUFFER, scene.samples > 0 ? scene.resolveFbo : scene.fbo);
      glBindFramebuffer(GL_DRAW_FRAMEBUFFER, out);
      glBlitFramebuffer(0, 0, scene.width, scene.height, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                        GL_LINEAR);
      ++stats.drawCalls;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, out);
  }

  // Reused every frame so drawing allocates nothing once warmed up.
  std::vector<MeshBatch> batchPool;
  size_t batchCount = 0;
  std::vector<size_t> opaqueOrder, blendedOrder;
  std::vector<MeshInstance> staging;
  std::vector<std::pair<float, uint32_t>> sortScratch;
  ShadowReceivers receivers;
  std::vector<ParticleInstance> particleStaging;
  UiGeometry ui;
  // The first widgets of the draw list as one picture, drawn while they stay the same and
  // put on the screen in one quad instead of their layers of panels, pictures and text.
  struct UiCache {
    GLuint fbo = 0, texture = 0;
    int width = 0, height = 0;
    size_t items = 0;                  // leading draw items in the picture; 0: none
    std::vector<uint64_t> signatures;  // what they were when it was drawn
    // The pixels it covers: the boxes of its items, those that meet merged into one.
    struct Rect {
      int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    };
    std::vector<Rect> rects;
    bool opaque = false;  // an opaque fill under everything covers them: put on unblended
  } uiCache;
  std::vector<UiCache::Rect> uiRects;  // scratch for the next picture's boxes
  std::vector<uint64_t> uiSignatures, uiLastSignatures;
  size_t uiLastStable = 0;
  // The interface program in use (0 pictures, 1 text, 2 plain fills) and which of them have
  // had this frame's screen size.
  int uiBound = 0;
  bool uiUniformsSet[3] = {true, false, false};
  uint32_t pass = 0;  // from NextMeshPass()

  ~Impl() { Destroy(); }

  // Takes every pending GL error so a later check sees only its own; the first of each kind is
  // logged, since an error here is the renderer's fault.
  uint32_t reportedErrors = 0;
  void ReportErrors(const char* during) {
    for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError()) {
      // The low five bits tell GL's error codes apart: GL_INVALID_OPERATION, 0x502, becomes bit 2.
      // A repeated kind is still taken off the queue but not logged again.
      const uint32_t bit = 1u << (e & 31u);
      if (reportedErrors & bit) continue;
      reportedErrors |= bit;
      Log::Errorf("GL error 0x{:x} while {}", e, during);
    }
  }

  void Destroy() {
    if (!generation || generation != gpu::Generation()) return;
    ProcessReleases();
    GLuint buffers[] = {instanceVbo, particleCornerVbo, particleIbo, particleInstanceVbo, uiVbo,
                        uiIbo};
    glDeleteBuffers(6, buffers);
    GLuint vaos[] = {particleVao, uiVao};
    glDeleteVertexArrays(2, vaos);
    FreeSceneTarget();
    FreeUiCache();
    for (GLuint p : meshPrograms) glDeleteProgram(p);
    glDeleteProgram(depthProgram);
    FreeShadowMap();
    glDeleteProgram(particleProgram);
    glDeleteProgram(uiProgram);
    glDeleteProgram(glyphProgram);
    glDeleteProgram(fillProgram);
    glDeleteProgram(skyProgram);
    glDeleteProgram(sunProgram);
    GLuint skyBuffers[] = {skyVbo, skyIbo, sunVbo, sunIbo};
    glDeleteBuffers(4, skyBuffers);
    GLuint skyVaos[] = {skyVao, sunVao};
    glDeleteVertexArrays(2, skyVaos);
    skyVbo = skyIbo = sunVbo = sunIbo = skyVao = sunVao = 0;
    sunProgram = 0;
    skyIndexCount = sunIndexCount = 0;
    glDeleteProgram(contactProgram);
    glDeleteBuffers(1, &contactVbo);
    glDeleteVertexArrays(1, &contactVao);
    contactVbo = contactVao = 0;
    for (int v = 0; v < 8; ++v) {
      meshPrograms[v] = 0;
      meshBuilt[v] = Built::No;
    }
    depthProgram = particleProgram = uiProgram = glyphProgram = skyProgram = contactProgram = 0;
    fillProgram = 0;
    depthBuilt = particleBuilt = glyphBuilt = skyBuilt = contactBuilt = fillBuilt = Built::No;
    generation = 0;
    ready = false;
  }

  // Deletes the GL names handed back through gpu::TakeReleased. It needs the context to be
  // current, so RenderFrame runs it before drawing and Destroy before it gives up its own objects.
  void ProcessReleases() {
    for (const gpu::Handle& h : gpu::TakeReleased()) {
      switch (h.kind) {
        case gpu::Kind::Texture:
          glDeleteTextures(1, &h.id);
          break;
        case gpu::Kind::Framebuffer:
          glDeleteFramebuffers(1, &h.id);
          break;
        case gpu::Kind::Renderbuffer:
          glDeleteRenderbuffers(1, &h.id);
          break;
        case gpu::Kind::Buffer:
          glDeleteBuffers(1, &h.id);
          break;
        case gpu::Kind::VertexArray:
          glDeleteVertexArrays(1, &h.id);
          break;
      }
    }
  }

  // ------------------------------------------------------------ textures

  std::vector<uint8_t> uploadScratch;

  void Prepare(Texture& t) {
    if (t.glGeneration != generation) {
      // Handles from an earlier context died with it.
      t.glId = t.glFramebuffer = t.glDepth = 0;
      t.glGeneration = generation;
      t.dirty = true;
    }
    if (t.isRenderTarget()) {
      if (t.glFramebuffer) return;
      const int w = std::max(1, t.width()), h = std::max(1, t.height());
      glGenTextures(1, &t.glId);
      glBindTexture(GL_TEXTURE_2D, t.glId);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
      glGenRenderbuffers(1, &t.glDepth);
      glBindRenderbuffer(GL_RENDERBUFFER, t.glDepth);
      glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
      glGenFramebuffers(1, &t.glFramebuffer);
      glBindFramebuffer(GL_FRAMEBUFFER, t.glFramebuffer);
      glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.glId, 0);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.glDepth);
      if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Log::Errorf("Render texture {}x{} is incomplete", w, h);
      glClearColor(0, 0, 0, 0);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      t.dirty = false;
      t.revision = NextTextureRevision();
      return;
    }
    if (t.painter) t.image();
    if (t.glId && !t.dirty) return;
    if (!t.glId) glGenTextures(1, &t.glId);
    glBindTexture(GL_TEXTURE_2D, t.glId);
    const Image& img = t.pixels;
    int w = img.width, h = img.height;
    const uint8_t* src = img.rgba.data();
    static const uint8_t kWhite[4] = {255, 255, 255, 255};
    if (w <= 0 || h <= 0 || img.rgba.size() < static_cast<size_t>(w) * h * 4) {
      w = h = 1;
      src = kWhite;
    }
    // Premultiplied alpha: filtering then never bleeds the colour of transparent texels.
    uploadScratch.resize(static_cast<size_t>(w) * h * 4);
    for (size_t i = 0; i < uploadScratch.size(); i += 4) {
      const unsigned a = src[i + 3];
      uploadScratch[i] = static_cast<uint8_t>((src[i] * a + 127) / 255);
      uploadScratch[i + 1] = static_cast<uint8_t>((src[i + 1] * a + 127) / 255);
      uploadScratch[i + 2] = static_cast<uint8_t>((src[i + 2] * a + 127) / 255);
      uploadScratch[i + 3] = static_cast<uint8_t>(a);
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 uploadScratch.data());
    // Mipmaps for pictures drawn smaller than they are, each pixel from the nearest level:
    // blending two levels doubled the sampling, which on a software rasteriser is most of what
    // an interface costs (the main menu's frame: 36 -> 33 ms of CPU at two threads).
    const bool mips = t.smooth && t.mipmaps;
    if (mips) UploadMipmaps(w, h);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    mips ? GL_LINEAR_MIPMAP_NEAREST : (t.smooth ? GL_LINEAR : GL_NEAREST));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, t.smooth ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    t.dirty = false;
    t.revision = NextTextureRevision();
  }

  // One counter for every texture, so a texture made where a freed one was never passes for it.
  static uint64_t NextTextureRevision() {
    static uint64_t next = 0;
    return ++next;
  }

  // The smaller levels of the picture in uploadScratch, each a 2x2 average of the one above
  // (premultiplied, as uploaded). glGenerateMipmap would do the same on llvmpipe through a
  // blit whose shaders it compiles first: a sixth of the cold start went there.
  std::vector<uint8_t> mipScratch;
  void UploadMipmaps(int w, int h) {
    std::vector<uint8_t>* src = &uploadScratch;
    std::vector<uint8_t>* dst = &mipScratch;
    for (int level = 1; w > 1 || h > 1; ++level) {
      const int dw = std::max(1, w / 2), dh = std::max(1, h / 2);
      dst->resize(static_cast<size_t>(dw) * dh * 4);
      const uint8_t* s = src->data();
      uint8_t* d = dst->data();
      for (int y = 0; y < dh; ++y) {
        const int y0 = std::min(2 * y, h - 1), y1 = std::min(2 * y + 1, h - 1);
        const uint8_t* r0 = s + static_cast<size_t>(y0) * w * 4;
        const uint8_t* r1 = s + static_cast<size_t>(y1) * w * 4;
        uint8_t* out = d + static_cast<size_t>(y) * dw * 4;
        for (int x = 0; x < dw; ++x) {
          const int x0 = std::min(2 * x, w - 1) * 4, x1 = std::min(2 * x + 1, w - 1) * 4;
          for (int c = 0; c < 4; ++c)
            out[x * 4 + c] =
                static_cast<uint8_t>((r0[x0 + c] + r0[x1 + c] + r1[x0 + c] + r1[x1 + c] + 2) / 4);
        }
      }
      glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, dw, dh, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                   dst->data());
      std::swap(src, dst);
      w = dw;
      h = dh;
    }
  }

  // Null stands for a white texture, so callers without one get the plain vertex colour from the
  // same shader. The cast is needed because Prepare writes the GL handles and the dirty flag into
  // the texture. Unit 0 is selected because the samplers of the particle and interface programs
  // point there.
  void Bind(const Texture* t) {
    Texture* tex = const_cast<Texture*>(t ? t : Sprites::White()->texture.get());
    Prepare(*tex);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, tex->glId);
  }

  // ------------------------------------------------------------ meshes

  void Prepare(Mesh& m) {
    if (m.glGeneration != generation) {
      m.glVao = m.glVbo = m.glIbo = m.glTintVbo = 0;
      m.glGeneration = generation;
      m.dirty = true;
    }
    if (m.glVao && !m.dirty) return;
    if (!m.glVao) {
      glGenVertexArrays(1, &m.glVao);
      glGenBuffers(1, &m.glVbo);
      glGenBuffers(1, &m.glIbo);
    }
    glBindVertexArray(m.glVao);
    glBindBuffer(GL_ARRAY_BUFFER, m.glVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.vertices.size() * sizeof(Vertex)),
                 m.vertices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, normal)));
    // Tints ride in a buffer of their own, so meshes without them cost nothing more; without
    // the array the shader reads the constant white set at the start of each mesh pass.
    if (!m.tints.empty() && m.tints.size() == m.vertices.size()) {
      if (!m.glTintVbo) glGenBuffers(1, &m.glTintVbo);
      glBindBuffer(GL_ARRAY_BUFFER, m.glTintVbo);
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.tints.size() * sizeof(Color)),
                   m.tints.data(), GL_STATIC_DRAW);
      glEnableVertexAttribArray(5);
      glVertexAttribPointer(5, 4, GL_FLOAT, GL_FALSE, sizeof(Color), nullptr);
    } else {
      glDisableVertexAttribArray(5);
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.glIbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(m.indices.size() * sizeof(uint32_t)), m.indices.data(),
                 GL_STATIC_DRAW);
    for (GLuint a : {2u, 3u, 4u, 6u, 7u}) {
      glEnableVertexAttribArray(a);
      glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
    m.dirty = false;
  }

  MeshBatch& BatchFor(Mesh& mesh, int kind) {
    if (mesh.drawPass != pass) {
      mesh.drawPass = pass;
      static_assert(std::size(decltype(mesh.drawBatch){}) >= kBatchKinds);
    std::fill(std::begin(mesh.drawBatch), std::end(mesh.drawBatch), -1);
    }
    int& slot = mesh.drawBatch[kind];
    if (slot < 0) {
      if (batchCount == batchPool.size()) batchPool.emplace_back();
      MeshBatch& b = batchPool[batchCount];
      b.mesh = &mesh;
      b.kind = kind;
      b.instances.clear();
      b.keys.clear();
      slot = static_cast<int>(batchCount++);
    }
    return batchPool[static_cast<size_t>(slot)];
  }

  bool Init() {
    generation = gpu::Generation();
    if (!generation) {
      Log::Error("Renderer: no GL context");
      return false;
    }
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    description = std::string(version ? version : "?") + " | " + (renderer ? renderer : "?");
    // Only the interface's program now: the others are compiled when first drawn with.
    uiProgram = Link(kUiVs, kUiImageFs, "ui");
    if (!uiProgram) return false;
    uu = {Loc(uiProgram, "uScreen"), Loc(uiProgram, "uTex")};

    glGenBuffers(1, &instanceVbo);

    // Particles: one shared corner quad, positions and colours per instance.
    glGenVertexArrays(1, &particleVao);
    glBindVertexArray(particleVao);
    glGenBuffers(1, &particleCornerVbo);
    glBindBuffer(GL_ARRAY_BUFFER, particleCornerVbo);
    const float corners[8] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.5f, 0.5f, -0.5f, 0.5f};
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glGenBuffers(1, &particleIbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, particleIbo);
    const uint16_t quad[6] = {0, 1, 2, 0, 2, 3};
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof(quad), quad, GL_STATIC_DRAW);
    glGenBuffers(1, &particleInstanceVbo);
    glBindBuffer(GL_ARRAY_BUFFER, particleInstanceVbo);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance), nullptr);
    glVertexAttribDivisor(1, 1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance),
                          reinterpret_cast<void*>(sizeof(Vec4)));
    glVertexAttribDivisor(2, 1);

    // Interface vertices.
    glGenVertexArrays(1, &uiVao);
    glBindVertexArray(uiVao);
    glGenBuffers(1, &uiVbo);
    glGenBuffers(1, &uiIbo);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                          reinterpret_cast<void*>(offsetof(UiVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                          reinterpret_cast<void*>(offsetof(UiVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(UiVertex),
                          reinterpret_cast<void*>(offsetof(UiVertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                          reinterpret_cast<void*>(offsetof(UiVertex, mode)));
    glBindVertexArray(0);

    particleTexture = MakeTexture(SoftDot());
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    const GLenum err = glGetError();
    if (err != GL_NO_ERROR) {
      Log::Errorf("Renderer set-up left GL error 0x{:x}", err);
      return false;
    }
    ready = true;
    return true;
  }

  // ------------------------------------------------------------ programs on demand

  // Mesh variants, the sun's depth program and particles are compiled the first time a frame
  // needs them: the first screen (widgets only, at start) compiles one program instead of
  // seven, and a scene pays once for the variants it draws. A program that does not build is
  // logged once (by Link) and its draws are skipped from then on.
  enum class Built : uint8_t { No, Yes, Failed };
  Built meshBuilt[8] = {Built::No, Built::No, Built::No, Built::No,
                        Built::No, Built::No, Built::No, Built::No};
  Built depthBuilt = Built::No, particleBuilt = Built::No, glyphBuilt = Built::No,
        skyBuilt = Built::No, contactBuilt = Built::No, fillBuilt = Built::No;

  bool EnsureFillProgram() {
    if (fillBuilt == Built::No) {
      fillProgram = Link(kUiVs, kUiFillFs, "ui fill");
      fillBuilt = fillProgram ? Built::Yes : Built::Failed;
      if (fillProgram) fu = {Loc(fillProgram, "uScreen"), -1};
    }
    return fillBuilt == Built::Yes;
  }

  bool EnsureContactProgram() {
    if (contactBuilt == Built::No) {
      contactProgram = Link(kContactVs, kContactFs, "contact shadow");
      contactBuilt = contactProgram ? Built::Yes : Built::Failed;
      if (contactProgram) {
        contactViewProj = Loc(contactProgram, "uViewProj");
        glGenVertexArrays(1, &contactVao);
        glBindVertexArray(contactVao);
        glBindBuffer(GL_ARRAY_BUFFER, particleCornerVbo);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, particleIbo);
        glGenBuffers(1, &contactVbo);
        glBindBuffer(GL_ARRAY_BUFFER, contactVbo);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(ContactInstance), nullptr);
        glVertexAttribDivisor(1, 1);
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, sizeof(ContactInstance),
                              reinterpret_cast<void*>(sizeof(Vec4)));
        glVertexAttribDivisor(2, 1);
        glBindVertexArray(0);
      }
    }
    return contactBuilt == Built::Yes;
  }

  // Over the opaque world, under anything blended: depth-tested, not written, pulled a little
  // towards the camera so the ground they lie on does not hide them.
  void DrawContactShadows(const std::array<Plane, 6>& planes, const Mat4& viewProj, uint32_t mask) {
    const auto& all = detail::AllContactShadows();
    if (all.empty()) return;
    contactStaging.clear();
    for (ContactShadow* c : all) {
      if (!c->isActiveAndEnabled() || c->radius <= 0 || c->strength <= 0) continue;
      const int layer = c->gameObject().layer();
      if (layer >= 0 && layer < 32 && !((mask >> layer) & 1u)) continue;
      const Vec3 p = c->transform().position() + c->offset;
      if (!SphereVisible(planes, p, c->radius)) continue;
      contactStaging.push_back({Vec4(p, c->radius), std::clamp(c->strength, 0.0f, 1.0f)});
    }
    if (contactStaging.empty() || !EnsureContactProgram()) return;
    glUseProgram(contactProgram);
    currentVariant = -1;
    glUniformMatrix4fv(contactViewProj, 1, GL_FALSE, &viewProj[0][0]);
    glBindVertexArray(contactVao);
    glBindBuffer(GL_ARRAY_BUFFER, contactVbo);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(contactStaging.size() * sizeof(ContactInstance)),
                 contactStaging.data(), GL_STREAM_DRAW);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_ZERO, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -8.0f);
    glDrawElementsInstanced(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr,
                            static_cast<GLsizei>(contactStaging.size()));
    glDisable(GL_POLYGON_OFFSET_FILL);
    glEnable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    ++stats.drawCalls;
  }

  bool EnsureSkyProgram() {
    if (skyBuilt == Built::No) {
      skyProgram = Link(kSkyVs, kSkyFs, "sky");
      sunProgram = skyProgram ? Link(kSunVs, kSunFs, "sun") : 0;
      skyBuilt = skyProgram && sunProgram ? Built::Yes : Built::Failed;
      if (skyBuilt == Built::Yes) {
        skyU = {Loc(skyProgram, "uViewProj"), Loc(skyProgram, "uCameraPos"),
                Loc(skyProgram, "uRadius"), Loc(skyProgram, "uZenith"),
                Loc(skyProgram, "uHorizon")};
        sunU = {Loc(sunProgram, "uViewProj"), Loc(sunProgram, "uCameraPos"),
                Loc(sunProgram, "uRadius"),   Loc(sunProgram, "uSunDir"),
                Loc(sunProgram, "uSunRight"), Loc(sunProgram, "uSunUp"),
                Loc(sunProgram, "uSunColor")};
        std::vector<Vec3> dirs;
        std::vector<uint16_t> idx;
        SkyDome(dirs, idx);
        skyIndexCount = static_cast<GLsizei>(idx.size());
        glGenVertexArrays(1, &skyVao);
        glBindVertexArray(skyVao);
        glGenBuffers(1, &skyVbo);
        glBindBuffer(GL_ARRAY_BUFFER, skyVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(dirs.size() * sizeof(Vec3)),
                     dirs.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
        glGenBuffers(1, &skyIbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, skyIbo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint16_t)),
                     idx.data(), GL_STATIC_DRAW);
        // The square as a grid, so it bends with the dome instead of cutting in front of far
        // things.
        std::vector<Vec2> grid;
        std::vector<uint16_t> cells;
        for (int y = 0; y <= kSunCells; ++y)
          for (int x = 0; x <= kSunCells; ++x)
            grid.push_back(Vec2(static_cast<float>(x), static_cast<float>(y)) *
                               (2 * kSunReach / kSunCells) -
                           Vec2(kSunReach));
        for (int y = 0; y < kSunCells; ++y)
          for (int x = 0; x < kSunCells; ++x) {
            const auto i = static_cast<uint16_t>(y * (kSunCells + 1) + x);
            const auto n = static_cast<uint16_t>(kSunCells + 1);
            cells.insert(cells.end(), {i, static_cast<uint16_t>(i + 1), static_cast<uint16_t>(i + n + 1),
                                       i, static_cast<uint16_t>(i + n + 1), static_cast<uint16_t>(i + n)});
          }
        sunIndexCount = static_cast<GLsizei>(cells.size());
        glGenVertexArrays(1, &sunVao);
        glBindVertexArray(sunVao);
        glGenBuffers(1, &sunVbo);
        glBindBuffer(GL_ARRAY_BUFFER, sunVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(grid.size() * sizeof(Vec2)),
                     grid.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
        glGenBuffers(1, &sunIbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, sunIbo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(cells.size() * sizeof(uint16_t)), cells.data(),
                     GL_STATIC_DRAW);
        glBindVertexArray(0);
      }
    }
    return skyBuilt == Built::Yes;
  }

  // The sun's square reaches tan(40 degrees) from its centre: past 40 degrees from the sun its
  // glow is below half a step of an 8-bit colour.
  static constexpr float kSunReach = 0.8391f;
  static constexpr int kSunCells = 8;

  // Directions from the camera: a pole under it, a ring on the horizon, rings above it spaced
  // in the square root of their height (the sky's blend), and the zenith.
  static void SkyDome(std::vector<Vec3>& dirs, std::vector<uint16_t>& idx) {
    // The root of each ring's height; the first band is split finer, since across a band the
    // blend goes with the height itself and the root climbs steepest from the horizon.
    constexpr float kRoots[] = {0, 0.02f, 0.05f, 0.1f, 0.2f, 0.3f, 0.4f,
                                0.5f, 0.6f, 0.7f, 0.8f, 0.9f};
    constexpr int kSegments = 24, kRings = static_cast<int>(std::size(kRoots));
    dirs.push_back(Vec3(0, -1, 0));
    for (int ring = 0; ring < kRings; ++ring) {
      const float t = kRoots[ring];
      const float y = t * t, r = std::sqrt(1 - y * y);
      for (int k = 0; k < kSegments; ++k) {
        const float a = 6.2831853f * static_cast<float>(k) / kSegments;
        dirs.push_back(Vec3(r * std::cos(a), y, r * std::sin(a)));
      }
    }
    dirs.push_back(Vec3(0, 1, 0));
    const auto at = [](int ring, int k) {
      return static_cast<uint16_t>(1 + ring * kSegments + (k % kSegments));
    };
    const auto top = static_cast<uint16_t>(dirs.size() - 1);
    for (int k = 0; k < kSegments; ++k) {
      idx.insert(idx.end(), {0, at(0, k), at(0, k + 1)});
      for (int ring = 0; ring + 1 < kRings; ++ring)
        idx.insert(idx.end(), {at(ring, k), at(ring + 1, k), at(ring + 1, k + 1), at(ring, k),
                               at(ring + 1, k + 1), at(ring, k + 1)});
      idx.insert(idx.end(), {at(kRings - 1, k), top, at(kRings - 1, k + 1)});
    }
  }

  // After the opaque things, depth-tested and just inside the far plane, so covered pixels are
  // rejected before they are shaded.
  void DrawSky(const Camera& cam, const Mat4& viewProj, Vec3 camPos) {
    if (!cam.sky.on || cam.orthographic || !EnsureSkyProgram()) return;
    const float radius = cam.farClipPlane * 0.999f;
    glUseProgram(skyProgram);
    currentVariant = -1;  // the blended batches after it pick their program again
    glUniformMatrix4fv(skyU.viewProj, 1, GL_FALSE, &viewProj[0][0]);
    glUniform3f(skyU.cameraPos, camPos.x, camPos.y, camPos.z);
    glUniform1f(skyU.radius, radius);
    glUniform3f(skyU.zenith, cam.sky.zenith.r, cam.sky.zenith.g, cam.sky.zenith.b);
    glUniform3f(skyU.horizon, cam.sky.horizon.r, cam.sky.horizon.g, cam.sky.horizon.b);
    glDepthMask(GL_FALSE);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glBindVertexArray(skyVao);
    glDrawElements(GL_TRIANGLES, skyIndexCount, GL_UNSIGNED_SHORT, nullptr);
    ++stats.drawCalls;
    // The sun's square, when any of it is in view (the sphere through its corners and the sun).
    const Vec3 sun = -RenderSettings::LightDirection();
    const float corner = std::sqrt(2.0f) * kSunReach, len = std::sqrt(1 + corner * corner);
    if (SphereVisible(FrustumPlanes(viewProj), camPos + sun * radius * (1 + 1 / len) * 0.5f,
                      radius * corner / len + radius * (1 - 1 / len) * 0.5f)) {
      const Vec3 right = glm::normalize(glm::cross(
          std::abs(sun.y) > 0.99f ? Vec3(1, 0, 0) : Vec3(0, 1, 0), sun));
      const Vec3 up = glm::cross(sun, right);
      const Color sc = RenderSettings::LightColor();
      glUseProgram(sunProgram);
      glUniformMatrix4fv(sunU.viewProj, 1, GL_FALSE, &viewProj[0][0]);
      glUniform3f(sunU.cameraPos, camPos.x, camPos.y, camPos.z);
      glUniform1f(sunU.radius, radius);
      glUniform3f(sunU.sunDir, sun.x, sun.y, sun.z);
      glUniform3f(sunU.sunRight, right.x, right.y, right.z);
      glUniform3f(sunU.sunUp, up.x, up.y, up.z);
      glUniform3f(sunU.sunColor, sc.r, sc.g, sc.b);
      glEnable(GL_BLEND);
      glBlendFunc(GL_ONE, GL_ONE);
      glBindVertexArray(sunVao);
      glDrawElements(GL_TRIANGLES, sunIndexCount, GL_UNSIGNED_SHORT, nullptr);
      glDisable(GL_BLEND);
      ++stats.drawCalls;
    }
    glBindVertexArray(0);
    glEnable(GL_CULL_FACE);
  }

  bool EnsureGlyphProgram() {
    if (glyphBuilt == Built::No) {
      glyphProgram = Link(kUiVs, kUiFs, "ui text");
      glyphBuilt = glyphProgram ? Built::Yes : Built::Failed;
      if (glyphProgram) gu = {Loc(glyphProgram, "uScreen"), Loc(glyphProgram, "uTex")};
    }
    return glyphBuilt == Built::Yes;
  }

  static GLint Loc(GLuint p, const char* n) { return glGetUniformLocation(p, n); }

  bool EnsureMeshProgram(int v) {
    if (meshBuilt[v] != Built::No) return meshBuilt[v] == Built::Yes;
    std::string defines = "#version 300 es\n";
    if (v & 2) defines += "#define FLAT 1\n";
    if (v & 1) defines += "#define SHADOWS 1\n";
    if (v & 4) defines += "#define SOFT 1\n";
    const std::string vs = defines + kMeshVs, fs = defines + kMeshFs;
    const GLuint m = Link(vs.c_str(), fs.c_str(), "mesh");
    meshPrograms[v] = m;
    meshBuilt[v] = m ? Built::Yes : Built::Failed;
    if (m)
      meshUniforms[v] = {Loc(m, "uViewProj"),      Loc(m, "uCameraPos"), Loc(m, "uLightDir"),
                         Loc(m, "uLightColor"),    Loc(m, "uSky"),       Loc(m, "uGround"),
                         Loc(m, "uUnlit"),         Loc(m, "uFog"),       Loc(m, "uFogColor"),
                         Loc(m, "uLightViewProj"), Loc(m, "uShadow"),    Loc(m, "uShadowStrength"),
                         Loc(m, "uShadowTexel"),   Loc(m, "uShadowFade")};
    return m != 0;
  }

  bool EnsureDepthProgram() {
    if (depthBuilt == Built::No) {
      depthProgram = Link(kDepthVs, kDepthFs, "shadow depth");
      depthBuilt = depthProgram ? Built::Yes : Built::Failed;
      if (depthProgram) depthLightViewProj = Loc(depthProgram, "uLightViewProj");
    }
    return depthBuilt == Built::Yes;
  }

  bool EnsureParticleProgram() {
    if (particleBuilt == Built::No) {
      particleProgram = Link(kParticleVs, kParticleFs, "particle");
      particleBuilt = particleProgram ? Built::Yes : Built::Failed;
      if (particleProgram)
        pu = {Loc(particleProgram, "uViewProj"), Loc(particleProgram, "uRight"),
              Loc(particleProgram, "uUp"), Loc(particleProgram, "uUv"),
              Loc(particleProgram, "uTex"), Loc(particleProgram, "uRound")};
    }
    return particleBuilt == Built::Yes;
  }

  // ------------------------------------------------------------ cameras

  // Whether any mesh or particle could be drawn this frame; stops at the first one.
  static bool AnyGeometry() {
    for (MeshRenderer* mr : detail::ActiveMeshRenderers())
      if (mr->mesh && mr->isActiveAndEnabled()) return true;
    for (ParticleSystem* ps : detail::AllParticleSystems())
      if (ps->isActiveAndEnabled() && ps->particleCount() > 0) return true;
    return false;
  }

  // Sorts the renderers seen through `planes` into batches by mesh and kind and stages their
  // instances in one buffer: the opaque batches, then the blended ones far to near. Shadow
  // casters are the opaque renderers only.
  void Gather(const std::array<Plane, 6>& planes, uint32_t mask, bool casters, Vec3 camPos,
              Vec3 camFwd) {
    pass = NextMeshPass();
    batchCount = 0;
    for (MeshRenderer* mr : detail::ActiveMeshRenderers()) {
      if (!mr->mesh || !mr->isActiveAndEnabled()) continue;
      if (casters && (mr->transparent() || !mr->castShadows)) continue;
      const int layer = mr->gameObject().layer();
      if (layer >= 0 && layer < 32 && !((mask >> layer) & 1u)) continue;
      Mesh* mesh = mr->mesh.get();
      if (mesh->indices.empty()) continue;
      const Mat4 model = mr->transform().localToWorldMatrix();
      const float sx = glm::length(Vec3(model[0])), sy = glm::length(Vec3(model[1])),
                  sz = glm::length(Vec3(model[2]));
      const Vec3 centre = Vec3(model * Vec4(mesh->boundsCenter, 1.0f));
      // The bounding sphere in the world, and its centre's depth along the view.
      const float radius = mesh->boundsRadius * std::max({sx, sy, sz});
      const float depth = glm::dot(centre - camPos, camFwd);
      if (!SphereVisible(planes, centre, radius)) {
        if (!casters) ++stats.culled;
        continue;
      }
      if (mesh->lowDetail) {
        const float d2 = glm::dot(centre - camPos, centre - camPos);
        while (mesh->lowDetail && !mesh->lowDetail->indices.empty() &&
               d2 > mesh->lowDetailDistance * mesh->lowDetailDistance)
          mesh = mesh->lowDetail.get();
      }
      stats.triangles += mesh->triangleCount() * (casters ? 0 : 1);
      stats.shadowTriangles += mesh->triangleCount() * (casters ? 1 : 0);
      int kind = 0;
      if (casters) {
        receivers.AddCaster(model, *mesh);
      } else {
        if (mr->unlit) kind |= kUnlit;
        if (mr->transparent()) kind |= kTransparent;
        // Unlit things take no sun, so no shadow either; past the map's reach shadows have
        // faded out.
        if (mr->unlit || glm::length(centre - camPos) - radius >= shadowReach ||
            !receivers.Receives(model, *mesh))
          kind |= kUnshadowed;
        else
          ++stats.shadowReceivers;
      }
      if (glm::determinant(glm::mat3(model)) < 0) kind |= kMirrored;
      MeshBatch& b = BatchFor(*mesh, kind);
      if (kind & kTransparent) {
        b.sortDistance = b.instances.empty() ? depth : std::max(b.sortDistance, depth);
      } else if (!casters) {
        // Software rasterisers shade every fragment that passes the depth test, so opaque
        // things go near to far. The key is the depth of an object's far side: a ground or a
        // field plot that reaches past everything standing on it comes after those things.
        float key = depth + radius;
        if (!std::isfinite(key)) key = std::numeric_limits<float>::max();
        b.sortDistance = b.instances.empty() ? key : std::min(b.sortDistance, key);
        b.keys.push_back(key);
      }
      b.instances.push_back(MakeInstance(model, mr->color, mr->emission));
    }
    staging.clear();
    opaqueOrder.clear();
    blendedOrder.clear();
    for (size_t i = 0; i < batchCount; ++i) {
      MeshBatch& b = batchPool[i];
      b.offset = staging.size();
      if (b.keys.size() == b.instances.size() && b.instances.size() > 1) {
        sortScratch.clear();
        for (size_t k = 0; k < b.keys.size(); ++k)
          sortScratch.emplace_back(b.keys[k], static_cast<uint32_t>(k));
        std::sort(sortScratch.begin(), sortScratch.end());
        for (const auto& [key, k] : sortScratch) staging.push_back(b.instances[k]);
      } else {
        staging.insert(staging.end(), b.instances.begin(), b.instances.end());
      }
      ((b.kind & kTransparent) ? blendedOrder : opaqueOrder).push_back(i);
    }
    std::sort(blendedOrder.begin(), blendedOrder.end(), [&](size_t a, size_t b) {
      return batchPool[a].sortDistance > batchPool[b].sortDistance;
    });
    if (!casters)
      std::sort(opaqueOrder.begin(), opaqueOrder.end(), [&](size_t a, size_t b) {
        return batchPool[a].sortDistance < batchPool[b].sortDistance;
      });
  }

  // ------------------------------------------------------------ shadows

  struct ShadowMap {
    GLuint fbo = 0, texture = 0;
    int size = 0;
  } shadow;
  bool shadowsOn = false;
  bool softShadows = false;
  int ShadowVariant() const { return shadowsOn ? (softShadows ? 5 : 1) : 0; }
  Mat4 lightViewProj{1.0f};
  float shadowReach = 0;  // how far from the camera the map covers

  void FreeShadowMap() {
    glDeleteFramebuffers(1, &shadow.fbo);
    glDeleteTextures(1, &shadow.texture);
    shadow = {};
  }

  // Keeps the map while the size stays the same and otherwise replaces it. On failure nothing is
  // kept and false is returned, so the frame is drawn without shadows.
  bool EnsureShadowMap(int size) {
    if (shadow.fbo && shadow.size == size) return true;
    FreeShadowMap();
    glGenTextures(1, &shadow.texture);
    glBindTexture(GL_TEXTURE_2D, shadow.texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    // Linear filtering of a compared depth map gives a 2x2 soft edge for free.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Makes sampling return the result of a comparison instead of the depth, as the
    // sampler2DShadow in the mesh shader requires. With GL_LEQUAL a fragment counts as lit when it
    // is no farther from the sun than the stored depth.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadow.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, shadow.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadow.texture, 0);
    const GLenum none = GL_NONE;
    // There is no colour attachment, so colour output and reading are switched off for this
    // framebuffer.
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!ok) {
      Log::Warningf("Shadow map {}x{} is incomplete: drawing without shadows", size, size);
      FreeShadowMap();
      return false;
    }
    shadow.size = size;
    return true;
  }

  // The sun's view of the part of `cam`'s view within the shadow distance: an orthographic
  // box around it, reaching back towards the sun for casters outside the view, moved in whole
  // shadow texels so shadow edges do not crawl as the camera moves.
  // How far from the camera shadows are drawn: the shadow distance plus the camera's height
  // over the ground, so a view from high up (the level's intro) still sees the shadows below.
  static float ShadowReach(const Camera& cam) {
    const float height = std::max(0.0f, cam.transform().position().y);
    return std::min(cam.farClipPlane, std::max(1.0f, RenderSettings::shadowDistance + height));
  }

  Mat4 SunViewProjection(const Camera& cam, int size) const {
    const float reach = ShadowReach(cam);
    Vec3 corners[8];
    int k = 0;
    for (float z : {cam.nearClipPlane, reach})
      for (Vec2 v : {Vec2(0, 0), Vec2(1, 0), Vec2(1, 1), Vec2(0, 1)})
        corners[k++] = cam.ViewportToWorldPoint(Vec3(v, z));
    // The smallest sphere around the slice: on its axis, where the near and far corners are
    // equally far (or at the far end when the far corners alone decide). Its size does not
    // change as the camera turns, so neither does a texel's, and the snap below holds.
    Vec3 nearCentre(0), farCentre(0);
    for (int i = 0; i < 4; ++i) {
      nearCentre += corners[i] / 4.0f;
      farCentre += corners[i + 4] / 4.0f;
    }
    const float a = glm::length(corners[0] - nearCentre), b = glm::length(corners[4] - farCentre);
    const float len = glm::length(farCentre - nearCentre);
    const float t = len > 1e-4f ? std::clamp((b * b - a * a + len * len) / (2 * len), 0.0f, len) : 0;
    const Vec3 centre =
        len > 1e-4f ? nearCentre + (farCentre - nearCentre) * (t / len) : nearCentre;
    float radius = 0;
    for (const Vec3& c : corners) radius = std::max(radius, glm::length(c - centre));
    radius = std::ceil(radius);
    const Vec3 dir = RenderSettings::LightDirection();
    const Vec3 up = std::abs(dir.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
    const Mat4 view = glm::lookAt(Vec3(0), dir, up);
    Vec3 c = Vec3(view * Vec4(centre, 1.0f));
    const float texel = 2 * radius / static_cast<float>(size);
    c.x = std::floor(c.x / texel) * texel;
    c.y = std::floor(c.y / texel) * texel;
    constexpr float kCasterReach = 60.0f;
    const Mat4 proj = glm::ortho(c.x - radius, c.x + radius, c.y - radius, c.y + radius,
                                 -(c.z + radius), -(c.z - radius - kCasterReach));
    return proj * view;
  }

  void DrawShadowMap(const Camera& cam, int size) {
    shadowsOn = false;
    receivers.Clear();
    if (!EnsureDepthProgram() || !EnsureShadowMap(size)) return;
    lightViewProj = SunViewProjection(cam, size);
    shadowReach = ShadowReach(cam);
    // The view's position picks the same level of detail the camera will draw.
    receivers.Begin(lightViewProj, 2.0f / static_cast<float>(size));
    Gather(FrustumPlanes(lightViewProj), ~0u, true, cam.transform().position(), Vec3(0, 0, 1));
    receivers.Finish();
    glBindFramebuffer(GL_FRAMEBUFFER, shadow.fbo);
    glViewport(0, 0, size, size);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    if (!staging.empty()) {
      glEnable(GL_DEPTH_TEST);
      glDepthFunc(GL_LEQUAL);
      glEnable(GL_CULL_FACE);
      glDisable(GL_BLEND);
      // Pushed away from the sun, so lit faces do not shadow themselves.
      glEnable(GL_POLYGON_OFFSET_FILL);
      // Little slope bias: steep sides of small casters (legs, wheels) pushed far would
      // leave their shadows short of where they stand.
      glPolygonOffset(1.1f, 4.0f);
      glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(staging.size() * sizeof(MeshInstance)),
                   staging.data(), GL_STREAM_DRAW);
      glUseProgram(depthProgram);
      glUniformMatrix4fv(depthLightViewProj, 1, GL_FALSE, &lightViewProj[0][0]);
      for (size_t i : opaqueOrder) DrawBatch(batchPool[i], true);
      glDisable(GL_POLYGON_OFFSET_FILL);
      glFrontFace(GL_CCW);
      glBindVertexArray(0);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    shadowsOn = true;
  }

  // Draws one camera into its render texture, or into `screenFbo` (of the given size) when it
  // draws to the screen.
  void DrawCamera(Camera& cam, GLuint screenFbo, int fbWidth, int fbHeight) {
    ++stats.cameras;
    pass = NextMeshPass();
    Texture* target = cam.targetTexture.get();
    int tw = fbWidth, th = fbHeight;
    if (target) {
      Prepare(*target);
      target->revision = NextTextureRevision();
      glBindFramebuffer(GL_FRAMEBUFFER, target->glFramebuffer);
      tw = target->width();
      th = target->height();
    } else {
      glBindFramebuffer(GL_FRAMEBUFFER, screenFbo);
    }
    const Vec4 r = cam.rect;
    const int vx = static_cast<int>(std::lround(std::clamp(r.x, 0.0f, 1.0f) * tw));
    const int vy = static_cast<int>(std::lround(std::clamp(r.y, 0.0f, 1.0f) * th));
    const int vx1 = static_cast<int>(std::lround(std::clamp(r.x + r.z, 0.0f, 1.0f) * tw));
    const int vy1 = static_cast<int>(std::lround(std::clamp(r.y + r.w, 0.0f, 1.0f) * th));
    if (vx1 <= vx || vy1 <= vy) return;
    glViewport(vx, vy, vx1 - vx, vy1 - vy);
    glEnable(GL_SCISSOR_TEST);
    glScissor(vx, vy, vx1 - vx, vy1 - vy);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    if (cam.clearFlags == CameraClearFlags::SolidColor) {
      const Color c = cam.sky.on ? cam.sky.horizon : cam.backgroundColor;
      glClearColor(c.r, c.g, c.b, c.a);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (cam.clearFlags == CameraClearFlags::Depth) {
      glClear(GL_DEPTH_BUFFER_BIT);
    }

    const Mat4 viewProj = cam.viewProjectionMatrix();
    const Vec3 camPos = cam.transform().position();
    const uint32_t mask = cam.cullingMask;
    Gather(FrustumPlanes(viewProj), mask, false, camPos, cam.transform().forward());

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);

    if (!staging.empty()) {
      glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(staging.size() * sizeof(MeshInstance)),
                   staging.data(), GL_STREAM_DRAW);
      SetUpMeshPrograms(cam, viewProj, camPos);
      glDepthMask(GL_TRUE);
      for (size_t i : opaqueOrder) DrawBatch(batchPool[i]);
      DrawSky(cam, viewProj, camPos);
      DrawContactShadows(FrustumPlanes(viewProj), viewProj, mask);
      glEnable(GL_BLEND);
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      glDepthMask(GL_FALSE);
      for (size_t i : blendedOrder) DrawBatch(batchPool[i]);
      glFrontFace(GL_CCW);
    } else {
      DrawSky(cam, viewProj, camPos);
    }

    DrawParticles(cam, viewProj, mask);

    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }

  // Sets the frame's uniforms on the two programs this camera may use (smooth and flat, with or
  // without shadows); DrawBatch picks between them per mesh.
  int currentVariant = -1;
  void SetUpMeshPrograms(const Camera& cam, const Mat4& viewProj, Vec3 camPos) {
    const Vec3 ld = RenderSettings::LightDirection();
    const Color lc = RenderSettings::LightColor();
    const Color sky = RenderSettings::ambientSky, ground = RenderSettings::ambientGround;
    // An outdoor camera fades its world into its own horizon.
    const bool fog = cam.sky.on || RenderSettings::fog;
    const Color fc = cam.sky.on ? cam.sky.horizon : RenderSettings::fogColor;
    const float fogStart = cam.sky.on ? cam.sky.fogStart : RenderSettings::fogStartDistance;
    const float fogEnd = cam.sky.on ? cam.sky.fogEnd : RenderSettings::fogEndDistance;
    // With shadows, things no shadow reaches take the programs without them.
    for (int k = 0; k < (shadowsOn ? 4 : 2); ++k) {
      const int v = (k & 1) * 2 + (k >= 2 ? ShadowVariant() : 0);
      if (!EnsureMeshProgram(v)) continue;
      const MeshUniforms& u = meshUniforms[v];
      glUseProgram(meshPrograms[v]);
      glUniformMatrix4fv(u.viewProj, 1, GL_FALSE, &viewProj[0][0]);
      glUniform3f(u.cameraPos, camPos.x, camPos.y, camPos.z);
      glUniform3f(u.lightDir, ld.x, ld.y, ld.z);
      glUniform3f(u.lightColor, lc.r, lc.g, lc.b);
      glUniform3f(u.sky, sky.r, sky.g, sky.b);
      glUniform3f(u.ground, ground.r, ground.g, ground.b);
      glUniform3f(u.fog, fogStart, fogEnd, fog ? 1.0f : 0.0f);
      glUniform3f(u.fogColor, fc.r, fc.g, fc.b);
      if (v & 1) {
        glUniformMatrix4fv(u.lightViewProj, 1, GL_FALSE, &lightViewProj[0][0]);
        glUniform1f(u.shadowStrength, std::clamp(RenderSettings::shadowStrength, 0.0f, 1.0f));
        glUniform1i(u.shadow, 1);
        glUniform1f(u.shadowTexel, 1.0f / static_cast<float>(std::max(1, shadow.size)));
        glUniform2f(u.shadowFade, shadowReach * 0.8f, shadowReach);
      }
    }
    if (shadowsOn) {
      glActiveTexture(GL_TEXTURE1);
      glBindTexture(GL_TEXTURE_2D, shadow.texture);
      glActiveTexture(GL_TEXTURE0);
    }
    // The tint of meshes without one: a constant attribute is context state, not the VAO's.
    glVertexAttrib4f(5, 1, 1, 1, 1);
    currentVariant = -1;
  }

  void DrawBatch(MeshBatch& b, bool casters = false) {
    Mesh& m = *b.mesh;
    Prepare(m);
    glBindVertexArray(m.glVao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    const size_t base = b.offset * sizeof(MeshInstance);
    for (GLuint r = 0; r < 3; ++r)
      glVertexAttribPointer(2 + r, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                            reinterpret_cast<void*>(base + r * sizeof(Vec4)));
    glVertexAttribPointer(6, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(MeshInstance),
                          reinterpret_cast<void*>(base + offsetof(MeshInstance, color)));
    glVertexAttribPointer(7, 3, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(MeshInstance),
                          reinterpret_cast<void*>(base + offsetof(MeshInstance, emission)));
    if (!casters) {
      const int v = (m.flatShaded ? 2 : 0) + ((b.kind & kUnshadowed) ? 0 : ShadowVariant());
      if (meshBuilt[v] != Built::Yes) return;
      if (v != currentVariant) {
        glUseProgram(meshPrograms[v]);
        mu = meshUniforms[v];
        currentVariant = v;
      }
      glUniform1f(mu.unlit, (b.kind & kUnlit) ? 1.0f : 0.0f);
    }
    glFrontFace((b.kind & kMirrored) ? GL_CW : GL_CCW);
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(m.indices.size()), GL_UNSIGNED_INT,
                            nullptr, static_cast<GLsizei>(b.instances.size()));
    ++stats.drawCalls;
    if (casters) {
      stats.shadowCasters += static_cast<int>(b.instances.size());
      return;
    }
    ++stats.meshBatches;
    stats.meshInstances += static_cast<int>(b.instances.size());
  }

  void DrawParticles(Camera& cam, const Mat4& viewProj, uint32_t mask) {
    const auto& systems = detail::AllParticleSystems();
    if (systems.empty()) return;
    const Quat q = cam.transform().rotation();
    const Vec3 right = q * Vec3(1, 0, 0), up = q * Vec3(0, 1, 0);
    bool setUp = false;
    for (ParticleSystem* ps : systems) {
      if (!ps->isActiveAndEnabled() || ps->particleCount() == 0) continue;
      const int layer = ps->gameObject().layer();
      if (layer >= 0 && layer < 32 && !((mask >> layer) & 1u)) continue;
      if (!setUp) {
        if (!EnsureParticleProgram()) return;
        glUseProgram(particleProgram);
        glUniformMatrix4fv(pu.viewProj, 1, GL_FALSE, &viewProj[0][0]);
        glUniform3f(pu.right, right.x, right.y, right.z);
        glUniform3f(pu.up, up.x, up.y, up.z);
        glUniform1i(pu.tex, 0);
        glBindVertexArray(particleVao);
        glEnable(GL_BLEND);
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        setUp = true;
      }
      particleStaging.clear();
      for (const Particle& p : ps->particles()) {
        const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
        float alpha = p.color.a;
        if (ps->fadeOut && t > 1 - 0.35f) alpha *= (1 - t) / 0.35f;
        const float size = p.size * (1 + (ps->endSizeScale - 1) * t);
        particleStaging.push_back(
            {Vec4(p.position, size), Vec4(p.color.r, p.color.g, p.color.b, alpha)});
      }
      glBindBuffer(GL_ARRAY_BUFFER, particleInstanceVbo);
      glBufferData(GL_ARRAY_BUFFER,
                   static_cast<GLsizeiptr>(particleStaging.size() * sizeof(ParticleInstance)),
                   particleStaging.data(), GL_STREAM_DRAW);
      const Sprite* sprite = ps->sprite;
      const Texture* tex = sprite ? sprite->texture.get() : particleTexture.get();
      Bind(tex);
      float u0 = 0, t0 = 0, u1 = 1, t1 = 1;
      if (sprite) {
        const float w = static_cast<float>(std::max(1, tex->width()));
        const float h = static_cast<float>(std::max(1, tex->height()));
        u0 = static_cast<float>(sprite->x) / w;
        u1 = static_cast<float>(sprite->x + sprite->w) / w;
        t0 = static_cast<float>(sprite->y) / h;
        t1 = static_cast<float>(sprite->y + sprite->h) / h;
      }
      glUniform4f(pu.uv, u0, t1, u1 - u0, t0 - t1);
      // Dust and smoke are the soft dot, often many layers deep: no texture to fetch for them.
      glUniform1f(pu.round, sprite ? 0.0f : 1.0f);
      if (ps->blend == ParticleBlend::Additive)
        glBlendFuncSeparate(GL_ONE, GL_ONE, GL_ZERO, GL_ONE);
      else
        glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      glDrawElementsInstanced(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr,
                              static_cast<GLsizei>(particleStaging.size()));
      ++stats.drawCalls;
      stats.particles += static_cast<int>(particleStaging.size());
    }
    if (setUp) glEnable(GL_CULL_FACE);
  }

  // ------------------------------------------------------------ interface

  void FreeUiCache() {
    if (uiCache.fbo) glDeleteFramebuffers(1, &uiCache.fbo);
    if (uiCache.texture) glDeleteTextures(1, &uiCache.texture);
    uiCache = UiCache{};
    uiLastSignatures.clear();
    uiLastStable = 0;
  }

  bool EnsureUiCacheTarget(int width, int height) {
    UiCache& c = uiCache;
    if (c.fbo && c.width == width && c.height == height) return true;
    if (!c.texture) glGenTextures(1, &c.texture);
    glBindTexture(GL_TEXTURE_2D, c.texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // Read texel for pixel: the picture goes back exactly where it was drawn.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (!c.fbo) glGenFramebuffers(1, &c.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, c.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, c.texture, 0);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
      FreeUiCache();
      return false;
    }
    c.width = width;
    c.height = height;
    return true;
  }

  // How many of the first draw items the cached picture stands for this frame (0: none), and
  // whether it has to be drawn again first. A picture is made of the longest run of first
  // items that is the same as in the last frame (what changes every frame is never cached),
  // when their layers cover more pixels than the one quad that would replace them; it is
  // dropped as soon as any of them changes (a text, a colour, a press, a focus ring, a new
  // glyph or picture in a texture they use, the screen's size) and made again once they hold
  // still, and made again larger when more of the items above it have held still since.
  size_t PlanUiCache(int width, int height, bool& redraw) {
    redraw = false;
    const std::vector<UiItemSpan>& spans = ui.items();
    const size_t n = uiSignatures.size();
    size_t stable = 0;
    while (stable < n && stable < uiLastSignatures.size() &&
           uiSignatures[stable] == uiLastSignatures[stable])
      ++stable;
    UiCache& c = uiCache;
    const bool usable = c.items > 0 && c.width == width && c.height == height && c.items <= n &&
                        std::equal(c.signatures.begin(), c.signatures.end(), uiSignatures.begin());
    // Trailing items that drew nothing add nothing to the picture.
    size_t take = stable;
    while (take > 0 && spans[take - 1].indexEnd == spans[take - 1].firstIndex) --take;
    const bool grown = usable && take > c.items && stable == uiLastStable;
    uiLastSignatures = uiSignatures;
    uiLastStable = stable;
    if (usable && !grown) return c.items;
    if (!usable) c.items = 0;
    if (take == 0) return c.items;
    // The items' boxes, each merged with any it meets (a panel and its text are one box; the
    // corners of a heads-up display stay apart), so the picture goes on as a few quads over
    // what it holds instead of one over the whole screen.
    float area = 0;
    uiRects.clear();
    auto meet = [](const UiCache::Rect& p, const UiCache::Rect& q) {
      return p.x0 <= q.x1 && q.x0 <= p.x1 && p.y0 <= q.y1 && q.y0 <= p.y1;
    };
    for (size_t i = 0; i < take; ++i) {
      if (spans[i].indexEnd == spans[i].firstIndex) continue;
      // A plain fill's pixel costs about half a picture's, a text's about twice (its glyphs
      // are many small quads under the distance-field shader: 30 against 12 ns of llvmpipe's
      // time a pixel on the farm's interface).
      bool text = false;
      for (uint32_t b = spans[i].firstBatch; b < spans[i].batchEnd && !text; ++b)
        text = ui.batches()[b].glyphs;
      area += spans[i].area * (spans[i].plain ? 0.5f : text ? 2.0f : 1.0f);
      UiCache::Rect r{std::clamp(static_cast<int>(std::floor(spans[i].lo.x)), 0, width),
                      std::clamp(static_cast<int>(std::floor(spans[i].lo.y)), 0, height),
                      std::clamp(static_cast<int>(std::ceil(spans[i].hi.x)), 0, width),
                      std::clamp(static_cast<int>(std::ceil(spans[i].hi.y)), 0, height)};
      if (r.x1 <= r.x0 || r.y1 <= r.y0) continue;
      // The groups so far never meet; the new box takes in every group it meets, looking
      // again from the start each time it grows, so the list stays a short walk an item.
      for (size_t k = 0; k < uiRects.size();) {
        if (!meet(uiRects[k], r)) {
          ++k;
          continue;
        }
        const UiCache::Rect& q = uiRects[k];
        r = {std::min(r.x0, q.x0), std::min(r.y0, q.y0), std::max(r.x1, q.x1), std::max(r.y1, q.y1)};
        uiRects[k] = uiRects.back();
        uiRects.pop_back();
        k = 0;
      }
      uiRects.push_back(r);
    }
    float box = 0;
    for (const UiCache::Rect& r : uiRects)
      box += static_cast<float>(r.x1 - r.x0) * static_cast<float>(r.y1 - r.y0);
    // An opaque fill over the whole of a single box (a screen's backdrop) makes the picture
    // opaque there.
    bool opaque = false;
    if (uiRects.size() == 1) {
      const UiCache::Rect& r = uiRects[0];
      for (size_t i = 0; i < take && !opaque; ++i)
        opaque = spans[i].opaqueRect && spans[i].lo.x <= static_cast<float>(r.x0) &&
                 spans[i].lo.y <= static_cast<float>(r.y0) &&
                 spans[i].hi.x >= static_cast<float>(r.x1) &&
                 spans[i].hi.y >= static_cast<float>(r.y1);
    }
    // The quads cost about one picture layer of their size (blended; less when opaque): a
    // picture of one plain backdrop, or of widgets that barely overlap, would cost more than
    // they do.
    const float kWorth = opaque ? 1.2f : 1.5f;
    if (box <= 0 || area < kWorth * box) return c.items;
    if (!EnsureUiCacheTarget(width, height)) return 0;
    c.items = take;
    c.signatures.assign(uiSignatures.begin(), uiSignatures.begin() + static_cast<std::ptrdiff_t>(take));
    c.rects = uiRects;
    c.opaque = opaque;
    redraw = true;
    return take;
  }

  void UseUiProgram(int want, int width, int height) {
    if (want == uiBound) return;
    const GLuint programs[3] = {uiProgram, glyphProgram, fillProgram};
    glUseProgram(programs[want]);
    if (!uiUniformsSet[want]) {
      const auto& loc = want == 1 ? gu : fu;
      glUniform2f(loc.screen, static_cast<float>(width), static_cast<float>(height));
      glUniform1i(loc.tex, 0);
      uiUniformsSet[want] = true;
    }
    uiBound = want;
  }

  // The batches' triangles among indices [lo, hi).
  void DrawUiIndices(uint32_t lo, uint32_t hi, int width, int height) {
    const Texture* white = Sprites::White()->texture.get();
    for (const UiBatch& b : ui.batches()) {
      const uint32_t first = std::max(b.firstIndex, lo);
      const uint32_t last = std::min(b.firstIndex + b.indexCount, hi);
      if (first >= last) continue;
      if (b.clipped) {
        const int x0 = static_cast<int>(std::floor(b.clip.x));
        const int y0 = static_cast<int>(std::floor(b.clip.y));
        const int x1 = static_cast<int>(std::ceil(b.clip.x + b.clip.width));
        const int y1 = static_cast<int>(std::ceil(b.clip.y + b.clip.height));
        glEnable(GL_SCISSOR_TEST);
        glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
      } else {
        glDisable(GL_SCISSOR_TEST);
      }
      // Distance-field text takes its own shader, pictures the plain one, and fills of the
      // white picture (panels, bars, dimmers: many of a menu's pixels) one that samples
      // nothing, which draws the same colours for less than half the cost on llvmpipe.
      int want = 0;
      if (b.glyphs && EnsureGlyphProgram())
        want = 1;
      else if (!b.glyphs && (b.texture == nullptr || b.texture == white) &&
               fillBuilt == Built::Yes)
        want = 2;
      UseUiProgram(want, width, height);
      if (want != 2) Bind(b.texture);
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(last - first), GL_UNSIGNED_INT,
                     reinterpret_cast<void*>(static_cast<size_t>(first) * 4));
      ++stats.drawCalls;
      ++stats.uiBatches;
    }
  }

  void DrawUi(const std::vector<ui::UiDrawItem>& items, GLuint out, int width, int height) {
    ui.Clear();
    ui.Add(items);
    if (ui.indices().empty()) {
      uiLastSignatures.clear();
      uiLastStable = 0;
      uiCache.items = 0;
      return;
    }
    // Textures first: uploads bind textures and must not happen between draws of a batch.
    for (const UiBatch& b : ui.batches()) Bind(b.texture);
    // Each item's signature with the state of the textures it draws from, now they are uploaded.
    const std::vector<UiItemSpan>& spans = ui.items();
    uiSignatures.resize(spans.size());
    for (size_t i = 0; i < spans.size(); ++i) {
      uint64_t h = spans[i].signature;
      for (uint32_t b = spans[i].firstBatch; b < spans[i].batchEnd; ++b) {
        const Texture* t = ui.batches()[b].texture;
        h = (h ^ (t ? t->revision : 0)) * 0x9e3779b97f4a7c15ull;
      }
      uiSignatures[i] = h;
    }
    bool redraw = false;
    const size_t cached = PlanUiCache(width, height, redraw);
    uint32_t composite = 0;
    const UiCache& c = uiCache;
    if (cached > 0) {
      const float w = static_cast<float>(width), h = static_cast<float>(height);
      composite = static_cast<uint32_t>(ui.indices().size());
      for (const UiCache::Rect& r : c.rects) {
        const Vec2 lo(static_cast<float>(r.x0), static_cast<float>(r.y0));
        const Vec2 hi(static_cast<float>(r.x1), static_cast<float>(r.y1));
        ui.AddLooseQuad(lo, hi, lo / Vec2(w, h), hi / Vec2(w, h));
      }
    }

    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(uiProgram);
    glUniform2f(uu.screen, static_cast<float>(width), static_cast<float>(height));
    glUniform1i(uu.tex, 0);
    uiBound = 0;
    uiUniformsSet[0] = true;
    uiUniformsSet[1] = uiUniformsSet[2] = false;
    glBindVertexArray(uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(ui.vertices().size() * sizeof(UiVertex)),
                 ui.vertices().data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(ui.indices().size() * sizeof(uint32_t)),
                 ui.indices().data(), GL_STREAM_DRAW);
    uint32_t from = 0;
    if (cached > 0) {
      from = spans[cached - 1].indexEnd;
      if (redraw) {
        // Premultiplied layers over a clear picture compose to what they draw on any screen.
        glBindFramebuffer(GL_FRAMEBUFFER, c.fbo);
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        DrawUiIndices(0, from, width, height);
        ++stats.uiCacheDraws;
      }
      glBindFramebuffer(GL_FRAMEBUFFER, out);
      glDisable(GL_SCISSOR_TEST);
      UseUiProgram(0, width, height);
      glActiveTexture(GL_TEXTURE0);
      glBindTexture(GL_TEXTURE_2D, c.texture);
      if (c.opaque) glDisable(GL_BLEND);
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(6 * c.rects.size()), GL_UNSIGNED_INT,
                     reinterpret_cast<void*>(static_cast<size_t>(composite) * 4));
      glEnable(GL_BLEND);
      ++stats.drawCalls;
      ++stats.uiBatches;
      stats.uiCachedItems = static_cast<int>(cached);
    } else {
      glBindFramebuffer(GL_FRAMEBUFFER, out);
    }
    const uint32_t total = cached > 0 ? composite : static_cast<uint32_t>(ui.indices().size());
    DrawUiIndices(from, total, width, height);
    stats.uiVertices += static_cast<int>(ui.vertices().size());
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
  }
};

// ---------------------------------------------------------------- public face

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}
// Defined here, where Impl is a complete type, as the unique_ptr needs for deleting it. Impl's
// destructor calls Destroy, so the context should still be current when the renderer goes away.
Renderer::~Renderer() = default;

bool Renderer::Init() { return impl_->Init(); }
bool Renderer::initialized() const { return impl_->ready; }
std::string Renderer::description() const { return impl_->description; }
const RenderStats& Renderer::stats() const { return impl_->stats; }

// Draws a single camera into its texture or the window, at full size. It neither resets the
// statistics nor renews the shadow map, so it uses the shadow state that the last RenderFrame
// left.
void Renderer::RenderCamera(Camera& camera, int width, int height) {
  if (!impl_->ready) return;
  impl_->DrawCamera(camera, 0, width, height);
}

void Renderer::RenderUi(const std::vector<ui::UiDrawItem>& items, int width, int height) {
  if (!impl_->ready) return;
  impl_->DrawUi(items, 0, width, height);
}

void Renderer::RenderFrame(int width, int height, const std::vector<ui::UiDrawItem>* ui) {
  Impl& d = *impl_;
  if (!d.ready) return;
  d.stats = {};
  d.ProcessReleases();
  // The first frame draws fills with the picture program (the same colours); the fill
  // program is compiled once that frame has gone out, so start-up compiles only what the
  // first frame cannot do without.
  if (d.framesDrawn++ > 0 && d.fillBuilt == Impl::Built::No) d.EnsureFillProgram();
  const auto& cameras = Camera::allCameras();
  // The sun's shadow map follows the main camera (or the first one drawing to the screen).
  d.shadowsOn = false;
  d.softShadows = settings_.softShadows;
  // A frame of widgets only (the menus, the first frame of all) neither makes nor clears the
  // sun's map, nor compiles its program.
  const bool anyGeometry = d.AnyGeometry();
  if (settings_.shadowMapSize > 0 && anyGeometry) {
    const Camera* view = Camera::main();
    if (!view || view->targetTexture)
      for (Camera* c : cameras)
        if (!c->targetTexture) {
          view = c;
          break;
        }
    if (view) d.DrawShadowMap(*view, std::clamp(settings_.shadowMapSize, 256, 4096));
  }
  // Cameras drawing into textures first, so the screen's cameras and widgets can show them.
  for (Camera* c : cameras)
    if (c->targetTexture) d.DrawCamera(*c, 0, width, height);

  // The quality level decides where the screen's cameras draw: straight into the window, or
  // into a scaled and multisampled target stretched onto it afterwards.
  // With no camera on the screen (the menus) there is nothing to scale or smooth, so the
  // interface goes straight onto the cleared window; with cameras that draw no geometry,
  // multisampling would smooth no edge.
  // A camera with no geometry only clears: nothing to draw smaller, smooth or filter.
  bool screenCamera = false;
  for (Camera* c : cameras) screenCamera = screenCamera || !c->targetTexture;
  const bool geometry = screenCamera && anyGeometry;
  const float scale = geometry ? std::clamp(settings_.resolutionScale, 0.25f, 1.0f) : 1.0f;
  const int samples = geometry ? settings_.msaaSamples : 0;
  const int sw = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * scale)));
  const int sh = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * scale)));
  // Geometry is always drawn into the scene target, even at the window's size: depth-tested
  // drawing into the window's own surface costs llvmpipe about twice as much (the farm frame:
  // 55 against 30 ms of CPU at two threads), and one copy onto the window is cheap. The
  // interface alone goes straight onto the window.
  const bool target =
      geometry && !(settings_.sceneIntoWindow && sw == width && sh == height && samples < 2);
  if (!target && d.scene.fbo) d.FreeSceneTarget();
  const bool offscreen = target && d.EnsureSceneTarget(sw, sh, samples, width, height);
  d.stats.sceneTarget = offscreen;
  const GLuint fbo = offscreen ? d.scene.fbo : 0;
  const int fw = offscreen ? sw : width, fh = offscreen ? sh : height;

  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glViewport(0, 0, fw, fh);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  for (Camera* c : cameras)
    if (!c->targetTexture) d.DrawCamera(*c, fbo, fw, fh);
  if (offscreen) d.ResolveSceneTarget(0, width, height);
  if (ui) d.DrawUi(*ui, 0, width, height);
}

// Copies the window's framebuffer into an image with its top row first. When it returns false, out
// is left as it was.
bool Renderer::ReadPixels(int width, int height, Image& out) {
  if (!impl_->ready || width <= 0 || height <= 0) return false;
  // Older errors are taken off first, so the check after glReadPixels speaks for the reading
  // alone.
  impl_->ReportErrors("drawing the frame");
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  Image img(width, height);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
  if (glGetError() != GL_NO_ERROR) return false;
  // GL's first row is the bottom one.
  const size_t row = static_cast<size_t>(width) * 4;
  std::vector<uint8_t> tmp(row);
  // Swaps rows from both ends towards the middle. With 5 rows, 0 trades with 4 and 1 with 3, while
  // row 2 stays where it is.
  for (int y = 0; y < height / 2; ++y) {
    uint8_t* a = img.at(0, y);
    uint8_t* b = img.at(0, height - 1 - y);
    std::memcpy(tmp.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, tmp.data(), row);
  }
  out = std::move(img);
  return true;
}

// Reads a texture back from GL, making or uploading it first if needed. The colours of an ordinary
// image come back premultiplied, as Prepare stored them, not as they were in its pixels. When it
// returns false, out is left as it was.
bool Renderer::ReadTexture(Texture& texture, Image& out) {
  Impl& d = *impl_;
  if (!d.ready) return false;
  d.ReportErrors("drawing the frame");
  d.Prepare(texture);
  GLuint fbo = texture.glFramebuffer;
  GLuint temp = 0;
  // GL ES can read pixels only from a framebuffer, so a texture without its own is attached to a
  // temporary one, which is deleted after the read.
  if (!fbo) {
    glGenFramebuffers(1, &temp);
    glBindFramebuffer(GL_FRAMEBUFFER, temp);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture.glId, 0);
  } else {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  }
  // The lower limit of 1 matches the single white texel that Prepare uploads for an empty image.
  const int w = std::max(1, texture.isRenderTarget() ? texture.width() : texture.pixels.width);
  const int h = std::max(1, texture.isRenderTarget() ? texture.height() : texture.pixels.height);
  Image img(w, h);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
  const bool ok = glGetError() == GL_NO_ERROR;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (temp) glDeleteFramebuffers(1, &temp);
  if (!ok) return false;
  // Render targets hold their bottom row first; uploaded images their top row.
  if (texture.isRenderTarget()) {
    const size_t row = static_cast<size_t>(w) * 4;
    std::vector<uint8_t> tmp(row);
    for (int y = 0; y < h / 2; ++y) {
      std::memcpy(tmp.data(), img.at(0, y), row);
      std::memcpy(img.at(0, y), img.at(0, h - 1 - y), row);
      std::memcpy(img.at(0, h - 1 - y), tmp.data(), row);
    }
  }
  out = std::move(img);
  return true;
}

}  // namespace engine
