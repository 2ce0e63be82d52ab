// The tractor templates: a body and wheels from the model's own measurements, the implements
// on the rear linkage and the front mount, the two trolleys on the hitch, the driver figure,
// the door zone the farmer walks into, and the implement registry that the level's manager
// reaches through.
#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>
#include <string>

#include "farm/game_manager.hpp"
#include "farm/harvestor_controller.hpp"
#include "farm/machine_particle_controller.hpp"
#include "farm/trailer_controller.hpp"
#include "farm/trigger_zones.hpp"
#include "platform/camera_rig/virtual_camera.hpp"
#include "platform/core/animator.hpp"
#include "platform/core/time.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/render/mesh.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/particle_system.hpp"
#include "platform/vehicle/vehicle_controller.hpp"
#include "platform/vehicle/vehicle_controls.hpp"
#include "scenes/farm/farm_parts.hpp"
#include "scenes/farm_art/art_kit.hpp"
#include "scenes/farm_art/farm_models.hpp"
#include "scenes/farm_art/tractor_models.hpp"

namespace scenes::farm {

namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vec3;
namespace art = scenes::farm_art;

// Deceleration in m/s² from engine braking, and the share of the top speed driven in a level.
constexpr float kEngineBrake = 4.0f;
constexpr float kFieldSpeedShare = 0.75f;
// Steering lock at a standstill, and the share of it left at top speed.
constexpr float kSteerLock = 40.0f;
constexpr float kHighSpeedSteer = 0.65f;
// Share of the field speed held with the steering at full lock.
constexpr float kFullLockSpeed = 0.5f;

constexpr float kLowered = -0.45f;  // the linkage's drop from rest into the soil
constexpr float kRaised = 0.3f;     // and its lift for transport

engine::AnimationClip Slide(const char* name, Vec3 from, Vec3 to, float seconds,
                            Vec3 eulerFrom = Vec3(0), Vec3 eulerTo = Vec3(0)) {
  engine::AnimationClip clip;
  clip.name = name;
  engine::AnimationKey a, b;
  a.time = 0;
  a.localPosition = from;
  a.localEuler = eulerFrom;
  b.time = seconds;
  b.localPosition = to;
  b.localEuler = eulerTo;
  clip.keys = {a, b};
  return clip;
}

// The player's controls reach a tractor only once the farmer sits in it: walking with A and D
// turned the parked tractor's front wheels out past its body, into the farmer's way.
class DriverControls : public engine::VehicleControls {
 public:
  engine::ControlState Read(float dt) override {
    const GameManager* gm = GameManager::Instance.get();
    if (gm && !gm->IsDriver) return {};
    return player_->Read(dt);
  }

