// Feeds arbitrary bytes to the input-script parser.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/runtime/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  lf::app::InputScript script;
  std::string error;
  bool ok = lf::app::ParseInputScript(text, "fuzz.json", script, error);
  if (!ok && error.empty()) __builtin_trap();
  // What a parsed script hands on must be what the game can take.
  for (const auto& e : script.events)
    if (e.frame < 1 || !(e.value.x == e.value.x) || !(e.value.y == e.value.y)) __builtin_trap();
  return 0;
}
