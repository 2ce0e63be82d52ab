// Layout of the profile.
#include "scenes/menus/profile_panel.hpp"

#include <string>

#include "menus/profile.hpp"
#include "menus/scene_flow.hpp"
#include "platform/input/input.hpp"
#include "platform/render/sprite.hpp"
#include "scenes/ui_kit.hpp"

namespace scenes {

using namespace engine;
using namespace scenes::kit;
using engine::ui::TextAnchor;

namespace {
// Builds the profile part of the main menu: a chip that stays on the menu, a full-canvas avatar
// panel and a name box, both hidden at the end of the build. One AvatarsSel component ties them
// together: it is given the sprites, the chip's picture and text, the avatar borders, the input
// field and the box, and the button listeners call it to select, rename and save. The listeners
// keep plain pointers to it and to the panels, so those objects must live as long as the buttons
// do.
constexpr int kAvatars = 6;
}

ProfileParts BuildProfile(Scene& scene, Transform& menuPanel, Transform& canvasRoot) {
  ProfileParts out;
  const bool portrait = Portrait();
  auto& sel = scene.Create("AvatarsSel").AddComponent<AvatarsSel>();
  AvatarsSel* a = &sel;
  // Sprites go in by index, so entry k is the picture that frame k shows and passes to
  // SelectAvatar(k).
  for (int k = 0; k < kAvatars; ++k)
    sel.Avatars.push_back(Sprites::Get("Avatar" + std::to_string(k)));

  // The chip: picture and name, top left of the main menu.
  GameObject& chip = Place(menuPanel, "ProfileButton", Vec2(0, 1), Vec2(160, -50), TouchSize(Vec2(290, 76)));
  auto& chipImg = Fill(chip, Vec4(1), "PanelDark");
  auto& chipBtn = chip.AddComponent<ui::Button>();
  chipBtn.SetTargetGraphic(&chipImg);
  AddButtonFeel(chip);
  GameObject& pic = Place(chip.transform(), "ProfileImage", Vec2(0, 0.5f), Vec2(40, 0), Vec2(62));
  auto& picImg = Fill(pic, Vec4(1), "Avatar0");
  picImg.SetPreserveAspect(true);
  // The picture lies over the chip, so it must not take the pointer itself; the press belongs to
  // the button beneath.
  picImg.SetRaycastTarget(false);
  auto& nameText =
      Label(Box(chip.transform(), "ProfileName", Vec2(0), Vec2(1), Vec2(82, 4), Vec2(-10, -4)), "",
            28, palette::kWhite, TextAnchor::MiddleLeft);
  sel.profileImage1 = &picImg;
  sel.nameText1 = &nameText;

  // The panel: the six avatars, each in a frame, and the way to change the name.
  GameObject& panel = Box(canvasRoot, "ProfilePanel", Vec2(0), Vec2(1));
  Fill(panel, palette::kShade);
  const Vec2 cardSize = portrait ? Vec2(660, 640) : Vec2(820, 430);
  GameObject& cardGo = Place(panel.transform(), "Card", Vec2(0.5f), Vec2(0), cardSize);
  Fill(cardGo, Vec4(1), "PanelCream");
  Transform& card = cardGo.transform();
  Label(Place(card, "Title", Vec2(0.5f, 1), Vec2(0, -50), Vec2(500, 70)), "Profile", 48);
  // Upright the six avatars make two rows of three, across a single row of six, so a change to
  // kAvatars also needs new columns and card sizes.
  const int cols = portrait ? 3 : 6;
  const float cell = portrait ? 190 : 124;
  for (int k = 0; k < kAvatars; ++k) {
    const int col = k % cols;
    const int row = k / cols;
    // Centres the row on the card. Three columns of 190 give x = -190, 0 and 190; six of 124 run
    // from -310 to 310.
    const float x = (static_cast<float>(col) - static_cast<float>(cols - 1) * 0.5f) * cell;
    // Anchored to the card's top edge, so lower rows are more negative: upright, row 0 is at -210
    // and row 1 at -400.
    const float y = (portrait ? -210 : -180) - static_cast<float>(row) * cell;
    GameObject& frame =
        Place(card, "AvatarFrame" + std::to_string(k), Vec2(0.5f, 1), Vec2(x, y), Vec2(cell - 12));
    auto& border = Fill(frame, Vec4(1), "Panel");
    auto& b = frame.AddComponent<ui::Button>();
    b.SetTargetGraphic(&border);
    // k is captured by value, since the loop variable is gone by the time a frame is pressed.
    b.onClick().AddListener([a, k] {
      menus::PlaySound("BtnClick");
      a->SelectAvatar(k);
      a->LoadStats();
    });
    AddButtonFeel(frame);
    // The inset of 12 on each side leaves the frame's border visible around the face.
    GameObject& face = Box(frame.transform(), "Avatar", Vec2(0), Vec2(1), Vec2(12), Vec2(-12));
    auto& faceImg = Fill(face, Vec4(1), "Avatar" + std::to_string(k));
    faceImg.SetPreserveAspect(true);
    faceImg.SetRaycastTarget(false);
    // Added in loop order, so border k belongs to avatar k.
    sel.avatarBorders.emplace_back(&border);
  }
  GameObject* panelPtr = &panel;
  Button(card, "ChangeNameButton", "Change name", Vec2(0.5f, 0), Vec2(0, 70), Vec2(320, 80),
         palette::kButtonAlt, [a] {
           menus::PlaySound("BtnClick");
           a->ChangeName();
         });
  auto& close = IconButton(card, "ProfileCloseButton", "Close", "", Vec2(1, 1), Vec2(-40, -40),
                           Vec2(64, 64), palette::kButton, [panelPtr] {
                             menus::PlaySound("BtnClick");
                             panelPtr->SetActive(false);
                           });
  Closable(panel, {&close}, true);
  panel.SetActive(false);
  chipBtn.onClick().AddListener([panelPtr] {
    menus::PlaySound("BtnClick");
    panelPtr->SetActive(true);
  });

  // The name box, over the panel.
  GameObject& box = Box(canvasRoot, "ChangenameBox", Vec2(0), Vec2(1));
  Fill(box, palette::kShade);
  GameObject& boxCard = Place(box.transform(), "Card", Vec2(0.5f), Vec2(0, 60), Vec2(620, 330));
  Fill(boxCard, Vec4(1), "PanelCream");
  Label(Place(boxCard.transform(), "Title", Vec2(0.5f, 1), Vec2(0, -50), Vec2(500, 60)),
        "What is your name?", 38);
  GameObject& inputGo =
      Place(boxCard.transform(), "NameInput", Vec2(0.5f), Vec2(0, 0), TouchSize(Vec2(520, 76)));
  auto& inputBg = Fill(inputGo, Vec4(1), "Panel");
  auto& input = inputGo.AddComponent<ui::InputField>();
  input.SetTargetGraphic(&inputBg);
  input.SetCharacterLimit(menus::kMaxPlayerName);
  auto& typed =
      Label(Box(inputGo.transform(), "Text", Vec2(0), Vec2(1), Vec2(20, 4), Vec2(-20, -4)), "", 34,
            palette::kInk, TextAnchor::MiddleLeft);
  auto& placeholder =
      Label(Box(inputGo.transform(), "Placeholder", Vec2(0), Vec2(1), Vec2(20, 4), Vec2(-20, -4)),
            "Guest", 34, Vec4(0.5f, 0.45f, 0.4f, 0.8f), TextAnchor::MiddleLeft);
  input.SetTextComponent(&typed);
  input.SetPlaceholder(&placeholder);
  sel.NameInput = &input;
  sel.ChangenameBox = &box;
  GameObject* boxPtr = &box;
  auto& save = Button(boxCard.transform(), "SaveNameButton", "Save", Vec2(0.5f, 0), Vec2(0, 60),
                      Vec2(260, 80), palette::kButtonGo, [a, boxPtr] {
                        // The name is saved while the box is still active, and only then is the
                        // box hidden.
                        a->SaveName();
                        boxPtr->SetActive(false);
                      });
  Main(save);
  // The box asks a question: the back key answers it with the name shown, as Save does.
  Closable(box, {&save}, false);
  // Enter in the box saves as well.
  input.onEndEdit().AddListener([a, boxPtr](const std::string&) {
    // Editing may also end after the box has been hidden, for example by Save; returning here
    // avoids a second save.
    if (!boxPtr->activeInHierarchy()) return;
    // Editing also ends when the field merely loses focus, so only a press of Enter in this frame
    // counts as an answer.
    if (engine::Input::GetKeyDown(engine::Key::Enter)) {
      a->SaveName();
      boxPtr->SetActive(false);
    }
  });
  // No listener here shows the box again; AvatarsSel can reach it through ChangenameBox.
  box.SetActive(false);

  out.profile = &sel;
  out.chip = &chip;
  out.panel = &panel;
  out.nameBox = &box;
  return out;
}

}  // namespace scenes