 private:
  std::shared_ptr<engine::VehicleControls> player_ = engine::DriveControls::Player();
};

// The stand-in for a piece of the tractor the player never drives into: shown by the builder.
GameObject& Hidden(GameObject& go) {
  go.SetActive(false);
  return go;
}

art::Effect EffectOf(int implement) {
  switch (implement) {
    case art::kWaterTank:
      return art::Effect::Water;
    case art::kSprayer:
      return art::Effect::Spray;
    case art::kSeeder:
    case art::kSpreader:
      return art::Effect::Seeds;
    default:
      return art::Effect::Dust;
  }
}

// A working implement: its model, the effect that shows while it works at speed, and the
// tagged collider that changes the crop.
GameObject& WorkingImplement(Transform& parent, int implement, Vec3 colliderCentre) {
  Transform* fxPoint = nullptr;
  GameObject& tool = art::BuildImplementModel(parent, implement, &fxPoint);
  GameObject& fx = art::Node(fxPoint ? *fxPoint : tool.transform(), "Effect", Vec3(0));
  art::BuildEffect(fx.transform(), EffectOf(implement));
  fx.SetActive(false);
  auto& machine = tool.AddComponent<MachineParticleController>();
  machine.Particle = &fx;
  GameObject& work = art::Node(tool.transform(), "Work", colliderCentre);
  work.SetTag(art::WorkTag(implement));
  auto& box =
      work.AddComponent<engine::BoxCollider>(Vec3(art::WorkWidth(implement), 1.2f, 1.4f), true);
  box.SetEnabled(false);
  if (implement != art::kHarvesterHeader) tool.AddComponent<ToolWork>().Work = &box;
  return Hidden(tool);
}

void AddWheels(engine::VehicleController& v, const art::TractorModel& m,
               const art::TractorSpec& s) {
  constexpr float kRest = 0.3f;
  constexpr float kSag = 0.11f;
  for (int w = 0; w < 4; ++w) {
    const bool front = w < 2;
    engine::WheelSettings ws;
    const Vec3 c = m.wheels[w]->transform().localPosition();
    ws.connection = c + Vec3(0, kRest, 0);
    ws.radius = front ? s.frontRadius : s.rearRadius;
    ws.suspensionRestLength = kRest + kSag;
    ws.steered = front;
    // The big tractors drive all four wheels.
    ws.driven = !front || s.mass > 2000;
    ws.visual = m.wheels[w];
    v.AddWheel(ws);
  }
}

// The animal trolley with its door, the walking groups and the standing animals, and the
// camera of the unloading scene.
GameObject& BuildAnimalTrolley(Transform& parent, const art::TractorSpec& s) {
  GameObject& trolley = art::Node(parent, "AnimalTrolley", s.hitch);
  GameObject& model = art::BuildImplementModel(trolley.transform(), art::kAnimalTrolley);
  GameObject& body = art::Node(trolley.transform(), "TrolleyBody", Vec3(0, 1.0f, -3.1f));
  body.SetTag(FarmTags::AnimalTrolley);
  body.AddComponent<engine::BoxCollider>(Vec3(2.2f, 1.6f, 4.0f), true);

  auto& trailer = trolley.AddComponent<TrailerController>();
  trailer.SetEnabled(false);
  const art::AnimalTrolleyParts parts = art::AnimalTrolleyPartsOf(model);
  if (parts.door) {
    const Vec3 hinge = parts.door->transform().localPosition();
    engine::Animator& door = PlayOnEnableAnimator(*parts.door, "Open");
    door.AddClip(Slide("Open", hinge, hinge, 1.0f, Vec3(0), Vec3(-78, 0, 0)));
    door.SetEnabled(false);
    trailer.DoorAnim = parts.door;
  }
  // Group n walks up the ramp from behind the trolley (local to the trolley, so it follows
  // wherever the loading put the tractor) and, on "MovingDown", walks back down and away.
  const Vec3 bed = Vec3(0, 0.38f, -3.1f);
  const Vec3 outside = Vec3(0, 0, -13.0f);
  for (int n = 0; n < 3; ++n) {
    GameObject& group = art::Node(trolley.transform(), "Group " + std::to_string(n), outside);
    for (int a = 0; a < 3; ++a)
      art::BuildAnimal(group.transform(), n, Vec3(0, 0, -1.4f * static_cast<float>(a)), 0);
    engine::Animator& walk = PlayOnEnableAnimator(group, "WalkIn");
    walk.AddClip(Slide("WalkIn", outside, bed + Vec3(0, 0, 1.2f), 8.0f));
    walk.AddClip(Slide("WalkOut", bed + Vec3(0, 0, 1.2f), outside + Vec3(0, 0, -4), 6.0f,
                       Vec3(0, 180, 0), Vec3(0, 180, 0)));
    walk.BindTrigger("MovingDown", "WalkOut");
    walk.SetEnabled(false);
    trailer.GroupAnim.push_back(&Hidden(group));

    GameObject& idle = art::Node(trolley.transform(), "Idle " + std::to_string(n), bed);
    for (int a = 0; a < 3; ++a)
      art::BuildAnimal(idle.transform(), n,
                       Vec3(a == 1 ? 0.45f : -0.45f, 0, 1.2f - 1.2f * static_cast<float>(a)),
                       a == 1 ? 160.0f : 10.0f);
    trailer.IdleAnimals.push_back(&Hidden(idle));
  }
  GameObject& cam = art::Node(trolley.transform(), "FinalCam", Vec3(7, 4, -12));
  auto& vc = cam.AddComponent<engine::VirtualCamera>();
  vc.SetPriority(40);
  vc.SetLookAt(&model.transform());
  vc.lookAtOffset = Vec3(0, 0, 0);
  trailer.FinalCam = &Hidden(cam);
  return Hidden(trolley);
}

GameObject& BuildGrainTrolley(Transform& parent, const art::TractorSpec& s,
                              HarvestorController& reg) {
  Transform* fxPoint = nullptr;
  GameObject& trolley = art::Node(parent, "GrainTrolley", s.hitch);
  art::BuildImplementModel(trolley.transform(), art::kGrainTrolley, &fxPoint);
  GameObject& body = art::Node(trolley.transform(), "TrolleyBody", Vec3(0, 0.8f, -3.0f));
  body.SetTag(FarmTags::Trolley);
  body.AddComponent<engine::BoxCollider>(Vec3(2.2f, 1.4f, 3.8f), true);
  // A full load, emptied over the unloading by "FillDown".
  GameObject& heap = art::BuildGrainHeap(trolley.transform(), Vec3(1.9f, 0.9f, 3.4f));
  const Vec3 full(0, 1.3f, -3.0f);
  heap.transform().SetLocalPosition(full);
  auto& fill = heap.AddComponent<engine::Animator>();
  engine::AnimationClip down = Slide("FillDown", full, full + Vec3(0, -0.75f, 0), 9.0f);
  down.keys[1].localScale = Vec3(0.9f, 0.3f, 0.9f);
  fill.AddClip(down);
  fill.BindTrigger("FillDown", "FillDown");
  fill.SetEnabled(false);
  reg.TrolleyGrainFillImg = &fill;
  // The grain stream pours from the trolley's back corner into the pit.
  GameObject& stream = art::Node(fxPoint ? *fxPoint : trolley.transform(), "GrainStream", Vec3(0));
  art::BuildEffect(stream.transform(), art::Effect::Grain);
  reg.Grainsparticles = &Hidden(stream);
  return Hidden(trolley);
}

// The harvester: the header on the front mount with its cutting collider, and a grain bin on the
// back whose heap rises as the field is cut.
GameObject& BuildHarvester(Transform& root, const art::TractorSpec& s, HarvestorController& reg) {
  GameObject& harvester = art::Node(root, "HarvesterKit", Vec3(0));
  GameObject& header = art::Node(harvester.transform(), "FrontMount", s.mount);
  GameObject& tool =
      WorkingImplement(header.transform(), art::kHarvesterHeader, Vec3(0, 0.5f, 0.7f));
  tool.SetActive(true);
  if (Transform* reel = tool.transform().Find("Reel")) {
    auto& spin = reel->gameObject().AddComponent<Spin>();
    spin.axis = Vec3(1, 0, 0);
    spin.degreesPerSecond = 160;
    spin.onlyAtWork = true;
  }
  reg.HarvesterCollider =
      tool.transform().Find("Work")->gameObject().GetComponent<engine::BoxCollider>();
  GameObject& bin = art::Node(harvester.transform(), "GrainBin", Vec3(0));
  const float z = -3.344f;
  art::Part(bin.transform(), "Floor", Vec3(0, 0.45f, z), Vec3(2.0f, 0.1f, 1.6f),
            art::palette::kDarkSteel);
  for (float x : {-1.0f, 1.0f})
    art::Part(bin.transform(), "Wall", Vec3(x, 0.75f, z), Vec3(0.08f, 0.6f, 1.6f),
              engine::Color::Hex(0xf0b429));
  for (float dz : {-0.8f, 0.8f})
    art::Part(bin.transform(), "Wall", Vec3(0, 0.75f, z + dz), Vec3(2.0f, 0.6f, 0.08f),
              engine::Color::Hex(0xf0b429));
  art::Part(bin.transform(), "Arm", Vec3(0, 0.6f, (z + s.rearMount.z) * 0.5f),
            Vec3(0.15f, 0.15f, std::fabs(z - s.rearMount.z)), art::palette::kDarkSteel);
  GameObject& heap = art::BuildGrainHeap(bin.transform(), Vec3(1.8f, 0.5f, 1.4f));
  heap.transform().SetLocalPosition(Vec3(0, 0.53f, z));
  reg.GrainFillImg = &heap;
  return Hidden(harvester);
}

}  // namespace

