// The widgets that draw: images, raw images (textures and render targets) and text, plus the
// outline effect and the masks that clip a branch.
//
// A graphic draws its RectTransform's rectangle (one is added when the object has none) and is
// a pointer target unless raycastTarget is off. The renderer reads them through the draw list
// (ui_draw_list.hpp); nothing here needs a GPU.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/render/sprite.hpp"
#include "platform/render/texture.hpp"
#include "platform/ui/ui_types.hpp"

namespace engine::ui {

class RectTransform;

class Graphic : public Component {
 public:
  void Awake() override;

  Vec4 color() const { return color_; }
  void SetColor(Vec4 c) { color_ = c; }
  bool raycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool on) { raycastTarget_ = on; }
  // The colour a Selectable lays over this graphic (pressed, disabled); white when none.
  Vec4 tint() const { return tint_; }
  void SetTint(Vec4 t) { tint_ = t; }

  RectTransform& rectTransform();

 private:
  Vec4 color_{1, 1, 1, 1};
  Vec4 tint_{1, 1, 1, 1};
  bool raycastTarget_ = true;
};

class Image : public Graphic {
 public:
  // Null draws the plain white sprite in the image's colour.
  const Sprite* sprite() const { return sprite_; }
  void SetSprite(const Sprite* s) { sprite_ = s; }
  ImageType type() const { return type_; }
  void SetType(ImageType t) { type_ = t; }
  FillMethod fillMethod() const { return fillMethod_; }
  void SetFillMethod(FillMethod m) { fillMethod_ = m; }
  FillOrigin fillOrigin() const { return fillOrigin_; }
  void SetFillOrigin(FillOrigin o) { fillOrigin_ = o; }
  // Clamped to 0..1; NaN reads as 0.
  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount);
  bool fillClockwise() const { return fillClockwise_; }
  void SetFillClockwise(bool on) { fillClockwise_ = on; }
  bool fillCenter() const { return fillCenter_; }
  void SetFillCenter(bool on) { fillCenter_ = on; }
  // Draws the sprite at its own aspect inside the rectangle; the spare room is shared out as
  // the pivot divides the rectangle (centred for a centred pivot).
  bool preserveAspect() const { return preserveAspect_; }
  void SetPreserveAspect(bool on) { preserveAspect_ = on; }
  // Sizes the rectangle to the sprite's pixel size.
  void SetNativeSize();

 private:
  const Sprite* sprite_ = nullptr;
  ImageType type_ = ImageType::Simple;
  FillMethod fillMethod_ = FillMethod::Radial360;
  FillOrigin fillOrigin_ = FillOrigin::Bottom;
  float fillAmount_ = 1;
  bool fillClockwise_ = true;
  bool fillCenter_ = true;
  bool preserveAspect_ = false;
};

class RawImage : public Graphic {
 public:
  const TexturePtr& texture() const { return texture_; }
  void SetTexture(TexturePtr t) { texture_ = std::move(t); }
  // x, y, width, height in the texture's uv space.
  Vec4 uvRect() const { return uvRect_; }
  void SetUvRect(Vec4 r) { uvRect_ = r; }

 private:
  TexturePtr texture_;
  Vec4 uvRect_{0, 0, 1, 1};
};

// A label. With rich text on, tags in the string change colour and style and place inline
// sprites (see rich_text.hpp); a tag that does not parse shows as written.
class Text : public Graphic {
 public:
  const std::string& text() const { return text_; }
  void SetText(std::string s);
  float fontSize() const { return fontSize_; }
  void SetFontSize(float size) { fontSize_ = size; }
  const std::string& font() const { return font_; }
  void SetFont(std::string name) { font_ = std::move(name); }
  TextAnchor alignment() const { return alignment_; }
  void SetAlignment(TextAnchor a) { alignment_ = a; }
  bool richText() const { return richText_; }
  void SetRichText(bool on);
  // True: long lines wrap at the rectangle's width; false: they run on.
  bool wrap() const { return wrap_; }
  void SetWrap(bool on) { wrap_ = on; }
  // True: lines below the rectangle are dropped; false: they overflow it.
  bool truncateVertical() const { return truncateVertical_; }
  void SetTruncateVertical(bool on) { truncateVertical_ = on; }
  float lineSpacing() const { return lineSpacing_; }
  void SetLineSpacing(float s) { lineSpacing_ = s; }
  // A caret after the last character; input fields switch it while they have focus.
  bool caretVisible() const { return caret_; }
  void SetCaretVisible(bool on) { caret_ = on; }

  // The text as runs in the text's colour, parsed once per change.
  std::shared_ptr<const std::vector<TextRun>> runs() const;

 private:
  std::string text_;
  std::string font_;
  float fontSize_ = 14;
  float lineSpacing_ = 1;
  TextAnchor alignment_ = TextAnchor::UpperLeft;
  bool richText_ = true;
  bool wrap_ = true;
  bool truncateVertical_ = false;
  bool caret_ = false;
  // Held as mutable runs (handed out read-only) so they can be rewritten in place.
  mutable std::shared_ptr<std::vector<TextRun>> runs_;
  mutable bool runsStale_ = true;
  mutable Vec4 runsColor_{0, 0, 0, 0};
};

// Draws the graphic on the same object four more times behind itself, offset by +-distance.
class Outline : public Component {
 public:
  Vec4 effectColor() const { return effectColor_; }
  void SetEffectColor(Vec4 c) { effectColor_ = c; }
  // In the widget's own units (scaled like the widget).
  Vec2 effectDistance() const { return effectDistance_; }
  void SetEffectDistance(Vec2 d) { effectDistance_ = d; }
  // True: the outline's alpha is multiplied by the graphic's alpha.
  bool useGraphicAlpha() const { return useGraphicAlpha_; }
  void SetUseGraphicAlpha(bool on) { useGraphicAlpha_ = on; }

 private:
  Vec4 effectColor_{0, 0, 0, 0.5f};
  Vec2 effectDistance_{1, -1};
  bool useGraphicAlpha_ = true;
};

// Clips the children to this object's rectangle (its screen bounds), for drawing and for
// pointer hits. A Mask can hide its own graphic; a RectMask2D has none of its own.
class Mask : public Component {
 public:
  bool showMaskGraphic() const { return showMaskGraphic_; }
  void SetShowMaskGraphic(bool on) { showMaskGraphic_ = on; }

 private:
  bool showMaskGraphic_ = true;
};

class RectMask2D : public Component {};

}  // namespace engine::ui
