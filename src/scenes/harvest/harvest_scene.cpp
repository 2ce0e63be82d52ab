// The harvest scene's builder.
#include "scenes/harvest/harvest_scene.hpp"

#include <memory>
#include <string>

#include "ads/ads_controller.hpp"
#include "harvest/core/game_view.hpp"
#include "harvest/core/hud_manager.hpp"
#include "harvest/flow/game_start_behaviour.hpp"
#include "harvest/flow/game_states.hpp"
#include "harvest/flow/harvest_game_manager.hpp"
#include "harvest/flow/harvest_keys.hpp"
#include "harvest/hud/collectible_slot_view.hpp"
#include "harvest/hud/game_menu_hud.hpp"
#include "harvest/hud/game_play_hud.hpp"
#include "harvest/hud/hint_texts.hpp"
#include "harvest/hud/level_complete_hud.hpp"
#include "harvest/level/camera_controller.hpp"
#include "harvest/level/collectibles.hpp"
#include "harvest/level/notification_popup.hpp"
#include "harvest/level/pick_up_item.hpp"
#include "harvest/level/player.hpp"
#include "harvest/level/touch_manager.hpp"
#include "platform/core/screen.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/physics.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/light.hpp"
#include "platform/render/particle_system.hpp"
#include "platform/resources/resources.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/canvas_scaler.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/input_hint.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/selectable.hpp"
#include "platform/ui/ui_system.hpp"
#include "scenes/harvest/harvest_models.hpp"
#include "harvest/hud/hides_while_shown.hpp"
#include "menus/text_fit.hpp"
#include "scenes/harvest_hud/harvest_hud_builder.hpp"
#include "scenes/ui_kit.hpp"

namespace scenes {

namespace harvest {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
namespace ui = engine::ui;
namespace G = Game::Level;

// Joins the physics world to the frame loop while the scene runs, unless the program already
// runs one.
class PhysicsHost : public engine::Behaviour {
 public:
  // A physics system that is already current is left alone, so a program that steps its own world
  // never ends up with two. Otherwise one is created on the current engine when this component
  // wakes.
  void Awake() override {
    if (engine::PhysicsSystem::Current() == nullptr) {
      _system = std::make_unique<engine::PhysicsSystem>(engine::Engine::Current());
    }
  }

