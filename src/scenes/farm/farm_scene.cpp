// The farm level's builder: the world, the cameras, the walking farmer, the level's interface,
// the managers and their registries, the catalogue's tractors and the picked mode's levels.
#include "scenes/farm/farm_scene.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "farm/carrier_mode.hpp"
#include "farm/game_manager.hpp"
#include "farm/hint_texts.hpp"
#include "farm/rotate_camera.hpp"
#include "farm/trigger_zones.hpp"
#include "farm/tutorial.hpp"
#include "farm/ui_manager.hpp"
#include "farm/way_point.hpp"
#include "farm/win_complete_panel.hpp"
#include "menus/app_controller.hpp"
#include "platform/camera_rig/third_person_controller.hpp"
#include "platform/camera_rig/virtual_camera.hpp"
#include "platform/core/animator.hpp"
#include "platform/core/time.hpp"
#include "platform/physics/character_controller.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/physics.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/image_io.hpp"
#include "platform/render/light.hpp"
#include "platform/render/particle_system.hpp"
#include "platform/render/sprite.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/ui.hpp"
#include "platform/vehicle/chase_camera.hpp"
#include "platform/vehicle/on_screen_controls.hpp"
#include "rewards/rewarded_ad_manager.hpp"
#include "scenes/farm/farm_hud_turn.hpp"
#include "scenes/farm/farm_level_data.hpp"
#include "scenes/farm/farm_parts.hpp"
#include "scenes/farm_art/art_kit.hpp"
#include "scenes/farm_art/farm_models.hpp"
#include "scenes/farm_art/tractor_models.hpp"
#include "scenes/menus/settings_panel.hpp"
#include "scenes/rewards/reward_panels.hpp"
#include "scenes/ui_kit.hpp"

namespace scenes {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;
namespace ui = engine::ui;
namespace art = scenes::farm_art;
namespace pal = scenes::kit::palette;

// Joins the physics world to the frame loop while the scene runs, unless the program already
// runs one.
class PhysicsHost : public engine::Behaviour {
 public:
  void Awake() override {
    if (engine::PhysicsSystem::Current() == nullptr)
      system_ = std::make_unique<engine::PhysicsSystem>(engine::Engine::Current());
  }

 private:
  std::unique_ptr<engine::PhysicsSystem> system_;
};

// The fade's look: its animator's "Fade" clip runs one second, and this turns the clip's time
// into the black cover's opacity, up and down again.
class FadeCover : public engine::Behaviour {
 public:
  engine::Ref<engine::Animator> animator;
  engine::Ref<ui::CanvasGroup> group;
  void LateUpdate() override {
    if (!animator || !group) return;
    float a = 0;
    if (animator->currentClip() == "Fade") {
      const float t = animator->clipTime();
      a = t < 0.5f ? t / 0.5f : 1.0f - (t - 0.5f) / 0.5f;
    }
    group->SetAlpha(a < 0 ? 0 : (a > 1 ? 1 : a));
  }
};

// Keeps an object shown while either of two others is.
class ShownWithEither : public engine::Behaviour {
 public:
  engine::Ref<GameObject> object, a, b;
  void LateUpdate() override {
    if (!object) return;
    const bool on = (a && a->activeSelf()) || (b && b->activeSelf());
    if (object->activeSelf() != on) object->SetActive(on);
  }
};

// A first-run hint: a dark strip with its text, hidden until its phase shows it.
GameObject& HintStrip(Transform& parent, const std::string& name, const FarmHints::ByInput& text);

// The implement icons: a round badge in the implement's colour with a simple pictogram.
const engine::Sprite* IconSprite(int implement) {
  const std::string name = "farm/implement-" + std::to_string(implement);
  if (const engine::Sprite* s = engine::Sprites::Find(name)) return s;
  static const uint32_t kColours[art::kImplementCount] = {0xd64541, 0x5aa843, 0x3d7cc9, 0x4aa3df,
                                                          0xf0b429, 0xe2b942, 0xe8742a, 0xc9a227,
                                                          0xb5372f, 0x5aa843};
  const Color c = Color::Hex(kColours[implement]);
  constexpr int n = 64;
  engine::Image img(n, n);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const float u = (static_cast<float>(x) + 0.5f) / n * 2 - 1;
      const float v = 1 - (static_cast<float>(y) + 0.5f) / n * 2;
      const float r = std::sqrt(u * u + v * v);
      uint8_t* p = img.at(x, y);
      // A white tine / tank / bar by kind over the badge.
      bool mark = false;
      switch (implement % 4) {
        case 0:
          mark = std::fabs(v + 0.1f) < 0.12f && std::fabs(u) < 0.6f;
          mark =
              mark || (v < 0 && std::fabs(std::fmod(u + 1.2f, 0.4f) - 0.2f) < 0.06f && v > -0.55f);
          break;
        case 1:
          mark = (u * u) / 0.36f + (v * v) / 0.16f < 1;
          break;
        case 2:
          mark = std::fabs(u) < 0.5f && std::fabs(v) < 0.35f && std::fabs(u) > 0.3f - v * 0.5f;
          break;
        default:
          mark = std::fabs(v) < 0.1f && std::fabs(u) < 0.65f;
          mark = mark || (std::fabs(u) < 0.1f && std::fabs(v) < 0.5f);
      }
      const Color col = mark ? Color::Hex(0xffffff) : c;
      p[0] = static_cast<uint8_t>(col.r * 255);
      p[1] = static_cast<uint8_t>(col.g * 255);
      p[2] = static_cast<uint8_t>(col.b * 255);
      p[3] = r <= 1 ? 255 : 0;
    }
  return engine::Sprites::Register(name, std::move(img));
}

