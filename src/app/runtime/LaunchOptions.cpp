/*
 * Turns the words of the command line into a LaunchOptions, or into an error message and no
 * options. ParseLaunchOptions makes one pass over the words, checking values as it reads them, and
 * only then tests the rules between options, so those rules hold in whatever order the options
 * were given. Frame counts that depend on other options are filled in last. ParseNumber and
 * ParseFloat accept a text only when the number reaches its end.
 */
#include "app/runtime/LaunchOptions.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace lf::app {

namespace {

// std::from_chars skips no leading spaces and takes no plus sign. For "12x" it stops at the x, so
// ptr falls short of end and the text is refused; an empty text or a number too large for T comes
// back as an error in ec.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

// std::stof throws on text without a number and on values out of range, and the catch turns both
// into false. It also reads "inf" and "nan", which isfinite refuses, and for "0.5s" it uses 3 of 4
// characters. `out` may already be written when the result is false.
bool ParseFloat(const std::string& text, float& out) {
  try {
    size_t used = 0;
    out = std::stof(text, &used);
    return used == text.size() && std::isfinite(out);
  } catch (...) {
    return false;
  }
}

}  // namespace

// The defaults and choices named here are plain text, repeated from the parsing below (60 and 30
// frames, the multisample counts), so a change there needs the same change here.
const char* LaunchUsage() {
  return R"(Usage: lightfingers [options]
  --headless            run without window or sound device, at a fixed frame time
  --frames N            stop after N frames (headless default: 60)
  --dt SECONDS          frame time of a headless run (default 0.016667)
  --seed S              seed of the random generator
  --script FILE         drive the touch controls and UI buttons from an input script
  --record FILE         write a replay of the run (its start, inputs and frame times) at the end
  --replay FILE         play a replay made by this version, headless or in a window
  --dump-state FILE     write every object and stored key as JSON at the end ("-": stdout)
  --data-dir DIR        where the progress store lives (default $XDG_DATA_HOME/lightfingers)
  --content-dir DIR     where scenes, prefabs, sounds and icons are read from
  --scene NAME          first scene to load (default Splash; Level with --mode)
  --scene-file FILE     first scene from a file outside content/ (prefabs, sounds and icons still from content/)
  --mode M              play mode M (counted from 1) instead of the stored one
  --progression P       play progression P (counted from 1) of that mode
  --width W --height H  window size (default 1280x720)
  --fullscreen          fill the screen
  --screenshot FILE     write frame N (see --frames, default 30) as PNG and exit
  --fps-cap N           frames per second in a window (default: the display's; 0: uncapped, no vsync)
  --multisample N       anti-aliasing samples: 0, 2, 4 or 8 (default: 4 on a GPU, 0 on software GL)
  --verbose             print debug log lines
  --inspect PATH        open the inspector (F1 in play) on the object at PATH once it exists
  --guard-senses        show what guards see from the start (F3 switches it in play)
  --frame-stats         print the mean frame time split (logic, draw lists, GL calls, GL wait) after the first 10 frames, at exit
  --version             print the version and exit
  --analytics-report    print the counts of the analytics kept in the data directory and exit
  --validate            check every scene (or the one of --scene / --scene-file) against the level rules and exit
  --autopilot [careless]  a bot plays the level (--mode, --progression) through the touch controls,
                        patiently out of sight, or careless of guards and cameras; the run ends with its end screen
  --autopilot-report FILE  where the bot's report goes (default: standard output)
  --help                this text
)";
}

