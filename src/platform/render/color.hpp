// Colours as the game writes them: straight (not premultiplied) RGBA floats in 0..1.
#pragma once

#include <cstdint>

#include "platform/core/math.hpp"

namespace engine {

// Keeps a colour as four plain floats with arithmetic that also works in constant expressions,
// which is what lets the named colours below be constexpr. Bytes, packed integers and vectors are
// turned into floats on the way in, and vec() hands the channels back as one vector. No channel is
// clamped, so a scaled or multiplied colour may leave 0..1.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
  explicit constexpr Color(Vec4 v) : r(v.x), g(v.y), b(v.z), a(v.w) {}

  // 0xRRGGBB, fully opaque.
  static constexpr Color Hex(uint32_t rgb, float alpha = 1.0f) {
    // 0xFF8000 gives r = 255/255 = 1, g = 128/255 or about 0.502, and b = 0.
    return {static_cast<float>((rgb >> 16) & 0xff) / 255.0f,
            static_cast<float>((rgb >> 8) & 0xff) / 255.0f, static_cast<float>(rgb & 0xff) / 255.0f,
            alpha};
  }
  static constexpr Color Bytes(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
  }

  constexpr Vec4 vec() const { return {r, g, b, a}; }
  constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
  // Same hue, scaled brightness; alpha untouched.
  constexpr Color Scaled(float k) const { return {r * k, g * k, b * k, a}; }
  constexpr bool operator==(const Color&) const = default;

  static constexpr Color Lerp(Color x, Color y, float t) {
    // Held to 0..1, so t = 1.5 gives y instead of overshooting it.
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
            x.a + (y.a - x.a) * t};
  }
};

constexpr Color operator*(Color x, Color y) { return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a}; }

namespace Colors {
inline constexpr Color white{1, 1, 1, 1};
inline constexpr Color black{0, 0, 0, 1};
// Lerping white towards this darkens on the way, since rgb falls too; WithAlpha(0) keeps the
// colour.
inline constexpr Color clear{0, 0, 0, 0};
inline constexpr Color red{1, 0, 0, 1};
inline constexpr Color green{0, 1, 0, 1};
inline constexpr Color blue{0, 0, 1, 1};
inline constexpr Color yellow{1, 0.92f, 0.016f, 1};
inline constexpr Color gray{0.5f, 0.5f, 0.5f, 1};
}  // namespace Colors

}  // namespace engine
