// Rich text from data and from the player's own name: any markup parses into runs without a
// fault, and the plain text never grows beyond the input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/ui/rich_text.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto runs = engine::ui::ParseRichText(text, engine::Vec4(1.0f));
  if (engine::ui::PlainText(runs).size() > text.size()) std::abort();
  engine::Vec4 colour;
  (void)engine::ui::ParseColor(text, colour);
  return 0;
}