GameObject& Hide(GameObject& go) {
  go.SetActive(false);
  return go;
}

GameObject& Panel(Transform& parent, const std::string& name, Vec2 anchor, Vec2 at, Vec2 size,
                  Vec4 colour = pal::kPanel) {
  GameObject& go = kit::Place(parent, name, anchor, at, size);
  kit::Fill(go, colour, "Panel");
  return go;
}

ui::Text& TextIn(GameObject& parent, const std::string& text, float size, Vec4 colour = pal::kInk,
                 Vec2 inset = Vec2(12, 6)) {
  GameObject& label = kit::Box(parent.transform(), "Text", Vec2(0), Vec2(1), inset, -inset);
  return kit::Label(label, text, size, colour);
}

// A task button: a round button with an icon-like label, bound to a manager operation.
GameObject& TaskButton(Transform& parent, const std::string& name, const std::string& label,
                       Vec2 at, Vec4 colour, std::function<void()> onClick) {
  ui::Button& b =
      kit::Button(parent, name, label, Vec2(1, 0), at, Vec2(190, 80), colour, std::move(onClick));
  return Hide(b.gameObject());
}

GameManager* Manager() { return GameManager::Instance.get(); }
UiManager* Ui() { return UiManager::Instance.get(); }

// The progress panel of a timed task (refuel, repair): a title and a bar.
GameObject& ProgressPanel(Transform& parent, const std::string& name, const std::string& title,
                          engine::Ref<ui::Image>& bar, float start) {
  GameObject& p = Panel(parent, name, Vec2(0.5f, 0.5f), Vec2(0, -150), Vec2(420, 110));
  GameObject& t = kit::Place(p.transform(), "Title", Vec2(0.5f, 1), Vec2(0, -28), Vec2(400, 40));
  kit::Label(t, title, 26);
  GameObject& back = kit::Place(p.transform(), "Bar", Vec2(0.5f, 0), Vec2(0, 32), Vec2(360, 30));
  kit::Fill(back, Vec4(0.3f, 0.25f, 0.2f, 1), "BarBack");
  GameObject& fill = kit::Box(back.transform(), "Fill", Vec2(0), Vec2(1), Vec2(3), Vec2(-3));
  auto& img = kit::Fill(fill, pal::kButtonGo);
  img.SetType(ui::ImageType::Filled);
  img.SetFillMethod(ui::FillMethod::Horizontal);
  img.SetFillOrigin(ui::FillOrigin::Left);
  img.SetFillAmount(start);
  bar = &img;
  return Hide(p);
}

struct SceneRefs {
  GameObject* farmer = nullptr;
  engine::VirtualCamera* farmerCam = nullptr;
  engine::Camera* camera = nullptr;
  GameObject* vehicleCamera = nullptr;
  engine::ChaseCamera* chase = nullptr;
  GameObject* cinematic = nullptr;
  GameObject* winningCamera = nullptr;
};

void BuildCameras(engine::Scene& scene, SceneRefs& r) {
  GameObject& camObj = scene.Create("Main Camera");
  camObj.SetTag("MainCamera");
  camObj.transform().SetPosition(Vec3(-30, 18, -30));
  r.camera = &camObj.AddComponent<engine::Camera>();
  r.camera->backgroundColor = Color::Hex(0x8cc4ee);
  r.camera->farClipPlane = 600;
  // Sky and distance fog: the ground's edge (350 m out) fades into the horizon first.
  r.camera->sky.on = true;
  r.camera->sky.zenith = Color::Hex(0x5d9fe3);
  r.camera->sky.horizon = Color::Hex(0xcfe4f1);
  r.camera->sky.fogStart = 90;
  r.camera->sky.fogEnd = 250;

  GameObject& sun = scene.Create("Sun");
  sun.transform().SetRotation(engine::Rotation::Euler(50, -35, 0));
  sun.AddComponent<engine::Light>().intensity = 1.05f;

  GameObject& vc = Hide(scene.Create("VehicleCamera"));
  r.chase = &vc.AddComponent<engine::ChaseCamera>();
  r.chase->SetPriority(20);
  r.chase->SetHeight(4.5f);
  r.chase->SetDistance(11);
  // Trees, the silo and the sheds stand between the camera and the tractor at times: the
  // camera comes in front of them rather than into them.
  r.chase->avoidObstacles = true;
  // The view turns with the tractor closely enough that what is ahead on the screen is ahead of
  // the tractor: a lazier swing showed the tractor side-on in every turn, and a player steering
  // by the view (and the marker's side of it) under-turned and circled the last patches.
  r.chase->headingDamping = 0.35f;
  r.vehicleCamera = &vc;

  // The win: the chase camera's slow circle, with confetti over the tractor.
  GameObject& cine = Hide(scene.Create("VehicleCinematic"));
  auto& confetti = art::Node(cine.transform(), "Confetti", Vec3(0, 12, 0))
                       .AddComponent<engine::ParticleSystem>();
  confetti.startColor = Color::Hex(0xffd23f);
  confetti.startColor2 = Color::Hex(0xd64541);
  confetti.rateOverTime = 60;
  confetti.gravityModifier = 0.3f;
  confetti.startSpeed = 2;
  confetti.shapeRadius = 8;
  confetti.startLifetime = 4;
  confetti.transform().SetLocalRotation(engine::Rotation::Euler(90, 0, 0));
  r.cinematic = &cine;

  // The camera under the win panel circles the tractor from where the win sequence puts it.
  GameObject& win = Hide(scene.Create("WinningCamera"));
  GameObject& eye = art::Node(win.transform(), "Eye", Vec3(0, 4.5f, 10));
  auto& winCam = eye.AddComponent<engine::VirtualCamera>();
  winCam.SetPriority(50);
  winCam.SetLookAt(&win.transform());
  eye.AddComponent<RotateCamera>().target = &win;
  r.winningCamera = &win;
}

