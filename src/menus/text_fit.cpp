// Stepping a grown label back until it fits its box.
#include "menus/text_fit.hpp"

#include "platform/core/game_object.hpp"
#include "platform/render/text_layout.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/rect_transform.hpp"

namespace {

// Once a frame, compares the label's text and box with the last ones seen and, when either
// changed, lays the text out at falling sizes until Fits accepts one.
bool Fits(const engine::ui::Text& t, engine::Vec2 box, float size, engine::TextLayout& laid) {
  engine::TextLayoutParams p;
  p.size = box;
  p.fontSize = size;
  p.lineSpacing = t.lineSpacing();
  p.alignment = t.alignment();
  p.wrap = t.wrap();
  p.font = t.font();
  engine::LayoutText(*t.runs(), p, laid);
  // At size 20 the give is 3.5 in width and 7 in height.
  const float give = size * 0.1f + 1.5f;
  return laid.extent.x <= box.x + give && laid.extent.y <= box.y + give * 2;
}

}  // namespace

void TextFit::LateUpdate() {
  auto* text = GetComponent<engine::ui::Text>();
  auto* rt = GetComponent<engine::ui::RectTransform>();
  if (text == nullptr || rt == nullptr) return;
  const engine::Vec2 box = rt->rect().size();
  if (text->text() == lastText_ && box == lastSize_) return;
  lastText_ = text->text();
  lastSize_ = box;
  static engine::TextLayout laid;
  // From 20 with least 14 it tries 20, 18.4, 16.9, 15.6 and 14.3, then takes 14 untested.
  float size = wanted;
  while (size > least && !Fits(*text, box, size, laid)) size = std::max(least, size * 0.92f);
  text->SetFontSize(size);
}
