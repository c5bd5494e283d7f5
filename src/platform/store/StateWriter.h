#pragma once
// The state dump of a run: every scene object with its component fields,
// and every key of the progress store.
#include <string>

namespace lf::platform {

class Runtime;
class KeyValueStore;

std::string StateJson(const Runtime& runtime, const KeyValueStore& store);
// Writes to `path`, or to standard output for "-". False with `error` set
// when the file cannot be written.
bool WriteState(const std::string& path, const Runtime& runtime, const KeyValueStore& store,
                std::string& error);

}  // namespace lf::platform