 private:
  // Stays null when another physics system was already current. When set, the world is owned here
  // and is destroyed together with this component.
  std::unique_ptr<engine::PhysicsSystem> _system;
};

constexpr Color kStart = Color::Hex(0xd9c27a);

// Plants per tile, at these offsets from the tile's centre.
constexpr Vec2 kPlantSpots[] = {{-0.22f, -0.22f}, {0.22f, -0.22f}, {-0.22f, 0.22f}, {0.22f, 0.22f}};

// Makes a widget fill its parent: the anchors go to the parent's two opposite corners, and zero
// offsets leave no margin. The object must already have a RectTransform, as the pointer is used
// unchecked.
ui::RectTransform& Stretch(GameObject& go) {
  auto& rt = *go.GetComponent<ui::RectTransform>();
  rt.SetAnchors(Vec2(0), Vec2(1));
  rt.SetOffsetMin(Vec2(0));
  rt.SetOffsetMax(Vec2(0));
  return rt;
}

// Both anchors sit on one point, so the size delta is the widget's full size and does not follow
// the parent. With the pivot in the middle, `position` is the distance from the anchor point to
// the widget's centre. The object must already have a RectTransform.
ui::RectTransform& Place(GameObject& go, Vec2 anchor, Vec2 position, Vec2 size) {
  auto& rt = *go.GetComponent<ui::RectTransform>();
  rt.SetAnchors(anchor, anchor);
  rt.SetPivot(Vec2(0.5f));
  rt.SetSizeDelta(size);
  rt.SetAnchoredPosition(position);
  return rt;
}

ui::Text& Label(engine::Transform& parent, std::string name, const std::string& text, float size,
                Vec2 anchor, Vec2 position, Vec2 box) {
  GameObject& go = ui::CreateWidget(std::move(name), &parent);
  Place(go, anchor, position, box);
  auto& label = go.AddComponent<ui::Text>();
  label.SetText(text);
  if (kit::TextScale() > 1) go.AddComponent<TextFit>();
  kit::SetLabelSize(label, size);
  label.SetAlignment(ui::TextAnchor::MiddleCenter);
  label.SetRaycastTarget(false);
  return label;
}

// The menus' button, in the painted face nearest to the colour.
ui::Button& MakeButton(engine::Transform& parent, std::string name, const std::string& text,
                       Vec2 anchor, Vec2 position, Vec2 size, Color color) {
  return kit::Button(parent, name, text, anchor, position, size,
                     engine::Vec4(color.r, color.g, color.b, color.a), nullptr);
}

// A panel telling the player to swipe, for HUD layouts that bring none; swipes pass through.
GameObject& TutorialPanel(engine::Transform& overlay) {
  GameObject& tutorial = ui::CreateWidget("TutorialPanel", &overlay);
  Place(tutorial, Vec2(0.5f, 0.18f), Vec2(0), Vec2(760, 120));
  auto& tutorialBack = tutorial.AddComponent<ui::Image>();
  tutorialBack.SetColor(engine::Vec4(0, 0, 0, 0.45f));
  tutorialBack.SetRaycastTarget(false);
  Label(tutorial.transform(), "Text", HarvestHints::Tutorial().keys, 34, Vec2(0.5f), Vec2(0),
        Vec2(740, 100))
      .gameObject()
      .AddComponent<ui::InputHint>(HarvestHints::Tutorial());
  tutorial.SetActive(false);
  return tutorial;
}

// The pause screen on the overlay: the menus' card, the same panel, title and buttons as the
// farm level's pause panel. Built inactive.
GameObject& BuildPausePanel(engine::Transform& overlay, HarvestGameManager& manager) {
  GameObject& pausePanel = ui::CreateWidget("PausePanel", &overlay);
  Stretch(pausePanel);
  pausePanel.AddComponent<ui::Image>().SetColor(kit::palette::kShade);
  GameObject& card =
      kit::Place(pausePanel.transform(), "Card", Vec2(0.5f), Vec2(0, 10), Vec2(460, 470));
  card.AddComponent<kit::ClearOfBigBanner>();
  kit::Fill(card, engine::Vec4(1), "PanelCream");
  engine::Transform& c = card.transform();
  kit::Label(kit::Place(c, "Title", Vec2(0.5f, 1), Vec2(0, -55), Vec2(400, 70)), "Paused", 54);
  auto& resume = MakeButton(c, "ResumeButton", "Resume", Vec2(0.5f), Vec2(0, 60), Vec2(320, 90),
                            Color::Hex(0x5cb840));
  resume.onClick().AddListener([&manager] { manager.Resume(); });
  kit::Main(resume);
  MakeButton(c, "RestartButton", "Restart", Vec2(0.5f), Vec2(0, -50), Vec2(320, 90),
             Color::Hex(0xf59e21))
      .onClick()
      .AddListener([&manager] { manager.Restart(); });
  MakeButton(c, "HomeButton", "Home", Vec2(0.5f), Vec2(0, -160), Vec2(320, 90),
             Color::Hex(0x4d9edb))
      .onClick()
      .AddListener([&manager] { manager.Home(); });
  pausePanel.SetActive(false);
  manager.PausePanel = &pausePanel;
  return pausePanel;
}

// The field stays clear of the HUD as it is laid out: upright, two rows at the top.
void FrameForHud(CameraController& camera) {
  camera.HudReference = kit::Reference();
  camera.HudTop = kit::Portrait() ? 290.0f : 180.0f;
  camera.HudBottom = kit::Portrait() ? 120.0f : 110.0f;
}

// The HUD canvas for the screen's shape now: every HUD view (put in the game view), the pause
// button and the first field's hint card, wired to the manager, the camera and the ads.
GameObject& BuildHudCanvas(Game::UI::GameView& gameView, HarvestGameManager& manager,
                           CameraController& camera, AdsController& ads,
                           engine::Transform& overlay) {
  // The whole reference layout shows on any screen; the spare room goes to the long side,
  // where the anchors spread the HUD out.
  GameObject& hudCanvas = ui::CreateCanvas("HudCanvas", 10);
  hudCanvas.AddComponent<ui::CanvasScaler>().SetReferenceResolution(kit::Reference());
  const Scenes::HarvestHud::HarvestHudLayout huds =
      Scenes::HarvestHud::BuildHarvestHuds(hudCanvas.transform());
  gameView.Huds.clear();
  for (Game::UI::Hud::BaseHud* hud : huds.huds) gameView.Huds.emplace_back(hud);
  // Under every HUD view, so the screens that cover the field cover the pause button too.
  ui::Button& pause = MakeButton(hudCanvas.transform(), "PauseButton", "Pause", Vec2(1, 0),
                                 Vec2(-130, 60), Vec2(200, 80), Color::Hex(0x4d9edb));
  pause.transform().SetAsFirstSibling();
  pause.onClick().AddListener([&manager] { manager.pause(); });
  // The level-complete screen covers the play screen: its buttons stand where the hint card
  // is on a phone, and the pause button would show through its shade.
  auto& hides = huds.levelComplete->gameObject().AddComponent<Game::UI::Hud::HidesWhileShown>();
  hides.hidden = {engine::Ref<GameObject>(&pause.gameObject())};
  // Under the pause screen's shade the play screen's buttons take no taps, and the big banner
  // the pause screen asks for would lie over the bottom ones: they go while it is up.
  if (GameObject* pausePanel = manager.PausePanel.get()) {
    auto* covers = pausePanel->GetComponent<Game::UI::Hud::HidesWhileShown>();
    if (covers == nullptr) covers = &pausePanel->AddComponent<Game::UI::Hud::HidesWhileShown>();
    covers->hidden = {engine::Ref<GameObject>(&pause.gameObject())};
    for (ui::Button* b : {huds.gamePlay->SettingsButton(), huds.gamePlay->ShopButton(),
                          huds.gamePlay->MenuButton()}) {
      if (b != nullptr) covers->hidden.emplace_back(&b->gameObject());
    }
  }
  // The garage is a screen of its own too: the pause button and the hint card would lie over
  // its list and its buttons.
  auto& garage = huds.gameMenu->gameObject().AddComponent<Game::UI::Hud::HidesWhileShown>();
  garage.hidden = {engine::Ref<GameObject>(&pause.gameObject())};
  FrameForHud(camera);
  if (huds.tutorialPanel != nullptr) {
    manager.TutorialPanel = huds.tutorialPanel;
    hides.hidden.emplace_back(huds.tutorialPanel);
    garage.hidden.emplace_back(huds.tutorialPanel);
    // The first field is framed whole above the hint card.
    camera.Hint = huds.tutorialPanel;
    camera.HintTop = huds.tutorialTop + 8;
  } else {
    manager.TutorialPanel = &TutorialPanel(overlay);
  }
  ads._adsDebugText = huds.adsDebugText;
  return hudCanvas;
}

// A window turned between landscape and portrait, or made so much smaller that the layout's
// readable and touch minimums no longer hold, gets its screens built again at once for its
// shape: the HUD canvas and the pause screen are made anew and every open HUD moves to its new
// view as it was. The field, the vehicle, the level's cash and every state stay as they are;
// only widgets are made. Cash popups already flying finish on the overlay, which takes the new
// reference; an upgrade offer up is made again for the new shape.
class ScreenTurn : public engine::Behaviour {
 public:
  // A smaller window is laid out again once it has kept its size this many frames, so a
  // window dragged smaller is not built again at every step of the drag.
  static constexpr int kSteadyFrames = 8;
  // How far the scale may fall below the one the layout was built for before its minimums
  // are at risk.
  static constexpr float kScaleSlack = 0.98f;

