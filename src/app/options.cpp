// Command-line parsing: every flag checked, every bad value named in the message.
#include "app/options.hpp"

#include <charconv>
#include <string>
#include <vector>

namespace app {
namespace {

// Turns the command line into an Options record or one error message. ParseOptions walks the
// arguments once, left to right, stops at the first bad one, and passes a fully parsed record on
// to Conflicts, which looks only at how the flags combine. CheckFarmPick is a separate, later
// step, because it needs the level counts from the game data. All three report through a string
// that is empty when nothing is wrong, so callers must test it before using the options.
template <typename T>
bool ParseNumber(const std::string& s, T& out) {
  if (s.empty()) return false;
  const char* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, out);
  // The whole text must be the number: "12x" parses as 12 but leaves p on the x, so it is refused.
  // By then out has already been written, so callers must not use it after a false. A value too
  // large for T is refused through ec.
  return ec == std::errc() && p == end;
}

}  // namespace

std::string UsageText() {
  return "Usage: furrow [options]\n"
         "  --window | --offscreen | --headless   where to run (default: a window when a\n"
         "                                        display exists, else offscreen)\n"
         "  --frames N          run N frames, then exit\n"
         "  --scene I           start at build index I instead of the splash\n"
         "  --seed S            seed the random generator\n"
         "  --data-dir D        keep saves and the log in D\n"
         "  --assets D          read the game data from D (or set FURROW_ASSETS)\n"
         "  --screenshot FILE   write a PNG of the last frame (with --frames)\n"
         "  --screens DIR       walk every screen and panel, check the layout rules and\n"
         "                      write a PNG of each into DIR (exit 1 on a broken rule)\n"
         "  --autoplay harvest  let the bot play the harvest mode\n"
         "  --autoplay farm     let the bot play the farm career (all of it, or --mode/--level)\n"
         "  --by-sight          with --autoplay farm: the bot plays by what is on screen only\n"
         "  --controls C        with --by-sight: the bot picks the on-screen controls C in the\n"
         "                      level's settings (buttons, tilt, wheel or stick)\n"
         "  --scene-test drive  open the tractor test ground\n"
         "  --mode M --level L  pick the farm mode and level, as the menus would (with\n"
         "                      --autoplay farm or --scene 2, 3 or 4)\n"
         "  --size WxH          window or offscreen size (default 1280x720)\n"
         "  --offline           behave as if there were no internet connection\n"
         "  --help, --version\n";
}

// Each break below leaves the argument loop, so the first error is the one reported and later
// arguments go unread.
ParseResult ParseOptions(const std::vector<std::string>& args) {
  ParseResult r;
  Options& o = r.options;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument as the flag's value and moves i past it, so the loop does not read
    // it again as a flag. It is taken as it stands, even with leading dashes: --seed --offline
    // reports '--offline' as a bad seed. The reference a still names the flag afterwards.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        r.error = a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--version") {
      o.version = true;
    } else if (a == "--window") {
      o.backend = BackendChoice::Window;
    } else if (a == "--offscreen") {
      o.backend = BackendChoice::Offscreen;
    } else if (a == "--headless") {
      o.backend = BackendChoice::Headless;
    } else if (a == "--offline") {
      o.offline = true;
    } else if (a == "--frames") {
      if (!value(v)) break;
      // Parsed into a local so that o.frames is set only from a good number; zero is accepted.
      int64_t n = 0;
      if (!ParseNumber(v, n) || n < 0) {
        r.error = "--frames needs a whole number of frames, got '" + v + "'";
        break;
      }
      o.frames = n;
    } else if (a == "--scene") {
      if (!value(v)) break;
      if (!ParseNumber(v, o.scene) || o.scene < 0) {
        r.error = "--scene needs a build index, got '" + v + "'";
        break;
      }
      // Lets Conflicts tell an explicit --scene 0 from the default, which is also 0.
      o.sceneGiven = true;
    } else if (a == "--seed") {
      if (!value(v)) break;
      // The seed is unsigned, and from_chars takes no minus sign for unsigned types, so -5 fails
      // here without a range check.
      if (!ParseNumber(v, o.seed)) {
        r.error = "--seed needs a non-negative number, got '" + v + "'";
        break;
      }
      o.seedGiven = true;
    } else if (a == "--data-dir") {
      if (!value(o.dataDir)) break;
      if (o.dataDir.empty()) {
        r.error = "--data-dir needs a folder";
        break;
      }
    } else if (a == "--assets") {
      if (!value(o.assetsDir)) break;
      if (o.assetsDir.empty()) {
        r.error = "--assets needs a folder";
        break;
      }
    } else if (a == "--screenshot") {
      if (!value(o.screenshot)) break;
    } else if (a == "--screens") {
      if (!value(o.screens)) break;
    } else if (a == "--autoplay") {
      if (!value(o.autoplay)) break;
      if (o.autoplay != "harvest" && o.autoplay != "farm") {
        r.error = "--autoplay knows 'harvest' and 'farm', got '" + o.autoplay + "'";
        break;
      }
    } else if (a == "--by-sight") {
      o.bySight = true;
    } else if (a == "--controls") {
      if (!value(v)) break;
      const char* names[] = {"buttons", "tilt", "wheel", "stick"};
      // The stored number is the position in names, wheel giving 2, so the order must match the
      // numbering described at Options::controls.
      for (int k = 0; k < 4; ++k)
        if (v == names[k]) o.controls = k;
      if (!o.controls) {
        r.error = "--controls knows 'buttons', 'tilt', 'wheel' and 'stick', got '" + v + "'";
        break;
      }
    } else if (a == "--scene-test") {
      if (!value(o.sceneTest)) break;
      if (o.sceneTest != "drive") {
        r.error = "--scene-test knows only 'drive', got '" + o.sceneTest + "'";
        break;
      }
    } else if (a == "--mode" || a == "--level") {
      if (!value(v)) break;
      int n = 0;
      // The shipped modes and levels are checked once the game data is known.
      if (!ParseNumber(v, n) || n < 0) {
        r.error = a + " needs a number from 0, got '" + v + "'";
        break;
      }
      (a == "--mode" ? o.mode : o.level) = n;
    } else if (a == "--size") {
      if (!value(v)) break;
      // Splits at the first x: 800x600 gives 800 and 600, while 800x600x2 fails because 600x2 is
      // not a whole number.
      const auto x = v.find('x');
      if (x == std::string::npos || !ParseNumber(v.substr(0, x), o.width) ||
          !ParseNumber(v.substr(x + 1), o.height) || o.width < 64 || o.height < 64 ||
          o.width > 8192 || o.height > 8192) {
        r.error = "--size needs WIDTHxHEIGHT between 64 and 8192, got '" + v + "'";
        break;
      }
    } else {
      r.error = "unknown option '" + a + "'";
      break;
    }
  }
  // Combinations are judged only once the flags themselves have parsed, so a conflict message does
  // not replace an earlier error.
  if (r.error.empty()) r.error = Conflicts(o);
  return r;
}

