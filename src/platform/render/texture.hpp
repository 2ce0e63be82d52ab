// Pictures the renderer can draw: CPU images, GPU textures and render targets.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// RGBA8 pixels, row 0 at the top.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
  Image() = default;
  Image(int w, int h) : width(w), height(h), rgba(static_cast<size_t>(w) * h * 4, 0) {}
  uint8_t* at(int x, int y) { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
  const uint8_t* at(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

// A texture the renderer owns. Headless builds keep the size and the CPU pixels only.
// A render target is a texture a camera draws into (shown by a raw image, for example).
class Texture {
 public:
  Texture(int width, int height, bool renderTarget)
      : width_(width), height_(height), renderTarget_(renderTarget) {}
  virtual ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;
  int width() const { return width_; }
  int height() const { return height_; }
  bool isRenderTarget() const { return renderTarget_; }
  // Renderer-side handle (0 while not uploaded or headless).
  uint32_t glId = 0;
  uint32_t glFramebuffer = 0;
  uint32_t glDepth = 0;
  // The GL context the handles belong to (see gpu_resources.hpp); 0 = none yet.
  uint32_t glGeneration = 0;
  // CPU copy for textures made from images; the renderer uploads it when it has a GL context.
  // A texture made with a painter has none until its picture is first wanted (see image()).
  Image pixels;
  // Paints `pixels` on first use; a run that never draws (headless) never pays for it.
  std::function<Image()> painter;
  // The picture, painted first if it is still pending.
  const Image& image() {
    if (painter) {
      pixels = painter();
      painter = nullptr;
      dirty = true;
    }
    return pixels;
  }
  bool dirty = true;
  // Changes whenever the renderer uploads new pixels or a camera draws into it: a cached
  // picture drawn from it is stale once this moves.
  uint64_t revision = 0;
  // Smooth sampling (and mipmaps for images); false keeps hard pixel edges.
  bool smooth = true;
  // Mipmaps for images drawn smaller than they are; off for atlases whose texels are data.
  bool mipmaps = true;

 private:
  int width_;
  int height_;
  bool renderTarget_;
};

using TexturePtr = std::shared_ptr<Texture>;

TexturePtr MakeTexture(Image image);
// A texture of the given size whose pixels `paint` makes the first time they are wanted.
TexturePtr MakePaintedTexture(int width, int height, std::function<Image()> paint);
TexturePtr MakeRenderTexture(int width, int height);

}  // namespace engine
