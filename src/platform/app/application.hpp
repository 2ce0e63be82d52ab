// Application services: frame pacing, background running, quality levels, opening links,
// reachability, identity of the build and the device, and screenshots. Process-wide state
// read by the frame loop, the renderer and the game.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class NetworkReachability {
  NotReachable,
  ReachableViaLocalAreaNetwork,
};

// One graphics quality level. The renderer reads the numbers; the settings screen picks a
// level by index.
struct QualityLevel {
  std::string name;
  float resolutionScale;  // scene render size relative to the window (the interface stays sharp)
  int msaaSamples;        // 0 = no anti-aliasing
  int shadowMapSize;      // texels per side; 0 = no shadows
  float particleDensity;  // fraction of particles a system emits
  bool softShadows;       // four filtered shadow taps a pixel instead of one
};

class QualitySettings {
 public:
  static const std::vector<QualityLevel>& levels();
  static std::vector<std::string> names();
  static int count();
  // The level the game starts with until a setting changes it.
  static constexpr int kDefaultLevel = 1;

  static int GetQualityLevel();
  // An index outside the levels is clamped to the nearest one, with a log line.
  static void SetQualityLevel(int index);
  static const QualityLevel& current();
  // Changes whenever the level changes, so the renderer can rebuild targets only then.
  static uint64_t revision();
};

class Application {
 public:
  using UrlOpener = std::function<bool(const std::string& url)>;
  using ScreenshotHook = std::function<bool(const std::string& path)>;

  // Frames per second the loop aims for; -1 lets the platform decide (vertical sync or none).
  static int targetFrameRate();
  static void SetTargetFrameRate(int fps);
  static bool vSync();
  static void SetVSync(bool on);
  // Whether frames keep running while the window has no focus.
  static bool runInBackground();
  static void SetRunInBackground(bool on);

  static std::string version();
  // The machine's host name, or the platform's name when it has none.
  static std::string deviceName();
  // "Linux", "Windows", "Android", ...
  static std::string platform();
  static bool isDebugBuild();
  // Overrides what isDebugBuild reports (tests); nullopt goes back to the build's own answer.
  static void SetDebugBuild(std::optional<bool> debug);

  static NetworkReachability internetReachability();
  // The program's "--offline" option sets NotReachable.
  static void SetInternetReachability(NetworkReachability reachability);

  // Hands a web or store link to the platform (the browser or store app). Only http, https,
  // market and itms-apps links with a host or path pass; anything else is refused with a log
  // line and never reaches the opener. True when the opener took the link.
  static bool OpenURL(const std::string& url);
  static bool IsOpenableUrl(std::string_view url);
  // Replaces the platform opener (tests); an empty function restores it.
  static void SetUrlOpener(UrlOpener opener);
  // Links that passed the check and went to the opener, oldest first.
  static const std::vector<std::string>& openedUrls();
  static void ClearOpenedUrls();

  // The renderer registers how to write the next frame to a PNG file.
  static void SetScreenshotHook(ScreenshotHook hook);
  // False, with a log line, when no renderer is there to take it.
  static bool CaptureScreenshot(const std::string& path);

  // Back to the start-up state: the test suite calls it between cases.
  static void ResetToDefaults();
};

}  // namespace engine