void BuildFarmer(engine::Scene& scene, SceneRefs& r) {
  namespace f = scenes::farm;
  GameObject& farmer = Hide(scene.Create("Farmer"));
  farmer.SetTag(FarmTags::Player1);
  farmer.AddComponent<engine::CharacterController>();
  GameObject& model = art::BuildFarmer(farmer.transform());
  auto& walk = farmer.AddComponent<f::WalkCycle>();
  const char* limbs[4] = {"HipL", "HipR", "ShoulderL", "ShoulderR"};
  for (int i = 0; i < 4; ++i)
    if (Transform* limb = model.transform().Find(limbs[i]))
      (i < 2 ? walk.legs[i] : walk.arms[i - 2]) = &limb->gameObject();
  farmer.AddComponent<engine::ThirdPersonController>().walkSpeed = 3.2f;
  r.farmer = &farmer;

  GameObject& cam = Hide(scene.Create("FarmerCam"));
  r.farmerCam = &cam.AddComponent<engine::VirtualCamera>();
  r.farmerCam->SetPriority(15);
  r.farmerCam->followOffset = Vec3(0, 3.2f, -6.5f);
  r.farmerCam->lookAtOffset = Vec3(0, 1.4f, 0);
  r.farmerCam->positionDamping = 0.25f;
  // The view swings round behind the farmer at an easy pace, so a quick turn does not spin
  // it, and it never goes into the tractor or a building behind him.
  r.farmerCam->headingDamping = 0.9f;
  r.farmerCam->avoidObstacles = true;
  r.farmerCam->SetFollow(&farmer.transform());
  r.farmerCam->SetLookAt(&farmer.transform());
}

// The intro overlay: letterbox bars with the objective between them.
GameObject& BuildCutScene(Transform& canvas, engine::Ref<ui::Text>& text) {
  GameObject& cut = kit::Box(canvas, "CutScene", Vec2(0), Vec2(1));
  // Solid bars, the top one as deep as the task card under it, so the level's name is never
  // read over the card's text.
  GameObject& top = kit::Box(cut.transform(), "Top", Vec2(0, 1), Vec2(1, 1), Vec2(0, -130), Vec2(0));
  kit::Fill(top, Vec4(0.05f, 0.05f, 0.05f, 1));
  GameObject& bottom =
      kit::Box(cut.transform(), "Bottom", Vec2(0, 0), Vec2(1, 0), Vec2(0), Vec2(0, 130));
  kit::Fill(bottom, Vec4(0.05f, 0.05f, 0.05f, 1));
  GameObject& label =
      kit::Box(bottom.transform(), "Objective", Vec2(0), Vec2(1), Vec2(40, 10), Vec2(-40, -10));
  text = &kit::Label(label, "", 34, pal::kWhite);
  GameObject& title =
      kit::Box(top.transform(), "Title", Vec2(0), Vec2(1), Vec2(40, 10), Vec2(-40, -10));
  kit::Label(title, "Level " + std::to_string(AppController::SelectedLevel + 1), 40,
             Vec4(1, 0.86f, 0.3f, 1));
  return Hide(cut);
}

GameObject& HintStrip(Transform& parent, const std::string& name, const FarmHints::ByInput& text) {
  // At the foot of the view between the controls, away from the middle where the marker
  // shows a target ahead; its canvas draws under the marker's, so the arrow shows over it.
  // On a tall screen the controls fill the foot's width and the tool and task buttons stand
  // in a column over the pedals, so the hint stands above that column. It takes no touches: a
  // finger meant for a control under it reaches the control.
  const float y = kit::Portrait() ? 530.0f : 70.0f;
  GameObject& tip = Panel(parent, name, Vec2(0.5f, 0), Vec2(0, y), Vec2(560, 80),
                          Vec4(0.1f, 0.1f, 0.1f, 0.7f));
  tip.GetComponent<ui::Image>()->SetRaycastTarget(false);
  ui::Text& label = TextIn(tip, text.keys, 22, pal::kWhite);
  label.SetWrap(true);
  label.SetRaycastTarget(false);
  // In the words of the input in use: a phone speaks of the on-screen controls.
  label.gameObject().AddComponent<ui::InputHint>(
      ui::HintTexts{text.keys, text.touch, text.gamepad});
  return Hide(tip);
}

