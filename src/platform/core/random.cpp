// xoshiro256** seeded by splitmix64: the same numbers on every compiler and library.
#include "platform/core/random.hpp"

#include <cmath>

namespace engine::Random {
namespace {

// Holds one sequence of random numbers, shared by all callers through g_state. A seed is stretched
// into four state words; NextBits returns a number and steps the state, and the ranges, fractions
// and vectors are all built on it. Each draw therefore shifts what later callers get. Without
// InitState, a fixed seed makes the sequence repeat.
struct State {
  uint64_t s[4];
};

uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9e3779b97f4a7c15ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

State Seeded(uint64_t seed) {
  State st{};
  for (auto& v : st.s) v = SplitMix(seed);
  return st;
}

State g_state = Seeded(0x5eedf0770ull);

uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

}  // namespace

void InitState(uint64_t seed) { g_state = Seeded(seed); }

uint64_t NextBits() {
  auto& s = g_state.s;
  const uint64_t result = Rotl(s[1] * 5, 7) * 9;
  const uint64_t t = s[1] << 17;
  s[2] ^= s[0];
  s[3] ^= s[1];
  s[1] ^= s[2];
  s[0] ^= s[3];
  s[2] ^= t;
  s[3] = Rotl(s[3], 45);
  return result;
}

int Range(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  // Widening to 64 bits keeps the span from overflowing: -2000000000 to 2000000000 spans
  // 4000000000, too much for an int.
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
  return static_cast<int>(min + static_cast<int64_t>(NextBits() % span));
}

float value() {
  // 24 random bits over 2^24 - 1 so both 0 and 1 can come out.
  return static_cast<float>(NextBits() >> 40) / static_cast<float>((1u << 24) - 1);
}

float Range(float min, float max) { return min + (max - min) * value(); }

// Redraws from the enclosing cube until a point falls in the ball, so the number of draws used
// varies.
Vec3 insideUnitSphere() {
  for (;;) {
    Vec3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}

Vec2 insideUnitCircle() {
  for (;;) {
    Vec2 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}

Vec3 onUnitSphere() {
  for (;;) {
    Vec3 p = insideUnitSphere();
    const float l = glm::length(p);
    // A point almost at the centre is redrawn, as its length is too small to divide by.
    if (l > 1e-4f) return p / l;
  }
}

}  // namespace engine::Random
