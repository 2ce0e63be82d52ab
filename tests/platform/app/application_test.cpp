// Application services: which links reach the platform's opener, quality levels, and
// screenshots through the renderer's hook.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app/application.hpp"
#include "platform/core/log.hpp"

namespace {

using engine::Application;
using engine::QualitySettings;

class ApplicationTest : public ::testing::Test {
 protected:
  // The opener records each link and answers with openerResult, so a test can play a failing
  // platform. It captures the fixture, so it must not stay installed after the test ends.
  void SetUp() override {
    Application::ResetToDefaults();
    Application::SetUrlOpener([this](const std::string& url) {
      handed.push_back(url);
      return openerResult;
    });
  }
  void TearDown() override { Application::ResetToDefaults(); }

  std::vector<std::string> handed;
  bool openerResult = true;
};

TEST_F(ApplicationTest, OnlyWebAndStoreLinksReachTheOpener) {
  const std::vector<std::string> good = {
      "https://example.org/furrow",
      "http://example.org",
      "HTTPS://example.org/a?b=c#d",
      "market://details?id=org.example.furrow",
      "itms-apps://apps.example.com/app/id123",
  };
  // Covers unlisted schemes, text with no scheme or one that begins wrongly, a missing "//", an
  // empty host, and spaces or control characters anywhere. The leading space shows that links are
  // not trimmed before the check.
  const std::vector<std::string> bad = {
      "",
      "example.org",
      "file:///etc/passwd",
      "javascript:alert(1)",
      "ftp://example.org/file",
      "mailto:someone@example.org",
      "sh -c 'rm -rf ~'",
      "https:example.org",
      "https://",
      "https:///etc/passwd",
      " https://example.org",
      "https://example.org/a b",
      "https://example.org/\n--flag",
      "https://example.org/\x7f",
      ":https://example.org",
      "1http://example.org",
  };
  for (const auto& url : good) EXPECT_TRUE(Application::OpenURL(url)) << url;
  // Whole lists are compared, so links must arrive in order and unaltered: the upper-case HTTPS is
  // accepted and passed on as written.
  EXPECT_EQ(handed, good);
  EXPECT_EQ(Application::openedUrls(), good);

  for (const auto& url : bad) {
    // Cleared for every link, so the last log entry can only be about this one.
    engine::Log::ClearRecent();
    EXPECT_FALSE(Application::OpenURL(url)) << url;
    ASSERT_FALSE(engine::Log::Recent().empty()) << url;
    EXPECT_NE(engine::Log::Recent().back().find("Refused to open a link"), std::string::npos);
  }
  // Still equal to the good list, so no refused link reached the opener or the record of opened
  // links.
  EXPECT_EQ(handed, good);
  EXPECT_EQ(Application::openedUrls(), good);
}

TEST_F(ApplicationTest, AnOpenerFailureIsReported) {
  openerResult = false;
  EXPECT_FALSE(Application::OpenURL("https://example.org"));
  // The link was acceptable and did reach the opener, so the false result is the opener's own
  // answer and not a refusal.
  EXPECT_EQ(handed.size(), 1u);
}

TEST_F(ApplicationTest, QualityLevelsDifferAndOutOfRangeIndicesClamp) {
  const auto& levels = QualitySettings::levels();
  ASSERT_GE(levels.size(), 3u);
  for (size_t i = 1; i < levels.size(); ++i) {
    const auto& lo = levels[i - 1];
    const auto& hi = levels[i];
    EXPECT_LE(lo.resolutionScale, hi.resolutionScale);
    EXPECT_LE(lo.msaaSamples, hi.msaaSamples);
    EXPECT_LE(lo.shadowMapSize, hi.shadowMapSize);
    EXPECT_LE(lo.particleDensity, hi.particleDensity);
    // The checks above allow neighbours to be equal in each setting. This one requires a
    // difference in at least one of the four, so that every step up in quality changes something.
    EXPECT_TRUE(lo.resolutionScale != hi.resolutionScale || lo.msaaSamples != hi.msaaSamples ||
                lo.shadowMapSize != hi.shadowMapSize || lo.particleDensity != hi.particleDensity)
        << lo.name << " and " << hi.name << " look the same";
  }
  EXPECT_EQ(QualitySettings::GetQualityLevel(), QualitySettings::kDefaultLevel);

  const uint64_t before = QualitySettings::revision();
  QualitySettings::SetQualityLevel(0);
  EXPECT_EQ(QualitySettings::current().name, levels[0].name);
  // The revision moves only on a real change, so this relies on the default level not being 0.
  // Setting 0 a second time below must leave it alone, or code watching the revision would redo
  // its work for nothing.
  EXPECT_NE(QualitySettings::revision(), before);
  const uint64_t afterChange = QualitySettings::revision();
  QualitySettings::SetQualityLevel(0);
  EXPECT_EQ(QualitySettings::revision(), afterChange);

  // Clamped, not rejected: 99 lands on the last level and -3 on the first.
  QualitySettings::SetQualityLevel(99);
  EXPECT_EQ(QualitySettings::GetQualityLevel(), QualitySettings::count() - 1);
  QualitySettings::SetQualityLevel(-3);
  EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
}

TEST_F(ApplicationTest, ScreenshotsGoThroughTheRenderersHook) {
  engine::Log::ClearRecent();
  // No hook is installed after the reset, so the call has to return false and log something
  // instead of appearing to succeed.
  EXPECT_FALSE(Application::CaptureScreenshot("shot.png"));
  EXPECT_FALSE(engine::Log::Recent().empty());

  std::vector<std::string> paths;
  Application::SetScreenshotHook([&](const std::string& path) {
    paths.push_back(path);
    return true;
  });
  EXPECT_TRUE(Application::CaptureScreenshot("shots/ScreenShot3.png"));
  EXPECT_EQ(paths, std::vector<std::string>{"shots/ScreenShot3.png"});
}

TEST_F(ApplicationTest, FramePacingSettings) {
  EXPECT_EQ(Application::targetFrameRate(), -1);
  Application::SetTargetFrameRate(60);
  EXPECT_EQ(Application::targetFrameRate(), 60);
  // 0 is not kept as a rate. It reads back as -1, the same value as when no target was set.
  Application::SetTargetFrameRate(0);
  EXPECT_EQ(Application::targetFrameRate(), -1);
  EXPECT_FALSE(Application::deviceName().empty());
}

}  // namespace
