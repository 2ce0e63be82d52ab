// The log file: every line on disk as it is written, a size cap with one older file kept, and
// the recent lines in order once the ring has wrapped.
#include "platform/core/log.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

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

// A disk that stops taking lines (here a file size limit, as a full disk would) is reported
// once on stderr; the game's lines go on, and the file takes them again once it can.
TEST(LogFile, AFailingFileIsReportedOnceAndWrittenAgainWhenItCan) {
  TempDir dir;
  const std::string path = dir.File("furrow.log");
  const std::string err = dir.File("stderr.txt");
  const pid_t pid = fork();
  if (pid == 0) {
    const int fd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(fd, 2);
    signal(SIGXFSZ, SIG_IGN);
    Log::OpenFile(path);
    Log::Info("before the disk filled");
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    const rlimit open = limit;
    limit.rlim_cur = static_cast<rlim_t>(fs::file_size(path) + 100);
    setrlimit(RLIMIT_FSIZE, &limit);
    for (int i = 0; i < 300; ++i) Log::Warningf("while full {}", i);
    setrlimit(RLIMIT_FSIZE, &open);
    Log::Info("space came back");
    Log::Close();
    _exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  const std::string said = ReadFile(err);
  size_t reports = 0;
  for (size_t at = said.find("cannot write the log file"); at != std::string::npos;
       at = said.find("cannot write the log file", at + 1))
    ++reports;
  EXPECT_EQ(reports, 1u) << said.substr(0, 2000);
  EXPECT_EQ(said.find("LOG ERROR"), std::string::npos) << said.substr(0, 2000);
  const std::string file = ReadFile(path);
  EXPECT_NE(file.find("before the disk filled"), std::string::npos);
  EXPECT_NE(file.find("space came back"), std::string::npos) << file;
  EXPECT_NE(file.find("takes lines again"), std::string::npos) << file;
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
