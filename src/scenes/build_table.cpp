// The build table: which builder makes which scene index.
#include "scenes/build_table.hpp"

namespace scenes {}  // namespace scenes
