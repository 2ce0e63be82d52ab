// Dates read from saves: parsing is exact (what parses prints back the same), and arithmetic
// with any span saturates inside the calendar instead of overflowing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/core/date_time.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using engine::DateTime;
  using engine::TimeSpan;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (const auto parsed = DateTime::Parse(text); parsed && parsed->ToString() != text) {
    std::abort();
  }
  if (size >= 16) {
    int64_t ticks = 0;
    double seconds = 0;
    std::memcpy(&ticks, data, sizeof ticks);
    std::memcpy(&seconds, data + 8, sizeof seconds);
    const DateTime at = DateTime::FromTicks(ticks);
    for (const TimeSpan span :
         {TimeSpan{ticks}, TimeSpan::FromSeconds(seconds), TimeSpan::FromDays(seconds)}) {
      for (const DateTime d : {at + span, at - span}) {
        if (d.Ticks() < DateTime::kMinTicks || d.Ticks() > DateTime::kMaxTicks) std::abort();
        (void)(d - at);
        if (!DateTime::Parse(d.ToString())) std::abort();
      }
    }
  }
  return 0;
}
