// Where the game keeps its saves and log when no --data-dir is given.
#pragma once

#include <memory>
#include <string>

namespace engine {

// $XDG_DATA_HOME/furrow, else ~/.local/share/furrow. The folder is created when missing.
std::string DefaultDataDir();

// The preference file inside a data folder.
std::string PrefsPathIn(const std::string& dataDir);

// One running game per data folder: an exclusive lock on a file inside it, held for the life
// of the object and dropped by the system if the process dies.
class DataDirLock {
 public:
  // Null when another process holds the folder; `error` then says so. A folder where no lock
  // file can be made is not refused (the store reports its own trouble there).
  static std::unique_ptr<DataDirLock> Acquire(const std::string& dataDir, std::string& error);
  ~DataDirLock();
  DataDirLock(const DataDirLock&) = delete;
  DataDirLock& operator=(const DataDirLock&) = delete;

 private:
  explicit DataDirLock(int fd) : fd_(fd) {}
  int fd_;
};

}  // namespace engine
