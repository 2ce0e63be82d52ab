// A label made larger by the text-size setting gives back what its box cannot hold: it tries
// the size asked for and steps down towards the layout's own size until the text fits, never
// below either that size or the readable minimum. Checked when the text or the box changes.
#pragma once

#include <string>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"

class TextFit : public engine::Behaviour {
 public:
  float wanted = 14;  // the size the setting asks for
  float least = 14;   // the layout's own size (or the readable minimum, if larger)

  void LateUpdate() override;

 private:
  std::string lastText_;
  engine::Vec2 lastSize_{-1, -1};
};
