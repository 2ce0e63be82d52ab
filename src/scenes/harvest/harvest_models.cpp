// Procedural models of the harvest scene, made from the renderer's unit shapes.
#include "scenes/harvest/harvest_models.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "harvest/level/pick_up_item.hpp"
#include "harvest/level/player.hpp"
#include "platform/render/mesh.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "scenes/farm_art/art_kit.hpp"
#include "scenes/farm_art/world_models.hpp"

namespace scenes::harvest {

namespace {

// A shape without a case, kBox among them, gets the box, so an unknown number still draws
// something.
const engine::MeshPtr& MeshOf(int shape) {
  switch (shape) {
    case kCylinder:
      return engine::Meshes::UnitCylinder();
    case kCone:
      return engine::Meshes::UnitCone();
    case kSphere:
      return engine::Meshes::UnitSphere();
    case kTorus:
      return engine::Meshes::UnitTorus();
    default:
      return engine::Meshes::UnitBox();
  }
}

constexpr engine::Color kTyre = engine::Color::Hex(0x2b2b2b);
constexpr engine::Color kHub = engine::Color::Hex(0xd8d8d8);
constexpr engine::Color kGlass = engine::Color::Hex(0x9fd3e6);
constexpr engine::Color kSteel = engine::Color::Hex(0xb9c0c7);

// Plants and pick-ups stand by the hundred and are small on screen: the coarse round shapes
// and no shadow pass keep a full field cheap to draw without changing its look.
const engine::MeshPtr& SmallMeshOf(int shape) {
  // Box and torus have no coarse form here and fall back to MeshOf.
  switch (shape) {
    case kCylinder:
      return engine::Meshes::LowCylinder();
    case kCone:
      return engine::Meshes::LowCone();
    case kSphere:
      return engine::Meshes::LowSphere();
    default:
      return MeshOf(shape);
  }
}

// Declared ahead because SmallPart calls it before its definition.
engine::GameObject& Node(engine::GameObject& parent, std::string name, engine::Vec3 position);

// The counterpart of Part for things that stand in great numbers: the same placing and sizing, but
// with the coarse meshes and no shadow.
engine::GameObject& SmallPart(engine::GameObject& parent, std::string name, engine::Vec3 position,
                              engine::Vec3 size, engine::Color color, int shape = kBox) {
  engine::GameObject& part = Node(parent, std::move(name), position);
  // The coarse cylinder is treated as two units tall, like the full one. A stalk asked to be 0.4
  // high gets a Y scale of 0.2. Without the halving cylinders would come out twice as long as
  // asked.
  if (shape == kCylinder) size.y *= 0.5f;
  part.transform().SetLocalScale(size);
  auto& renderer = part.AddComponent<engine::MeshRenderer>(SmallMeshOf(shape), color);
  renderer.castShadows = false;
  return part;
}

// An empty node to hang parts on. The position is local, so it moves, turns and scales with the
// parent.
engine::GameObject& Node(engine::GameObject& parent, std::string name, engine::Vec3 position) {
  engine::GameObject& node = engine::GameObject::Create(std::move(name), &parent.transform());
  node.transform().SetLocalPosition(position);
  return node;
}

// A wheel turning about the axle's X axis: a tyre and a hub, lying along X.
void Wheel(engine::GameObject& axle, float x, float radius, float width) {
  // The width goes into the cylinder's Y, its long axis, and the quarter turn about Z then lays
  // that axis along X. The scale applies before the turn, so the sizes are given as if the wheel
  // lay flat.
  engine::GameObject& tyre = Part(axle, "Tyre", engine::Vec3(x, 0, 0),
                                  engine::Vec3(radius * 2, width, radius * 2), kTyre, kCylinder);
  tyre.transform().SetLocalRotation(engine::Rotation::Euler(0, 0, 90));
  // The hub is pushed outwards, towards the sign of `x`, or it would be hidden in the tyre. For a
  // width of 0.16 it is shifted by 0.048 and is 0.08 thick, so its outer face lies at 0.088, just
  // past the tyre's at 0.08.
  engine::GameObject& hub =
      Part(axle, "Hub", engine::Vec3(x + (x > 0 ? width * 0.3f : -width * 0.3f), 0, 0),
           engine::Vec3(radius, width * 0.5f, radius), kHub, kCylinder);
  hub.transform().SetLocalRotation(engine::Rotation::Euler(0, 0, 90));
}

// The node sits one radius above the ground, so the tyres touch y = 0 and the node's X axis is the
// line both wheels turn about. Turning the node turns the pair, which is why the views are given
// axles rather than wheels.
engine::GameObject& Axle(engine::GameObject& root, std::string name, float z, float radius,
                         float halfTrack) {
  engine::GameObject& axle = Node(root, std::move(name), engine::Vec3(0, radius, z));
  Wheel(axle, halfTrack, radius, 0.16f);
  Wheel(axle, -halfTrack, radius, 0.16f);
  return axle;
}

// A cutting disc with blades, spinning about its own up axis.
engine::Transform* Knife(engine::GameObject& root, float x, engine::Color accent) {
  // Height and forward position are fixed, so the knives of a vehicle line up across its front and
  // the caller chooses `x` alone.
  engine::GameObject& knife = Node(root, "Knife", engine::Vec3(x, 0.16f, 0.72f));
  Part(knife, "Disc", engine::Vec3(0), engine::Vec3(0.3f, 0.04f, 0.3f), kSteel, kCylinder);
  // The two crossed blades are 0.36 long and reach 0.03 past the disc on both sides. A plain round
  // disc would look still while spinning; the blades make the turn visible.
  Part(knife, "BladeA", engine::Vec3(0, 0.03f, 0), engine::Vec3(0.36f, 0.02f, 0.05f), accent);
  Part(knife, "BladeB", engine::Vec3(0, 0.03f, 0), engine::Vec3(0.05f, 0.02f, 0.36f), accent);
  return &knife.transform();
}

// Body, axles and knives are separate nodes under the root, because the view takes them as
// separate moving parts. They have to exist before SetParts at the end.
void BuildForager(engine::GameObject& root, const Game::Config::PlayerConfig& config) {
  const engine::Color body(config.BodyColor);
  const engine::Color accent(config.AccentColor);
  // Hull, cabin, roof and exhaust hang on this node, so the view can move them as one without the
  // wheels. Their positions are relative to its height of 0.42.
  engine::GameObject& bodyNode = Node(root, "Body", engine::Vec3(0, 0.42f, 0));
  Part(bodyNode, "Hull", engine::Vec3(0, 0, -0.05f), engine::Vec3(0.7f, 0.4f, 0.95f), body);
  Part(bodyNode, "Cabin", engine::Vec3(0, 0.38f, -0.15f), engine::Vec3(0.5f, 0.36f, 0.45f), kGlass);
  Part(bodyNode, "Roof", engine::Vec3(0, 0.58f, -0.15f), engine::Vec3(0.56f, 0.05f, 0.5f), body);
  Part(bodyNode, "Exhaust", engine::Vec3(0.22f, 0.4f, 0.2f), engine::Vec3(0.06f, 0.5f, 0.06f),
       kTyre, kCylinder);
  // The header hangs on the root, so it does not follow the movement of the body node.
  Part(root, "Header", engine::Vec3(0, 0.2f, 0.55f), engine::Vec3(0.95f, 0.1f, 0.14f), accent);
  engine::GameObject& front = Axle(root, "WheelsFront", 0.28f, 0.2f, 0.38f);
  engine::GameObject& back = Axle(root, "WheelsBack", -0.35f, 0.24f, 0.38f);
  // The lists are split by the sign of x, two knives a side. With blades reaching 0.18 from the
  // centre, the four sweep from -0.56 to 0.56 and overlap their neighbours, so no strip is left
  // between them.
  std::vector<engine::Transform*> right{Knife(root, 0.16f, accent), Knife(root, 0.38f, accent)};
  std::vector<engine::Transform*> left{Knife(root, -0.16f, accent), Knife(root, -0.38f, accent)};
  auto& view = root.AddComponent<Game::Level::Player::PlayerForagerView>();
  // The defaults barely turn the parts of this model; its wheels and discs are small.
  view.WheelsSpeed = 240.0f;
  view.KnifeSpeed = 180.0f;
  // The order is body, front axle, back axle, right knives, left knives. Axles share one type and
  // so do the two lists, so a swapped pair would still compile. The lists are moved out and must
  // not be used afterwards.
  view.SetParts(bodyNode.transform(), front.transform(), back.transform(), std::move(right),
                std::move(left));
}

// Built like the forager, but with a reel across the front in place of knives, and so with the
// harvester view.
void BuildHarvester(engine::GameObject& root, const Game::Config::PlayerConfig& config) {
  const engine::Color body(config.BodyColor);
  const engine::Color accent(config.AccentColor);
  engine::GameObject& bodyNode = Node(root, "Body", engine::Vec3(0, 0.5f, -0.05f));
  Part(bodyNode, "Hull", engine::Vec3(0), engine::Vec3(0.8f, 0.5f, 1.0f), body);
  Part(bodyNode, "Tank", engine::Vec3(0, 0.32f, -0.25f), engine::Vec3(0.6f, 0.22f, 0.4f), body);
  Part(bodyNode, "Cabin", engine::Vec3(0, 0.45f, 0.22f), engine::Vec3(0.5f, 0.4f, 0.38f), kGlass);
  Part(bodyNode, "Roof", engine::Vec3(0, 0.67f, 0.22f), engine::Vec3(0.56f, 0.05f, 0.44f), body);
  Part(bodyNode, "Spout", engine::Vec3(0.36f, 0.4f, -0.2f), engine::Vec3(0.5f, 0.07f, 0.07f),
       accent);
  Part(root, "HeaderFrame", engine::Vec3(0, 0.3f, 0.62f), engine::Vec3(1.0f, 0.06f, 0.3f), accent);
  // The reel's node keeps its own axes unturned, with X running across the vehicle. The drum and
  // bats are arranged around that axis.
  engine::GameObject& rotor = Node(root, "Rotor", engine::Vec3(0, 0.3f, 0.72f));
  engine::GameObject& drum =
      Part(rotor, "Drum", engine::Vec3(0), engine::Vec3(0.12f, 0.95f, 0.12f), kSteel, kCylinder);
  // The drum alone is turned to lie along X. Turning the rotor node instead would swing the bats
  // out of line with it.
  drum.transform().SetLocalRotation(engine::Rotation::Euler(0, 0, 90));
  for (int i = 0; i < 4; ++i) {
    engine::GameObject& bat = Node(rotor, "Bat", engine::Vec3(0));
    // Each bat node is turned a quarter further about X, so the tine is placed once, 0.13 out from
    // the axis. That clears the drum's radius of 0.06 and leaves the lowest tine about 0.155 above
    // the ground.
    bat.transform().SetLocalRotation(engine::Rotation::Euler(90.0f * static_cast<float>(i), 0, 0));
    Part(bat, "Tine", engine::Vec3(0, 0.13f, 0), engine::Vec3(0.95f, 0.03f, 0.05f), accent);
  }
  // The larger wheels are at the front, beneath the header. Axle takes its height from the radius,
  // so both pairs stand on the ground although they differ in size.
  engine::GameObject& front = Axle(root, "WheelsFront", 0.28f, 0.27f, 0.42f);
  engine::GameObject& back = Axle(root, "WheelsBack", -0.38f, 0.18f, 0.36f);
  auto& view = root.AddComponent<Game::Level::Player::PlayerHarvesterView>();
  // This view takes body, rotor, front axle, back axle. The four are plain transforms, so the
  // compiler does not catch a wrong order.
  view.SetParts(bodyNode.transform(), rotor.transform(), front.transform(), back.transform());
}

// A compact tractor with a disc mower deck: big rear wheels, a short bonnet and an open roll
// frame; the starter vehicle, small and friendly.
void BuildMower(engine::GameObject& root, const Game::Config::PlayerConfig& config) {
  const engine::Color body(config.BodyColor);
  const engine::Color accent(config.AccentColor);
  // Bonnet, seat and the whole roll frame hang here; the deck, axles and knives stay on the root.
  engine::GameObject& bodyNode = Node(root, "Body", engine::Vec3(0, 0.4f, 0));
  Part(bodyNode, "Bonnet", engine::Vec3(0, 0, 0.12f), engine::Vec3(0.42f, 0.3f, 0.62f), body);
  Part(bodyNode, "Grille", engine::Vec3(0, -0.02f, 0.44f), engine::Vec3(0.34f, 0.22f, 0.04f),
       kTyre);
  Part(bodyNode, "Seat", engine::Vec3(0, 0.14f, -0.3f), engine::Vec3(0.3f, 0.1f, 0.26f), kTyre);
  Part(bodyNode, "Fender", engine::Vec3(0, 0.04f, -0.32f), engine::Vec3(0.74f, 0.08f, 0.4f), body);
  Part(bodyNode, "Lamp", engine::Vec3(0, 0.2f, 0.4f), engine::Vec3(0.12f), accent, kSphere);
  // The bars span 0.12 to 0.72 above the body node. The cross bar sits at 0.72 on their tops, and
  // the canopy rests on it, so these heights change together.
  for (float x : {-0.24f, 0.24f}) {
    Part(bodyNode, "RollBar", engine::Vec3(x, 0.42f, -0.42f), engine::Vec3(0.05f, 0.6f, 0.05f),
         kTyre, kCylinder);
  }
  Part(bodyNode, "RollTop", engine::Vec3(0, 0.72f, -0.42f), engine::Vec3(0.54f, 0.06f, 0.06f),
       kTyre);
  Part(bodyNode, "Canopy", engine::Vec3(0, 0.77f, -0.32f), engine::Vec3(0.6f, 0.05f, 0.42f),
       accent);
  Part(root, "Deck", engine::Vec3(0, 0.14f, 0.68f), engine::Vec3(0.9f, 0.08f, 0.3f), accent);
  engine::GameObject& front = Axle(root, "WheelsFront", 0.32f, 0.16f, 0.28f);
  engine::GameObject& back = Axle(root, "WheelsBack", -0.32f, 0.3f, 0.42f);
  // One knife a side, kept in lists because the forager view expects them. The blades take the
  // body colour to stand out against the deck, which has the accent colour.
  std::vector<engine::Transform*> right{Knife(root, 0.22f, body)};
  std::vector<engine::Transform*> left{Knife(root, -0.22f, body)};
  // The mower shares the forager's view, as its moving parts are of the same kinds: a body, two
  // axles and knives on both sides.
  auto& view = root.AddComponent<Game::Level::Player::PlayerForagerView>();
  view.WheelsSpeed = 240.0f;
  view.KnifeSpeed = 200.0f;
  view.SetParts(bodyNode.transform(), front.transform(), back.transform(), std::move(right),
                std::move(left));
}

// A rotor header on a frame across the front, shared by the big rotor models.
engine::GameObject& Rotor(engine::GameObject& root, float z, float width, engine::Color accent,
                          int bats) {
  // The frame lies 0.1 behind the reel's axis, and is 0.05 wider than the reel to reach the side
  // plates.
  Part(root, "HeaderFrame", engine::Vec3(0, 0.3f, z - 0.1f),
       engine::Vec3(width + 0.05f, 0.06f, 0.3f), accent);
  // The side plates are centred 0.02 beyond the ends of the reel, so they close it off whatever
  // `width` the caller picks.
  Part(root, "HeaderSideL", engine::Vec3(-width * 0.5f - 0.02f, 0.34f, z),
       engine::Vec3(0.05f, 0.2f, 0.3f), accent);
  Part(root, "HeaderSideR", engine::Vec3(width * 0.5f + 0.02f, 0.34f, z),
       engine::Vec3(0.05f, 0.2f, 0.3f), accent);
  // The tines reach 0.155 from this axis, so at a height of 0.32 the lowest one passes about 0.165
  // above the ground.
  engine::GameObject& rotor = Node(root, "Rotor", engine::Vec3(0, 0.32f, z));
  engine::GameObject& drum =
      Part(rotor, "Drum", engine::Vec3(0), engine::Vec3(0.12f, width, 0.12f), kSteel, kCylinder);
  // Lays the drum along X, as in BuildHarvester, and leaves the rotor node itself unturned.
  drum.transform().SetLocalRotation(engine::Rotation::Euler(0, 0, 90));
  for (int i = 0; i < bats; ++i) {
    engine::GameObject& bat = Node(rotor, "Bat", engine::Vec3(0));
    // The bats share the full turn equally: five stand 72 degrees apart, six stand 60. With no
    // bats the loop does not run, so the division is never reached with zero.
    bat.transform().SetLocalRotation(
        engine::Rotation::Euler(360.0f / static_cast<float>(bats) * static_cast<float>(i), 0, 0));
    Part(bat, "Tine", engine::Vec3(0, 0.14f, 0), engine::Vec3(width, 0.03f, 0.05f), accent);
  }
  // The caller needs the node, not its parts, to pass it to the harvester view.
  return rotor;
}

// The big combine: a tall grain tank with its unloading auger, a wide reel and twin front
// wheels.
void BuildCombine(engine::GameObject& root, const Game::Config::PlayerConfig& config) {
  const engine::Color body(config.BodyColor);
  const engine::Color accent(config.AccentColor);
  engine::GameObject& bodyNode = Node(root, "Body", engine::Vec3(0, 0.55f, -0.1f));
  Part(bodyNode, "Hull", engine::Vec3(0), engine::Vec3(0.82f, 0.55f, 1.05f), body);
  Part(bodyNode, "Tank", engine::Vec3(0, 0.4f, -0.18f), engine::Vec3(0.74f, 0.3f, 0.62f), body);
  // The rim is 0.04 larger than the tank in width and depth, so it shows as a 0.02 lip around the
  // top edge.
  Part(bodyNode, "TankRim", engine::Vec3(0, 0.56f, -0.18f), engine::Vec3(0.78f, 0.04f, 0.66f),
       accent);
  Part(bodyNode, "Cabin", engine::Vec3(0, 0.5f, 0.36f), engine::Vec3(0.46f, 0.42f, 0.34f), kGlass);
  Part(bodyNode, "Roof", engine::Vec3(0, 0.73f, 0.36f), engine::Vec3(0.52f, 0.06f, 0.4f), body);
  Part(bodyNode, "Beacon", engine::Vec3(0.18f, 0.8f, 0.36f), engine::Vec3(0.08f), accent, kSphere);
  // The tilt set next turns the tube about its middle, so this position is the middle of the tube
  // and not the end at the tank.
  engine::GameObject& auger = Part(bodyNode, "Auger", engine::Vec3(-0.5f, 0.5f, -0.1f),
                                   engine::Vec3(0.08f, 0.7f, 0.08f), accent, kCylinder);
  auger.transform().SetLocalRotation(engine::Rotation::Euler(60, 0, 30));
  // The header is 1.15 wide, with the reel's axis at z = 0.78, ahead of the front wheels, whose
  // tyres end at z = 0.6.
  engine::GameObject& rotor = Rotor(root, 0.78f, 1.15f, accent, 5);
  engine::GameObject& front = Axle(root, "WheelsFront", 0.3f, 0.3f, 0.44f);
  // The outer twins go on the same axle node and so turn with the inner pair. The inner tyre spans
  // 0.36 to 0.52 and the outer one 0.52 to 0.68, so they stand side by side. Their radius must
  // match the axle's height to touch the ground.
  Wheel(front, 0.6f, 0.3f, 0.16f);
  Wheel(front, -0.6f, 0.3f, 0.16f);
  engine::GameObject& back = Axle(root, "WheelsBack", -0.45f, 0.2f, 0.36f);
  auto& view = root.AddComponent<Game::Level::Player::PlayerHarvesterView>();
  view.SetParts(bodyNode.transform(), rotor.transform(), front.transform(), back.transform());
}

// The flagship crawler: tracked, wide, with a twin-reel header and a low, long cab.
void BuildCrawler(engine::GameObject& root, const Game::Config::PlayerConfig& config) {
  const engine::Color body(config.BodyColor);
  const engine::Color accent(config.AccentColor);
  // The body sits higher than on the wheeled machines, since the belts reach up to 0.40 beneath
  // it.
  engine::GameObject& bodyNode = Node(root, "Body", engine::Vec3(0, 0.62f, -0.1f));
  Part(bodyNode, "Hull", engine::Vec3(0), engine::Vec3(0.78f, 0.5f, 1.1f), body);
  // The band is 0.02 larger than the hull in width and length, so it shows on all four sides
  // without sharing the hull's faces.
  Part(bodyNode, "Stripe", engine::Vec3(0, 0.0f, 0), engine::Vec3(0.8f, 0.08f, 1.12f), accent);
  Part(bodyNode, "Tank", engine::Vec3(0, 0.36f, -0.25f), engine::Vec3(0.66f, 0.24f, 0.5f), body);
  Part(bodyNode, "Cabin", engine::Vec3(0, 0.44f, 0.3f), engine::Vec3(0.6f, 0.36f, 0.42f), kGlass);
  Part(bodyNode, "Roof", engine::Vec3(0, 0.64f, 0.3f), engine::Vec3(0.66f, 0.06f, 0.48f), body);
  for (float x : {-0.22f, 0.22f}) {
    Part(bodyNode, "Lamp", engine::Vec3(x, 0.68f, 0.5f), engine::Vec3(0.08f), accent, kSphere);
  }
  Part(bodyNode, "Exhaust", engine::Vec3(-0.28f, 0.5f, -0.45f), engine::Vec3(0.07f, 0.5f, 0.07f),
       kTyre, kCylinder);
  engine::GameObject& rotor = Rotor(root, 0.82f, 1.25f, accent, 6);
  // The tracks: a belt each side, the rollers inside it turn as the wheels of the others do.
  for (float x : {-0.44f, 0.44f}) {
    // The belt is 0.9 long and centred at z = -0.08, so it ends at 0.37 and -0.53. The two
    // cylinders that follow are centred on exactly those ends to round them off; moving or
    // lengthening the belt means moving them too.
    Part(root, "Track", engine::Vec3(x, 0.22f, -0.08f), engine::Vec3(0.2f, 0.36f, 0.9f), kTyre);
    Part(root, "TrackFront", engine::Vec3(x, 0.22f, 0.37f), engine::Vec3(0.2f, 0.36f, 0.36f), kTyre,
         kCylinder)
        .transform()
        .SetLocalRotation(engine::Rotation::Euler(0, 0, 90));
    Part(root, "TrackBack", engine::Vec3(x, 0.22f, -0.53f), engine::Vec3(0.2f, 0.36f, 0.36f), kTyre,
         kCylinder)
        .transform()
        .SetLocalRotation(engine::Rotation::Euler(0, 0, 90));
  }
  // The rollers are ordinary axles with small wheels. Their tyres reach x = 0.64, past the belt's
  // outer face at 0.54, so the turning can be seen. The belts are not passed to the view and stay
  // still.
  engine::GameObject& front = Axle(root, "WheelsFront", 0.3f, 0.16f, 0.56f);
  engine::GameObject& back = Axle(root, "WheelsBack", -0.46f, 0.16f, 0.56f);
  auto& view = root.AddComponent<Game::Level::Player::PlayerHarvesterView>();
  view.SetParts(bodyNode.transform(), rotor.transform(), front.transform(), back.transform());
}

}  // namespace

// `size` is the full extent along the part's own axes, before any turn the caller adds. A cylinder
// 0.95 long gets a Y scale of 0.475. Unlike SmallPart, this uses the full meshes and leaves the
// renderer's shadow setting at its default.
engine::GameObject& Part(engine::GameObject& parent, std::string name, engine::Vec3 position,
                         engine::Vec3 size, engine::Color color, int shape) {
  engine::GameObject& part = Node(parent, std::move(name), position);
  // The shared cylinder is two units tall; every other shape spans one unit.
  if (shape == kCylinder) size.y *= 0.5f;
  part.transform().SetLocalScale(size);
  part.AddComponent<engine::MeshRenderer>(MeshOf(shape), color);
  return part;
}

engine::Prefab VehiclePrefab(const Game::Config::PlayerConfig& config) {
  // The function below runs when the prefab is built, which may be after the caller's config has
  // gone. It therefore captures a copy, and later changes to `config` do not reach the prefab.
  const Game::Config::PlayerConfig data = config;
  return engine::Prefab{"Vehicle " + config.Label, [data](engine::GameObject& root) {
                          // Scaling the root scales positions and sizes alike. The wheels touch
                          // the ground at the root's own origin height, so they stay on it at
                          // whatever size.
                          root.transform().SetLocalScale(engine::Vec3(data.Size));
                          using Kind = Game::Config::PlayerViewKind;
                          // There is no default case: a kind that is not listed leaves a scaled
                          // but empty root, without parts or a view. A new kind needs a case here
                          // as well as a builder.
                          switch (data.View) {
                            case Kind::Mower:
                              BuildMower(root, data);
                              break;
                            case Kind::Forager:
                              BuildForager(root, data);
                              break;
                            case Kind::Harvester:
                              BuildHarvester(root, data);
                              break;
                            case Kind::Combine:
                              BuildCombine(root, data);
                              break;
                            case Kind::Crawler:
                              BuildCrawler(root, data);
                              break;
                          }
                        }};
}

// The crop is matched by its exact name, capitals included; a name not listed gets the plain cone
// at the end. `color` tints the crop itself, while stems and leaves mostly keep a fixed green. The
// parts stand on the node's origin, which lies at the parent's.
engine::GameObject& BuildPlant(engine::GameObject& parent, std::string_view crop,
                               engine::Color color) {
  engine::GameObject& plant = Node(parent, "Model", engine::Vec3(0));
  const engine::Color leaf = engine::Color::Hex(0x4f9a3a);
  const engine::Color dark = engine::Color::Hex(0x6b4a2b);
  if (crop == "Wheat") {
    // Three stalks at x = -0.05, 0 and 0.05, the middle one set 0.02 forward so they do not stand
    // in a flat line. An ear starts at 0.38, a little below the stalk's top at 0.40, so the two
    // join without a gap.
    for (int i = 0; i < 3; ++i) {
      const float x = -0.05f + 0.05f * static_cast<float>(i);
      SmallPart(plant, "Stalk", engine::Vec3(x, 0.2f, 0.02f * static_cast<float>(i % 2)),
                engine::Vec3(0.025f, 0.4f, 0.025f), color.Scaled(0.78f), kCylinder);
      SmallPart(plant, "Ear", engine::Vec3(x, 0.44f, 0.02f * static_cast<float>(i % 2)),
                engine::Vec3(0.05f, 0.12f, 0.05f), color, kSphere);
    }
  } else if (crop == "Corn") {
    // The stalk ends at 0.6 and the tassel begins at 0.59. The cob sits off to one side, or the
    // stalk would run through its middle.
    SmallPart(plant, "Stalk", engine::Vec3(0, 0.3f, 0), engine::Vec3(0.05f, 0.6f, 0.05f), leaf,
              kCylinder);
    SmallPart(plant, "Cob", engine::Vec3(0.05f, 0.38f, 0), engine::Vec3(0.08f, 0.18f, 0.08f), color,
              kSphere);
    SmallPart(plant, "Tassel", engine::Vec3(0, 0.64f, 0), engine::Vec3(0.1f, 0.1f, 0.1f), color,
              kCone);
  } else if (crop == "Carrot") {
    SmallPart(plant, "Root", engine::Vec3(0, 0.08f, 0), engine::Vec3(0.1f, 0.16f, 0.1f), color,
              kCone);
    SmallPart(plant, "Leaves", engine::Vec3(0, 0.24f, 0), engine::Vec3(0.14f, 0.2f, 0.14f), leaf,
              kCone);
  } else if (crop == "Cabbage") {
    SmallPart(plant, "Head", engine::Vec3(0, 0.12f, 0), engine::Vec3(0.26f, 0.22f, 0.26f), color,
              kSphere);
    // A flattened sphere wider than the head, so it shows as a ring of outer leaves around its
    // foot.
    SmallPart(plant, "Leaf", engine::Vec3(0, 0.06f, 0), engine::Vec3(0.32f, 0.06f, 0.32f), leaf,
              kSphere);
  } else if (crop == "Sunflower") {
    SmallPart(plant, "Stem", engine::Vec3(0, 0.3f, 0), engine::Vec3(0.04f, 0.6f, 0.04f), leaf,
              kCylinder);
    // The flower head is a thin flat disc, tilted by 70 degrees afterwards so that it faces mostly
    // forwards and a little up.
    engine::GameObject& head = SmallPart(plant, "Petals", engine::Vec3(0, 0.6f, 0.03f),
                                         engine::Vec3(0.24f, 0.03f, 0.24f), color, kCylinder);
    head.transform().SetLocalRotation(engine::Rotation::Euler(70, 0, 0));
    // The seeds lie 0.02 further forward and are slightly thicker than the petals, which brings
    // them out in front. They need the same 70 degree tilt to stay parallel to the petal disc.
    engine::GameObject& seeds = SmallPart(plant, "Seeds", engine::Vec3(0, 0.6f, 0.05f),
                                          engine::Vec3(0.12f, 0.035f, 0.12f), dark, kCylinder);
    seeds.transform().SetLocalRotation(engine::Rotation::Euler(70, 0, 0));
  } else if (crop == "Pumpkin") {
    SmallPart(plant, "Fruit", engine::Vec3(0, 0.1f, 0), engine::Vec3(0.3f, 0.2f, 0.3f), color,
              kSphere);
    // The stem starts at 0.19, just inside the fruit's top at 0.20.
    SmallPart(plant, "Stem", engine::Vec3(0, 0.22f, 0), engine::Vec3(0.03f, 0.06f, 0.03f), leaf,
              kCylinder);
  } else {
    SmallPart(plant, "Bush", engine::Vec3(0, 0.15f, 0), engine::Vec3(0.2f, 0.3f, 0.2f), color,
              kCone);
  }
  return plant;
}

engine::Prefab CashPickUpPrefab(engine::Color band) {
  // The colour is captured by value, since the prefab may be built long after this call has
  // returned.
  return engine::Prefab{
      "CashPickUp", [band](engine::GameObject& root) {
        // Notes, band and coin hang on this one node, 0.3 above the ground, so the view can move
        // the bundle without moving the root.
        engine::GameObject& cash = Node(root, "Cash", engine::Vec3(0, 0.3f, 0));
        const engine::Color note = engine::Color::Hex(0x5cae5a);
        for (int i = 0; i < 3; ++i) {
          const float f = static_cast<float>(i);
          // Each note lies one thickness (0.05) higher, 0.02 to the side and 8 degrees further
          // round than the last, at 0, 8 and 16 degrees, so the pile looks loosely stacked.
          engine::GameObject& bill = SmallPart(cash, "Bill", engine::Vec3(0.02f * f, 0.05f * f, 0),
                                               engine::Vec3(0.5f, 0.05f, 0.26f), note);
          bill.transform().SetLocalRotation(engine::Rotation::Euler(0, 8.0f * f, 0));
        }
        // The band is taller than the three notes together and 0.02 deeper than one, so it shows
        // above the pile and at its long edges.
        SmallPart(cash, "Band", engine::Vec3(0.02f, 0.06f, 0), engine::Vec3(0.1f, 0.16f, 0.28f),
                  band);
        SmallPart(cash, "Coin", engine::Vec3(0.2f, 0.18f, 0.1f), engine::Vec3(0.2f, 0.04f, 0.2f),
                  engine::Color::Hex(0xf2c230), kCylinder);
        // The field receives the transform of the bundle built just above, which is part of this
        // same object, not a separate prefab to be copied.
        root.AddComponent<Game::Level::PickUpItem::PickUpItemView>()._cashPrefab =
            &cash.transform();
      }};
}

namespace {

namespace art = scenes::farm_art;
namespace pal = scenes::farm_art::palette;

// A small deterministic jitter in [-1, 1] per index, so every field has the same surroundings
// each time it is played without a random source.
float Jitter(int i, int salt) {
  // Unsigned arithmetic wraps round on overflow, so large indices are well defined. `salt` gives
  // one index several unrelated values, so a tree's position, scale and heading do not move
  // together. The low eight bits are dropped and the rest reduced to 0..999, so the result runs
  // from -1 to 0.998. Index 0 with salt 1 gives 40503, then 158, then -0.684.
  const unsigned h = static_cast<unsigned>(i) * 2654435761u + static_cast<unsigned>(salt) * 40503u;
  return static_cast<float>((h >> 8) % 1000u) / 500.0f - 1.0f;
}

}  // namespace

// The cells have their centres at x = 0 to width - 1 and z = 0 to -(height - 1), with the camera
// on the +Z side. The scenery is placed around that rectangle: the far row first, then both sides,
// then the near row.
void BuildSurroundings(engine::GameObject& root, int width, int height) {
  const float w = static_cast<float>(width);
  const float h = static_cast<float>(height);
  engine::GameObject& land = art::Node(root.transform(), "Surroundings", engine::Vec3(0));
  engine::Transform& t = land.transform();
  // The farm's meadow reaches well past what the camera frames, so no edge of the world shows.
  art::Part(t, "Ground", engine::Vec3((w - 1) * 0.5f, -0.05f, -(h - 1) * 0.5f),
            engine::Vec3(w + 40, 0.1f, h + 40), pal::kGrass);
  // Trees stand behind the far hedge and along the sides, bushes along the near side and the
  // near ends of the sides, where a tree would hide the field from the camera. Scaled to the
  // field's one-metre cells. A big field spaces them wider, so their count stays about the same as
  // a small field's.
  const float stepX = std::max(2.4f, w / 10.0f);
  // The minimum applies to small fields: a height of 10 keeps 2.6, while 40 gives 5.
  const float stepZ = std::max(2.6f, h / 8.0f);
  // One counter runs through all the rows. It picks species and jitter, so carrying it on keeps a
  // row from repeating the pattern of the one before. Adding a plant to an early row therefore
  // changes the look of the later ones.
  int n = 0;
  // The row starts and ends beyond the corners of the field. A width of 10 gives seven trees, from
  // x = -3 to 11.4 before jitter.
  for (float x = -3.0f; x <= w + 2.0f; x += stepX, ++n) {
    // The jitter in depth stays within 0.9 of -h - 1.8, so a trunk never comes nearer than 0.9 to
    // z = -h.
    art::BuildTreeOf(t, n % art::kTreeSpecies,
                     engine::Vec3(x + 0.5f * Jitter(n, 1), 0, -h - 1.8f - 0.9f * Jitter(n, 2)),
                     0.42f + 0.08f * Jitter(n, 3), 60.0f * Jitter(n, 4));
  }
  // `n` goes up after each side and once more here, so a pass uses up three numbers.
  for (float z = 0.5f; z >= -h; z -= stepZ, ++n) {
    for (float side : {-1.0f, 1.0f}) {
      // The two offsets differ because the cells run from -0.5 to w - 0.5: both lines stand 2.1
      // from the field's edge.
      const float x = side < 0 ? -2.6f : w + 1.6f;
      const engine::Vec3 at(x + side * 0.6f * Jitter(n, 5), 0, z + 0.5f * Jitter(n, 6));
      // Near the camera a tree would loom over the field's near half: bushes there.
      if (n % 3 == 0 || z > -0.45f * h) {
        // `n` also picks the bush's shade and shape, which BuildBush wraps for itself.
        art::BuildBush(t, n, at, 0.55f, 90.0f * Jitter(n, 7));
      } else {
        // Five and six share no factor, so the multiplication still reaches all the species but in
        // a different order from the far row: n = 7 gives 5 and n = 8 gives 4.
        art::BuildTreeOf(t, (n * 5) % art::kTreeSpecies, at, 0.38f + 0.08f * Jitter(n, 8),
                         60.0f * Jitter(n, 9));
      }
      // Without this step the left and right plants of a pass would share their jitter and look
      // alike.
      ++n;
    }
  }
  // The near row is spaced 1.3 times wider and holds bushes alone, which keeps the view into the
  // field open.
  for (float x = -1.5f; x <= w + 0.5f; x += stepX * 1.3f, ++n) {
    art::BuildBush(t, n, engine::Vec3(x + 0.6f * Jitter(n, 10), 0, 2.0f + 0.4f * Jitter(n, 11)),
                   0.5f, 90.0f * Jitter(n, 12));
  }
  // Off the field nothing's shadow is watched, and the meadow is flat: one pass each.
  art::NoShadows(land);
}

// Adds only the look under the wall's own node. `variant` decides shade, jitter and the extra
// clump, so the same variant gives the same wall again.
void BuildWallLook(engine::GameObject& wall, bool stone, int variant) {
  // The walls stand by the hundred on a big field and are knee high to the camera: the coarse
  // shapes. A hedge's main clump casts a shadow, which sets the row on the ground; the stone
  // walls and the hedges' top clumps stay out of the shadow pass.
  engine::GameObject& look = art::Node(wall.transform(), "Look", engine::Vec3(0));
  engine::Transform& t = look.transform();
  if (stone) {
    // A dry-stone wall: two courses of rounded field stones.
    art::Part(t, "Stones", engine::Vec3(0, 0.22f, 0), engine::Vec3(1.05f, 0.46f, 0.95f),
              engine::Color::Hex(0x9a9a94), art::kLowSphere);
    // The upper course is shifted by up to 0.05 and turned by up to 40 degrees, so neighbouring
    // walls do not repeat. It starts at 0.35, inside the lower course that ends at 0.45, so no gap
    // opens between them.
    art::PartRot(t, "Cap", engine::Vec3(0.05f * Jitter(variant, 1), 0.5f, 0),
                 engine::Vec3(0.8f, 0.3f, 0.72f), engine::Color::Hex(0x86867f), art::kLowSphere,
                 engine::Vec3(0, 40.0f * Jitter(variant, 2), 0));
    art::NoShadows(look);
    return;
  }
  // A clipped hedge: round clumps that overlap their neighbours into one rounded row.
  static const engine::Color kShades[3] = {engine::Color::Hex(0x3f8a3e), pal::kDarkLeaf,
                                           engine::Color::Hex(0x4a9440)};
  // The cast keeps the index in range for a negative variant, where a signed remainder could be
  // negative: -1 becomes 4294967295 and picks shade 0.
  const engine::Color shade = kShades[static_cast<unsigned>(variant) % 3u];
  // At 1.1 across in a one-metre cell, a clump reaches 0.05 into the cells beside it; at 1.0 or
  // less the row would fall apart into separate balls.
  art::Part(t, "Hedge", engine::Vec3(0, 0.36f, 0), engine::Vec3(1.1f, 0.78f, 1.1f), shade,
            art::kLowSphere);
  // A second clump on every other cell breaks the row up for half the triangles.
  if (variant % 2 == 0)
    art::NoShadows(art::Part(t, "Clump",
                             engine::Vec3(0.12f * Jitter(variant, 3), 0.68f,
                                          0.12f * Jitter(variant, 4)),
                             engine::Vec3(0.72f, 0.42f, 0.72f), shade.Scaled(1.1f),
                             art::kLowSphere));
}

// Returns the hidden stubble, not the ground node, because that is the part the caller has to
// switch on later.
engine::GameObject& BuildTileGround(engine::GameObject& tile) {
  // The farm's patch soil, dark under the standing crop so pale wheat stands out on it; the
  // stubble bed is laid (hidden) with it and shows once the crop is cut.
  engine::GameObject& ground = art::Node(tile.transform(), "Soil", engine::Vec3(0));
  engine::Transform& t = ground.transform();
  // The patch is 0.96 wide in a one-metre cell, so a thin line of meadow shows between
  // neighbouring tiles.
  art::Part(t, "Earth", engine::Vec3(0, 0.015f, 0), engine::Vec3(0.96f, 0.03f, 0.96f),
            engine::Color::Hex(0x5e3e24));
  // The stubble spans 0.02 to 0.06 while the earth ends at 0.03. It is sunk slightly into the soil
  // and rises clear of it, so the two surfaces never coincide. Its smaller width leaves a dark
  // border of earth.
  engine::GameObject& stubble = art::Part(t, "Stubble", engine::Vec3(0, 0.04f, 0),
                                          engine::Vec3(0.78f, 0.04f, 0.78f),
                                          engine::Color::Hex(0xc8a860));
  stubble.SetActive(false);
  art::NoShadows(ground);
  return stubble;
}

}  // namespace scenes::harvest
