// A level's template from its data file: the level manager with its kind and objectives, the
// spawn points, the task zones with their buildings and guide arrows, the crop set of the field,
// the ring course and the level's cameras.
#include <algorithm>
#include <cmath>
#include <string>

#include "farm/check_point_system.hpp"
#include "farm/crop_manager.hpp"
#include "farm/game_manager.hpp"
#include "farm/level_manager.hpp"
#include "farm/rotate_camera.hpp"
#include "farm/trigger_zones.hpp"
#include "farm/ui_manager.hpp"
#include "farm/way_point.hpp"
#include "platform/camera_rig/virtual_camera.hpp"
#include "platform/physics/collider.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "scenes/farm/farm_parts.hpp"
#include "scenes/farm_art/art_kit.hpp"
#include "scenes/farm_art/farm_models.hpp"

namespace scenes::farm {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vec3;
namespace art = scenes::farm_art;

GameObject& Placed(Transform& parent, const std::string& name, const Placement& at) {
  GameObject& go = art::Node(parent, name, at.position);
  go.transform().SetLocalRotation(engine::Rotation::Euler(0, at.heading, 0));
  return go;
}

GameObject& GuideArrow(Transform& zone, Color color) {
  GameObject& arrow = art::BuildArrow(zone, color);
  arrow.AddComponent<Bob>();
  return arrow;
}

// Makes a tall part of a zone's building solid: the chase camera comes in front of what its
// view of the tractor meets, and a roof or tower without a body let the camera look at it
// instead of the tractor (the fuel canopy as the tractor drove out, the silo's drum). `size` is
// in the part's own units; only parts above the tallest cab or beside the driving way are made
// so, so no tractor's way changes.
void Roof(GameObject& building, const char* part, Vec3 size) {
  if (Transform* t = building.transform().Find(part))
    t->gameObject().AddComponent<engine::BoxCollider>(size);
}

// One zone: its trigger, the thing that stands there, the ground marking and its arrow.
GameObject& BuildZone(Transform& level, const ZoneData& z) {
  GameObject& zone = Placed(level, "Zone " + z.id, z.at);
  auto& box = zone.AddComponent<engine::BoxCollider>(
      z.size + Vec3(2 * TaskZone::kApproach, 0, 2 * TaskZone::kApproach), true);
  box.SetCenter(Vec3(0, z.size.y * 0.5f, 0));
  Transform& t = zone.transform();
  switch (z.kind) {
    case ZoneKind::Attach: {
      art::BuildZoneMark(t, z.size, Color::Hex(0xffd23f));
      art::BuildImplementStand(t);
      GameObject& shown = ParkedImplement(t, z.harvestId);
      auto& events = zone.AddComponent<HarvestEvents>();
      events.Arrow = &GuideArrow(t, Color::Hex(0xffd23f));
      events.HarvestId = z.harvestId;
      events.ObjtoHide = &shown;
      break;
    }
    case ZoneKind::Fuel: {
      art::BuildZoneMark(t, z.size, Color::Hex(0x2f9e6e));
      Roof(art::BuildFuelStation(t), "Canopy", Vec3(1));
      zone.AddComponent<FuelFilling>().Arrow = &GuideArrow(t, Color::Hex(0x2fd08e));
      break;
    }
    case ZoneKind::Repair: {
      art::BuildZoneMark(t, z.size, Color::Hex(0x3d7cc9));
      Roof(art::BuildRepairStation(t), "Roof", Vec3(1));
      zone.AddComponent<RepairFilling>().Arrow = &GuideArrow(t, Color::Hex(0x5aa0f0));
      break;
    }
    case ZoneKind::Load: {
      art::BuildZoneMark(t, z.size, Color::Hex(0xe8742a));
      // The pen lies behind the loading place, where the trolley's ramp comes down.
      GameObject& pen = art::BuildPen(t);
      pen.transform().SetLocalPosition(Vec3(0, 0, -5));
      pen.transform().SetLocalRotation(engine::Rotation::Euler(0, 180, 0));
      GameObject& herd = art::Node(t, "Herd", Vec3(0, 0, -11.5f));
      for (int a = 0; a < 4; ++a) {
        GameObject& animal = art::BuildAnimal(
            herd.transform(), z.transportId,
            Vec3(-2.0f + 1.3f * static_cast<float>(a), 0, (a % 2) ? 0.8f : -0.6f),
            40.0f * static_cast<float>(a));
        // The herd mills about its pen while it waits for the trolley.
        auto& graze = animal.AddComponent<Graze>();
        graze.radius = 2.6f;
        graze.speed = 0.45f;
        graze.seed = static_cast<uint32_t>(17 * a + 5 + z.transportId);
      }
      auto& load = zone.AddComponent<TrolleyEvent>();
      load.Arrow = &GuideArrow(t, Color::Hex(0xff9f4a));
      load.AnimalGroup = &herd;
      load.TransportId = z.transportId;
      break;
    }
    case ZoneKind::Unload: {
      art::BuildZoneMark(t, z.size, Color::Hex(0xd64541));
      // The shared cylinder is two units tall; the box keeps within the round drum's faces.
      Roof(art::BuildSilo(t), "Tower/Drum", Vec3(0.85f, 2, 0.85f));
      zone.AddComponent<GrainDrain>().Arrow = &GuideArrow(t, Color::Hex(0xff6a5a));
      break;
    }
  }
  return zone;
}

// Over a patch still to do while the field is worked: a bright bobbing diamond above the
// crop, plain from the low driving camera across the whole field. It starts hidden.
GameObject& UnworkedMark(Transform& patch, float size) {
  GameObject& mark = art::Node(patch, "Unworked", Vec3(0, 2.2f, 0));
  art::NoShadows(art::PartRot(mark.transform(), "Diamond", Vec3(0), Vec3(0.55f, 0.55f, 0.55f),
                              Color::Hex(0xff7a1a), art::kBox, Vec3(45, 0, 45)));
  art::NoShadows(art::Part(mark.transform(), "Stem", Vec3(0, -0.9f, 0), Vec3(0.08f, 1.2f, 0.08f),
                           Color::Hex(0xffb060)));
  auto& bob = mark.AddComponent<Bob>();
  bob.height = 0.25f + 0.02f * size;
  mark.SetActive(false);
  return mark;
}

// The field's pale wash over its patches and the ground between them.
constexpr Color kFieldTint = Color::Hex(0xf2e6a0);
constexpr float kFieldTintAlpha = 0.35f;

// A patch's ground as it looks under the wash in sunlight. The blend mixed the two lit
// colours, and the wash's lit colour clips at white first: the farm's sun lights level ground
// by about x1.36, x1.38 and x1.46 (red, green, blue), so what the wash adds is at most this.
constexpr Color kSunlitWhite = Color::Hex(0xbcb8af);
Color Washed(Color ground) {
  const Color wash(std::min(kFieldTint.r, kSunlitWhite.r), std::min(kFieldTint.g, kSunlitWhite.g),
                   std::min(kFieldTint.b, kSunlitWhite.b), ground.a);
  return Color::Lerp(ground, wash, kFieldTintAlpha);
}

// The field's mark: its edges, and the wash laid under the patches' grounds, so that it shows
// only between them. Blended over them it was a second layer drawn over a third of the driving
// view; the grounds take the washed colour instead.
GameObject& FieldMark(Transform& parent, Vec3 size) {
  GameObject& m = art::Node(parent, "ZoneMark", Vec3(0));
  art::Part(m.transform(), "Fill", Vec3(0, 0.034f, 0), Vec3(size.x, 0.02f, size.z),
            kFieldTint.WithAlpha(kFieldTintAlpha));
  for (float side : {-1.0f, 1.0f}) {
    art::Part(m.transform(), "EdgeX", Vec3(0, 0.07f, side * size.z * 0.5f),
              Vec3(size.x, 0.03f, 0.18f), kFieldTint);
    art::Part(m.transform(), "EdgeZ", Vec3(side * size.x * 0.5f, 0.07f, 0),
              Vec3(0.18f, 0.03f, size.z), kFieldTint);
  }
  return art::NoShadows(m);
}

// The crop set: a grid of patches, each a trigger with its nine layers over its ground.
engine::Prefab CropSet(const FieldData& f) {
  return engine::Prefab{
      "Crops", [f](GameObject& root) {
        const float w = f.patchSize * static_cast<float>(f.columns);
        const float d = f.patchSize * static_cast<float>(f.rows);
        for (int r = 0; r < f.rows; ++r)
          for (int c = 0; c < f.columns; ++c) {
            const Vec3 at(-w * 0.5f + f.patchSize * (static_cast<float>(c) + 0.5f), 0,
                          -d * 0.5f + f.patchSize * (static_cast<float>(r) + 0.5f));
            GameObject& patch = art::Node(
                root.transform(), "Patch " + std::to_string(r) + "," + std::to_string(c), at);
            // Low enough that only a lowered tool and the header reach in.
            auto& box =
                patch.AddComponent<engine::BoxCollider>(Vec3(f.patchSize, 0.6f, f.patchSize), true);
            box.SetCenter(Vec3(0, 0.3f, 0));
            // Its top stands over the field's wash, whose tint it takes (see FieldMark).
            if (auto* mr = art::BuildPatchGround(patch.transform(), f.patchSize)
                               .GetComponent<engine::MeshRenderer>())
              mr->color = Washed(mr->color);
            GameObject* layers[9] = {};
            art::BuildPatchLayers(patch.transform(), f.patchSize, layers);
            auto& crop = patch.AddComponent<CropManager>();
            crop.Plough = layers[0];
            crop.SmallFeilds = layers[1];
            crop.WaterFeilds = layers[2];
            crop.DullSmallFeilds = layers[3];
            crop.MidGrowFeild = layers[4];
            crop.DustMidGrowFeild = layers[5];
            crop.GrownWheat = layers[6];
            crop.CuttedWheat = layers[7];
            crop.WhiteFeild = layers[8];
            crop.Unworked = &UnworkedMark(patch.transform(), f.patchSize);
          }
      }};
}

}  // namespace

