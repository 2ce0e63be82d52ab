// Vector and rotation helpers in the game's frame: +X right, +Y up, +Z forward, angles in degrees.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

namespace Vector3 {
inline constexpr Vec3 zero{0, 0, 0};
inline constexpr Vec3 one{1, 1, 1};
inline constexpr Vec3 up{0, 1, 0};
inline constexpr Vec3 down{0, -1, 0};
inline constexpr Vec3 forward{0, 0, 1};
inline constexpr Vec3 back{0, 0, -1};
inline constexpr Vec3 right{1, 0, 0};
inline constexpr Vec3 left{-1, 0, 0};

float Distance(Vec3 a, Vec3 b);
// Moves from current toward target by at most maxDelta, never past it.
Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDelta);
Vec3 Lerp(Vec3 a, Vec3 b, float t);  // t clamped to 0..1
Vec3 Normalize(Vec3 v);              // zero stays zero
float Angle(Vec3 from, Vec3 to);     // degrees, 0..180
}  // namespace Vector3

namespace Mathf {
inline constexpr float PI = 3.14159265358979f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
float Clamp(float v, float lo, float hi);
float Clamp01(float v);
float Lerp(float a, float b, float t);  // t clamped
float MoveTowards(float current, float target, float maxDelta);
float MoveTowardsAngle(float current, float target, float maxDelta);
float DeltaAngle(float current, float target);
float Repeat(float t, float length);
bool Approximately(float a, float b);
}  // namespace Mathf

namespace Rotation {
// Euler angles in degrees applied as Z, then X, then Y (roll, pitch, yaw).
Quat Euler(Vec3 degrees);
Quat Euler(float x, float y, float z);
Vec3 ToEuler(Quat q);  // each in [0, 360)
Quat AngleAxis(float degrees, Vec3 axis);
Quat LookRotation(Vec3 forward, Vec3 up = Vector3::up);
Quat RotateTowards(Quat from, Quat to, float maxDegrees);
Quat Slerp(Quat a, Quat b, float t);
float Angle(Quat a, Quat b);
inline Quat Identity() { return Quat(1, 0, 0, 0); }
}  // namespace Rotation

}  // namespace engine
