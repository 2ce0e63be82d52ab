// The build table: which builder makes which scene index.
#pragma once

namespace scenes {}  // namespace scenes
