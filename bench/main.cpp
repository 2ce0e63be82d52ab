// One benchmark program for every subsystem.
#include <benchmark/benchmark.h>

#include "platform/core/log.hpp"

// Raises the log threshold to Error before anything runs, then exits with 1 if arguments remain
// that the benchmark library does not know.
int main(int argc, char** argv) {
  engine::Log::SetMinimumLevel(engine::LogLevel::Error);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
