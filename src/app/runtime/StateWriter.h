#pragma once
// The state dump of a run: every scene object with its component fields,
// and every key of the progress store.
#include <string>

namespace lf::platform {
class Runtime;
class KeyValueStore;
}  // namespace lf::platform

namespace lf::app {

std::string StateJson(const platform::Runtime& runtime, const platform::KeyValueStore& store);
// Writes to `path`, or to standard output for "-". False with `error` set
// when the file cannot be written.
bool WriteState(const std::string& path, const platform::Runtime& runtime, const platform::KeyValueStore& store,
                std::string& error);

}  // namespace lf::app
