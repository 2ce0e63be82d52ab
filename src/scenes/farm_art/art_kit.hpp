// The small kit every farm model is made with: coloured unit shapes placed as children, so the
// whole farm shares one rounded, low-poly look and batches into few draws.
#pragma once

#include <string>

#include "platform/core/game_object.hpp"
#include "platform/core/math.hpp"
#include "platform/render/color.hpp"

namespace scenes::farm_art {

// The round shapes come in three weights. The plain ones are for what the player looks at from
// close by (the tractors, the farmer); the "round" ones for mid-sized props seen from the
// field (tree crowns, animals), coarser past 40 m; the "low" ones for small things repeated
// by the hundred (crops, furrows, legs), coarser still past 22 m.
enum Shape {
  kBox = 0,
  kCylinder,
  kCone,
  kSphere,
  kTorus,
  kRoundSphere,
  kRoundCone,
  kLowSphere,
  kLowCylinder,
  kLowCone,
  kLowTorus
};

// An empty placed child.
engine::GameObject& Node(engine::Transform& parent, std::string name, engine::Vec3 position);

// A coloured shape of `size` (full extents; a cylinder's size.y is its full height).
engine::GameObject& Part(engine::Transform& parent, std::string name, engine::Vec3 position,
                         engine::Vec3 size, engine::Color color, Shape shape = kBox);

// Same, turned by Euler angles in degrees.
engine::GameObject& PartRot(engine::Transform& parent, std::string name, engine::Vec3 position,
                            engine::Vec3 size, engine::Color color, Shape shape,
                            engine::Vec3 euler);

// Keeps every mesh under `root` (inactive children included) out of the sun's shadow map: flat
// or small things whose shadow is hardly seen but would cost a second pass over their
// triangles. Returns `root`.
engine::GameObject& NoShadows(engine::GameObject& root);

// A tyre with a hub lying along X, centred at `position`.
engine::GameObject& Wheel(engine::Transform& parent, std::string name, engine::Vec3 position,
                          float radius, float width, engine::Color hub);

namespace palette {
inline constexpr engine::Color kTyre = engine::Color::Hex(0x2b2b2b);
inline constexpr engine::Color kSteel = engine::Color::Hex(0xb9c0c7);
inline constexpr engine::Color kDarkSteel = engine::Color::Hex(0x5d646b);
inline constexpr engine::Color kGlass = engine::Color::Hex(0x9fd3e6);
inline constexpr engine::Color kSkin = engine::Color::Hex(0xf0c29a);
inline constexpr engine::Color kDenim = engine::Color::Hex(0x3c5f9c);
inline constexpr engine::Color kShirt = engine::Color::Hex(0xd2463c);
inline constexpr engine::Color kStraw = engine::Color::Hex(0xe8c766);
inline constexpr engine::Color kWood = engine::Color::Hex(0x9a6a3d);
inline constexpr engine::Color kDarkWood = engine::Color::Hex(0x6b4a2b);
inline constexpr engine::Color kBarnRed = engine::Color::Hex(0xb5372f);
inline constexpr engine::Color kWhite = engine::Color::Hex(0xf4f1ea);
inline constexpr engine::Color kLeaf = engine::Color::Hex(0x4f9a3a);
inline constexpr engine::Color kDarkLeaf = engine::Color::Hex(0x3a7a30);
inline constexpr engine::Color kGrass = engine::Color::Hex(0x7cb85a);
inline constexpr engine::Color kSoil = engine::Color::Hex(0x7a5232);
inline constexpr engine::Color kGrain = engine::Color::Hex(0xe9c45a);
inline constexpr engine::Color kWater = engine::Color::Hex(0x4aa3df);
inline constexpr engine::Color kArrow = engine::Color::Hex(0xffd23f);
}  // namespace palette

}  // namespace scenes::farm_art
