// The sprite table. Each sprite keeps its own texture; the renderer batches by texture.
#include "platform/render/sprite.hpp"

#include <map>
#include <memory>
#include <set>

#include "platform/core/log.hpp"
#include "platform/render/gpu_resources.hpp"

namespace engine {

// One generation number covers all three handles, since the framebuffer and depth buffer belong to
// the same texture object. Copies of a sprite share the texture by pointer, so this runs when the
// last holder lets go.
Texture::~Texture() {
  gpu::Release(gpu::Kind::Texture, glId, glGeneration);
  gpu::Release(gpu::Kind::Framebuffer, glFramebuffer, glGeneration);
  gpu::Release(gpu::Kind::Renderbuffer, glDepth, glGeneration);
}

// The size is read into the texture before the image is moved from.
TexturePtr MakeTexture(Image image) {
  auto t = std::make_shared<Texture>(image.width, image.height, false);
  t->pixels = std::move(image);
  return t;
}

// The size must be given up front because the painter has not run yet, and layout reads sprite
// sizes without the picture.
TexturePtr MakePaintedTexture(int width, int height, std::function<Image()> paint) {
  auto t = std::make_shared<Texture>(width, height, false);
  t->painter = std::move(paint);
  return t;
}

// Starts with neither pixels nor a painter, unlike the two makers above.
TexturePtr MakeRenderTexture(int width, int height) {
  return std::make_shared<Texture>(width, height, true);
}

namespace Sprites {
namespace {

// The transparent std::less<> lets a string_view be looked up without building a string. The two
// built-in sprites sit outside byName, so Clear() leaves them alive and no registration can
// replace them.
struct Table {
  std::map<std::string, std::unique_ptr<Sprite>, std::less<>> byName;
  std::set<std::string, std::less<>> warned;
  std::unique_ptr<Sprite> white;
  std::unique_ptr<Sprite> fallback;
};

// Built on first use, so registering from another file's static initialiser works. There is no
// lock around it.
Table& T() {
  static Table t;
  return t;
}

std::unique_ptr<Sprite> Make(std::string name, Image image, Vec4 border) {
  auto s = std::make_unique<Sprite>();
  s->name = std::move(name);
  s->w = image.width;
  s->h = image.height;
  s->border = border;
  s->texture = MakeTexture(std::move(image));
  return s;
}

// Images may hold the old sprite: a replacement goes into its place, never frees it.
const Sprite* Put(std::unique_ptr<Sprite> s) {
  // The name is copied because the sprite keeps its own while the map takes this one as key.
  std::string name = s->name;
  auto& slot = T().byName[std::move(name)];
  // Assigning into the existing object keeps its address, so pointers handed out earlier show the
  // new picture; the old texture loses this sprite's reference.
  if (slot)
    *slot = std::move(*s);
  else
    slot = std::move(s);
  return slot.get();
}

}  // namespace

const Sprite* Register(std::string name, Image image, Vec4 border) {
  return Put(Make(name, std::move(image), border));
}

const Sprite* RegisterPainted(std::string name, int width, int height, std::function<Image()> paint,
                              Vec4 border) {
  auto s = std::make_unique<Sprite>();
  s->name = std::move(name);
  s->w = width;
  s->h = height;
  s->border = border;
  s->texture = MakePaintedTexture(width, height, std::move(paint));
  return Put(std::move(s));
}

const Sprite* RegisterRegion(std::string name, TexturePtr texture, int x, int y, int w, int h,
                             Vec4 border) {
  // The sprite's size is that of the rectangle, not of the shared texture.
  auto s = std::make_unique<Sprite>();
  s->name = std::move(name);
  s->texture = std::move(texture);
  s->x = x;
  s->y = y;
  s->w = w;
  s->h = h;
  s->border = border;
  return Put(std::move(s));
}

const Sprite* Find(std::string_view name) {
  auto& t = T();
  auto it = t.byName.find(name);
  return it == t.byName.end() ? nullptr : it->second.get();
}

const Sprite* Fallback() {
  auto& t = T();
  if (!t.fallback) {
    Image img(16, 16);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) {
        // Four-pixel squares: (0, 0) sums to 0 and is magenta, (4, 0) sums to 1 and is dark.
        const bool on = ((x / 4) + (y / 4)) % 2 == 0;
        uint8_t* p = img.at(x, y);
        p[0] = on ? 255 : 40;
        p[1] = 0;
        p[2] = on ? 255 : 40;
        p[3] = 255;
      }
    t.fallback = Make("fallback", std::move(img), Vec4(0));
  }
  return t.fallback.get();
}

const Sprite* Get(std::string_view name) {
  if (const Sprite* s = Find(name)) return s;
  // The insert succeeds the first time a name is missed, which limits the warning to one per name
  // until Clear() empties the set.
  if (T().warned.insert(std::string(name)).second)
    Log::Warningf("Unknown sprite '{}': drawing the fallback", name);
  return Fallback();
}

const Sprite* White() {
  auto& t = T();
  if (!t.white) {
    Image img(4, 4);
    for (auto& b : img.rgba) b = 255;
    t.white = Make("white", std::move(img), Vec4(0));
  }
  return t.white.get();
}

// Frees the registered sprites, so pointers from Find() or Register() must not be used afterwards.
void Clear() {
  auto& t = T();
  t.byName.clear();
  t.warned.clear();
}

bool Alias(std::string alias, std::string_view target) {
  const Sprite* t = Find(target);
  if (!t) {
    Log::Warningf("Sprite alias '{}': no sprite '{}'", alias, target);
    return false;
  }
  // A snapshot of the target: the texture is shared, but registering the target again later leaves
  // the alias on the old picture.
  auto copy = std::make_unique<Sprite>(*t);
  copy->name = alias;
  auto& slot = T().byName[std::move(alias)];
  if (slot)
    *slot = std::move(*copy);
  else
    slot = std::move(copy);
  return true;
}

}  // namespace Sprites
}  // namespace engine
