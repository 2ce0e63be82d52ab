// Small helpers the scene builders use to lay out menus: canvases, panels, labels, buttons.
// Sizes are in pixels of a 1280x720 reference screen; canvases scale to the real one.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/ui/ui.hpp"

class ButtonAnimation;
class CurrencyUi;

namespace scenes::kit {

using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

// The game's palette, shared by every menu so the screens look like one game.
namespace palette {
inline constexpr Vec4 kSky{0.47f, 0.74f, 0.93f, 1};
inline constexpr Vec4 kField{0.42f, 0.66f, 0.27f, 1};
inline constexpr Vec4 kSoil{0.55f, 0.38f, 0.22f, 1};
inline constexpr Vec4 kPanel{0.99f, 0.96f, 0.88f, 0.97f};
inline constexpr Vec4 kInk{0.22f, 0.17f, 0.12f, 1};
inline constexpr Vec4 kButton{0.96f, 0.62f, 0.13f, 1};
inline constexpr Vec4 kButtonAlt{0.30f, 0.62f, 0.86f, 1};
inline constexpr Vec4 kButtonGo{0.36f, 0.72f, 0.25f, 1};
inline constexpr Vec4 kWhite{1, 1, 1, 1};
inline constexpr Vec4 kShade{0, 0, 0, 0.45f};
}  // namespace palette

// The reference canvases: every layout is made for one of them.
inline constexpr Vec2 kLandscape{1280, 720};
inline constexpr Vec2 kPortrait{720, 1280};
// The one a scene built now is laid out for.
Vec2 Reference();

// A screen canvas scaled so the reference of the screen's shape fits whole.
engine::GameObject& Canvas(const std::string& name, int sortingOrder = 0);

// A widget with anchors spanning [min, max] of its parent and the given offsets in pixels.
engine::GameObject& Box(engine::Transform& parent, const std::string& name, Vec2 anchorMin,
                        Vec2 anchorMax, Vec2 offsetMin = Vec2(0), Vec2 offsetMax = Vec2(0));
// A widget of fixed size placed at anchor point `anchor` with its centre at `offset`.
engine::GameObject& Place(engine::Transform& parent, const std::string& name, Vec2 anchor,
                          Vec2 offset, Vec2 size);

engine::ui::Image& Fill(engine::GameObject& go, Vec4 color, const std::string& sprite = "");
engine::ui::Text& Label(engine::GameObject& go, const std::string& text, float size,
                        Vec4 color = palette::kInk,
                        engine::ui::TextAnchor align = engine::ui::TextAnchor::MiddleCenter);
// The painted button sprite nearest to a colour: every button of the game wears one of them.
std::string ButtonSprite(Vec4 color);

// Sets a kit label's size as the layout means it (grown by the text-size setting, kept at the
// readable minimum).
void SetLabelSize(engine::ui::Text& label, float size);

// Keeps a label on one line: where its box is too narrow for it at its size (a longer caption,
// the largest text size) it steps down to fit, not below `least` or the readable minimum.
void OneLine(engine::ui::Text& label, float least);

// A rounded button with a label; onClick runs when it is clicked. The one button maker of
// the game: the harvest screens and the farm level make theirs with it too.
engine::ui::Button& Button(engine::Transform& parent, const std::string& name,
                           const std::string& label, Vec2 anchor, Vec2 offset, Vec2 size,
                           Vec4 color, std::function<void()> onClick);

// A rounded button with a painted icon (and a short caption under it when label is not empty).
engine::ui::Button& IconButton(engine::Transform& parent, const std::string& name,
                               const std::string& icon, const std::string& label, Vec2 anchor,
                               Vec2 offset, Vec2 size, Vec4 color, std::function<void()> onClick);

// The press feel every button of the game has; the button makers above add it themselves,
// builders that make buttons of their own call it on each.
ButtonAnimation& AddButtonFeel(engine::GameObject& button);

// Marks the button a screen or panel is for (its Play, Resume, Next, Claim): a key used on it
// with nothing focused goes there first (`MainButton`); of two a tap reaches, the higher rank.
void Main(engine::ui::Button& button, int rank = 0);

// The back key closes `modal` by pressing the first of `closeButtons` that is shown and
// interactable; with tapOutside a tap on the modal's own shade does too.
void Closable(engine::GameObject& modal, std::vector<engine::ui::Button*> closeButtons,
              bool tapOutside);

// Keeps a pause screen's card clear of the big banner the screen asks for (a medium
// rectangle at the screen's bottom-left corner, in screen pixels, so it takes more of a small
// window): where the card at its place would touch it, the card moves right, or up when there
// is no room at the right, far enough to keep a gap. Follows the window's size every frame.
class ClearOfBigBanner : public engine::Behaviour {
 public:
  static constexpr float kGapPx = 12;
  void LateUpdate() override;

 private:
  bool placed_ = false;
  Vec2 home_{0, 0};
};

// The coin and gem counters, 380x64, following the wallet.
CurrencyUi& CurrencyBar(engine::Transform& parent, Vec2 anchor, Vec2 offset);

// The readable minimum: a font size of 12 screen pixels, the smallest text both phone
// platforms' guidelines use (captions), at one pixel a point.
inline constexpr float kMinTextPx = 12;
// The touch minimum: 44 x 44 screen pixels, the phone guidelines' 44 pt target at one pixel a
// point (a desktop window's pixel is at least as large).
inline constexpr float kMinTouchPx = 44;

// The text-size setting, in percent of the layouts' sizes: 100, 125 or 150, stored under
// "TextSize" and read when a scene is built; a stored value off the list reads (and is
// written back) as the nearest one.
inline constexpr const char* kTextSizeKey = "TextSize";
inline constexpr int kTextSizes[] = {100, 125, 150};
int TextSizePercent();
float TextScale();

// Screen pixels per canvas unit of a kit canvas on this screen.
float PixelsPerUnit();
// The minimums in canvas units on this screen; the kit's makers never go below them.
float MinTextUnits();
float MinTouchUnits();
// The size grown to the touch minimum on each side.
Vec2 TouchSize(Vec2 size);

// The screen is taller than wide: builders pick the stacked layout.
bool Portrait();

// Makes sure the game's painted sprites are registered (a scene built on its own, in a test).
void EnsureSprites();

}  // namespace scenes::kit
