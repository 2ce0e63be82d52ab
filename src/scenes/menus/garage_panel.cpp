// Layout of the garage.
#include "scenes/menus/garage_panel.hpp"

#include <memory>
#include <string>

#include "menus/character_selection.hpp"
#include "platform/core/screen.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/mesh.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/texture.hpp"
#include "scenes/farm_art/tractor_models.hpp"
#include "scenes/ui_kit.hpp"

namespace scenes {

using namespace engine;
using namespace scenes::kit;
using engine::ui::TextAnchor;

namespace {

// Far below the menu's world, so nothing else stands in the turntable camera's view.
constexpr Vec3 kTurntablePlace{0, -200, 0};

// Position, scale and turn are all local to the root, so a part added to the turntable keeps its
// place on it and turns along with it.
void Part(GameObject& root, const MeshPtr& mesh, Color colour, Vec3 at, Vec3 scale = Vec3(1),
          Vec3 turn = Vec3(0)) {
  GameObject& go = GameObject::Create("Part", &root.transform());
  go.transform().SetLocalPosition(at);
  go.transform().SetLocalScale(scale);
  go.transform().SetLocalEulerAngles(turn);
  go.AddComponent<MeshRenderer>(mesh, colour);
}

// One bar of a rating: a caption, the track and the fill.
ui::Image& RatingBar(Transform& card, const std::string& name, const std::string& caption, Vec2 at,
                     float width) {
  // The row hangs from the middle of the card's top edge, so a more negative y puts it lower. The
  // row takes the name with "Row" added, leaving the plain name for the fill.
  GameObject& row = Place(card, name + "Row", Vec2(0.5f, 1), at, Vec2(width, 64));
  // The caption's box reaches up into the gap over the row, so its descenders stay off the
  // bar at the largest text size.
  Label(Box(row.transform(), "Caption", Vec2(0, 0.45f), Vec2(1, 1), Vec2(0, 2), Vec2(0, 5)),
        caption, 24, palette::kInk, TextAnchor::MiddleLeft);
  // The track takes the lowest 42% of the 64-high row, about 27 units, and the caption starts
  // above it at 45%.
  GameObject& track = Box(row.transform(), "Track", Vec2(0, 0), Vec2(1, 0.42f));
  Fill(track, Vec4(1), "BarBack");
  auto& fill =
      Fill(Box(track.transform(), name, Vec2(0), Vec2(1), Vec2(3), Vec2(-3)), Vec4(1), "BarFill");
  // The rating shows through the fill amount, not the rectangle's width: the bar is laid out at
  // full length and starts at 0, empty.
  fill.SetType(ui::ImageType::Filled);
  fill.SetFillMethod(ui::FillMethod::Horizontal);
  fill.SetFillAmount(0);
  return fill;
}

}  // namespace

// The index is captured by value, because the builder inside the prefab can run after this call
// has returned.
Prefab GarageTractorModel(int index) {
  return Prefab{"Tractor" + std::to_string(index), [index](GameObject& root) {
                  farm_art::BuildTractorModel(root.transform(), index);
                }};
}

// The order matters: the texture is made before the view that shows it, and the CharacterSelection
// before the buttons whose clicks capture its pointer. Its widget fields are filled in at the end,
// once every widget exists.
GarageParts BuildGarage(Scene& scene, Transform& canvasRoot,
                        const std::vector<GameObject*>& turnOff) {
  GarageParts out;
  // The shape is read once and fixes every size and place below. Nothing here follows a later turn
  // of the window; the main menu loads its scene again for that, which builds the garage anew.
  const bool portrait = Portrait();

  // The turntable and the camera that films it.
  GameObject& turntable = scene.Create("PlayerPos");
  turntable.transform().SetPosition(kTurntablePlace);
  // A three-quarter view of the front to begin with.
  turntable.transform().SetLocalEulerAngles(Vec3(0, 145, 0));
  // Two discs make the stand: the upper one is 0.6 narrower and 0.05 higher, so the darker one
  // shows as a rim around it.
  Part(turntable, Meshes::UnitCylinder(), Color::Hex(0x8d6e63), Vec3(0, 0.05f, 0),
       Vec3(7.0f, 0.05f, 7.0f));
  Part(turntable, Meshes::UnitCylinder(), Color::Hex(0xbcaaa4), Vec3(0, 0.1f, 0),
       Vec3(6.4f, 0.05f, 6.4f));
  // One size serves both the texture and the view on the panel, so the picture keeps its
  // proportions. The texture has 1.5 times as many pixels as the view has units: 660 by 440 gives
  // 990 by 660.
  const Vec2 viewSize = portrait ? Vec2(660, 440) : Vec2(600, 430);
  auto texture =
      MakeRenderTexture(static_cast<int>(viewSize.x * 1.5f), static_cast<int>(viewSize.y * 1.5f));
  GameObject& camGo = scene.Create("GarageCamera");
  auto& cam = camGo.AddComponent<Camera>();
  cam.targetTexture = texture;
  cam.fieldOfView = 32;
  cam.backgroundColor = Color::Hex(0xd8ecf7);
  // Far enough back that the biggest tractor, cab roof and all, stays in the picture.
  camGo.transform().SetPosition(kTurntablePlace + Vec3(0, 4.6f, -13.0f));
  // The aim is worked out from where the camera stands, so this has to follow the move above. The
  // camera looks down 3.1 over a distance of 13, about 13 degrees.
  camGo.transform().LookAt(kTurntablePlace + Vec3(0, 1.5f, 0));

  // The panel.
  GameObject& panel = Box(canvasRoot, "CharacterSelectionPanel", Vec2(0), Vec2(1));
  Fill(panel, palette::kSky);
  Fill(Box(panel.transform(), "Field", Vec2(0), Vec2(1, 0.22f)), palette::kField);
  Transform& p = panel.transform();
  Label(Place(p, "GarageTitle", Vec2(0.5f, 1), Vec2(0, portrait ? -118 : -52), Vec2(420, 70)),
        "Garage", 54);
  CurrencyBar(p, Vec2(1, 1), Vec2(-205, -48));

  // It lives on its own scene object and not under the panel, so hiding the panel does not
  // deactivate it.
  auto& cs = scene.Create("CharacterSelection").AddComponent<CharacterSelection>();
  CharacterSelection* c = &cs;
  auto catalogue = std::make_shared<AllPlayerData>(AllPlayerData::Load());
  // Models are matched to tractors by position alone: entry k gets model k. Reordering the
  // catalogue would pair names and prices with other models.
  for (size_t k = 0; k < catalogue->_player.size(); ++k)
    catalogue->_player[k]._model = GarageTractorModel(static_cast<int>(k));
  cs.Player = catalogue;

  // The turntable's picture, turned by dragging across it.
  const Vec2 viewAt = portrait ? Vec2(0, 238) : Vec2(-200, 30);
  // The frame shares the view's centre and is 16 larger, so 8 units of wood show on each side.
  // Being created first, it is drawn behind the picture.
  GameObject& frame = Place(p, "TurntableFrame", Vec2(0.5f), viewAt, viewSize + Vec2(16));
  Fill(frame, Vec4(1), "PanelWood").SetRaycastTarget(false);
  GameObject& view = Place(p, "TurntableView", Vec2(0.5f), viewAt, viewSize);
  view.AddComponent<ui::RawImage>().SetTexture(texture);
  auto& drag = view.AddComponent<TurntableDrag>();
  drag.target = &turntable;
  GameObject& lock = Place(view.transform(), "LockedImage", Vec2(0, 1), Vec2(50, -50), Vec2(70));
  Fill(lock, Vec4(1), "Lock").SetPreserveAspect(true);
  // The padlock lets the pointer through to the picture under it, which is the part that handles
  // dragging.
  lock.GetComponent<ui::Image>()->SetRaycastTarget(false);
  auto& prev = IconButton(view.transform(), "PreviousButton", "ArrowLeft", "", Vec2(0, 0.5f),
                          Vec2(50, 0), Vec2(80), palette::kButton, [c] { c->PreviousPlayer(); });
  auto& next = IconButton(view.transform(), "NextTractorButton", "Arrow", "", Vec2(1, 0.5f),
                          Vec2(-50, 0), Vec2(80), palette::kButton, [c] { c->nextPlayer(); });

  // The tractor's card: name, ratings, price and what can be done with it.
  const Vec2 cardSize = portrait ? Vec2(660, 390) : Vec2(420, 430);
  // In landscape the frame ends at x = 108 (-200 + 300 + 8) and the card starts at 120 (330 -
  // 210). In portrait the frame's bottom is at y = 10 and the card's top at 0. Changing one size
  // or place means checking the other.
  const Vec2 cardAt = portrait ? Vec2(0, -195) : Vec2(330, 30);
  GameObject& cardGo = Place(p, "TractorCard", Vec2(0.5f), cardAt, cardSize);
  Fill(cardGo, Vec4(1), "PanelCream");
  Transform& card = cardGo.transform();
  auto& name = Label(
      Place(card, "TractorName", Vec2(0.5f, 1), Vec2(0, -40), Vec2(cardSize.x - 40, 56)), "", 40);
  const float barW = cardSize.x - 80;
  // The rows step down by 70 and are 64 high, leaving gaps of 6; a caption reaches 5 into the gap
  // above it.
  auto& control = RatingBar(card, "ControlBar", "Control", Vec2(0, -105), barW);
  auto& speed = RatingBar(card, "SpeedBar", "Speed", Vec2(0, -175), barW);
  auto& accel = RatingBar(card, "AccelerationBar", "Acceleration", Vec2(0, -245), barW);
  GameObject& priceRow = Place(card, "Price", Vec2(0, 0), Vec2(110, 55), Vec2(180, 56));
  Fill(Place(priceRow.transform(), "Coin", Vec2(0, 0.5f), Vec2(22, 0), Vec2(40)), Vec4(1), "Coin");
  // The text starts 44 in, just past the coin, whose right edge is at 42 (22 + 20).
  auto& price = Label(Box(priceRow.transform(), "PriceText", Vec2(0), Vec2(1), Vec2(44, 0)), "", 32,
                      palette::kInk, TextAnchor::MiddleLeft);
  // Select, Buy and the "Selected" mark share one rectangle, so no two of them may be shown
  // together.
  auto& select = Button(card, "SelectButton", "Select", Vec2(1, 0), Vec2(-110, 55), Vec2(190, 70),
                        palette::kButtonGo, [c] { c->Sel(); });
  auto& buy = Button(card, "BuyButton", "Buy", Vec2(1, 0), Vec2(-110, 55), Vec2(190, 70),
                     palette::kButton, [c] { c->Buy(); });
  GameObject& mark = Place(card, "SelectedMark", Vec2(1, 0), Vec2(-110, 55), Vec2(190, 70));
  Fill(mark, Vec4(1), "PanelGreen").SetRaycastTarget(false);
  Label(Box(mark.transform(), "Label", Vec2(0), Vec2(1)), "Selected", 28, palette::kWhite);
  mark.SetActive(false);

  // Backs and next: back to the main menu, or back to the mode screen; next into the level.
  auto& back1 = Button(p, "BackBtn1", "Back", Vec2(0, 1), Vec2(110, -48), Vec2(180, 70),
                       palette::kButton, [c] { c->BackBtn(); });
  // Both Back buttons stand in the same place and differ in the method they call, so at most one
  // may be visible. Both start hidden.
  auto& back2 = Button(p, "BackBtn2", "Back", Vec2(0, 1), Vec2(110, -48), Vec2(180, 70),
                       palette::kButton, [c] { c->Back(); });
  back1.gameObject().SetActive(false);
  back2.gameObject().SetActive(false);
  auto& go = Button(p, "GarageNextButton", "Next", Vec2(1, 0), Vec2(-150, 60), Vec2(240, 84),
                    palette::kButtonGo, [c] { c->Next(); });
  Main(go);

  // The two warnings come after the card among the panel's children, so they are drawn over it.
  GameObject& warning = Place(p, "BuyWarning", Vec2(0.5f), Vec2(0, 0), Vec2(560, 130));
  Fill(warning, Vec4(1), "PanelDark");
  Label(Box(warning.transform(), "Text", Vec2(0), Vec2(1), Vec2(20), Vec2(-20)),
        "Not enough coins for this tractor", 32, palette::kWhite);
  warning.SetActive(false);
  GameObject& lockedNote = Place(p, "LockedWarning", Vec2(0.5f), Vec2(0, 0), Vec2(640, 150));
  Fill(lockedNote, Vec4(1), "PanelDark");
  auto& lockedText =
      Label(Box(lockedNote.transform(), "Text", Vec2(0), Vec2(1), Vec2(20), Vec2(-20)), "", 28,
            palette::kWhite);
  // This message is supplied at run time and its length is not known here, so it may run over
  // several lines.
  lockedText.SetWrap(true);
  lockedNote.SetActive(false);

  // First run: a ring round Next and a word on what to do.
  GameObject& focus = Place(p, "GarageFocusImg", Vec2(1, 0), Vec2(-150, 60), Vec2(280, 120));
  Fill(focus, Vec4(1, 0.95f, 0.3f, 0.6f), "RoundedRect").SetRaycastTarget(false);
  // Taking Next's place among the siblings moves Next one further on, so the ring is drawn behind
  // the button. Otherwise it would tint the button's face.
  focus.transform().SetSiblingIndex(go.transform().GetSiblingIndex());
  // As a child of the ring, the hint appears and disappears with it. Its right edge meets the
  // ring's (-90 + 230 = 140, half of 280), and the right-aligned text grows away from the screen's
  // edge.
  GameObject& hint = Place(focus.transform(), "Hint", Vec2(0.5f, 1), Vec2(-90, 40), Vec2(460, 44));
  Label(hint, "Pick a tractor, then press Next", 26, palette::kInk, TextAnchor::MiddleRight);
  focus.SetActive(false);

  // NextButton is the arrow to the next tractor; Nextbtn, set below, is the button that leads on
  // to the level.
  cs.NextButton = &next;
  cs.PreviousButton = &prev;
  cs.LockedImage = &lock;
  cs.SelectButton = &select.gameObject();
  cs.BuyButton = &buy.gameObject();
  cs.buyWarning = &warning;
  cs.lockedWarning = &lockedNote;
  cs.lockedWarningText = &lockedText;
  cs.Nextbtn = &go.gameObject();
  // Both Backs are registered, since either can be the one on show when the panel is to be closed.
  Closable(panel, {&back1, &back2}, false);
  cs.BackBtn1 = &back1.gameObject();
  cs.BackBtn2 = &back2.gameObject();
  cs.Ui = &panel;
  cs.FocusImg = &focus;
  cs.ControlBarImg = &control;
  cs.SpeedBarImg = &speed;
  cs.AccelearationBarImg = &accel;
  cs.PriceText = &price;
  cs.PlayerPos = &turntable;
  cs.NameText = &name;
  cs.SelectedMark = &mark;
  // The garage panel hangs from the canvas root, not from an object in this list, so hiding these
  // does not hide the garage too.
  for (GameObject* o : turnOff) cs.TurnOffObject.emplace_back(o);

  panel.SetActive(false);
  out.selection = &cs;
  out.panel = &panel;
  out.turntable = &turntable;
  return out;
}

}  // namespace scenes
