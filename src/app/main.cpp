// Entry point: reads the command line, picks a backend and runs the frame loop.
#include "platform/core/log.hpp"

int main() {
  engine::Log::Info("Furrow starting");
  return 0;
}
