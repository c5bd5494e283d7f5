/*
 * Checks how the house ads read their settings file, unit ids and catalogue of creatives, and how
 * web addresses are opened. The parsers take JSON text, a file name to use in messages and a
 * problems string; they return usable values for the broken inputs here too and describe in
 * problems what they refused. Most tests run a table of inputs against the expected verdict. The
 * last one starts a real program: it writes a small script, names it in an environment variable
 * and reads back what the script was given.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/ads/HouseAdSettings.h"
#include "platform/ads/HouseAdUnits.h"
#include "platform/ads/HouseCreatives.h"
#include "platform/app/OpenUrl.h"

namespace lf::platform::ads {
namespace {

TEST(HouseAdSettings, AGoodFileSetsEveryField) {
  std::string problems;
  auto s = HouseAdSettings::Parse(R"({"fillRate": 0.25, "latency": [0.5, 2], "failures": ["network", "internal"],
      "showFailureRate": 0.1, "seed": 9, "seconds": {"interstitial": 4, "rewarded": 12, "appOpen": 2}})",
                                  "house_ads.json", problems);
  // Unknown keys are reported as well, so an empty string also shows that each key in the text was
  // recognised.
  EXPECT_EQ(problems, "");
  EXPECT_DOUBLE_EQ(s.fillRate, 0.25);
  EXPECT_DOUBLE_EQ(s.latencyMin, 0.5);
  EXPECT_DOUBLE_EQ(s.latencyMax, 2);
  EXPECT_EQ(s.failures, (std::vector<AdError::Kind>{AdError::Kind::Network, AdError::Kind::Internal}));
  EXPECT_DOUBLE_EQ(s.showFailureRate, 0.1);
  EXPECT_EQ(s.seed, 9u);
  EXPECT_FLOAT_EQ(s.interstitialSeconds, 4);
  EXPECT_FLOAT_EQ(s.rewardedSeconds, 12);
  EXPECT_FLOAT_EQ(s.appOpenSeconds, 2);
}

TEST(HouseAdSettings, AWrongFieldIsNamedAndKeepsItsDefaultTheOthersStillApply) {
  const HouseAdSettings defaults;
  // Each text joins one bad field to a good seed of 4, so the seed shows that reading went on. The
  // path leads to the exact spot: gremlins is the second entry, hence /failures/1. Keys are
  // case-sensitive, so fillrate is reported as unknown, and a latency must be a pair with the
  // smaller number first.
  struct Case {
    const char* text;
    const char* where;
  } cases[] = {
      {R"({"fillRate": 1.5, "seed": 4})", "house_ads.json: /fillRate"},
      {R"({"fillRate": "most", "seed": 4})", "house_ads.json: /fillRate"},
      {R"({"latency": [2, 1], "seed": 4})", "house_ads.json: /latency"},
      {R"({"latency": 3, "seed": 4})", "house_ads.json: /latency"},
      {R"({"failures": ["no-fill", "gremlins"], "seed": 4})", "house_ads.json: /failures/1"},
      {R"({"failures": [], "seed": 4})", "house_ads.json: /failures"},
      {R"({"seconds": {"rewarded": -1}, "seed": 4})", "house_ads.json: /seconds/rewarded"},
      {R"({"fillrate": 0.5, "seed": 4})", "house_ads.json: /fillrate"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::string problems;
    auto s = HouseAdSettings::Parse(c.text, "house_ads.json", problems);
    EXPECT_NE(problems.find(c.where), std::string::npos) << problems;
    EXPECT_EQ(s.seed, 4u);
    EXPECT_DOUBLE_EQ(s.fillRate, defaults.fillRate);
    // A single bad entry is enough for the list to end up equal to the default one.
    EXPECT_EQ(s.failures, defaults.failures);
    EXPECT_DOUBLE_EQ(s.latencyMax, defaults.latencyMax);
    EXPECT_FLOAT_EQ(s.rewardedSeconds, defaults.rewardedSeconds);
  }
  // Text that is no JSON at all says where it goes wrong.
  const struct {
    const char* text;
    const char* says;
  } broken[] = {
      {"{not json", "house_ads.json: not valid JSON at"},
      {"{\"fillRate\": 0.5,", "house_ads.json: not valid JSON at"},  // cut off
      {"[1, 2]", "house_ads.json: /: not a JSON object"},
      {"7", "house_ads.json: /: not a JSON object"},
  };
  for (const auto& b : broken) {
    SCOPED_TRACE(b.text);
    std::string problems;
    HouseAdSettings::Parse(b.text, "house_ads.json", problems);
    EXPECT_NE(problems.find(b.says), std::string::npos) << problems;
    // Only text that fails to parse has a line and column to report. Valid JSON that isn't an
    // object, such as 7, is reported at the root path instead.
    if (std::string(b.says).find("valid JSON") != std::string::npos)
      EXPECT_NE(problems.find("(line 1, column"), std::string::npos) << "names the place: " << problems;
  }
}

// A missing file is a normal state and not a problem, so nothing is reported.
TEST(HouseAdSettings, NoFileGivesTheDefaults) {
  std::string problems;
  auto s = HouseAdSettings::LoadFrom("/nonexistent-folder-of-lightfingers", problems);
  EXPECT_EQ(problems, "");
  EXPECT_DOUBLE_EQ(s.fillRate, HouseAdSettings{}.fillRate);
}

TEST(HouseAdUnits, OurFormatAndOurTestUnits) {
  // An id is house: followed by two numbers with a slash between them, or by test/ and one of a
  // fixed set of names: test/banner passes and test/other doesn't.
  struct Case {
    const char* id;
    bool valid;
  } cases[] = {
      {"house:20481/1001", true},   {"house:1/2", true},         {"house:test/banner", true},
      {"house:test/app-open", true}, {"house:test/other", false}, {"house:20481", false},
      {"house:20481/", false},      {"house:/1001", false},      {"house:ab/1001", false},
      {"ca-app-pub-3940256099942544/6300978111", false},         {"", false},
  };
  for (const auto& c : cases) {
    std::string why;
    EXPECT_EQ(HouseAdUnits::Valid(c.id, &why), c.valid) << c.id;
    if (!c.valid) EXPECT_NE(why.find(c.id), std::string::npos) << why;
  }
}

TEST(HouseCreatives, TheCatalogueOfTheGameLoadsAndABrokenOneStillGivesACard) {
  std::string problems;
  // Reads the game's real catalogue, so an edit that breaks it, or names an icon with no png in
  // the icons folder, fails here.
  auto ours = HouseCreatives::Load(LF_CONTENT_DIR, problems);
  EXPECT_EQ(problems, "");
  EXPECT_GE(ours.size(), 3u);
  for (size_t i = 0; i < ours.size(); ++i) {
    EXPECT_FALSE(ours.Pick(i).headline.empty());
    EXPECT_TRUE(std::filesystem::exists(std::string(LF_CONTENT_DIR) + "/icons/" + ours.Pick(i).image + ".png"))
        << ours.Pick(i).image;
  }
  problems.clear();
  // Each entry has one field that is refused, and both are named. Pick(0) still returns a card
  // with a headline, so there is something to show.
  auto broken = HouseCreatives::Parse(R"({"creatives": [{"headline": 3}, {"headline": "Ok", "color": "blue"}]})",
                                      "house_ads.json", problems);
  EXPECT_NE(problems.find("house_ads.json: /creatives/0/headline"), std::string::npos) << problems;
  EXPECT_NE(problems.find("house_ads.json: /creatives/1/color"), std::string::npos) << problems;
  EXPECT_EQ(broken.size(), 1u);
  EXPECT_FALSE(broken.Pick(0).headline.empty());
}

TEST(OpenUrl, OnlyHttpAndHttpsAddressesAreOpened) {
  // The scheme may be in capitals, but a host must follow it. A host starting with a dash is
  // refused, since a program given it could take it for an option, and so is an address with a
  // space or line break in it.
  struct Case {
    const char* url;
    bool ok;
  } cases[] = {
      {"https://lightfingers.example/privacy", true},
      {"http://lightfingers.example", true},
      {"HTTPS://lightfingers.example/a?b=c#d", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"ftp://lightfingers.example", false},
      {"https://", false},
      {"https://-oProxyCommand=x", false},
      {"https://a.example/ b", false},
      {"https://a.example/\nb", false},
      {"lightfingers.example", false},
      {"", false},
  };
  for (const auto& c : cases) {
    std::string why;
    EXPECT_EQ(IsOpenableUrl(c.url, &why), c.ok) << c.url;
    if (!c.ok) EXPECT_FALSE(why.empty());
  }
  // OpenUrl applies the check itself and returns false, so callers needn't ask IsOpenableUrl
  // first.
  EXPECT_FALSE(OpenUrl("file:///etc/passwd"));
}

TEST(OpenUrl, TheAddressReachesTheOpenerAsOneArgumentWithoutAShell) {
  // The process id keeps test runs going on side by side apart, and the removal below clears what
  // an earlier run with the same id left behind.
  const auto dir = std::filesystem::temp_directory_path() / ("lf-opener-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const auto opener = dir / "opener";
  const auto seen = dir / "seen";
  const auto marker = dir / "injected";
  {
    std::ofstream o(opener);
    // The script writes the number of its arguments and the first of them, joined by a bar. It
    // writes to a .tmp name and renames that at the end, so the file the test waits for is
    // complete as soon as it exists.
    o << "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" << seen.string() << ".tmp' && mv '" << seen.string()
      << ".tmp' '" << seen.string() << "'\n";
  }
  // Without the execute permission the script couldn't be started as a program.
  std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
  ::setenv("LIGHTFINGERS_OPENER", opener.c_str(), 1);
  // Full of characters that a shell acts on: the semicolon would end the command, $IFS would
  // become a blank and $(id) would run a command. Passed through a shell, the touch would create
  // the marker file.
  const std::string url = "https://a.example/?q=1;touch$IFS" + marker.string() + "&x=$(id)";
  EXPECT_TRUE(OpenUrl(url));
  // The opener runs as a separate program and may still be busy when OpenUrl returns, so this
  // waits up to 200 * 10 ms, two seconds.
  for (int i = 0; i < 200 && !std::filesystem::exists(seen); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ::unsetenv("LIGHTFINGERS_OPENER");
  std::ifstream in(seen);
  std::string got((std::istreambuf_iterator<char>(in)), {});
  // The 1 means that the whole address came as a single argument, and the rest must equal it
  // character for character, with nothing expanded.
  EXPECT_EQ(got, "1|" + url);
  EXPECT_FALSE(std::filesystem::exists(marker));
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace lf::platform::ads