  void Watch(GameObject& hudCanvas, GameObject& overlay, GameObject& pausePanel,
             Game::UI::GameView& gameView, HarvestGameManager& manager, CameraController& camera,
             AdsController& ads, Game::UI::Pool::ComponentPoolFactory& upgradePopups) {
    _hudCanvas = &hudCanvas;
    _overlay = &overlay;
    _pausePanel = &pausePanel;
    _gameView = &gameView;
    _manager = &manager;
    _camera = &camera;
    _ads = &ads;
    _upgradePopups = &upgradePopups;
    Remember();
  }

  // How many times the screens were built again.
  int Relayouts() const { return _relayouts; }

  void Update() override {
    const engine::Vec2 size(static_cast<float>(engine::Screen::width()),
                            static_cast<float>(engine::Screen::height()));
    if (size != _lastSize) {
      _lastSize = size;
      _steady = 0;
    } else if (_steady < kSteadyFrames) {
      ++_steady;
    }
    const bool turned = kit::Portrait() != _builtPortrait;
    const bool shrunk = kit::PixelsPerUnit() < _builtScale * kScaleSlack && _steady >= kSteadyFrames;
    if (turned || shrunk) Relayout();
  }

 private:
  void Remember() {
    _builtPortrait = kit::Portrait();
    _builtScale = kit::PixelsPerUnit();
  }

