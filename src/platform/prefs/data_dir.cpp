// Resolves the per-user data folder by the XDG base-directory rules.
#include "platform/prefs/data_dir.hpp"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

namespace engine {
namespace {

// Picks the data folder from the environment, then the password database, then the current
// directory, and guards a folder with a non-blocking flock. The lock lives as long as the
// descriptor in DataDirLock. Only a lock held elsewhere makes Acquire return null; other failures
// give an object holding -1.
std::string HomeDir() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  std::vector<char> buf(16384);
  passwd pw{};
  passwd* found = nullptr;
  // A zero return with found still null means the user has no entry. pw_dir points into buf, so it
  // is copied into the returned string before buf is freed.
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
  // With ec a failure does not throw, and the path is returned either way.
  std::filesystem::create_directories(dir, ec);
  return dir.string();
}

std::string PrefsPathIn(const std::string& dataDir) {
  return (std::filesystem::path(dataDir) / "prefs.sqlite3").string();
}

std::unique_ptr<DataDirLock> DataDirLock::Acquire(const std::string& dataDir, std::string& error) {
  const std::string path = (std::filesystem::path(dataDir) / "furrow.lock").string();
  // O_CLOEXEC keeps a program started by the game from inheriting the descriptor, which would hold
  // the lock after the game exits.
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return std::unique_ptr<DataDirLock>(new DataDirLock(-1));
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Saved first, because close may overwrite errno.
    const int why = errno;
    close(fd);
    if (why == EWOULDBLOCK) {
      error = "another copy of the game is already running with the data folder " + dataDir;
      return nullptr;
    }
    return std::unique_ptr<DataDirLock>(new DataDirLock(-1));
  }
  return std::unique_ptr<DataDirLock>(new DataDirLock(fd));
}

DataDirLock::~DataDirLock() {
  // Closing releases the lock; the file itself stays on disk.
  if (fd_ >= 0) close(fd_);
}

}  // namespace engine
