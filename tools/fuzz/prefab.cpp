// Fuzzes the merge of a scene's overrides into a prefab. The input is a
// prefab file, a NUL byte, then the instance's object (its "prefab" key is
// set here); the prefab may nest the game's own prefabs.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneLoader.h"

using namespace lf::platform;
namespace fs = std::filesystem;

namespace {

// A content folder of its own: the game's prefabs, icons and sounds linked
// in, and the fuzzed prefab beside them.
std::string MakeContentRoot() {
  fs::path root = fs::temp_directory_path() / ("lf-fuzz-prefab-" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "prefabs");
  const fs::path content = LF_CONTENT_DIR;
  for (const auto& entry : fs::directory_iterator(content / "prefabs"))
    fs::create_symlink(entry.path(), root / "prefabs" / entry.path().filename());
  for (const char* folder : {"icons", "sounds", "fonts"})
    if (fs::exists(content / folder)) fs::create_directory_symlink(content / folder, root / folder);
  return root.string();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Runtime* runtime = nullptr;
  static std::string root;
  if (!runtime) {
    Log::SetEcho(LogLevel::Error);
    root = MakeContentRoot();
    Runtime::SetContentRoot(root);
    runtime = new Runtime();
  }
  std::string_view input(reinterpret_cast<const char*>(data), size);
  size_t split = input.find('\0');
  std::string_view prefab = input.substr(0, split);
  std::string_view instance = split == std::string_view::npos ? std::string_view("{}") : input.substr(split + 1);

  nlohmann::json object = nlohmann::json::parse(instance, nullptr, false);
  if (!object.is_object()) return 0;
  object["prefab"] = "Fuzzed";
  std::ofstream(root + "/prefabs/Fuzzed.json", std::ios::binary | std::ios::trunc) << prefab;
  Assets::ClearCache();

  std::vector<std::unique_ptr<GameObject>> out;
  std::string error;
  std::string scene = nlohmann::json{{"objects", nlohmann::json::array({object})}}.dump();
  if (!SceneLoader(*runtime).LoadText(scene, "scenes/Fuzz.json", out, error) && error.empty()) __builtin_trap();
  Log::Clear();
  return 0;
}