  void Relayout() {
    GameObject* oldCanvas = _hudCanvas.get();
    GameObject* oldPause = _pausePanel.get();
    if (oldCanvas == nullptr || _overlay.get() == nullptr) return;
    Remember();
    ++_relayouts;
    const auto rebuild = [&] {
      // Dark first: a screen that put the hint card away gives it back, so what is shown can
      // be read off the old widgets.
      oldCanvas->SetActive(false);
      const GameObject* tutorial = _manager->TutorialPanel.get();
      const bool tutorialShown = tutorial != nullptr && tutorial->activeSelf();
      const bool paused = oldPause != nullptr && oldPause->activeSelf();
      const int pauseIndex = oldPause != nullptr ? oldPause->transform().GetSiblingIndex() : -1;
      const ui::Text* debug = _ads->_adsDebugText.get();
      const bool debugShown = debug != nullptr && debug->gameObject().activeSelf();
      const std::string debugText = debug != nullptr ? debug->text() : std::string();
      engine::Transform& overlay = _overlay->transform();
      overlay.gameObject().GetComponent<ui::CanvasScaler>()->SetReferenceResolution(
          kit::Reference());
      if (oldPause != nullptr) {
        oldPause->SetActive(false);
        engine::Destroy(*oldPause);
      }
      GameObject& pause = BuildPausePanel(overlay, *_manager);
      if (pauseIndex >= 0) pause.transform().SetSiblingIndex(pauseIndex);
      _pausePanel = &pause;
      GameObject& canvas = BuildHudCanvas(*_gameView, *_manager, *_camera, *_ads, overlay);
      // Shown once the play screen it covers exists, so it puts that one's buttons away.
      pause.SetActive(paused);
      if (GameObject* hint = _manager->TutorialPanel.get()) hint->SetActive(tutorialShown);
      if (ui::Text* line = _ads->_adsDebugText.get()) {
        line->SetText(debugText);
        line->gameObject().SetActive(debugShown);
      }
      _hudCanvas = &canvas;
      engine::Destroy(*oldCanvas);
      // Upgrade offers are made for the new shape from now on (one up now too, below).
      if (auto* pool = _upgradePopups.get()) pool->Renew();
    };
    Injection::Context* context = Context();
    if (context != nullptr && context->Has(Game::Core::TypeOf<Game::Managers::HudManager>())) {
      context->Get<Game::Managers::HudManager>().Relayout(rebuild);
    } else {
      rebuild();
    }
    RemakeOffers(context);
  }

  // An upgrade offer up in play is made again for the new shape.
  static void RemakeOffers(Injection::Context* context) {
    using States = Game::States::GameStateManager;
    if (context == nullptr || !context->Has(Game::Core::TypeOf<States>())) return;
    auto* play = dynamic_cast<Game::States::GamePlayState*>(context->Get<States>().Current());
    if (play == nullptr) return;
    for (const auto& module : play->LevelModules()) {
      if (auto* popups = dynamic_cast<G::NotificationPopup::NotificationPopupModule*>(module.get()))
        popups->RemakeUpgradePlayerPopups();
    }
  }

  Injection::Context* Context() const {
    auto* entry = engine::FindObjectOfType<Game::GameStartBehaviour>();
    return entry != nullptr ? entry->Context() : nullptr;
  }