void BuildMarker(Transform& canvas, UiManager& uim, engine::Camera& camera) {
  GameObject& marker = kit::Place(canvas, "WayPointMarker", Vec2(0), Vec2(640, 360), Vec2(0, 0));
  marker.GetComponent<ui::RectTransform>()->SetAnchors(Vec2(0), Vec2(0));
  auto& group = marker.AddComponent<ui::CanvasGroup>();
  group.SetBlocksRaycasts(false);
  GameObject& pin = kit::Place(marker.transform(), "Pin", Vec2(0), Vec2(640, 360), Vec2(70, 70));
  pin.GetComponent<ui::RectTransform>()->SetAnchors(Vec2(0), Vec2(0));
  auto& pinImg = kit::Fill(pin, Vec4(1, 0.82f, 0.25f, 1), "Circle");
  pinImg.SetRaycastTarget(false);
  GameObject& onScreen = kit::Place(pin.transform(), "Icon", Vec2(0.5f), Vec2(0), Vec2(40, 40));
  kit::Fill(onScreen, pal::kInk, "Star").SetRaycastTarget(false);
  GameObject& arrow = kit::Place(pin.transform(), "Arrow", Vec2(0.5f), Vec2(0), Vec2(120, 120));
  GameObject& arrowTip =
      kit::Place(arrow.transform(), "Tip", Vec2(0.5f), Vec2(52, 0), Vec2(36, 36));
  kit::Fill(arrowTip, Vec4(1, 0.82f, 0.25f, 1), "Arrow").SetRaycastTarget(false);
  GameObject& dist =
      kit::Place(pin.transform(), "Distance", Vec2(0.5f, 0), Vec2(0, -22), Vec2(120, 34));
  auto& distText = kit::Label(dist, "", 26, pal::kWhite);
  auto& wp = marker.AddComponent<Quorrel::WayPoint>();
  wp.Hide_Range = 6;
  wp.UIWayPoint = &pinImg;
  wp.DistanceTxt = &distText;
  wp.cam = &camera;
  wp.Arrow = &arrow;
  wp.HideOnClamp = &onScreen;
  wp.Group = &group;
  wp.offset = Vec3(0, 3, 0);
  // Whatever of these is shown at the moment, at the screen's size of the moment.
  wp.KeepClearOf = {uim.PauseBtn,     uim.SettingBtn,    uim.ObjectiveImg,    uim.CropImgObj,
                    uim.DoorBtn,      uim.AttachBtn,     uim.TransportBtn,    uim.FuelBtn,
                    uim.RepairBtn,    uim.GrainFillOutBtn, uim.PloughBtn,     uim.StopPloghBtn,
                    uim.HarvestBtn,   uim.StopHarvestBtn, uim.VehicleUi,      uim.TpsBtn};
  if (uim.MachineIconImg) wp.KeepClearOf.push_back(&uim.MachineIconImg->gameObject());
  // The listener lives in the marker's own event, so it never outlives the marker; a bare
  // pointer also keeps the copy the event makes per call inside the function's own storage.
  Quorrel::WayPoint* self = &wp;
  wp.onClamp.Add([self] { self->Clamping(); });
  uim.WayPointMarker = &wp;
  Hide(marker);
}

// Where the tool's and the task's buttons stand (right-bottom anchored): at the right, above
// the pedals. On a wide screen the marker's pin goes to the right edge at mid-height for a
// target behind the camera, and targets ahead and to the right project about there too: the
// buttons stay below that band, in one row, so they never cover the pin, its distance or the
// marked patch. A tall screen has room above the pedals for a column well below its middle.
struct HudSlots {
  Vec2 tool, icon, task;
};

HudSlots Slots() {
  if (kit::Portrait()) return {Vec2(-130, 300), Vec2(-270, 300), Vec2(-130, 420)};
  return {Vec2(-130, 245), Vec2(-270, 245), Vec2(-420, 245)};
}

// What the level's interface is built from; kept to build it again for a turned window.
struct HudSource {
  engine::Ref<engine::Camera> camera;
  float fuelStart = 0;
  float repairStart = 0;
};

