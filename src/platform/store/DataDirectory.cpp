/*
 * Works out the folder for the player's files afresh on each call: the override wins, then
 * XDG_DATA_HOME, then HOME. It only builds the text and creates no folder.
 */
#include "platform/store/DataDirectory.h"

#include <cstdlib>
#include <utility>

namespace lf::platform {
namespace {
// Built on first use, so the override can be set even while other static objects are being
// initialised.
std::string& overrideDir() {
  static std::string dir;
  return dir;
}

// The XDG base-directory rules ignore relative paths in these variables.
const char* absoluteEnv(const char* name) {
  const char* value = std::getenv(name);
  return value && value[0] == '/' ? value : nullptr;
}
}  // namespace

std::string DataDirectory::Path() {
  if (!overrideDir().empty()) return overrideDir();
  if (const char* xdg = absoluteEnv("XDG_DATA_HOME")) return std::string(xdg) + "/lightfingers";
  if (const char* home = absoluteEnv("HOME")) return std::string(home) + "/.local/share/lightfingers";
  return ".";
}

void DataDirectory::SetOverride(std::string dir) { overrideDir() = std::move(dir); }

}  // namespace lf::platform