bool RingCourseGoal::Current() const {
  const LevelManager* lm = LevelManager::Instance.get();
  if (!lm || lm->targetcount < 0 || lm->targetcount >= static_cast<int32_t>(lm->Targets.size()))
    return false;
  return lm->Targets[static_cast<size_t>(lm->targetcount)].get() == &gameObject();
}

void RingCourseGoal::Update() {
  if (done_ || !Current()) return;
  UiManager* ui = UiManager::Instance.get();
  if (!ui || !ui->WayPointMarker) return;
  for (auto& ring : rings)
    if (ring && ring->activeSelf()) {
      if (ui->WayPointMarker->target.get() != ring.get())
        ui->WayPointMarker->target = ring;
      break;
    }
}

void RingCourseGoal::LastRingReached() {
  if (done_ || !Current()) return;
  done_ = true;
  GameManager::ObjEventCheck.Invoke();
}

void RingCourseEnd::OnTriggerEnter(engine::Collider& other) {
  if (!other.gameObject().CompareTag(FarmTags::TractorMesh)) return;
  if (goal) goal->LastRingReached();
}

engine::Prefab LevelTemplate(const LevelData& d, engine::Ref<engine::VirtualCamera> farmerCam) {
  return engine::Prefab{
      "Level " + d.name, [d, farmerCam](GameObject& root) {
        Transform& t = root.transform();
        auto& lm = root.AddComponent<LevelManager>();
        lm.IsSmallFeildLevel = d.IsSmallFeildLevel;
        lm.IsWaterLevel = d.IsWaterLevel;
        lm.IsPestLevel = d.IsPestLevel;
        lm.IsHarvestLevel = d.IsHarvestLevel;
        lm.IsTrolleyLevel = d.IsTrolleyLevel;
        lm.IsFeildDemLevel = d.IsFeildDemLevel;
        lm.PlayerSpawnPoint = &Placed(t, "PlayerSpawnPoint", d.playerSpawn);
        lm.TractorSpawnPoint = &Placed(t, "TractorSpawnPoint", d.tractorSpawn);
        if (farmerCam) lm.Playerfocuscam.push_back(farmerCam);

        for (const ZoneData& z : d.zones) {
          GameObject& zone = BuildZone(t, z);
          if (z.id == d.attachTrigger) lm.AttachTrigger = &zone;
          if (z.id == d.grainTrigger) lm.GrainTrigger = &zone;
          if (z.kind == ZoneKind::Fuel && !lm.FuelTrigger) lm.FuelTrigger = &zone;
        }

        Vec3 focus = d.tractorSpawn.position;
        GameObject* fieldMark = nullptr;
        if (d.field.present) {
          GameObject& parent = Placed(t, "CropParent", Placement{d.field.centre, d.field.heading});
          lm.CropParent = &parent;
          lm.InstantiateCrops = CropSet(d.field);
          fieldMark = &art::Node(parent.transform(), "Field", Vec3(0));
          const float w = d.field.patchSize * static_cast<float>(d.field.columns);
          const float dd = d.field.patchSize * static_cast<float>(d.field.rows);
          FieldMark(fieldMark->transform(), Vec3(w + 1, 1, dd + 1));
          focus = d.field.centre;
        }

        GameObject* rings = nullptr;
        if (!d.rings.empty()) {
          rings = &art::Node(t, "Rings", Vec3(0));
          auto& course = rings->AddComponent<CheckPointSystem>();
          for (size_t r = 0; r < d.rings.size(); ++r) {
            GameObject& ring = Placed(rings->transform(), "Ring " + std::to_string(r), d.rings[r]);
            art::BuildRingGate(ring.transform(), 6.0f);
            auto& box = ring.AddComponent<engine::BoxCollider>(Vec3(6, 4, 1.5f), true);
            box.SetCenter(Vec3(0, 2, 0));
            course.Circles.push_back(&ring.AddComponent<CheckPointEvent>());
          }
          auto& goal = rings->AddComponent<RingCourseGoal>();
          for (auto& c : course.Circles) goal.rings.push_back(&c->gameObject());
          course.Circles.back()->gameObject().AddComponent<RingCourseEnd>().goal = &goal;
          // The course shows once something is hitched.
          lm.Waypoints = rings;
          rings->SetActive(false);
        }

        for (size_t o = 0; o < d.objectives.size(); ++o) {
          const ObjectiveData& obj = d.objectives[o];
          GameObject* target = nullptr;
          if (obj.target == "field")
            target = fieldMark;
          else if (obj.target == "rings")
            target = rings;
          else
            for (Transform* child : t.children())
              if (child->gameObject().name() == "Zone " + obj.target) target = &child->gameObject();
          lm.Targets.push_back(target);
          lm.LevelObjectiveText.push_back(obj.text);
          // Only the first objective is there from the start; the others appear in turn.
          if (o > 0 && target && target != rings) target->SetActive(false);
        }

        // The intro circles the level's main place; the loading camera watches the pen.
        GameObject& pivot = art::Node(t, "IntroFocus", focus);
        GameObject& intro = art::Node(t, "CinematicCam", focus + Vec3(-22, 14, -22));
        auto& introCam = intro.AddComponent<engine::VirtualCamera>();
        introCam.SetPriority(30);
        introCam.SetLookAt(&pivot.transform());
        intro.AddComponent<RotateCamera>().target = &pivot;
        lm.CinematicCam = &intro;
        if (const ZoneData* pen = d.Zone(d.grainTrigger)) {
          GameObject& load = Placed(t, "LoadCinematicCam", pen->at);
          GameObject& eye = art::Node(load.transform(), "Eye", Vec3(9, 5, -8));
          GameObject& look = art::Node(load.transform(), "Look", Vec3(0, 1, -3));
          auto& cam = eye.AddComponent<engine::VirtualCamera>();
          cam.SetPriority(35);
          cam.SetLookAt(&look.transform());
          cam.lookAtOffset = Vec3(0);
          load.SetActive(false);
          lm.LoadCinematicCam = &load;
        }
      }};
}

}  // namespace scenes::farm