GameObject& ParkedImplement(Transform& zone, int implement) {
  // Facing away from the tractor that comes to fetch it; the tools stand raised off the pad,
  // as on the linkage.
  const float lift = implement < art::kGrainTrolley ? 0.45f : 0.0f;
  GameObject& shown = art::Node(zone, "Implement", Vec3(0, lift, 0));
  art::BuildImplementModel(shown.transform(), implement);
  // Its drawn extent, in its own space.
  Vec3 lo(1e9f), hi(-1e9f);
  const engine::Mat4 toShown = glm::inverse(shown.transform().localToWorldMatrix());
  for (engine::MeshRenderer* r : shown.GetComponentsInChildren<engine::MeshRenderer>(true)) {
    if (!r->mesh) continue;
    const engine::Mat4 m = toShown * r->transform().localToWorldMatrix();
    for (const engine::Vertex& v : r->mesh->vertices) {
      const Vec3 p = Vec3(m * glm::vec4(v.position, 1.0f));
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
  }
  if (lo.x > hi.x) return shown;
  // In the middle of the zone, so the zone's trigger surrounds it.
  const Vec3 mid = (lo + hi) * 0.5f;
  shown.transform().SetLocalPosition(Vec3(-mid.x, lift, -mid.z));
  // Solid from a hand above the pad (where a tractor's body and the farmer meet it) to its top.
  const float bottom = std::max(lo.y, 0.1f - lift);
  const float top = std::max(hi.y, 1.0f - lift);
  shown.AddComponent<engine::BoxCollider>(Vec3(hi.x - lo.x, top - bottom, hi.z - lo.z))
      .SetCenter(Vec3(mid.x, (top + bottom) * 0.5f, mid.z));
  return shown;
}

void ToolWork::Update() {
  if (!Work) return;
  const GameManager* gm = GameManager::Instance.get();
  const bool on = gm && gm->isAttached;
  if (Work->enabled() != on) Work->SetEnabled(on);
}

void Spin::Update() {
  if (onlyAtWork) {
    const GameManager* gm = GameManager::Instance.get();
    if (!gm || !gm->isAttached) return;
  }
  transform().SetLocalRotation(
      transform().localRotation() *
      engine::Rotation::AngleAxis(degreesPerSecond * engine::Time::deltaTime(), axis));
}

void WalkCycle::LateUpdate() {
  const Vec3 p = transform().position();
  const float dt = engine::Time::deltaTime();
  if (!started_ || dt <= 0) {
    last_ = p;
    started_ = true;
    return;
  }
  Vec3 moved = p - last_;
  moved.y = 0;
  last_ = p;
  const float speed = glm::length(moved) / dt;
  // A stride of about 1.3 m: the legs swing once per step, and ease to a stand when he stops.
  phase_ += glm::length(moved) * 2.4f;
  const float want = speed > 0.3f ? std::min(1.0f, speed / 3.0f) : 0.0f;
  swing_ += (want - swing_) * std::min(1.0f, dt * 8);
  const float a = std::sin(phase_) * 35.0f * swing_;
  for (int side = 0; side < 2; ++side) {
    const float k = side == 0 ? 1.0f : -1.0f;
    if (legs[side]) legs[side]->transform().SetLocalRotation(engine::Rotation::Euler(a * k, 0, 0));
    if (arms[side])
      arms[side]->transform().SetLocalRotation(engine::Rotation::Euler(-a * k * 0.8f, 0, 0));
  }
}

void WheelDust::Start() {
  // Fill each list to its cap once and empty it, so driving never grows it in a frame.
  for (auto& d : dust)
    if (d) {
      d->Emit(d->maxParticles);
      d->Clear();
    }
}

void WheelDust::LateUpdate() {
  const Vec3 p = transform().position();
  const float dt = engine::Time::deltaTime();
  if (!started_ || dt <= 0) {
    last_ = p;
    started_ = true;
    return;
  }
  const float speed = glm::length(p - last_) / dt;
  last_ = p;
  // Dust only at a real pace; a crawl or a stop raises none.
  const float rate = speed > 2.5f ? std::min(30.0f, (speed - 2.5f) * 6.0f) : 0.0f;
  for (auto& d : dust)
    if (d) {
      d->rateOverTime = rate;
      if (rate > 0 && !d->isEmitting()) d->Play();
      if (rate <= 0 && d->isEmitting()) d->Stop();
    }
}

void Bob::Start() { base_ = transform().localPosition(); }

void Bob::Update() {
  t_ += engine::Time::deltaTime() * speed;
  transform().SetLocalPosition(base_ + Vec3(0, std::sin(t_) * height, 0));
}

namespace {
class EntryAnimator : public engine::Animator {
 public:
  std::string entry;
  void OnEnable() override { Play(entry); }
};
}  // namespace

engine::Animator& PlayOnEnableAnimator(GameObject& object, const std::string& clip) {
  auto& a = object.AddComponent<EntryAnimator>();
  a.entry = clip;
  return a;
}

engine::Prefab TractorTemplate(int index) {
  return engine::Prefab{
      std::string("Tractor ") + art::TractorSpecOf(index).name, [index](GameObject& root) {
        const art::TractorSpec& s = art::TractorSpecOf(index);
        auto& rb = root.AddComponent<engine::Rigidbody>(s.mass);
        rb.SetCenterOfMass(Vec3(0, s.rearWheel.y * 0.75f, (s.rearWheel.z + s.frontWheel.z) * 0.3f));
        rb.SetAngularDrag(0.1f);
        GameObject& bodyBox = art::Node(root.transform(), "Body", s.bodyCentre);
        bodyBox.SetTag(FarmTags::TractorMesh);
        bodyBox.AddComponent<engine::BoxCollider>(s.bodySize);
        GameObject& cabBox = art::Node(root.transform(), "Cab", s.cabCentre);
        cabBox.SetTag(FarmTags::TractorMesh);
        cabBox.AddComponent<engine::BoxCollider>(s.cabSize);
        // The wheels are rays, not colliders: a box round the whole footprint, clear of the
        // ground, keeps the farmer (and fences and trees) out of the wheels.
        const float halfX = std::max(s.rearWheel.x + s.rearWidth * 0.5f,
                                     s.frontWheel.x + s.frontWidth * 0.5f);
        const float back = s.rearWheel.z - s.rearRadius;
        const float front = s.frontWheel.z + s.frontRadius;
        const float top = std::max(s.rearWheel.y + s.rearRadius, s.frontWheel.y + s.frontRadius);
        constexpr float kClearance = 0.35f;
        GameObject& footprint =
            art::Node(root.transform(), "Footprint",
                      Vec3(0, (top + kClearance) * 0.5f, (front + back) * 0.5f));
        footprint.SetTag(FarmTags::TractorMesh);
        footprint.AddComponent<engine::BoxCollider>(
            Vec3(2 * halfX, top - kClearance, front - back));

        const art::TractorModel m = art::BuildTractorModelParts(root.transform(), index);
        // The nose, grille, lights and front weights stand out past the hood's box, the drawbar
        // and the linkage past the rear wheels: boxes of their own keep the farmer (and what
        // the tractor meets) out of them.
        const float bodyFront = s.bodyCentre.z + s.bodySize.z * 0.5f;
        std::vector<std::pair<Vec3, Vec3>> parts;  // each drawn part's box, in the root's space
        {
          const engine::Mat4 toRoot = glm::inverse(root.transform().localToWorldMatrix());
          for (engine::MeshRenderer* r : m.root->GetComponentsInChildren<engine::MeshRenderer>()) {
            if (!r->mesh || r->transform().IsChildOf(m.driver->transform())) continue;
            bool wheel = false;
            for (GameObject* w : m.wheels) wheel = wheel || r->transform().IsChildOf(w->transform());
            if (wheel) continue;
            const engine::Mat4 toPart = toRoot * r->transform().localToWorldMatrix();
            Vec3 lo(1e9f), hi(-1e9f);
            for (const engine::Vertex& vx : r->mesh->vertices) {
              const Vec3 p = Vec3(toPart * glm::vec4(vx.position, 1.0f));
              lo = glm::min(lo, p);
              hi = glm::max(hi, p);
            }
            parts.emplace_back(lo, hi);
          }
        }
        auto cover = [&](const char* name, bool ahead, float edge) {
          Vec3 lo(1e9f), hi(-1e9f);
          for (const auto& [plo, phi] : parts)
            if (ahead ? phi.z > edge + 0.02f : plo.z < edge - 0.02f) {
              lo = glm::min(lo, plo);
              hi = glm::max(hi, phi);
            }
          if (lo.x > hi.x || hi.y <= kClearance) return;
          // Reaching a little into the box it continues, so no gap opens between them.
          const float zLo = ahead ? edge - 0.3f : lo.z;
          const float zHi = ahead ? hi.z : edge + 0.3f;
          const float bottom = std::max(lo.y, kClearance);
          const float halfWidth = std::max(std::fabs(lo.x), std::fabs(hi.x));
          GameObject& box = art::Node(root.transform(), name,
                                      Vec3(0, (bottom + hi.y) * 0.5f, (zLo + zHi) * 0.5f));
          box.SetTag(FarmTags::TractorMesh);
          box.AddComponent<engine::BoxCollider>(Vec3(2 * halfWidth, hi.y - bottom, zHi - zLo));
        };
        cover("Nose", true, bodyFront);
        cover("Tail", false, back);

        engine::VehicleSettings settings;
        settings.maxEngineForce *= s.enginePower * s.mass / 1500.0f;
        settings.maxBrakeForce *= s.mass / 1500.0f;
        settings.coastingForce *= s.mass / 1500.0f;
        // A tractor slows hard when the throttle is let go (about 4 m/s², so a stop from
        // field speed takes some 7 m): a player who releases it on reaching a task zone stops
        // by the zone, not twenty metres on. Field speed is three quarters of the catalogue's
        // top speed, which suits fields of 12 to 36 m and zones of 6 to 8 m.
        settings.engineBrakeForce = kEngineBrake * s.mass;
        settings.maxSpeed = s.topSpeed * kFieldSpeedShare;
        // A turning circle of some 6 m at working speed, so a headland turn on a 12 m field
        // lands on the next pass instead of circling it.
        settings.maxSteerAngle = kSteerLock;
        settings.highSpeedSteerFactor = kHighSpeedSteer;
        // And it slows for a sharp turn as a driver would, so full lock turns within a patch
        // or two instead of sliding wide at field speed.
        settings.fullLockSpeedFactor = kFullLockSpeed;
        auto& v = root.AddComponent<engine::VehicleController>(settings);
        AddWheels(v, m, s);
        v.SetControls(std::make_shared<DriverControls>());

        auto& reg = root.AddComponent<HarvestorController>();
        reg.PlayerDriver = &Hidden(*m.driver);
        std::vector<engine::Ref<GameObject>> harvestors(art::kImplementCount);

        // The rear linkage lowers and raises every rear tool.
        GameObject& mount = art::Node(root.transform(), "Linkage", s.rearMount);
        auto& lift = mount.AddComponent<engine::Animator>();
        lift.AddClip(Slide("Down", s.rearMount + Vec3(0, kRaised, 0),
                           s.rearMount + Vec3(0, kLowered, 0), 0.6f));
        lift.AddClip(Slide("Up", s.rearMount + Vec3(0, kLowered, 0),
                           s.rearMount + Vec3(0, kRaised, 0), 0.6f));
        lift.BindTrigger("HarvestDown", "Down");
        lift.BindTrigger("HarvestUp", "Up");
        reg.AttachementParent = &lift;
        for (int i : {art::kPlough, art::kSeeder, art::kSpreader, art::kWaterTank, art::kSprayer,
                      art::kCropRemover, art::kLeveller})
          harvestors[static_cast<size_t>(i)] =
              &WorkingImplement(mount.transform(), i, Vec3(0, 0.1f, -1.0f));
        harvestors[art::kHarvesterHeader] = &BuildHarvester(root.transform(), s, reg);
        harvestors[art::kGrainTrolley] = &BuildGrainTrolley(root.transform(), s, reg);
        harvestors[art::kAnimalTrolley] = &BuildAnimalTrolley(root.transform(), s);
        reg.TransporterTrolley = harvestors[art::kAnimalTrolley];
        reg.Harvestors = std::move(harvestors);

        // Dust behind the rear wheels while the tractor drives at a pace.
        auto& dust = root.AddComponent<WheelDust>();
        for (int w = 0; w < 2; ++w) {
          const Vec3 at = m.wheels[2 + w]->transform().localPosition();
          GameObject& fx = art::Node(root.transform(), "WheelDust",
                                     Vec3(at.x, 0.15f, at.z - s.rearRadius * 0.9f));
          auto& ps = fx.AddComponent<engine::ParticleSystem>();
          ps.playOnAwake = false;
          ps.looping = true;
          ps.startColor = engine::Color::Hex(0xc8b08a, 0.55f);
          ps.startColor2 = engine::Color::Hex(0xa8916c, 0.45f);
          ps.rateOverTime = 0;
          ps.startSpeed = 0.8f;
          ps.startSize = 0.6f;
          ps.endSizeScale = 2.5f;
          ps.startLifetime = 1.1f;
          ps.shapeRadius = 0.4f;
          ps.shapeAngle = 35;
          ps.maxParticles = 40;
          ps.gravityModifier = -0.02f;
          fx.transform().SetLocalRotation(engine::Rotation::Euler(-70, 180, 0));
          dust.dust[w] = &ps;
        }

        // The farmer gets in on the left, by the cab, on a big bright spot a new player can
        // not miss: a wide marking, a tall post of light and a large arrow over it.
        GameObject& door = art::Node(root.transform(), "DoorZone",
                                     Vec3(-(s.cabSize.x * 0.5f + 1.6f), 1.0f, s.cabCentre.z));
        door.AddComponent<engine::BoxCollider>(Vec3(3.2f, 2.0f, 3.6f), true);
        door.AddComponent<TractorTrigger>();
        // Until the farmer gets in, an arrow and a marking show where the door is; both go with
        // the zone.
        GameObject& mark = art::Node(door.transform(), "DoorMark", Vec3(0, -0.95f, 0));
        art::BuildZoneMark(mark.transform(), Vec3(3.2f, 0.05f, 3.6f), engine::Color::Hex(0xffd23f));
        art::NoShadows(art::Part(door.transform(), "DoorBeacon", Vec3(0, 1.6f, 0),
                                 Vec3(0.35f, 5.0f, 0.35f), engine::Color::Hex(0xffe680),
                                 art::kCylinder));
        GameObject& doorArrow = art::BuildArrow(door.transform(), engine::Color::Hex(0xffd23f));
        doorArrow.transform().SetLocalScale(Vec3(1.4f));
        doorArrow.AddComponent<Bob>();
        doorArrow.transform().SetLocalPosition(Vec3(0, 3.2f, 0));
      }};
}

}  // namespace scenes::farm
