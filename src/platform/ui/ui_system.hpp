// The widget passes: layout, hit testing and the draw list.
//
// When layout runs: CollectDrawList lays everything out first, and the event system lays out
// before each frame's hit tests, so the renderer only calls CollectDrawList (from its Render
// hook, after LateUpdate) and draws what it gets. Game code that reads rectangles right after
// changing layout inputs in the same frame can call UpdateLayout itself.
#pragma once

#include <string>
#include <vector>

#include "platform/core/game_object.hpp"
#include "platform/ui/ui_draw_list.hpp"

namespace engine::ui {

class RectTransform;

// Brings every root canvas up to date, top-down: canvas rectangles follow the screen, local
// positions follow their parents' rectangles, fitters and layout groups place their widgets,
// scroll areas clamp their content, selectables refresh their tints and driven parts.
void UpdateLayout();

// Lays out, then appends every visible graphic in draw order (see ui_draw_list.hpp).
void CollectDrawList(std::vector<UiDrawItem>& out);

// Lays out, then returns every pointer target under the screen point, top-most first.
std::vector<GameObject*> RaycastAll(Vec2 screen);
// The top-most pointer target under the point, or null.
GameObject* Raycast(Vec2 screen);

// An object with a RectTransform under parent (a canvas or another widget).
GameObject& CreateWidget(std::string name, Transform* parent);
// A root object with a Canvas (and its RectTransform) at the given sorting order.
GameObject& CreateCanvas(std::string name, int sortingOrder = 0);

}  // namespace engine::ui
