// The one seeded random generator. Same seed, same run.
#pragma once

#include <cstdint>

#include "platform/core/math.hpp"

namespace engine {

namespace Random {
void InitState(uint64_t seed);
// Integers: min inclusive, max exclusive (max <= min gives min).
int Range(int min, int maxExclusive);
// Floats: both ends inclusive.
float Range(float min, float max);
float value();  // 0..1 inclusive
Vec3 insideUnitSphere();
Vec2 insideUnitCircle();
Vec3 onUnitSphere();
uint64_t NextBits();
}  // namespace Random

}  // namespace engine
