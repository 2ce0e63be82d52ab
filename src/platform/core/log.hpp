// The engine's log: plain lines to stderr and to a log file in the data folder.
#pragma once

#include <fmt/format.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Debug lines are for a developer looking closely: off the console unless its minimum level is
// Debug, never in the file, but kept in the recent lines for tests.
enum class LogLevel { Debug, Info, Warning, Error, Exception };

namespace Log {

// Past this size the log file is renamed to its ".1" name (replacing the older one) and a new
// file begins, so a long run never fills the disk and the previous run's end stays readable.
inline constexpr size_t kMaxFileBytes = 5u << 20;
// Lines kept for Recent().
inline constexpr size_t kRecentLines = 256;

// Opens the log file (appending) next to the saves. Without a call, lines go to stderr only.
// Every line reaches the file as it is written, so a crash loses none.
void OpenFile(const std::string& path, size_t maxBytes = kMaxFileBytes);
void Close();
void Write(LogLevel level, std::string_view line);
// Lines below this level stay off the console (the file still gets them); tests raise it to
// keep their output readable.
void SetMinimumLevel(LogLevel level);
// Whether Recent() keeps lines of every level, even those below the minimum (on by default:
// tests read them while keeping their output quiet).
void SetRecording(bool on);
// Whether a line of `level` goes anywhere (the output or the recent lines); the formatting
// helpers ask before they build the line.
bool Wanted(LogLevel level);
// The last lines written, oldest first, for tests that check what was logged.
std::vector<std::string> Recent();
void ClearRecent();

inline void Debug(std::string_view line) { Write(LogLevel::Debug, line); }
inline void Info(std::string_view line) { Write(LogLevel::Info, line); }
inline void Warning(std::string_view line) { Write(LogLevel::Warning, line); }
inline void Error(std::string_view line) { Write(LogLevel::Error, line); }
inline void Exception(std::string_view line) { Write(LogLevel::Exception, line); }

namespace detail {
// A buffer per thread that keeps its capacity, so a formatted line costs no allocation once
// lines of its length have been seen.
fmt::memory_buffer& LineBuffer();

template <typename... A>
void Format(LogLevel level, fmt::format_string<A...> f, A&&... a) {
  if (!Wanted(level)) return;
  fmt::memory_buffer& buf = LineBuffer();
  buf.clear();
  fmt::format_to(std::back_inserter(buf), f, std::forward<A>(a)...);
  Write(level, std::string_view(buf.data(), buf.size()));
}
}  // namespace detail

template <typename... A>
void Debugf(fmt::format_string<A...> f, A&&... a) {
  detail::Format(LogLevel::Debug, f, std::forward<A>(a)...);
}
template <typename... A>
void Infof(fmt::format_string<A...> f, A&&... a) {
  detail::Format(LogLevel::Info, f, std::forward<A>(a)...);
}
template <typename... A>
void Warningf(fmt::format_string<A...> f, A&&... a) {
  detail::Format(LogLevel::Warning, f, std::forward<A>(a)...);
}
template <typename... A>
void Errorf(fmt::format_string<A...> f, A&&... a) {
  detail::Format(LogLevel::Error, f, std::forward<A>(a)...);
}

}  // namespace Log
}  // namespace engine
