// Feeds arbitrary bytes to the scene loader as a scene file, with the game's
// own prefabs, icons and sounds behind it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneLoader.h"

using namespace lf::platform;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Runtime* runtime = [] {
    Log::SetEcho(LogLevel::Error);
    Runtime::SetContentRoot(LF_CONTENT_DIR);
    return new Runtime();
  }();
  std::vector<std::unique_ptr<GameObject>> out;
  std::string error;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  if (!SceneLoader(*runtime).LoadText(text, "scenes/Fuzz.json", out, error) && error.empty()) __builtin_trap();
  Log::Clear();
  return 0;
}
