// Every shipped layout can be finished: the bot plays them all headless through real input.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

TEST(Autoplay, FinishesEveryShippedLayout) {
#if defined(__SANITIZE_ADDRESS__)
  // A hundred and fifty fields played frame by frame take many minutes under the sanitizers. There the
  // planner's proof of every layout and the scene tests that play planned slides stand in;
  // the release test run plays them all.
  GTEST_SKIP() << "whole-process autoplay runs in the release build";
#endif
  char dir[] = "/tmp/furrow-autoplay-XXXXXX";
  const std::string data = mkdtemp(dir);
  const std::string cmd = std::string(FURROW_BINARY) + " --headless --autoplay harvest --seed 7" +
                          " --data-dir " + data + " 2>/dev/null";
  FILE* p = popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string out;
  std::array<char, 512> buf{};
  while (fgets(buf.data(), buf.size(), p)) out += buf.data();
  const int status = pclose(p);
  std::system(("rm -rf " + data).c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << out;
  int levels = 0;
  for (size_t at = 0; at < out.size(); at = out.find('\n', at) + 1) {
    if (out.compare(at, 7, "layout ") == 0) ++levels;
    if (out.find('\n', at) == std::string::npos) break;
  }
  EXPECT_EQ(levels, 150) << out;
  EXPECT_NE(out.find("every layout finished"), std::string::npos) << out;
}
