// The furrow program itself: exit codes and messages for good and bad command lines.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

struct Result {
  int code;
  std::string output;
};

Result RunFurrow(const std::string& args) {
  char dir[] = "/tmp/furrow-cli-XXXXXX";
  const std::string data = mkdtemp(dir);
  const std::string cmd = std::string(FURROW_BINARY) + " --data-dir " + data + " " + args + " 2>&1";
  Result r{-1, {}};
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  std::array<char, 512> buf{};
  while (fgets(buf.data(), buf.size(), p)) r.output += buf.data();
  const int status = pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::system(("rm -rf " + data).c_str());
  return r;
}

}  // namespace

TEST(CommandLine, ExitCodesAndMessages) {
  struct Case {
    const char* args;
    int code;
    const char* says;
  };
  const Case cases[] = {
      {"--headless --frames 120", 0, ""},
      {"--help", 0, "Usage"},
      {"--version", 0, "furrow "},
      {"--bogus", 2, "unknown option '--bogus'"},
      {"--headless --frames ten", 2, "--frames needs a whole number"},
      {"--headless --frames", 2, "--frames needs a value"},
      {"--headless --frames 1 --scene 99", 2, "there is no scene 99"},
      {"--headless --seed -4", 2, "--seed"},
      {"--headless --frames 1 --mode 3", 2, "--mode needs a number from 0 to 2, got '3'"},
      {"--headless --frames 1 --level x", 2, "--level needs a number from 0 to 9, got 'x'"},
  };
  for (const Case& c : cases) {
    const Result r = RunFurrow(c.args);
    EXPECT_EQ(r.code, c.code) << c.args << "\n" << r.output;
    EXPECT_NE(r.output.find(c.says), std::string::npos) << c.args << "\n" << r.output;
  }
}