// The level's interface for the screen as it is now, its widgets entered in the UI registry.
// `videos` is the rewarded videos' object of an earlier build, joined to this one's overlay;
// without it the build makes its own.
scenes::farm::HudBuilt BuildHud(UiManager& uim, const HudSource& source, GameObject* videos) {
  scenes::farm::HudBuilt built;
  uim.IconImg.clear();
  GameObject& vehicleCanvas = kit::Canvas("VehicleCanvas", 5);
  built.vehicleCanvas = &vehicleCanvas;
  GameObject& driving = kit::Box(vehicleCanvas.transform(), "VehicleUi", Vec2(0), Vec2(1));
  engine::BuildOnScreenControls(&driving.transform());
  uim.VehicleUi = &driving;
  // Implement controls sit above the pedals, with the icon of the tool on.
  Transform& vt = vehicleCanvas.transform();
  const HudSlots slots = Slots();
  uim.PloughBtn = &TaskButton(vt, "PloughBtn", "Lower", slots.tool, pal::kButtonGo, [] {
    if (GameManager* g = Manager()) g->StartPlough();
  });
  uim.StopPloghBtn = &TaskButton(vt, "StopPloughBtn", "Raise", slots.tool, pal::kButton, [] {
    if (GameManager* g = Manager()) g->StopPlough();
  });
  uim.HarvestBtn = &TaskButton(vt, "HarvestBtn", "Cut on", slots.tool, pal::kButtonGo, [] {
    if (GameManager* g = Manager()) g->HarvestStart();
  });
  uim.StopHarvestBtn = &TaskButton(vt, "StopHarvestBtn", "Cut off", slots.tool, pal::kButton, [] {
    if (GameManager* g = Manager()) g->HarvertStop();
  });
  GameObject& icon = kit::Place(vt, "MachineIcon", Vec2(1, 0), slots.icon, Vec2(70, 70));
  // The tool's icon shows beside its lower and raise buttons only.
  auto& follow = vehicleCanvas.AddComponent<ShownWithEither>();
  follow.object = &icon;
  follow.a = uim.PloughBtn;
  follow.b = uim.StopPloghBtn;
  uim.MachineIconImg = &kit::Fill(icon, Vec4(1), "");
  uim.MachineIconImg->SetSprite(IconSprite(0));
  for (int k = 0; k < art::kImplementCount; ++k) uim.IconImg.push_back(IconSprite(k));
  // The driving hint of a first run: it says its piece, then leaves the view to the road.
  GameObject& driveHint = HintStrip(vt, "DriveHint", FarmHints::kDrive);
  driveHint.AddComponent<scenes::farm::HideAfter>().seconds = 14;
  built.driveHints.push_back(&driveHint);
  Hide(vehicleCanvas);

  // The walking canvas: a stick for the farmer (the keys work too).
  GameObject& walk = kit::Canvas("WalkCanvas", 4);
  built.walkCanvas = &walk;
  GameObject& tps = kit::Box(walk.transform(), "TpsControls", Vec2(0), Vec2(1));
  engine::BuildWalkStick(tps.transform());
  uim.TpsBtn = &tps;
  // The walking hint of a first run lives on the walking canvas, so it goes with walking.
  built.walkHints.push_back(&HintStrip(walk.transform(), "Tutorial", FarmHints::kWalk));
  Hide(walk);

  GameObject& hud = kit::Canvas("LevelCanvas", 10);
  Transform& h = hud.transform();
  GameObject& other = kit::Box(h, "OtherUi", Vec2(0), Vec2(1));
  uim.OtherUi = &other;
  Transform& o = other.transform();

  // The objective box, top left; a tap opens it again. It is held by its top left corner, so
  // it grows down and to the right round its text (`TaskCardFit`).
  GameObject& box = Panel(o, "ObjectiveImg", Vec2(0, 1), Vec2(250, -70), Vec2(460, 100));
  {
    auto* rt = box.GetComponent<ui::RectTransform>();
    rt->SetPivot(Vec2(0, 1));
    rt->SetAnchoredPosition(Vec2(TaskCardFit::kMargin, -TaskCardFit::kMargin));
  }
  auto& boxAnim = box.AddComponent<engine::Animator>();
  {
    engine::AnimationClip open;
    open.name = "Open";
    engine::AnimationKey k0, k1, k2;
    k0.time = 0;
    k0.localScale = Vec3(0.2f, 0.2f, 1);
    k1.time = 0.2f;
    k1.localScale = Vec3(1.08f, 1.08f, 1);
    k2.time = 0.35f;
    k2.localScale = Vec3(1, 1, 1);
    k0.localPosition = k1.localPosition = k2.localPosition = box.transform().localPosition();
    open.keys = {k0, k1, k2};
    boxAnim.AddClip(open);
    boxAnim.BindTrigger("OpenBox", "Open");
  }
  uim.TaskBox = &boxAnim;
  uim.ObjectiveImg = &box;
  GameObject& boxTitle =
      kit::Place(box.transform(), "Title", Vec2(0, 1), Vec2(70, -18), Vec2(120, 26));
  kit::Label(boxTitle, "Task", 20, Vec4(0.55f, 0.35f, 0.15f, 1));
  GameObject& boxText =
      kit::Box(box.transform(), "ObjectiveText", Vec2(0), Vec2(1), Vec2(16, 8), Vec2(-16, -28));
  uim.ObjectiveText = &kit::Label(boxText, "", 24, pal::kInk);
  uim.ObjectiveText->SetWrap(true);
  GameObject& boxCount =
      kit::Place(box.transform(), "ObjectiveProgress", Vec2(1, 1), Vec2(-95, -18), Vec2(170, 26));
  uim.ObjectiveProgress = &kit::Label(boxCount, "", 20, Vec4(0.2f, 0.45f, 0.15f, 1));
  box.AddComponent<ui::Button>().onClick().AddListener([] {
    if (UiManager* u = Ui()) u->OpenTaskBox();
  });
  kit::AddButtonFeel(box);

  // Field progress, top centre.
  GameObject& crop = Panel(o, "CropImgObj", Vec2(0.5f, 1), Vec2(0, -50), Vec2(400, 70));
  GameObject& back =
      kit::Place(crop.transform(), "Bar", Vec2(0, 0.5f), Vec2(160, 0), Vec2(280, 30));
  kit::Fill(back, Vec4(0.3f, 0.25f, 0.2f, 1), "BarBack");
  GameObject& fill = kit::Box(back.transform(), "Fill", Vec2(0), Vec2(1), Vec2(3), Vec2(-3));
  auto& cropFill = kit::Fill(fill, Vec4(0.9f, 0.72f, 0.2f, 1));
  cropFill.SetType(ui::ImageType::Filled);
  cropFill.SetFillMethod(ui::FillMethod::Horizontal);
  cropFill.SetFillOrigin(ui::FillOrigin::Left);
  cropFill.SetFillAmount(0);
  uim.CropFillImg = &cropFill;
  GameObject& pct =
      kit::Place(crop.transform(), "Percent", Vec2(1, 0.5f), Vec2(-50, 0), Vec2(90, 40));
  uim.CropFillPercent = &kit::Label(pct, "0%", 28);
  uim.CropImgObj = &Hide(crop);
  auto& cardFit = box.AddComponent<TaskCardFit>();
  cardFit.card = &box;
  cardFit.text = uim.ObjectiveText;
  cardFit.progress = uim.ObjectiveProgress;
  cardFit.bar = &crop;
  cardFit.wanted = uim.ObjectiveText->fontSize();
  cardFit.least = std::max(20.0f, kit::MinTextUnits());
  cardFit.titleRow = std::max(36.0f, 20 * kit::TextScale() + 12);

  uim.FuelImgObj =
      &ProgressPanel(o, "FuelImgObj", "Refuelling...", uim.FuelFillImg, source.fuelStart);
  uim.RepairImgObj =
      &ProgressPanel(o, "RepairImgObj", "Repairing...", uim.RepairFillImg, source.repairStart);

  // Task buttons appear at the right, above the driving controls.
  uim.DoorBtn = &TaskButton(o, "DoorBtn", "Get in", slots.task, pal::kButtonGo, [] {
    if (GameManager* g = Manager()) g->DoorOpen();
  });
  uim.AttachBtn = &TaskButton(o, "AttachBtn", "Attach", slots.task, pal::kButtonAlt, [] {
    if (GameManager* g = Manager()) g->AttachBtnFun();
  });
  uim.TransportBtn = &TaskButton(o, "TransportBtn", "Load", slots.task, pal::kButtonAlt, [] {
    if (GameManager* g = Manager()) g->LoadBtnFn();
  });
  uim.FuelBtn = &TaskButton(o, "FuelBtn", "Refuel", slots.task, pal::kButtonGo, [] {
    if (GameManager* g = Manager()) g->FuelFn();
  });
  uim.RepairBtn = &TaskButton(o, "RepairBtn", "Repair", slots.task, pal::kButtonAlt, [] {
    if (GameManager* g = Manager()) g->Repair();
  });
  uim.GrainFillOutBtn = &TaskButton(o, "GrainFillOutBtn", "Unload", slots.task, pal::kButton, [] {
    if (GameManager* g = Manager()) g->GrainFillOutFn();
  });


  // Pause and settings as the game's painted icons, like the main menu's gear.
  uim.PauseBtn = &kit::IconButton(h, "PauseBtn", "Pause", "", Vec2(1, 1), Vec2(-60, -55),
                                  Vec2(80, 80), pal::kButtonAlt,
                                  [] {
                                    if (UiManager* u = Ui()) u->PauseBtnfn();
                                  })
                      .gameObject();
  uim.SettingBtn = &kit::IconButton(h, "SettingBtn", "Settings", "", Vec2(1, 1), Vec2(-150, -55),
                                    Vec2(80, 80), pal::kButtonAlt,
                                    [] {
                                      if (UiManager* u = Ui()) u->SettingBtnFn();
                                    })
                        .gameObject();

  BuildMarker(o, uim, *source.camera);

  GameObject& overlay = kit::Canvas("OverlayCanvas", 20);
  Transform& ov = overlay.transform();
  uim.CutSceneObj = &BuildCutScene(ov, uim.CutSceneObjText);

  // Pause panel.
  GameObject& pause = kit::Box(ov, "Pausepanel", Vec2(0), Vec2(1));
  kit::Fill(pause, pal::kShade);
  GameObject& pp = Panel(pause.transform(), "Panel", Vec2(0.5f), Vec2(0), Vec2(460, 470));
  pp.AddComponent<kit::ClearOfBigBanner>();
  GameObject& pt = kit::Place(pp.transform(), "Title", Vec2(0.5f, 1), Vec2(0, -45), Vec2(400, 60));
  kit::Label(pt, "Paused", 44);
  auto& resume = kit::Button(pp.transform(), "ResumeBtn", "Resume", Vec2(0.5f), Vec2(0, 80),
                             Vec2(300, 70), pal::kButtonGo, [] {
                               if (UiManager* u = Ui()) u->ResumeBtnfn();
                             });
  // The back key resumes, as on the harvest field.
  kit::Closable(pause, {&resume}, false);
  kit::Main(resume);
  kit::Button(pp.transform(), "RestartBtn", "Restart", Vec2(0.5f), Vec2(0, 0), Vec2(300, 70),
              pal::kButton, [] {
                if (UiManager* u = Ui()) u->RestartBtnfn();
              });
  kit::Button(pp.transform(), "HomeBtn", "Home", Vec2(0.5f), Vec2(0, -80), Vec2(300, 70),
              pal::kButtonAlt, [] {
                if (UiManager* u = Ui()) u->HomeBtnfn();
              });
  uim.Pausepanel = &Hide(pause);

  // The pause panel also carries the music switch.
  uim.SoundOffButton = &kit::Button(pp.transform(), "SoundOffButton", "Music: on", Vec2(0.5f, 0),
                                    Vec2(0, 50), Vec2(220, 56), pal::kButtonGo,
                                    [] {
                                      if (GameManager* g = Manager()) g->PauseSound();
                                    })
                            .gameObject();
  uim.SoundOnButton = &Hide(kit::Button(pp.transform(), "SoundOnButton", "Music: off",
                                        Vec2(0.5f, 0), Vec2(0, 50), Vec2(220, 56), pal::kButton,
                                        [] {
                                          if (GameManager* g = Manager()) g->ResumeSound();
                                        })
                                .gameObject());
  // The game's settings, as the main menu has them; closing goes back to the level.
  GameObject& settings = kit::Box(ov, "SettingPanel", Vec2(0), Vec2(1));
  kit::Fill(settings, pal::kShade);
  BuildSettingsPanel(settings.transform(), [] {
    if (UiManager* u = Ui()) u->SettingBackBtnFn();
  });
  uim.SettingPanel = &Hide(settings);

  // The win panel with its banner and the reward.
  GameObject& win = kit::Box(ov, "Winpanel", Vec2(0), Vec2(1));
  kit::Fill(win, Vec4(0, 0, 0, 0.35f));
  GameObject& banner = Panel(win.transform(), "Banner", Vec2(0.5f, 1), Vec2(0, -110),
                             Vec2(720, 130), Vec4(0.36f, 0.72f, 0.25f, 1));
  TextIn(banner, "LEVEL COMPLETE!", 64, pal::kWhite);
  GameObject& wp = Panel(win.transform(), "Panel", Vec2(0.5f), Vec2(0, -50), Vec2(520, 400));
  GameObject& coin =
      kit::Place(wp.transform(), "Coin", Vec2(0.5f, 1), Vec2(-120, -80), Vec2(80, 80));
  kit::Fill(coin, Vec4(1), "Coin");
  GameObject& reward =
      kit::Place(wp.transform(), "RewardText", Vec2(0.5f, 1), Vec2(40, -80), Vec2(260, 90));
  uim.RewardText = &kit::Label(reward, "0", 72, Vec4(0.85f, 0.55f, 0.05f, 1));
  GameObject& next = kit::Button(wp.transform(), "NextBtn", "Next", Vec2(0.5f, 0), Vec2(0, 150),
                                 Vec2(300, 70), pal::kButtonGo,
                                 [] {
                                   if (UiManager* u = Ui()) u->NextBtnFn();
                                 })
                         .gameObject();
  kit::Main(*next.GetComponent<engine::ui::Button>());
  GameObject& notice = Panel(wp.transform(), "Notice", Vec2(0.5f, 0), Vec2(0, 150), Vec2(440, 80),
                             Vec4(0.98f, 0.9f, 0.6f, 1));
  TextIn(notice, "Every level of this mode is done!", 24);
  Hide(notice);
  kit::Button(wp.transform(), "WinRestartBtn", "Restart", Vec2(0.5f, 0), Vec2(-80, 60),
              Vec2(150, 64), pal::kButton, [] {
                if (UiManager* u = Ui()) u->RestartBtnfn();
              });
  kit::Button(wp.transform(), "WinHomeBtn", "Home", Vec2(0.5f, 0), Vec2(80, 60), Vec2(150, 64),
              pal::kButtonAlt, [] {
                if (UiManager* u = Ui()) u->HomeBtnfn();
              });
  // The rewarded video doubles the reward once; the button goes when pressed.
  RewardedAdManager* videoManager = nullptr;
  if (videos) {
    videos->transform().SetParent(&ov, false);
    videoManager = videos->GetComponent<RewardedAdManager>();
  } else {
    const RewardedAdServices video = BuildRewardedAdServices(ov);
    videoManager = video.ads;
    videos = &video.ads->gameObject();
  }
  built.videos = videos;
  engine::Ref<RewardedAdManager> videoAds = videoManager;
  GameObject& twice = kit::Button(wp.transform(), "Reward2xBtn", "Double it", Vec2(0.5f, 1),
                                  Vec2(0, -170), Vec2(260, 64), pal::kButtonAlt, nullptr)
                          .gameObject();
  engine::Ref<GameObject> twiceRef = &twice;
  // Pressed with no video ready, the button stays and the notice says why.
  twice.GetComponent<ui::Button>()->onClick().AddListener([videoAds, twiceRef] {
    if (twiceRef && videoAds && videoAds->IsReady()) twiceRef->SetActive(false);
    if (videoAds) videoAds->ShowRewardedAd(1);
  });
  WaitForVideo(*twice.GetComponent<ui::Button>(), videoManager);
  auto& wcp = win.AddComponent<WinCompletePanel>();
  wcp.NextBtn = &next;
  wcp.Notisfication = &notice;
  uim.Winpanel = &Hide(win);

  // The fade: a black cover over everything, driven by its animator's one-second clip.
  GameObject& fadeCanvas = kit::Canvas("FadeCanvas", 30);
  GameObject& fade = kit::Box(fadeCanvas.transform(), "FadeSprite", Vec2(0), Vec2(1));
  kit::Fill(fade, Vec4(0, 0, 0, 1)).SetRaycastTarget(false);
  auto& fadeGroup = fade.AddComponent<ui::CanvasGroup>();
  fadeGroup.SetAlpha(0);
  fadeGroup.SetBlocksRaycasts(false);
  auto& fadeAnim = fade.AddComponent<engine::Animator>();
  {
    engine::AnimationClip clip;
    clip.name = "Fade";
    clip.path = "Keep";
    engine::AnimationKey a, b;
    a.time = 0;
    b.time = 1.0f;
    clip.keys = {a, b};
    fadeAnim.AddClip(clip);
    fadeAnim.BindTrigger("PlayFade", "Fade");
  }
  auto& cover = fade.AddComponent<FadeCover>();
  cover.animator = &fadeAnim;
  cover.group = &fadeGroup;
  uim.FadeSprite = &fade;
  built.canvases = {&vehicleCanvas, &walk, &hud, &overlay, &fadeCanvas};
  return built;
}

