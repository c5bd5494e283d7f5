// The layering of the source tree, read from its include lines: the engine
// folders under src/platform know nothing of the game, and the game's
// folders reach third-party libraries only through src/platform.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace lf::test {
namespace {

namespace fs = std::filesystem;

const fs::path kSourceRoot = fs::path(LF_TEST_DIR).parent_path() / "src";

// The game's own folders directly under src/.
const std::vector<std::string> kGameFolders = {"levels", "player", "items", "guards", "audio",
                                               "ui",     "ads",    "analytics", "app",  "autopilot"};

// Include paths a game folder may not name: the libraries the platform
// layer wraps.
const std::vector<std::string> kWrappedLibraries = {
    "SDL",          // SDL.h, SDL_mixer.h, SDL2/...
    "GL/",          "epoxy/",       "EGL/",        "GLES",
    "bt",           // Bullet's btBulletCollisionCommon.h and friends
    "Bullet",       "LinearMath/",  "bullet/",
    "Recast",       "Detour",       "recastnavigation/",
    "nlohmann/",    "tiny_gltf",    "tinygltf/",
    "sqlite3",      "stb/",
};

struct Include {
  std::string file;  // relative to src/
  int line;
  std::string target;
  std::string text() const { return file + ":" + std::to_string(line) + ": " + target; }
};

// Every #include of every source file under src/, with the target as it is
// written; a quoted target that starts with "." is resolved against the
// including file so that "../levels/DB.h" counts as "levels/DB.h".
std::vector<Include> ReadIncludes() {
  static const std::regex kInclude(R"(^\s*#\s*include\s*[<"]([^>"]+)[>"])");
  std::vector<Include> out;
  for (const auto& entry : fs::recursive_directory_iterator(kSourceRoot)) {
    if (!entry.is_regular_file()) continue;
    const std::string ext = entry.path().extension().string();
    if (ext != ".h" && ext != ".hpp" && ext != ".cpp" && ext != ".inl") continue;
    std::ifstream in(entry.path());
    std::string line;
    int number = 0;
    const fs::path relative = entry.path().lexically_relative(kSourceRoot);
    while (std::getline(in, line)) {
      ++number;
      std::smatch m;
      if (!std::regex_search(line, m, kInclude)) continue;
      std::string target = m[1];
      if (target.rfind('.', 0) == 0)
        target = (relative.parent_path() / target).lexically_normal().generic_string();
      out.push_back({relative.generic_string(), number, target});
    }
  }
  std::sort(out.begin(), out.end(), [](const Include& a, const Include& b) {
    return a.file != b.file ? a.file < b.file : a.line < b.line;
  });
  return out;
}

std::string TopFolder(const std::string& path) {
  size_t slash = path.find('/');
  return slash == std::string::npos ? "" : path.substr(0, slash);
}

bool StartsWithAny(const std::string& s, const std::vector<std::string>& prefixes) {
  for (const auto& p : prefixes)
    if (s.rfind(p, 0) == 0) return true;
  return false;
}

bool IsGameFolder(const std::string& folder) {
  return std::find(kGameFolders.begin(), kGameFolders.end(), folder) != kGameFolders.end();
}

// Where an include line breaks the layering, the rule it breaks; empty when
// it keeps it.
std::string Broken(const Include& inc) {
  const std::string from = TopFolder(inc.file);
  if (from == "platform" && IsGameFolder(TopFolder(inc.target)))
    return "the engine includes a game header";
  if (IsGameFolder(from)) {
    // The file name alone: "SDL.h", or "SDL2/SDL.h" through its folder.
    if (StartsWithAny(inc.target, kWrappedLibraries))
      return "a game folder includes a wrapped library directly";
  }
  return "";
}

// Places that break the layering today and are left for a later change,
// each with why it is not mended yet. A listed place that no longer breaks
// the rule fails the test too, so the list only shrinks.
struct KnownBreak {
  const char* file;
  const char* target;
  const char* why;
};
const std::vector<KnownBreak> kKnownBreaks = {
    {"app/runtime/Game.cpp", "SDL.h",
     "the frame loop polls window and key events itself; they want an event source in platform/input"},
    {"app/runtime/SdkServices.cpp", "SDL.h",
     "window events reach the app-state report as SDL codes; they want the platform's own event type"},
    {"app/runtime/InputScript.cpp", "nlohmann/json.hpp",
     "the input script walks its JSON document itself; it wants a checked document reader in platform/core"},
};

bool IsKnown(const Include& inc) {
  for (const auto& k : kKnownBreaks)
    if (inc.file == k.file && inc.target == k.target) return true;
  return false;
}

TEST(IncludeRules, TheTreeIsFoundAndRead) {
  // Guards the other checks against passing on an empty or wrong folder.
  auto includes = ReadIncludes();
  std::set<std::string> folders;
  for (const auto& inc : includes) folders.insert(TopFolder(inc.file));
  for (const char* folder : {"platform", "levels", "player", "items", "guards", "ui", "app"})
    EXPECT_TRUE(folders.count(folder)) << "no includes read under src/" << folder;
  EXPECT_GT(includes.size(), 200u);
}

TEST(IncludeRules, EngineAndGameStayInTheirLayers) {
  for (const auto& inc : ReadIncludes()) {
    std::string why = Broken(inc);
    if (!why.empty() && !IsKnown(inc)) ADD_FAILURE() << inc.text() << ": " << why;
  }
}

TEST(IncludeRules, EveryKnownBreakStillExists) {
  auto includes = ReadIncludes();
  for (const auto& k : kKnownBreaks) {
    bool found = std::any_of(includes.begin(), includes.end(), [&](const Include& inc) {
      return inc.file == k.file && inc.target == k.target && !Broken(inc).empty();
    });
    EXPECT_TRUE(found) << k.file << " no longer includes " << k.target << ": take it off the list";
  }
}

// The rule itself, on lines made up for it.
struct RuleCase {
  const char* file;
  const char* target;
  bool broken;
};

TEST(IncludeRules, TheRuleTellsLayersApart) {
  const RuleCase cases[] = {
      {"platform/core/Runtime.cpp", "levels/DB.h", true},
      {"platform/ui/Canvas.cpp", "ui/UIManager.h", true},
      {"platform/audio/AudioSource.cpp", "audio/SFX.h", true},
      {"platform/render/Window.cpp", "app/runtime/Game.h", true},
      {"platform/store/KeyValueStore.cpp", "ads/Ads.h", true},
      {"platform/render/Window.cpp", "platform/core/Log.h", false},
      {"platform/render/Window.cpp", "SDL.h", false},
      {"platform/physics/Physics.cpp", "btBulletCollisionCommon.h", false},
      {"platform/core/Runtime.cpp", "platform/app/AppLifecycle.h", false},
      {"levels/GameManager.cpp", "SDL.h", true},
      {"ui/Settings.cpp", "SDL_mixer.h", true},
      {"player/PlayerController.cpp", "epoxy/gl.h", true},
      {"items/DoorItem.cpp", "BulletCollision/btRaycastCallback.h", true},
      {"guards/EnemyAI.cpp", "btBulletCollisionCommon.h", true},
      {"guards/EnemyAI.cpp", "recastnavigation/DetourNavMesh.h", true},
      {"app/runtime/StateWriter.cpp", "nlohmann/json.hpp", true},
      {"ui/MenuManager.cpp", "nlohmann/json_fwd.hpp", true},
      {"items/Item.cpp", "tiny_gltf.h", true},
      {"levels/DB.cpp", "sqlite3.h", true},
      {"guards/EnemyAI.cpp", "platform/nav/Navigation.h", false},
      {"guards/EnemyAI.cpp", "glm/glm.hpp", false},
      {"levels/DB.cpp", "levels/DB.h", false},
      {"ui/UIManager.cpp", "vector", false},
  };
  for (const auto& c : cases) {
    Include inc{c.file, 1, c.target};
    EXPECT_EQ(!Broken(inc).empty(), c.broken) << inc.text();
  }
}

}  // namespace
}  // namespace lf::test
