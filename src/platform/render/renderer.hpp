// The GL ES 3.0 renderer: every camera in depth order (instanced meshes under the sun,
// particles), then the interface over them. It needs a current GL context; the backends in
// platform/app create one and call it once a frame. Nothing here is used headless.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/render/texture.hpp"
#include "platform/ui/ui_draw_list.hpp"

namespace engine {

class Camera;

// How the screen's cameras are drawn; the backend fills it from the quality level.
struct RenderQuality {
  float resolutionScale = 1.0f;  // scene size relative to the window; the interface stays sharp
  int msaaSamples = 0;           // 0 or 1 = no multisampling
  int shadowMapSize = 0;         // texels per side of the sun's shadow map; 0 = no shadows
  bool softShadows = false;      // four filtered taps per pixel instead of one
  // Geometry straight into the window when nothing is scaled or multisampled. The page sets
  // it: a browser's canvas is already an offscreen buffer, and the copy out of a scene target
  // cost its software rasteriser more than the scene itself.
  bool sceneIntoWindow = false;
};

struct RenderStats {
  int cameras = 0;
  int drawCalls = 0;         // every draw call of the frame, interface included
  int meshBatches = 0;       // instanced mesh draws
  int meshInstances = 0;     // renderers drawn (after culling), summed over cameras
  int culled = 0;            // renderers outside a camera's view
  int shadowCasters = 0;     // renderers drawn into the sun's shadow map
  int shadowReceivers = 0;   // renderers drawn by the cameras with the shadow lookup
  int triangles = 0;         // mesh triangles drawn by the cameras (levels of detail applied)
  int shadowTriangles = 0;   // mesh triangles drawn into the shadow map
  bool sceneTarget = false;  // the screen's cameras drew into the scaled or multisampled target
  int particles = 0;
  int uiBatches = 0;
  int uiVertices = 0;
  int uiCachedItems = 0;  // first draw items shown from the interface's cached picture
  int uiCacheDraws = 0;   // times that picture was drawn again this frame
};

class Renderer {
 public:
  Renderer();
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Compiles the shaders and makes the buffers under the current context. False (with a log
  // line) when the context cannot run them.
  bool Init();
  bool initialized() const;
  // "GL version | renderer" of the context, for the log.
  std::string description() const;

  // The whole frame into the default framebuffer of the given size: cameras, then `ui`.
  // With no camera the frame is cleared to black first.
  void RenderFrame(int width, int height, const std::vector<ui::UiDrawItem>* ui);
  void RenderCamera(Camera& camera, int width, int height);
  void RenderUi(const std::vector<ui::UiDrawItem>& items, int width, int height);

  // The default framebuffer as an image, top row first. False when reading fails.
  bool ReadPixels(int width, int height, Image& out);
  // A texture's pixels as an image (render targets included), top row first.
  bool ReadTexture(Texture& texture, Image& out);

  const RenderStats& stats() const;
  void SetQuality(const RenderQuality& quality) { settings_ = quality; }
  const RenderQuality& quality() const { return settings_; }

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  RenderQuality settings_;
};

}  // namespace engine