  engine::Ref<GameObject> _hudCanvas;
  engine::Ref<GameObject> _overlay;
  engine::Ref<GameObject> _pausePanel;
  Game::UI::GameView* _gameView = nullptr;
  HarvestGameManager* _manager = nullptr;
  CameraController* _camera = nullptr;
  AdsController* _ads = nullptr;
  engine::Ref<Game::UI::Pool::ComponentPoolFactory> _upgradePopups;
  bool _builtPortrait = false;
  float _builtScale = 1;
  engine::Vec2 _lastSize{0, 0};
  int _steady = 0;
  int _relayouts = 0;
};

}  // namespace

// Goes from the entry component to its injection context and asks Has() before Get(), so a missing
// entry, a missing context or a manager not yet registered all give null. The context owns the
// result, so callers must not delete it.
Game::GameManager* CurrentGameManager() {
  auto* entry = engine::FindObjectOfType<Game::GameStartBehaviour>();
  Injection::Context* context = entry != nullptr ? entry->Context() : nullptr;
  if (context == nullptr || !context->Has(Game::Core::TypeOf<Game::GameManager>())) return nullptr;
  return &context->Get<Game::GameManager>();
}

ui::RectTransform* SwipeSurface() {
  auto* touch = engine::FindObjectOfType<TouchManager>();
  return touch != nullptr ? touch->GetComponent<ui::RectTransform>() : nullptr;
}

// Null has two sources here: no view was found, or the view itself reports no close button.
// Callers need only one check for both.
ui::Button* LevelCompleteCloseButton() {
  auto* view = engine::FindObjectOfType<Game::UI::Hud::LevelCompleteHudView>();
  return view != nullptr ? view->CloseButton() : nullptr;
}

// The static is filled on the first call, from that call's collectible names. Later calls return
// the same list and do not read their `config`, so the reference stays valid for the rest of the
// process.
const std::vector<Game::Level::Layout>& ShippedLayouts(const Game::Config::GameConfig& config) {
  static const std::vector<Game::Level::Layout> layouts =
      Game::Level::LoadLayouts(config.CollectibleNames());
  return layouts;
}

engine::Prefab LevelPrefab(const Game::Level::Layout& source,
                           const Game::Config::GameConfig& config) {
  struct Crop {
    std::string name;
    Color color;
  };
  auto layout = std::make_shared<const Game::Level::Layout>(source);
  auto crops = std::make_shared<std::vector<Crop>>();
  for (const auto& legend : layout->crops) {
    const Game::Config::CollectibleConfig* crop = config.FindCollectible(legend.name);
    crops->push_back(Crop{legend.name, crop != nullptr ? Color(crop->Color) : Color(1, 1, 1)});
  }
  const std::string name = layout->name.empty() ? layout->fileName : layout->name;
  return engine::Prefab{
      name, [layout, crops](GameObject& root) {
        using Game::Level::CellToWorld;
        namespace Geo = Game::Level::Geometry;
        root.SetName("Level " + layout->fileName);
        root.SetTag("Level");

        BuildSurroundings(root, layout->width, layout->height);

        GameObject& walls = GameObject::Create("Walls", &root.transform());
        for (const Game::Level::CellPos& cell : layout->walls) {
          GameObject& wall = GameObject::Create("Wall", &walls.transform());
          wall.SetTag("Wall");
          wall.transform().SetPosition(CellToWorld(cell));
          auto& box = wall.AddComponent<engine::BoxCollider>(
              Vec3(Geo::kCellSize, Geo::kWallHeight, Geo::kCellSize));
          box.SetCenter(Vec3(0, Geo::kWallHeight * 0.5f, 0));
          const bool stone = (cell.col + cell.row) % 5 == 0;
          BuildWallLook(wall, stone, cell.col * 7 + cell.row * 3);
        }

        GameObject& tiles = GameObject::Create("Tiles", &root.transform());
        for (const Game::Level::CropTile& tile : layout->tiles) {
          const Crop& crop = (*crops)[static_cast<size_t>(tile.kind)];
          GameObject& go = GameObject::Create(crop.name, &tiles.transform());
          go.SetTag("Collectable");
          go.transform().SetPosition(CellToWorld(tile.cell));
          auto& box = go.AddComponent<engine::BoxCollider>(
              Vec3(Geo::kCellSize, Geo::kTileHeight, Geo::kCellSize));
          box.SetCenter(Vec3(0, Geo::kTileHeight * 0.5f, 0));
          engine::GameObject& stubble = BuildTileGround(go);
          GameObject& holder = GameObject::Create("Plants", &go.transform());
          for (Vec2 spot : kPlantSpots) {
            GameObject& plantRoot = GameObject::Create("Plant", &holder.transform());
            plantRoot.transform().SetLocalPosition(Vec3(spot.x, 0, spot.y));
            auto& plant = plantRoot.AddComponent<G::Collectibles::PlantView>();
            plant._plantRoot = &plantRoot.transform();
            plant._plant = &BuildPlant(plantRoot, crop.name, crop.color).transform();
          }
          auto& view = go.AddComponent<G::Collectibles::CollectibleView>();
          view._holder = &holder.transform();
          view._stubble = &stubble.transform();
          view.CropName = crop.name;
        }

        GameObject& spawn = GameObject::Create("PlayerPosition", &root.transform());
        spawn.transform().SetPosition(CellToWorld(layout->spawn));
        GameObject& ground = Part(root, "PlayerGround", Vec3(0), Vec3(0.96f, 0.04f, 0.96f), kStart);
        ground.SetActive(false);
        GameObject& marker = GameObject::Create("PositionMarker", &root.transform());
        Part(marker, "Ring", Vec3(0, 0.05f, 0), Vec3(0.8f, 0.8f, 0.8f), kStart, kTorus);
        marker.transform().SetPosition(CellToWorld(layout->spawn));

        auto& levelView = root.AddComponent<G::LevelView>();
        // The field with its hedges: cell centres run from 0 to w-1 (x) and 0 to -(h-1) (z).
        const Vec3 far = CellToWorld({layout->width - 1, layout->height - 1});
        levelView._boardMin = Vec2(-0.5f * Geo::kCellSize, far.z - 0.5f * Geo::kCellSize);
        levelView._layoutFile = layout->fileName;
        levelView._par = layout->par;
        levelView._notice = layout->notice;
        levelView._boardMax = Vec2(far.x + 0.5f * Geo::kCellSize, 0.5f * Geo::kCellSize);
        levelView._playerPosition = &spawn.transform();
        levelView._playerGround = &ground.transform();
        levelView._positionMarker = &marker;
        root.AddComponent<G::Collectibles::CollectiblesModuleView>();
      }};
}

void BuildHarvestScene(engine::Scene& scene, const std::vector<Game::Level::Layout>& layouts) {
  std::shared_ptr<Game::Config::GameConfig> config = Game::Config::GameConfig::Load();
  for (const Game::Config::PlayerConfig& vehicle : config->Players) {
    Scenes::HarvestHud::RegisterVehicleIcon(vehicle);
  }

  // Camera rig, with the camera looking down at the field at an angle from behind the vehicle.
  GameObject& rig = scene.Create("CameraRig");
  auto& cameraController = rig.AddComponent<CameraController>();
  cameraController.Sensitivity = 0.1f;
  cameraController.SetEnabled(false);
  GameObject& shake = scene.Create("Shake", &rig.transform());
  cameraController._shakeTransform = &shake.transform();
  GameObject& cameraObject = scene.Create("Main Camera", &shake.transform());
  cameraObject.SetTag("MainCamera");
  cameraObject.transform().SetLocalPosition(Vec3(0, 10.5f, -6.5f));
  cameraObject.transform().LookAt(Vec3(0, 0, 0.8f));
  auto& camera = cameraObject.AddComponent<engine::Camera>();
  camera.fieldOfView = 55.0f;
  camera.backgroundColor = Color::Hex(0x8fc4e8);
  cameraController._camera = &camera;

  GameObject& light = scene.Create("Sun");
  light.transform().SetRotation(engine::Rotation::Euler(52, -30, 0));
  light.AddComponent<engine::Light>();

  // The level-complete burst, above the vehicle's spot (the rig follows the vehicle).
  GameObject& burst = scene.Create("LevelCompleteParticles", &rig.transform());
  burst.transform().SetLocalPosition(Vec3(0, 0.6f, 0));
  burst.transform().SetLocalRotation(engine::Rotation::Euler(-90, 0, 0));
  auto& particles = burst.AddComponent<engine::ParticleSystem>();
  particles.playOnAwake = false;
  particles.looping = false;
  particles.duration = 1.5f;
  particles.rateOverTime = 0;
  particles.burstCount = 90;
  particles.startLifetime = 1.6f;
  particles.startSpeed = 7.0f;
  particles.startSize = 0.18f;
  particles.startColor = Color::Hex(0xf2c230);
  particles.startColor2 = Color::Hex(0xe2473a);
  particles.gravityModifier = 0.6f;
  particles.shapeAngle = 35.0f;

  // The swipe surface under every HUD, so the HUDs' buttons are hit first.
  GameObject& inputCanvas = ui::CreateCanvas("InputCanvas", 0);
  GameObject& surface = ui::CreateWidget("SwipeSurface", &inputCanvas.transform());
  Stretch(surface);
  surface.AddComponent<ui::Image>().SetColor(engine::Vec4(0, 0, 0, 0));
  auto& touch = surface.AddComponent<TouchManager>();
  touch.SetEnabled(false);

  // The overlay shows the whole reference layout on any screen, as the HUD canvas does.
  GameObject& overlay = ui::CreateCanvas("OverlayCanvas", 20);
  overlay.AddComponent<ui::CanvasScaler>().SetReferenceResolution(kit::Reference());
  GameObject& popups = ui::CreateWidget("Popups", &overlay.transform());
  Stretch(popups);

  // Entry object.
  GameObject& entry = scene.Create("Game");
  using Game::GameStartBehaviour;
  GameStartBehaviour::AddEntryComponent<GameStartBehaviour>(entry);
  auto& gameView = GameStartBehaviour::AddEntryComponent<Game::UI::GameView>(entry);
  auto& manager = GameStartBehaviour::AddEntryComponent<HarvestGameManager>(entry);
  auto& prefabs = GameStartBehaviour::AddEntryComponent<G::Player::PlayerPrefabs>(entry);
  prefabs.Make = [](const Game::Config::PlayerConfig& player) { return VehiclePrefab(player); };
  auto& pickUps = GameStartBehaviour::AddEntryComponent<G::PickUpItem::PickUpItemModuleView>(entry);
  auto& popupView =
      GameStartBehaviour::AddEntryComponent<G::NotificationPopup::NotificationPopupModuleView>(
          entry);
  auto& ads = GameStartBehaviour::AddEntryComponent<AdsController>(entry);
  {
    const nlohmann::json adsJson = engine::Resources::LoadJson("ads");
    ads.ReadSettings(
        engine::ObjectFieldOr(adsJson, "harvestController", engine::Resources::Context("ads")),
        engine::Resources::Context("ads").Member("harvestController"));
  }
  auto& initializer = GameStartBehaviour::AddEntryComponent<GameInitializer>(entry);
  auto& keys = GameStartBehaviour::AddEntryComponent<Game::HarvestKeys>(entry);
  touch.KeysBlocked = [&keys] { return keys.PlayCovered(); };
  initializer.Controllers =
      engine::Prefab{"Controllers", [](GameObject& root) { root.AddComponent<PhysicsHost>(); }};

  // Pick-up pools, one per pick-up kind in use.
  int32_t kinds = 0;
  for (const auto& crop : config->Collectibles) kinds = std::max(kinds, crop->PickUpItemIndex + 1);
  GameObject& pickUpsRoot = scene.Create("PickUps");
  GameObject& poolsRoot = scene.Create("PickUpPools", &entry.transform());
  pickUps.PickUpItems.assign(static_cast<size_t>(kinds), nullptr);
  for (const auto& crop : config->Collectibles) {
    const auto index = static_cast<size_t>(crop->PickUpItemIndex);
    if (pickUps.PickUpItems[index] != nullptr) continue;
    GameObject& poolObject =
        scene.Create("PickUpPool " + std::to_string(index), &poolsRoot.transform());
    auto& pool = poolObject.AddComponent<Game::UI::Pool::ComponentPoolFactory>();
    pool.Configure(CashPickUpPrefab(Color(crop->Color)), 8, &pickUpsRoot.transform(),
                   &poolObject.transform());
    pickUps.PickUpItems[index] = &pool;
  }

  // Popup pools on the overlay.
  GameObject& popupPools = scene.Create("PopupPools", &entry.transform());
  auto& cashPool = scene.Create("CashPopupPool", &popupPools.transform())
                       .AddComponent<Game::UI::Pool::ComponentPoolFactory>();
  cashPool.Configure(
      engine::Prefab{"CashPopup",
                     [](GameObject& root) {
                       root.AddComponent<ui::RectTransform>();
                       Place(root, Vec2(0), Vec2(0), Vec2(220, 70));
                       auto& text = root.AddComponent<ui::Text>();
                       text.SetFontSize(44);
                       text.SetColor(engine::Vec4(0.45f, 0.95f, 0.4f, 1));
                       text.SetAlignment(ui::TextAnchor::MiddleCenter);
                       text.SetRaycastTarget(false);
                       root.AddComponent<G::NotificationPopup::CashPopupView>()._text = &text;
                     }},
      6, &popups.transform());
  auto& upgradePool = scene.Create("UpgradePlayerPopupPool", &popupPools.transform())
                          .AddComponent<Game::UI::Pool::ComponentPoolFactory>();
  upgradePool.Configure(
      engine::Prefab{
          "UpgradePlayerPopup",
          [](GameObject& root) {
            root.AddComponent<ui::RectTransform>();
            Place(root, Vec2(0.5f, 0.25f), Vec2(0), Vec2(520, 230));
            root.AddComponent<ui::Image>().SetColor(engine::Vec4(0.12f, 0.16f, 0.12f, 0.9f));
            auto& view = root.AddComponent<G::NotificationPopup::UpgradePlayerPopupView>();
            view._upgradePlayerText =
                &Label(root.transform(), "UpgradeText", "Upgrade your harvester to cut this crop",
                       26, Vec2(0.5f, 1), Vec2(0, -40), Vec2(500, 50));
            view._buyPlayerText =
                &Label(root.transform(), "BuyText", "Get a new harvester to cut this crop", 26,
                       Vec2(0.5f, 1), Vec2(0, -40), Vec2(500, 50));
            GameObject& slot =
                engine::Instantiate(Scenes::HarvestHud::CollectibleSlotPrefab(), &root.transform());
            auto* slotRect = slot.GetComponent<ui::RectTransform>();
            slotRect->SetAnchors(Vec2(0.5f), Vec2(0.5f));
            slotRect->SetAnchoredPosition(Vec2(-120, -15));
            slot.transform().SetLocalScale(Vec3(1.6f));
            auto& slotView = *slot.GetComponent<Game::UI::Hud::CollectibleSlotView>();
            view._collectibleSlot = &slotView;
            view._upgradeButton =
                &MakeButton(root.transform(), "UpgradeButton", "Upgrade", Vec2(0.5f),
                            Vec2(120, -15), Vec2(200, 80), Color::Hex(0x3f9a3a));
            view._buyButton = &MakeButton(root.transform(), "BuyButton", "Garage", Vec2(0.5f),
                                          Vec2(120, -15), Vec2(200, 80), Color::Hex(0x2f74c0));
            view._closeButton = &MakeButton(root.transform(), "UpgradePopupClose", "X", Vec2(1, 1),
                                            Vec2(-26, -26), Vec2(44, 44), Color::Hex(0x8a3a2a));
          }},
      1, &popups.transform());
  popupView.CashPopupPool = &cashPool;
  popupView.UpgradePlayerPopupPool = &upgradePool;

  GameObject& pausePanel = BuildPausePanel(overlay.transform(), manager);
  for (const Game::Level::Layout& layout : layouts) {
    manager.Levels.push_back(LevelPrefab(layout, *config));
  }
  manager.Rounds = static_cast<int32_t>(config->CollectibleNames().size());
  auto shipped = std::make_shared<const std::vector<Game::Level::Layout>>(layouts);
  manager.TierLevel = [shipped, config](int32_t index, int32_t tier) {
    return LevelPrefab(Game::Level::RaiseCrops(shipped->at(static_cast<size_t>(index)), tier,
                                               config->CollectibleNames()),
                       *config);
  };

  gameView.TouchManager = &touch;
  gameView.CameraController = &cameraController;
  gameView.Particles = &particles;
  gameView.AdsController = &ads;
  gameView._manager = &manager;

  GameObject& hudCanvas =
      BuildHudCanvas(gameView, manager, cameraController, ads, overlay.transform());
  auto& turn = scene.Create("ScreenTurn").AddComponent<ScreenTurn>();
  turn.Watch(hudCanvas, overlay, pausePanel, gameView, manager, cameraController, ads,
             upgradePool);
}

}  // namespace harvest

// The config is loaded here for the crop names that reading the layouts needs. The overload it
// calls loads the config again for itself, so it can also be used alone with a custom list.
void BuildHarvestScene(engine::Scene& scene) {
  const std::shared_ptr<Game::Config::GameConfig> config = Game::Config::GameConfig::Load();
  harvest::BuildHarvestScene(scene, harvest::ShippedLayouts(*config));
}

}  // namespace scenes
