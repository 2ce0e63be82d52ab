/*
 * Checks that a logged message reads back unchanged.
 */
#include <gtest/gtest.h>

#include "platform/core/log.hpp"

TEST(Log, RecentKeepsWhatWasWritten) {
  // Leftover entries would break the size check.
  engine::Log::ClearRecent();
  engine::Log::Info("hello");
  ASSERT_EQ(engine::Log::Recent().size(), 1u);
  EXPECT_EQ(engine::Log::Recent().back(), "hello");
}
