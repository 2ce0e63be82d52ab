// PNG encoding and decoding through stb.
#include "platform/render/image_io.hpp"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <cstring>

#include "platform/core/log.hpp"

namespace engine {

// Moves whole RGBA images between memory and PNG files, refusing to write one whose pixel buffer
// is smaller than its dimensions claim.
bool WritePng(const std::string& path, const Image& image) {
  if (image.width <= 0 || image.height <= 0 ||
      image.rgba.size() < static_cast<size_t>(image.width) * image.height * 4) {
    Log::Errorf("Cannot write '{}': the image is empty", path);
    return false;
  }
  const int ok = stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(),
                                image.width * 4);
  if (!ok) Log::Errorf("Cannot write '{}'", path);
  return ok != 0;
}

bool ReadPng(const std::string& path, Image& out) {
  int w = 0, h = 0, n = 0;
  // The final 4 forces four channels whatever the file holds; n receives the file's own count.
  unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
  if (!data) return false;
  Image img(w, h);
  std::memcpy(img.rgba.data(), data, img.rgba.size());
  stbi_image_free(data);
  // Assigned only after decoding succeeds, so a failed read leaves out untouched.
  out = std::move(img);
  return true;
}

}  // namespace engine
