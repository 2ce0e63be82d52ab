// Log lines go through spdlog so the file and the console share one format.
#include "platform/core/log.hpp"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <deque>
#include <memory>
#include <vector>

namespace engine::Log {
namespace {

// Keeps one logger and a bounded list of recent lines in a static built on first use. Write
// records a line in the list, then applies the minimum level and passes what remains to the
// logger's sinks. OpenFile adds a file sink behind the stderr one, and Close removes it again.
constexpr size_t kRecentLines = 256;

struct State {
  std::shared_ptr<spdlog::logger> logger;
  LogLevel minimum = LogLevel::Info;
  std::vector<std::string> recent;
};

State& state() {
  static State s = [] {
    State st;
    st.logger = std::make_shared<spdlog::logger>(
        "furrow", std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
    st.logger->set_pattern("[%H:%M:%S.%e] [%l] %v");
    // The logger lets every level through, leaving the filtering to the minimum checked in Write.
    st.logger->set_level(spdlog::level::trace);
    return st;
  }();
  return s;
}

spdlog::level::level_enum ToSpd(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return spdlog::level::info;
    case LogLevel::Warning:
      return spdlog::level::warn;
    case LogLevel::Error:
      return spdlog::level::err;
    case LogLevel::Exception:
      return spdlog::level::critical;
  }
  return spdlog::level::info;
}

}  // namespace

void OpenFile(const std::string& path) {
  auto& s = state();
  try {
    // The false argument means the file is not truncated, so earlier lines stay.
    auto file = std::make_shared<spdlog::sinks::basic_file_sink_mt>(path, false);
    file->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%l] %v");
    s.logger->sinks().push_back(file);
  } catch (const spdlog::spdlog_ex& e) {
    // A file that cannot be opened is not fatal: the warning goes to the sinks already present.
    s.logger->warn("cannot open log file {}: {}", path, e.what());
  }
}

void Close() {
  auto& s = state();
  // Flushed while the file sink is still attached; the loop then stops at the first sink, stderr.
  s.logger->flush();
  while (s.logger->sinks().size() > 1) s.logger->sinks().pop_back();
}

void SetMinimumLevel(LogLevel level) { state().minimum = level; }

void Write(LogLevel level, std::string_view line) {
  auto& s = state();
  // With 256 lines stored, the oldest goes and the new one brings the count back to 256.
  if (s.recent.size() >= kRecentLines) s.recent.erase(s.recent.begin());
  s.recent.emplace_back(line);
  // Checked after recording, so Recent() also holds lines below the minimum.
  if (level < s.minimum) return;
  // The line is passed as an argument, so braces in it are printed as they are.
  s.logger->log(ToSpd(level), "{}", line);
  if (level >= LogLevel::Error) s.logger->flush();
}

const std::vector<std::string>& Recent() { return state().recent; }
void ClearRecent() { state().recent.clear(); }

}  // namespace engine::Log
