// Game::Log writes through the engine's log.
#include "harvest/core/log.hpp"

#include "platform/core/log.hpp"

namespace Game {

// IsLogsEnabled is read on each call, so switching it takes effect from the next line.
void Log::Info(std::string_view message) {
  if (IsLogsEnabled) engine::Log::Info(message);
}

void Log::Warning(std::string_view message) { engine::Log::Warning(message); }

void Log::Error(std::string_view text) { engine::Log::Error(text); }

// Only the what() text is passed on, without the exception's type.
void Log::Exception(const std::exception& failure) { engine::Log::Exception(failure.what()); }

}  // namespace Game
