// Graphics: the data the draw list is made from.
#include "platform/ui/graphic.hpp"

#include <cmath>

#include "platform/core/game_object.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/rich_text.hpp"

namespace engine::ui {

// Gives each graphic a rectangle as it wakes, by calling rectTransform() for its side effect, and
// holds the setters that do more than store a value. Text setters only drop the cached runs;
// runs() parses again when next asked.
void Graphic::Awake() { rectTransform(); }

RectTransform& Graphic::rectTransform() {
  if (auto* rt = GetComponent<RectTransform>()) return *rt;
  return gameObject().AddComponent<RectTransform>();
}

void Image::SetFillAmount(float amount) {
  // NaN is tested first because a clamp built on comparisons can let it through.
  fillAmount_ = std::isnan(amount) ? 0.0f : Mathf::Clamp01(amount);
}

void Image::SetNativeSize() {
  if (sprite_) rectTransform().SetSize(sprite_->size());
}

void Text::SetText(std::string s) {
  if (s == text_) return;
  // Assigned, not moved: the label's own buffer is reused when the new text fits.
  text_.assign(s);
  runsStale_ = true;
}

void Text::SetRichText(bool on) {
  if (on == richText_) return;
  richText_ = on;
  runsStale_ = true;
}

std::shared_ptr<const std::vector<TextRun>> Text::runs() const {
  if (!runs_ || runsStale_ || runsColor_ != color()) {
    if (runs_ && runs_.use_count() == 1) {
      // Nobody else holds the old runs (a layout cache would): rewrite them in place.
      ParseRichTextInto(text_, color(), richText_, *runs_);
    } else {
      runs_ = std::make_shared<std::vector<TextRun>>(ParseRichText(text_, color(), richText_));
    }
    runsColor_ = color();
    runsStale_ = false;
  }
  return runs_;
}

}  // namespace engine::ui
