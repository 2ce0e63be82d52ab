// Application services. Links go to SDL's opener, which starts the desktop's handler
// directly (no shell), and only after the scheme check below.
#include "platform/app/application.hpp"

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <climits>
#include <optional>

#include "platform/core/log.hpp"

namespace engine {
namespace {

// Keeps the process-wide settings in one State object, which the static methods of QualitySettings
// and Application read and write. Most setters only store a value, and it takes effect when a
// reader such as the frame loop next asks for it. Quality changes also advance a revision counter
// that readers can compare with the last one they saw. A link must pass IsOpenableUrl before it is
// recorded and handed to the installed opener, or to SDL's when none is set.
const std::vector<QualityLevel>& Levels() {
  static const std::vector<QualityLevel> levels = {
      // On a software rasteriser multisampling shades and stores every sample (it doubled the
      // farm frame's cost at two threads), so only High takes it.
      {"Low", 0.75f, 0, 0, 0.5f, false},
      {"Medium", 0.85f, 0, 1024, 0.75f, false},
      {"High", 1.0f, 4, 2048, 1.0f, true},
  };
  return levels;
}

// SDL_OpenURL returns 0 on success, so true means the link was handed over, not that a page was
// shown.
bool DefaultOpener(const std::string& url) {
  if (SDL_OpenURL(url.c_str()) != 0) {
    Log::Warningf("Could not open link: {}", SDL_GetError());
    return false;
  }
  return true;
}

struct State {
  int quality = QualitySettings::kDefaultLevel;
  uint64_t qualityRevision = 0;
  int targetFrameRate = -1;
  bool vSync = true;
  bool runInBackground = false;
  NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
  Application::UrlOpener opener;
  std::vector<std::string> opened;
  Application::ScreenshotHook screenshot;
  // Set by tests that need one kind of build whatever the compiler options were.
  std::optional<bool> debugBuild;
};

// The function-local static is built on first use, so other static initialisers can call in
// whatever their order.
State& state() {
  static State s;
  return s;
}

// Schemes a game link may use: web pages and the two store apps.
constexpr std::array<std::string_view, 4> kOpenableSchemes = {"http", "https", "market",
                                                              "itms-apps"};

// The casts matter because std::tolower is undefined for negative char values.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// The scheme of a URL ("https"), or empty when the text does not start with one.
std::string_view SchemeOf(std::string_view url) {
  const size_t colon = url.find(':');
  if (colon == std::string_view::npos || colon == 0) return {};
  if (!std::isalpha(static_cast<unsigned char>(url[0]))) return {};
  for (size_t i = 1; i < colon; ++i) {
    const unsigned char c = static_cast<unsigned char>(url[i]);
    if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return {};
  }
  return url.substr(0, colon);
}

}  // namespace

// --- quality

const std::vector<QualityLevel>& QualitySettings::levels() { return Levels(); }

std::vector<std::string> QualitySettings::names() {
  std::vector<std::string> out;
  for (const auto& l : Levels()) out.push_back(l.name);
  return out;
}

int QualitySettings::count() { return static_cast<int>(Levels().size()); }

int QualitySettings::GetQualityLevel() { return state().quality; }

void QualitySettings::SetQualityLevel(int index) {
  // With three levels, 7 becomes 2 and -1 becomes 0. The warning comes before the early return, so
  // a bad index is logged even when the level stays the same.
  const int clamped = std::clamp(index, 0, count() - 1);
  if (clamped != index) Log::Warningf("Quality level {} does not exist; using {}", index, clamped);
  if (state().quality == clamped) return;
  state().quality = clamped;
  ++state().qualityRevision;
}

const QualityLevel& QualitySettings::current() {
  // The index is in range because quality starts at kDefaultLevel and otherwise changes only
  // through the clamp in SetQualityLevel.
  return Levels()[static_cast<size_t>(state().quality)];
}

uint64_t QualitySettings::revision() { return state().qualityRevision; }

// --- application

int Application::targetFrameRate() { return state().targetFrameRate; }
// Zero and negative rates are all stored as -1, so readers see either a positive rate or that one
// value.
void Application::SetTargetFrameRate(int fps) { state().targetFrameRate = fps <= 0 ? -1 : fps; }
bool Application::vSync() { return state().vSync; }
void Application::SetVSync(bool on) { state().vSync = on; }
bool Application::runInBackground() { return state().runInBackground; }
void Application::SetRunInBackground(bool on) { state().runInBackground = on; }

std::string Application::version() { return FURROW_VERSION; }

std::string Application::deviceName() {
  // gethostname may cut a long name without ending it; the zeroed last byte, kept out of the size
  // passed, still terminates the string.
  std::array<char, HOST_NAME_MAX + 1> host{};
  if (gethostname(host.data(), host.size() - 1) == 0 && host[0] != '\0') return host.data();
  return platform();
}

std::string Application::platform() { return SDL_GetPlatform(); }

void Application::SetDebugBuild(std::optional<bool> debug) { state().debugBuild = debug; }

bool Application::isDebugBuild() {
  // The optional keeps "forced to false" apart from "not set", which falls through to the build's
  // macro.
  if (state().debugBuild) return *state().debugBuild;
#ifdef FURROW_DEBUG_BUILD
  return true;
#else
  return false;
#endif
}

NetworkReachability Application::internetReachability() { return state().reachability; }

void Application::SetInternetReachability(NetworkReachability reachability) {
  state().reachability = reachability;
}

bool Application::IsOpenableUrl(std::string_view url) {
  // Spaces, control bytes and DEL are refused anywhere in the link. Comparing as unsigned lets
  // UTF-8 bytes above 0x7f through, which a signed char would make negative.
  for (const char ch : url) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if (c <= 0x20 || c == 0x7f) return false;
  }
  const std::string_view scheme = SchemeOf(url);
  if (scheme.empty()) return false;
  const bool known = std::any_of(kOpenableSchemes.begin(), kOpenableSchemes.end(),
                                 [&](std::string_view s) { return EqualsIgnoreCase(s, scheme); });
  if (!known) return false;
  // Every allowed scheme is hierarchical: "scheme://" and then something to open.
  const std::string_view rest = url.substr(scheme.size() + 1);
  if (rest.size() < 3 || rest.substr(0, 2) != "//") return false;
  const char first = rest[2];
  return first != '/' && first != '?' && first != '#';
}

