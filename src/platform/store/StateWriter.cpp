/*
 * Serialises a run as one JSON document: scene name, clock values, the objects from DumpObjects
 * and the store's entries. StateJson builds the text, and WriteState adds a newline and sends it
 * to stdout or a file.
 */
#include "platform/store/StateWriter.h"

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/core/Runtime.h"
#include "platform/core/StateDump.h"
#include "platform/store/KeyValueStore.h"

namespace lf::platform {

std::string StateJson(const Runtime& runtime, const KeyValueStore& store) {
  nlohmann::json doc;
  doc["scene"] = runtime.activeSceneName();
  doc["frame"] = runtime.time().frameCount;
  doc["time"] = runtime.time().time;
  doc["timeScale"] = runtime.time().timeScale;
  doc["objects"] = DumpObjects(runtime);
  // Starting from an explicit object makes an empty store come out as {} instead of null.
  nlohmann::json keys = nlohmann::json::object();
  for (const auto& e : store.Entries()) {
    if (e.type == KeyValueStore::ValueType::Int) keys[e.key] = e.intValue;
    else keys[e.key] = e.floatValue;
  }
  doc["store"] = std::move(keys);
  return doc.dump(1);
}

bool WriteState(const std::string& path, const Runtime& runtime, const KeyValueStore& store,
                std::string& error) {
  std::string text = StateJson(runtime, store) + "\n";
  if (path == "-") {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
    return true;
  }
  // Binary mode keeps newlines untranslated, and trunc replaces an earlier dump instead of
  // appending to it.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out || !out.write(text.data(), std::streamsize(text.size()))) {
    error = "cannot write the state dump to " + path;
    return false;
  }
  return true;
}

}  // namespace lf::platform