// `args` must not hold the program's own name, since a word that is no known option is an error.
// The first fault ends the parse, and the options gathered so far are dropped with it.
std::optional<LaunchOptions> ParseLaunchOptions(const std::vector<std::string>& args, std::string& error) {
  LaunchOptions o;
  // Holds the option words alone, as the values are stepped over before they get here. The
  // --replay check below searches it, so a file that happens to be called "--seed" does not count
  // as the option.
  std::vector<std::string> given;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    given.push_back(a);
    // Takes the next word as this option's value and moves i past it, so the loop does not read it
    // as an option. The word is taken as it stands, even when it begins with a dash, which lets
    // --dump-state receive "-".
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      out = args[++i];
      // An empty value would quietly mean "the default" (the real store, no script).
      if (out.empty()) {
        error = a + " needs a value, got \"\"";
        return false;
      }
      return true;
    };
    std::string v;
    // The plain switches, --help and --version among them, only set a field and the parse goes on,
    // so an unknown word after --help is still an error.
    if (a == "--headless") o.headless = true;
    else if (a == "--fullscreen") o.fullscreen = true;
    else if (a == "--verbose") o.verbose = true;
    else if (a == "--guard-senses") o.guardSenses = true;
    else if (a == "--frame-stats") o.frameStats = true;
    else if (a == "--help" || a == "-h") o.help = true;
    else if (a == "--version") o.version = true;
    else if (a == "--analytics-report") o.analyticsReport = true;
    else if (a == "--validate") o.validate = true;
    else if (a == "--frames") {
      long n = 0;
      if (!value(v)) return std::nullopt;
      if (!ParseNumber(v, n) || n < 1) return error = "--frames expects a whole number of at least 1, got \"" + v + "\"", std::nullopt;
      o.frames = n;
    } else if (a == "--dt") {
      if (!value(v)) return std::nullopt;
      if (!ParseFloat(v, o.dt) || o.dt <= 0 || o.dt > 1) return error = "--dt expects seconds in (0, 1], got \"" + v + "\"", std::nullopt;
    } else if (a == "--seed") {
      if (!value(v)) return std::nullopt;
      if (!ParseNumber(v, o.seed)) return error = "--seed expects a whole number, got \"" + v + "\"", std::nullopt;
      // Every number that parses is a valid seed, so a separate flag tells that one was given.
      o.seedGiven = true;
    } else if (a == "--width" || a == "--height") {
      int n = 0;
      if (!value(v)) return std::nullopt;
      if (!ParseNumber(v, n) || n < 64 || n > 16384) return error = a + " expects pixels from 64 to 16384, got \"" + v + "\"", std::nullopt;
      (a == "--width" ? o.width : o.height) = n;
    } else if (a == "--mode" || a == "--progression") {
      int n = 0;
      if (!value(v)) return std::nullopt;
      // Refusing 0 here means that a mode or progression that was given counts as true in the
      // checks after the loop.
      if (!ParseNumber(v, n) || n < 1) return error = a + " counts from 1, got \"" + v + "\"", std::nullopt;
      (a == "--mode" ? o.mode : o.progression) = n;
    } else if (a == "--fps-cap") {
      int n = 0;
      if (!value(v)) return std::nullopt;
      if (!ParseNumber(v, n) || n < 0 || n > 1000) return error = "--fps-cap expects frames per second from 0 (uncapped) to 1000, got \"" + v + "\"", std::nullopt;
      o.fpsCap = n;
    } else if (a == "--multisample") {
      int n = 0;
      if (!value(v)) return std::nullopt;
      if (!ParseNumber(v, n) || (n != 0 && n != 2 && n != 4 && n != 8)) return error = "--multisample expects 0, 2, 4 or 8 samples, got \"" + v + "\"", std::nullopt;
      o.multisample = n;
    } else if (a == "--dump-state") {
      if (!value(o.dumpState)) return std::nullopt;
    } else if (a == "--script") {
      if (!value(o.script)) return std::nullopt;
    } else if (a == "--inspect") {
      if (!value(o.inspect)) return std::nullopt;
    } else if (a == "--record") {
      if (!value(o.record)) return std::nullopt;
    } else if (a == "--replay") {
      if (!value(o.replay)) return std::nullopt;
    } else if (a == "--data-dir") {
      if (!value(o.dataDir)) return std::nullopt;
    } else if (a == "--content-dir") {
      if (!value(o.contentDir)) return std::nullopt;
    } else if (a == "--scene") {
      if (!value(o.scene)) return std::nullopt;
      // A name and not a path: "a/b" and "../x" are refused, while a scene elsewhere is given with
      // --scene-file.
      if (o.scene.empty() || o.scene.find('/') != std::string::npos || o.scene.find("..") != std::string::npos)
        return error = "--scene expects a scene name, got \"" + o.scene + "\"", std::nullopt;
    } else if (a == "--scene-file") {
      if (!value(o.sceneFile)) return std::nullopt;
    } else if (a == "--autopilot") {
      o.autopilot = "patient";
      // The style is optional, so the next word is taken only if it does not begin with "--";
      // rfind with position 0 tests just the start. "--autopilot --headless" keeps "patient" and
      // leaves --headless to the loop, while "--autopilot careless" uses up both words.
      if (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) {
        o.autopilot = args[++i];
        if (o.autopilot != "patient" && o.autopilot != "careless")
          return error = "--autopilot expects \"patient\" or \"careless\", got \"" + o.autopilot + "\"", std::nullopt;
      }
    } else if (a == "--autopilot-report") {
      if (!value(o.autopilotReport)) return std::nullopt;
    } else if (a == "--screenshot") {
      if (!value(o.screenshot)) return std::nullopt;
    } else {
      error = "unknown option \"" + a + "\" (see --help)";
      return std::nullopt;
    }
  }
  // The search goes by what was typed, not by the fields, so an option given with its default
  // value is refused too. Options outside the list, such as --frames or --data-dir, may still go
  // with a replay.
  if (!o.replay.empty()) {
    // A replay holds how its run started and every input; nothing may change that.
    for (const char* other : {"--record", "--script", "--seed", "--dt", "--scene", "--scene-file", "--mode",
                              "--progression", "--width", "--height", "--fullscreen"})
      if (std::find(given.begin(), given.end(), other) != given.end()) {
        error = std::string("--replay plays the run as it was recorded; it cannot be combined with ") + other;
        return std::nullopt;
      }
  }
  // These checks wait until the loop is done because the partner may come later: "--progression 2
  // --mode 1" is as good as the other way round.
  if (o.progression && !o.mode) {
    error = "--progression needs --mode";
    return std::nullopt;
  }
  if (o.headless && !o.screenshot.empty()) {
    error = "--screenshot needs a window; it cannot be combined with --headless";
    return std::nullopt;
  }
  if (o.headless && !o.inspect.empty()) {
    error = "--inspect needs a window; it cannot be combined with --headless";
    return std::nullopt;
  }
  if (!o.autopilot.empty() && !o.mode) {
    error = "--autopilot needs --mode (and --progression) to choose the level it plays";
    return std::nullopt;
  }
  if (!o.autopilot.empty() && !o.replay.empty()) {
    error = "--autopilot cannot be combined with --replay: a replay plays its own inputs";
    return std::nullopt;
  }
  if (!o.autopilot.empty() && !o.script.empty()) {
    error = "--autopilot drives the controls itself; it cannot be combined with --script";
    return std::nullopt;
  }
  if (!o.autopilotReport.empty() && o.autopilot.empty()) {
    error = "--autopilot-report needs --autopilot";
    return std::nullopt;
  }
  // A bot's run ends with its end screen; the frames are only its budget.
  if (!o.autopilot.empty() && o.headless && !o.frames) o.frames = kAutopilotFrameBudget;
  // Runs after the bot's budget is set, so a headless bot keeps that budget and does not stop at
  // 60. A headless replay is left without a count here, and a count from --frames is never
  // replaced.
  if (o.headless && !o.frames && o.replay.empty()) o.frames = 60;
  // A screenshot together with --headless was refused above, so this default concerns runs with a
  // window only.
  if (!o.screenshot.empty() && !o.frames) o.frames = 30;
  return o;
}

}  // namespace lf::app