bool Application::OpenURL(const std::string& url) {
  if (!IsOpenableUrl(url)) {
    const std::string_view scheme = SchemeOf(url);
    Log::Warningf("Refused to open a link{}", scheme.empty()
                                                  ? std::string(" without a usable scheme")
                                                  : " with scheme '" + std::string(scheme) + "'");
    return false;
  }
  State& s = state();
  // Recorded before the opener runs, so a link whose opener fails is still listed.
  s.opened.push_back(url);
  return s.opener ? s.opener(url) : DefaultOpener(url);
}

void Application::SetUrlOpener(UrlOpener opener) { state().opener = std::move(opener); }

const std::vector<std::string>& Application::openedUrls() { return state().opened; }

void Application::ClearOpenedUrls() { state().opened.clear(); }

void Application::SetScreenshotHook(ScreenshotHook hook) { state().screenshot = std::move(hook); }

bool Application::CaptureScreenshot(const std::string& path) {
  if (!state().screenshot) {
    Log::Warningf("No renderer to take a screenshot for {}", path);
    return false;
  }
  return state().screenshot(path);
}

void Application::ResetToDefaults() {
  // The revision survives the reset and moves on, say from 3 to 4. Restarting at 0 could repeat a
  // number a reader already holds and hide the change of level.
  const uint64_t revision = state().qualityRevision;
  state() = State{};
  state().qualityRevision = revision + 1;
}

}  // namespace engine
