// Rich-text tags in labels, parsed into runs the renderer lays out.
//
// Tags (names are case-insensitive):
//   <color=NAME> <color="NAME"> <color=#RGB> <color=#RGBA> <color=#RRGGBB> <color=#RRGGBBAA>
//   </color>          back to the colour before the matching <color>
//   <b> </b> <i> </i> bold and italic
//   <br>              a line break
//   <sprite index=N> <sprite=N>            sprite N of the default sheet
//   <sprite="Sheet" index=N> <sprite="Sheet">  sprite N (or 0) of the named sheet
//   <sprite name="Name">                     a sprite by its own name
// Anything else between < and > — an unknown tag, a bad value, a closing tag with nothing open,
// a '<' with no '>' — is shown as the characters written. A colour left open runs to the end.
#pragma once

#include <string_view>
#include <vector>

#include "platform/core/math.hpp"
#include "platform/render/sprite.hpp"
#include "platform/ui/ui_types.hpp"

namespace engine::ui {

// Sheet used by sprite tags that name none.
inline constexpr std::string_view kDefaultSpriteSheet = "Inline";

// Runs in order; neighbouring characters of one style share a run. A tag colour keeps the
// base colour's alpha multiplied in. Without richText the whole string is one run.
std::vector<TextRun> ParseRichText(std::string_view text, Vec4 baseColor, bool richText = true);
// The same runs written over `out`; text without tags reuses its storage, so a label whose
// number or colour changes every frame allocates nothing once it has been shown.
void ParseRichTextInto(std::string_view text, Vec4 baseColor, bool richText,
                       std::vector<TextRun>& out);

// A colour name (green, red, white, black, yellow, blue, orange, grey/gray, cyan, magenta,
// purple, brown, lime, clear) or #RGB, #RGBA, #RRGGBB, #RRGGBBAA. False when it is neither.
bool ParseColor(std::string_view value, Vec4& out);

// The sprite an inline sprite run shows. A named sprite is looked up by its name. A sheet
// sprite is "Sheet/N"; a sheet registered as one plain sprite "Sheet" serves index 0. An unknown
// sprite gives the sprite table's visible fallback (and one log line), never null.
const Sprite* ResolveInlineSprite(const TextRun& run);

// The plain characters of runs (inline sprites left out), for tests and measuring.
std::string PlainText(const std::vector<TextRun>& runs);

}  // namespace engine::ui
