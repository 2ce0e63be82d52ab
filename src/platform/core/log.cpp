// Log lines go through spdlog so the file and the console share one format.
#include "platform/core/log.hpp"

#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <memory>
#include <mutex>
#include <vector>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <spdlog/sinks/base_sink.h>
#endif

namespace engine::Log {
namespace {

#ifdef __EMSCRIPTEN__
// clang-format off
EM_JS(void, ConsoleLine, (int kind, const char* text), {
  var line = UTF8ToString(text);
  if (kind == 0) console.debug(line);
  else if (kind == 1) console.info(line);
  else if (kind == 2) console.warn(line);
  else console.error(line);
});
// clang-format on

// In the page, stderr reaches the browser's console as warnings only; this sink keeps the
// levels apart there (information as information, debug lines as verbose ones).
class ConsoleSink : public spdlog::sinks::base_sink<std::mutex> {
 protected:
  void sink_it_(const spdlog::details::log_msg& msg) override {
    spdlog::memory_buf_t buf;
    formatter_->format(msg, buf);
    size_t n = buf.size();
    while (n > 0 && (buf[n - 1] == '\n' || buf[n - 1] == '\r')) --n;
    buf.resize(n);
    buf.push_back('\0');
    const int kind = msg.level <= spdlog::level::debug ? 0
                     : msg.level == spdlog::level::info ? 1
                     : msg.level == spdlog::level::warn ? 2
                                                        : 3;
    ConsoleLine(kind, buf.data());
  }
  void flush_() override {}
};
using ConsoleSinkType = ConsoleSink;
#else
using ConsoleSinkType = spdlog::sinks::stderr_color_sink_mt;
#endif

struct State {
  explicit State(std::shared_ptr<spdlog::logger> l) : logger(std::move(l)) {}
  std::shared_ptr<spdlog::logger> logger;
  LogLevel minimum = LogLevel::Info;
  bool recording = true;
  bool fileOpen = false;
  // The log file stopped taking lines (a full disk, a lost folder): said once on stderr, said
  // again once lines reach it again. Errors are counted so Write can tell a line that went in.
  std::atomic<bool> fileFailing{false};
  std::atomic<uint64_t> fileErrors{0};
  std::string filePath;
  // A ring of slots that keep their capacity: recording a line reuses the slot's storage.
  std::mutex recentMutex;
  std::array<std::string, kRecentLines> recent;
  size_t next = 0;
  size_t count = 0;
};

std::shared_ptr<spdlog::logger> MakeLogger() {
  auto logger = std::make_shared<spdlog::logger>("furrow", std::make_shared<ConsoleSinkType>());
  logger->set_pattern("[%H:%M:%S.%e] [%l] %v");
  logger->set_level(spdlog::level::trace);
  // The file is what is left after a crash: every line is written through at once.
  logger->flush_on(spdlog::level::trace);
  return logger;
}

State& state() {
  static State s(MakeLogger());
  return s;
}

spdlog::level::level_enum ToSpd(LogLevel level) {
  switch (level) {
    case LogLevel::Debug:
      return spdlog::level::debug;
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

namespace detail {
fmt::memory_buffer& LineBuffer() {
  thread_local fmt::memory_buffer buffer;
  return buffer;
}
}  // namespace detail

void OpenFile(const std::string& path, size_t maxBytes) {
  auto& s = state();
  try {
    auto file = std::make_shared<spdlog::sinks::rotating_file_sink_mt>(path, maxBytes, 1);
    file->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%l] %v");
    // The file keeps every line; the minimum level only quiets the console.
    file->set_level(spdlog::level::info);
    s.logger->sinks().push_back(file);
    s.fileOpen = true;
    s.filePath = path;
    s.fileFailing = false;
    // spdlog's own handler prints a line for every failed write; a full disk would fill the
    // console with them while the game plays on.
    s.logger->set_error_handler([&s](const std::string& message) {
      s.fileErrors.fetch_add(1);
      if (s.fileFailing.exchange(true)) return;
      std::fprintf(stderr,
                   "furrow: cannot write the log file %s (%s); the game goes on and the log "
                   "resumes when it can be written again\n",
                   s.filePath.c_str(), message.c_str());
    });
  } catch (const spdlog::spdlog_ex& e) {
    s.logger->warn("cannot open log file {}: {}", path, e.what());
  }
}

void Close() {
  auto& s = state();
  s.logger->flush();
  while (s.logger->sinks().size() > 1) s.logger->sinks().pop_back();
  s.fileOpen = false;
}

void SetMinimumLevel(LogLevel level) {
  auto& s = state();
  s.minimum = level;
  s.logger->sinks().front()->set_level(ToSpd(level));
}

void SetRecording(bool on) { state().recording = on; }

bool Wanted(LogLevel level) {
  const auto& s = state();
  return s.recording || level >= s.minimum || (s.fileOpen && level >= LogLevel::Info);
}

void Write(LogLevel level, std::string_view line) {
  auto& s = state();
  if (!Wanted(level)) return;
  {
    std::lock_guard lock(s.recentMutex);
    s.recent[s.next].assign(line);
    s.next = (s.next + 1) % kRecentLines;
    if (s.count < kRecentLines) ++s.count;
  }
  // Below the console's minimum only the file may want it, and the file takes Info and up.
  if (level < s.minimum && (!s.fileOpen || level < LogLevel::Info)) return;
  const uint64_t errorsBefore = s.fileErrors.load();
  s.logger->log(ToSpd(level), "{}", line);
  if (level >= LogLevel::Info && s.fileFailing.load() && s.fileErrors.load() == errorsBefore &&
      s.fileOpen && s.fileFailing.exchange(false)) {
    s.logger->info("the log file {} takes lines again; lines in between are lost", s.filePath);
  }
}

std::vector<std::string> Recent() {
  auto& s = state();
  std::lock_guard lock(s.recentMutex);
  std::vector<std::string> out;
  out.reserve(s.count);
  const size_t first = (s.next + kRecentLines - s.count) % kRecentLines;
  for (size_t i = 0; i < s.count; ++i) out.push_back(s.recent[(first + i) % kRecentLines]);
  return out;
}

void ClearRecent() {
  auto& s = state();
  std::lock_guard lock(s.recentMutex);
  s.next = 0;
  s.count = 0;
}

}  // namespace engine::Log