// Points the managers' lists at a new build's canvases and hints.
void WireHud(GameManager& gm, const scenes::farm::HudBuilt& was, const scenes::farm::HudBuilt& now) {
  auto swap = [](std::vector<engine::Ref<GameObject>>& list, const engine::Ref<GameObject>& from,
                 const engine::Ref<GameObject>& to) {
    for (auto& item : list)
      if (item.get() == from.get()) item = to;
  };
  swap(gm.TurnOnTractorThings, was.vehicleCanvas, now.vehicleCanvas);
  swap(gm.TurnOffTPSThings, was.walkCanvas, now.walkCanvas);
  gm.VehicleCanvas = now.vehicleCanvas;
  gm.DriveHints = now.driveHints;
  gm.TutorialImg = now.walkHints;
}

}  // namespace

namespace {

void BuildScene(engine::Scene& scene, const std::vector<scenes::farm::ModeData>& modes,
                const std::vector<std::vector<scenes::farm::LevelData>>& levels,
                const scenes::farm::LevelData& current, int mode,
                const scenes::farm::LevelData* only) {
  namespace f = scenes::farm;
  scene.Create("Physics").AddComponent<PhysicsHost>();
  SceneRefs r;
  BuildCameras(scene, r);
  GameObject& world = scene.Create("World");
  {
    // The map's scenery keeps clear of every level played on it, so it looks the same in each.
    std::vector<const f::LevelData*> onMap;
    for (const auto& mode : levels)
      for (const f::LevelData& l : mode)
        if (l.map == current.map) onMap.push_back(&l);
    if (only) onMap.push_back(only);
    f::BuildWorld(world.transform(), f::LoadMap(current.map), onMap);
  }
  BuildFarmer(scene, r);

  GameObject& uiObj = scene.Create("UiManager");
  auto& uim = uiObj.AddComponent<UiManager>();
  GameObject& gmObj = scene.Create("GameManager");
  auto& gm = gmObj.AddComponent<GameManager>();
  HudSource hudSource;
  hudSource.camera = r.camera;
  hudSource.fuelStart = current.fuelStart;
  hudSource.repairStart = current.repairStart;
  const scenes::farm::HudBuilt hud = BuildHud(uim, hudSource, nullptr);

  gm.ThirdPerson = r.farmer;
  gm.VehicleCamera = r.vehicleCamera;
  gm.VehicleCinematic = r.cinematic;
  gm._vehicleCam = r.chase;
  gm.WinningCamera = r.winningCamera;
  gm.TurnOffTPSThings = {r.farmer, &r.farmerCam->gameObject(), hud.walkCanvas};
  gm.TurnOnTractorThings = {r.vehicleCamera, hud.vehicleCanvas};
  WireHud(gm, hud, hud);
  // A window turned or resized in play gets the interface built for it at once, in place: the
  // level runs on (reloading the scene would start it again).
  auto& relay = uiObj.AddComponent<scenes::farm::HudRelayOut>();
  relay.built = hud;
  engine::Ref<UiManager> uiRef = &uim;
  engine::Ref<GameManager> gmRef = &gm;
  relay.rebuild = [hudSource, uiRef, gmRef](const scenes::farm::HudBuilt& was, GameObject* videos) {
    scenes::farm::HudBuilt now;
    UiManager* ui = uiRef.get();
    if (!ui) return was;
    // Built as a template is, so each new widget wakes once the whole interface stands.
    engine::Prefab prefab{"HudBuild", [&](GameObject&) { now = BuildHud(*ui, hudSource, videos); }};
    GameObject& holder = engine::Instantiate(prefab);
    engine::Destroy(holder);
    if (GameManager* g = gmRef.get()) WireHud(*g, was, now);
    return now;
  };
  for (int i = 0; i < art::kTractorCount; ++i) gm.Players.push_back(f::TractorTemplate(i));

  for (size_t m = 0; m < modes.size(); ++m) {
    GameObject& root = Hide(scene.Create("Mode " + modes[m].name));
    auto& carrier = root.AddComponent<CarrierMode>();
    carrier.Parent = &root;
    carrier.canspawn = true;
    // Levels past the shipped ones wrap round, so every index of the grid plays something.
    const size_t count = levels[m].size();
    for (size_t l = 0; l < 10; ++l) {
      const f::LevelData& data = only && static_cast<int>(m) == mode ? *only : levels[m][l % count];
      carrier.Levels.push_back(CarrierLevel{f::LevelTemplate(data, r.farmerCam), {}});
    }
    gm.Modes.push_back(&root);
  }
}

}  // namespace

