// The engine's log: plain lines to stderr and to a log file in the data folder.
#pragma once

#include <fmt/format.h>

#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error, Exception };

namespace Log {

// Opens the log file (appending) next to the saves. Without a call, lines go to stderr only.
void OpenFile(const std::string& path);
void Close();
void Write(LogLevel level, std::string_view line);
// Lines below this level are dropped; tests raise it to keep their output readable.
void SetMinimumLevel(LogLevel level);
// The last lines written, newest last, for tests that check what was logged.
const std::vector<std::string>& Recent();
void ClearRecent();

inline void Info(std::string_view line) { Write(LogLevel::Info, line); }
inline void Warning(std::string_view line) { Write(LogLevel::Warning, line); }
inline void Error(std::string_view line) { Write(LogLevel::Error, line); }
inline void Exception(std::string_view line) { Write(LogLevel::Exception, line); }

template <typename... A>
void Infof(fmt::format_string<A...> f, A&&... a) {
  Write(LogLevel::Info, fmt::format(f, std::forward<A>(a)...));
}
template <typename... A>
void Warningf(fmt::format_string<A...> f, A&&... a) {
  Write(LogLevel::Warning, fmt::format(f, std::forward<A>(a)...));
}
template <typename... A>
void Errorf(fmt::format_string<A...> f, A&&... a) {
  Write(LogLevel::Error, fmt::format(f, std::forward<A>(a)...));
}

}  // namespace Log
}  // namespace engine
