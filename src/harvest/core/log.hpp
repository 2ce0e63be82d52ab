// The harvest mode's log front end. Lines go to the engine's log; information lines can be
// switched off for quieter runs, warnings and errors never are.
#pragma once

#include <exception>
#include <string_view>

namespace Game {

class Log {
 public:
  static inline bool IsLogsEnabled = true;

  static void Info(std::string_view message);
  static void Warning(std::string_view message);
  static void Error(std::string_view text);
  static void Exception(const std::exception& failure);
};

}  // namespace Game
