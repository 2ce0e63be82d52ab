// Resolves the per-user data folder by the XDG base-directory rules.
#include "platform/prefs/data_dir.hpp"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

namespace engine {
namespace {

std::string HomeDir() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  std::vector<char> buf(16384);
  passwd pw{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found && found->pw_dir) {
    return found->pw_dir;
  }
  return ".";
}

}  // namespace

std::string DefaultDataDir() {
  std::filesystem::path base;
  // The XDG rules say a relative value is to be ignored.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') {
    base = xdg;
  } else {
    base = std::filesystem::path(HomeDir()) / ".local" / "share";
  }
  const std::filesystem::path dir = base / "furrow";
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  return dir.string();
}

std::string PrefsPathIn(const std::string& dataDir) {
  return (std::filesystem::path(dataDir) / "prefs.sqlite3").string();
}

}  // namespace engine