void BuildFarmLevel(engine::Scene& scene) {
  namespace f = scenes::farm;
  const std::vector<f::ModeData> modes = f::LoadModes();
  // Every shipped level is read now, so a bad file stops the level before anything runs.
  std::vector<std::vector<f::LevelData>> levels;
  for (const f::ModeData& m : modes) {
    levels.emplace_back();
    for (const std::string& name : m.levels) levels.back().push_back(f::LoadLevel(name));
  }
  const int mode = std::clamp(AppController::SelectedMode, 0, static_cast<int>(modes.size()) - 1);
  const std::string picked = f::LevelName(modes, mode, AppController::SelectedLevel);
  const f::LevelData* current = &levels[static_cast<size_t>(mode)].front();
  for (const f::LevelData& l : levels[static_cast<size_t>(mode)])
    if (l.file == picked) current = &l;
  BuildScene(scene, modes, levels, *current, mode, nullptr);
}

void BuildFarmLevel(engine::Scene& scene, const farm::LevelData& level) {
  namespace f = scenes::farm;
  const std::vector<f::ModeData> modes = f::LoadModes();
  std::vector<std::vector<f::LevelData>> levels;
  for (const f::ModeData& m : modes) {
    levels.emplace_back();
    for (const std::string& name : m.levels) levels.back().push_back(f::LoadLevel(name));
  }
  const int mode = std::clamp(AppController::SelectedMode, 0, static_cast<int>(modes.size()) - 1);
  BuildScene(scene, modes, levels, level, mode, &level);
}

}  // namespace scenes
