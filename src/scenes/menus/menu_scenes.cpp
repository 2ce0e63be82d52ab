// The menu scenes' layouts and wiring.
#include "scenes/menus/menu_scenes.hpp"

#include "ads/ads_manager.hpp"
#include "audio/audio_manager.hpp"
#include "audio/game_sounds.hpp"
#include "menus/currency_manager.hpp"
#include "menus/scene_flow.hpp"
#include "platform/core/prefab.hpp"
#include "platform/resources/resources.hpp"
#include "scenes/ui_kit.hpp"

namespace scenes {

using namespace engine;
using namespace scenes::kit;
using engine::ui::TextAnchor;

namespace {

// Sky above a strip of field: the backdrop every menu shares.
void Backdrop(Transform& canvas) {
  Fill(Box(canvas, "Sky", Vec2(0), Vec2(1)), palette::kSky);
  Fill(Box(canvas, "Field", Vec2(0), Vec2(1, 0.32f)), palette::kField);
  Fill(Box(canvas, "Furrows", Vec2(0, 0.30f), Vec2(1, 0.32f)), palette::kSoil);
}

engine::ui::Text& Title(Transform& parent, const std::string& text, float y, float size) {
  GameObject& go = Place(parent, "Title", Vec2(0.5f, 1), Vec2(0, y), Vec2(1100, size * 1.5f));
  return Label(go, text, size, palette::kInk);
}

}  // namespace

void EnsureProcessServices(Scene& scene) {
  if (!AudioManager::instance) GameSounds::AddAudioManager(scene);
  if (!AdsManager::instance) {
    auto& ads = scene.Create("AdsManager").AddComponent<AdsManager>();
    const auto json = Resources::LoadJson("ads");
    ads.ReadSettings(engine::ObjectFieldOr(json, "manager", Resources::Context("ads")),
                     Resources::Context("ads"));
  }
  if (!CurrencyManager::instance) scene.Create("CurrencyManager").AddComponent<CurrencyManager>();
}

void BuildSplash(Scene& scene) {
  GameObject& canvas = Canvas("SplashCanvas");
  Backdrop(canvas.transform());
  Title(canvas.transform(), "Furrow", -250, 120);
  Fill(Place(canvas.transform(), "Tractor", Vec2(0.5f, 0.32f), Vec2(0, 70), Vec2(220, 220)),
       Vec4(1), "Tractor")
      .SetPreserveAspect(true);
  GameObject& sub =
      Place(canvas.transform(), "Tagline", Vec2(0.5f, 1), Vec2(0, -360), Vec2(1000, 60));
  Label(sub, "Plough, sow and harvest", 40, palette::kInk);
  scene.Create("Splash").AddComponent<Splash>();
}

void BuildLoadingHub(Scene& scene) {
  GameObject& canvas = Canvas("LoadingCanvas");
  Backdrop(canvas.transform());
  GameObject& panel = Box(canvas.transform(), "LoadingPanel", Vec2(0), Vec2(1));
  panel.SetActive(false);
  Title(panel.transform(), "Loading", -260, 80);
  GameObject& track =
      Place(panel.transform(), "BarTrack", Vec2(0.5f, 0.5f), Vec2(0, -40), Vec2(700, 44));
  Fill(track, Vec4(1), "BarBack");
  GameObject& barGo = Box(track.transform(), "Bar", Vec2(0), Vec2(1), Vec2(4), Vec2(-4));
  auto& bar = Fill(barGo, Vec4(1), "BarFill");
  bar.SetType(engine::ui::ImageType::Filled);
  bar.SetFillMethod(engine::ui::FillMethod::Horizontal);
  bar.SetFillAmount(0);
  GameObject& pct =
      Place(panel.transform(), "Percent", Vec2(0.5f, 0.5f), Vec2(0, 30), Vec2(300, 60));
  auto& text = Label(pct, "0%", 40, palette::kInk);

  auto& loading = scene.Create("Loading").AddComponent<Loading>();
  loading.loadingPanel = &panel;
  loading.sliderBar = &bar;
  loading.loadingText = &text;
}

void BuildMainMenu(Scene& scene) {
  GameObject& canvas = Canvas("MainMenuCanvas");
  Transform& root = canvas.transform();
  Backdrop(root);
  auto& manager = scene.Create("MainManager").AddComponent<MainManager>();
  MainManager* m = &manager;

  GameObject& mainPanel = Box(root, "MainMenuPanel", Vec2(0), Vec2(1));
  Title(mainPanel.transform(), "Furrow", -150, 110);
  Fill(Place(mainPanel.transform(), "Tractor", Vec2(0.5f, 0.32f), Vec2(-430, 80), Vec2(200, 200)),
       Vec4(1), "Tractor")
      .SetPreserveAspect(true);
  Fill(Place(mainPanel.transform(), "Harvester", Vec2(0.5f, 0.32f), Vec2(430, 80), Vec2(200, 200)),
       Vec4(1), "Harvester")
      .SetPreserveAspect(true);
  Button(mainPanel.transform(), "PlayButton", "Play", Vec2(0.5f, 0.5f), Vec2(0, 10), Vec2(360, 110),
         palette::kButtonGo, [m] { m->Playbtn(); });
  auto& rate = Button(mainPanel.transform(), "RateUsButton", "Rate us", Vec2(0.5f, 0.5f),
                      Vec2(-200, -140), Vec2(300, 80), palette::kButtonAlt, [m] { m->RateUs(); });
  auto& more = Button(mainPanel.transform(), "MoreGamesButton", "More games", Vec2(0.5f, 0.5f),
                      Vec2(200, -140), Vec2(300, 80), palette::kButtonAlt, [m] { m->MoreGames(); });

  // First run: a ring around Play and a hint, the other buttons held back until a level is won.
  GameObject& focus =
      Place(mainPanel.transform(), "FocusImg", Vec2(0.5f, 0.5f), Vec2(0, 10), Vec2(400, 150));
  Fill(focus, Vec4(1, 0.95f, 0.3f, 0.55f), "RoundedRect").SetRaycastTarget(false);
  focus.transform().SetAsFirstSibling();
  focus.SetActive(false);
  GameObject& hint =
      Place(mainPanel.transform(), "TutorialHint", Vec2(0.5f, 0.5f), Vec2(0, 110), Vec2(700, 60));
  Label(hint, "Tap Play to start your first harvest", 34, palette::kInk);
  hint.SetActive(false);

  // The garage opens here when the player comes back from the mode screen's next button.
  GameObject& garage = Box(root, "CharacterSelectionPanel", Vec2(0), Vec2(1));
  Fill(Box(garage.transform(), "Shade", Vec2(0.15f, 0.12f), Vec2(0.85f, 0.88f)), Vec4(1),
       "PanelCream");
  Title(garage.transform(), "Garage", -120, 70);
  GameObject& blurb =
      Place(garage.transform(), "Blurb", Vec2(0.5f, 0.5f), Vec2(0, 20), Vec2(800, 120));
  Label(blurb, "Your tractor is fuelled and waiting in the yard.", 34, palette::kInk);
  GameObject* mainPanelPtr = &mainPanel;
  GameObject* garagePtr = &garage;
  Button(garage.transform(), "GarageBackButton", "Back", Vec2(0.5f, 0.5f), Vec2(0, -140),
         Vec2(300, 90), palette::kButton, [mainPanelPtr, garagePtr] {
           menus::PlaySound("BtnClick");
           garagePtr->SetActive(false);
           mainPanelPtr->SetActive(true);
         });
  garage.SetActive(false);

  manager.MainMenuPanel = &mainPanel;
  manager.CharacterSelectionPanel = &garage;
  manager.FocusImg = &focus;
  manager.TutorialImg = {Ref<GameObject>(&hint)};
  manager.Btns = {Ref<engine::ui::Button>(&rate), Ref<engine::ui::Button>(&more)};
}

void BuildModeScreen(Scene& scene) {
  GameObject& canvas = Canvas("ModeCanvas");
  Transform& root = canvas.transform();
  Backdrop(root);
  auto& mode = scene.Create("ModeManager").AddComponent<ModeManager>();
  ModeManager* m = &mode;
  Title(root, "Choose a mode", -110, 80);

  GameObject& card = Place(root, "HarvestCard", Vec2(0.5f, 0.5f), Vec2(0, 30), Vec2(520, 300));
  Fill(card, Vec4(1), "PanelCream");
  GameObject& heading =
      Place(card.transform(), "Heading", Vec2(0.5f, 1), Vec2(0, -50), Vec2(480, 60));
  Label(heading, "Harvest rush", 44, palette::kInk);
  GameObject& about =
      Place(card.transform(), "About", Vec2(0.5f, 0.5f), Vec2(0, 10), Vec2(470, 90));
  Label(about, "Swipe the harvester across the field and cut every crop.", 26, palette::kInk);
  Button(card.transform(), "HarvestButton", "Harvest", Vec2(0.5f, 0), Vec2(0, 60), Vec2(300, 86),
         palette::kButtonGo, [m] { m->GlanvoyBtn(); });

  Button(root, "BackButton", "Back", Vec2(0, 0), Vec2(150, 70), Vec2(220, 80), palette::kButton,
         [m] { m->BackBtn(); });
  Button(root, "NextButton", "Garage", Vec2(1, 0), Vec2(-150, 70), Vec2(220, 80),
         palette::kButtonAlt, [m] { m->Nextbtn(); });
}

}  // namespace scenes