std::string Conflicts(const Options& o) {
  if (o.help || o.version) return {};
  // Tests whether the options were given, not their values, so --mode 0 counts as a pick.
  const bool farmLevel = o.mode || o.level;
  if (!o.sceneTest.empty()) {
    if (!o.autoplay.empty())
      return "--scene-test drive opens the test ground, where --autoplay has nothing to play";
    if (o.sceneGiven)
      return "--scene-test drive opens the test ground instead of --scene " +
             std::to_string(o.scene);
    if (farmLevel)
      return "--scene-test drive opens the test ground, where --mode and --level pick nothing";
  }
  if (o.autoplay == "harvest") {
    if (farmLevel)
      return "--mode and --level pick a farm level; --autoplay harvest plays the harvest mode";
    if (o.sceneGiven) return "--autoplay harvest starts from the splash; drop --scene";
  }
  if (o.bySight && o.autoplay != "farm")
    return "--by-sight goes with --autoplay farm: it tells the farm bot to play by what is on "
           "screen";
  // With the check above this makes a chain: --controls needs --by-sight, which needs --autoplay
  // farm.
  if (o.controls && !o.bySight)
    return "--controls goes with --by-sight: it picks the on-screen controls the bot plays with";
  if (o.autoplay == "farm" && o.sceneGiven)
    return "--autoplay farm starts from the splash; drop --scene";
  // A farm pick with the harvest bot or the test ground has already returned above, so this
  // catches one that nothing would use. --level 3 --scene 4 passes; --level 3 alone or with
  // --scene 1 is refused.
  if (farmLevel && o.autoplay.empty() && o.sceneTest.empty() &&
      !(o.sceneGiven && (o.scene == kModeScreenScene || o.scene == kLoadingHubScene ||
                         o.scene == kFarmLevelScene))) {
    return "--mode and --level are used by --autoplay farm or --scene 2, 3 or 4 (the farm's level "
           "screen, loading and level)";
  }
  return {};
}

std::string CheckFarmPick(const Options& o, const std::vector<int>& levelsPerMode) {
  const int modes = static_cast<int>(levelsPerMode.size());
  // Modes count from 0, so with 2 modes shipped --mode 1 passes and --mode 2 is refused.
  if (o.mode && *o.mode >= modes) {
    return "--mode " + std::to_string(*o.mode) + ": the game ships " + std::to_string(modes) +
           " farm mode" + (modes == 1 ? "" : "s") + " (0 to " + std::to_string(modes - 1) + ")";
  }
  if (o.level) {
    // A level given without a mode is looked up in mode 0.
    const int mode = o.mode.value_or(0);
    const int levels = levelsPerMode[static_cast<size_t>(mode)];
    if (*o.level >= levels) {
      return "--level " + std::to_string(*o.level) + ": farm mode " + std::to_string(mode) +
             " ships " + std::to_string(levels) + " level" + (levels == 1 ? "" : "s") + " (0 to " +
             std::to_string(levels - 1) + ")";
    }
  }
  return {};
}

}  // namespace app
