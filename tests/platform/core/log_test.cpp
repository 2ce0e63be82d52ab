// The log file: every line on disk as it is written, a size cap with one older file kept, and
// the recent lines in order once the ring has wrapped.
#include "platform/core/log.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/prefs/temp_dir.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;
using furrow_test::ReadFile;
using furrow_test::TempDir;

TEST(LogFile, LinesReachTheDiskAtOnceAndTheFileIsCapped) {
  TempDir dir;
  const std::string path = dir.File("furrow.log");
  constexpr size_t kCap = 4096;
  Log::OpenFile(path, kCap);
  // Below the console's minimum in tests, and still written to the file; a debug line is
  // not, though tests still see it among the recent lines.
  Log::ClearRecent();
  Log::Info("first line");
  Log::Debugf("debug {}", "line");
  EXPECT_NE(ReadFile(path).find("first line"), std::string::npos);
  EXPECT_EQ(ReadFile(path).find("debug line"), std::string::npos);
  EXPECT_EQ(Log::Recent().back(), "debug line");
  const std::string filler(60, 'x');
  for (int i = 0; i < 200; ++i) Log::Infof("line {} {}", i, filler);
  EXPECT_NE(ReadFile(path).find("line 199 "), std::string::npos);
  Log::Close();

  ASSERT_TRUE(fs::exists(dir.File("furrow.1.log")));
  EXPECT_FALSE(fs::exists(dir.File("furrow.2.log")));
  EXPECT_LE(fs::file_size(path), kCap);
  EXPECT_LE(fs::file_size(dir.File("furrow.1.log")), kCap);
  EXPECT_EQ(ReadFile(path).find("first line"), std::string::npos);
  // After Close nothing more is written there.
  Log::Info("after close");
  EXPECT_EQ(ReadFile(path).find("after close"), std::string::npos);
}

TEST(LogFile, RecentLinesKeepTheNewestInOrder) {
  Log::ClearRecent();
  const int total = static_cast<int>(Log::kRecentLines) + 44;
  for (int i = 0; i < total; ++i) Log::Infof("recent {}", i);
  const auto lines = Log::Recent();
  ASSERT_EQ(lines.size(), Log::kRecentLines);
  EXPECT_EQ(lines.front(), "recent 44");
  EXPECT_EQ(lines.back(), "recent " + std::to_string(total - 1));
  Log::ClearRecent();
  EXPECT_TRUE(Log::Recent().empty());
}

}  // namespace
}  // namespace engine
