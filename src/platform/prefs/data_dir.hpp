// Where the game keeps its saves and log when no --data-dir is given.
#pragma once

#include <string>

namespace engine {

// $XDG_DATA_HOME/furrow, else ~/.local/share/furrow. The folder is created when missing.
std::string DefaultDataDir();

// The preference file inside a data folder.
std::string PrefsPathIn(const std::string& dataDir);

}  // namespace engine
