// Test entry: keeps the engine log quiet unless a test asks for it.
#include <gtest/gtest.h>

#include "platform/core/log.hpp"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  engine::Log::SetMinimumLevel(engine::LogLevel::Error);
  return RUN_ALL_TESTS();
}
