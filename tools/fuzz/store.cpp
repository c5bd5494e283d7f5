// Opens arbitrary bytes as the progress store file, then reads and writes
// it the way the game does.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "platform/core/Log.h"
#include "platform/store/KeyValueStore.h"

using namespace lf::platform;
namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const fs::path dir = [] {
    Log::SetEcho(LogLevel::Error);
    fs::path d = fs::temp_directory_path() / ("lf-fuzz-store-" + std::to_string(::getpid()));
    return d;
  }();
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string path = (dir / "progress.db").string();
  std::ofstream(path, std::ios::binary) << std::string(reinterpret_cast<const char*>(data), size);

  bool onDisk = false;
  {
    auto store = KeyValueStore::Open(path);
    onDisk = !store->InMemory();
    for (const auto& e : store->Entries()) (void)e;
    int cash = store->GetInt("Cash", 0);
    store->GetFloat("sfxVolume", 0.5f);
    store->SetInt("Cash", cash / 2 + 1);
    store->SetFloat("sensitivity", 1.3f);
  }
  // What was written must read back.
  auto again = KeyValueStore::Open(path);
  if (onDisk && !again->InMemory() && again->GetFloat("sensitivity", 0) != 1.3f) __builtin_trap();
  Log::Clear();
  return 0;
}
