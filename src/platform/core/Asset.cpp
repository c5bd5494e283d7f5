/*
 * Holds the loaders by kind and the loaded assets by kind and name. Load tries the cache first,
 * then checks the name, then calls the kind's loader, so only names that passed the check reach a
 * loader.
 */
#include "platform/core/Asset.h"

#include <map>

namespace lf::platform {

namespace {
struct Registry {
  std::map<std::string, Assets::Loader, std::less<>> loaders;
  std::map<std::pair<std::string, std::string>, std::shared_ptr<const void>> cache;
};
Registry& registry() {
  // Built on first use, so loaders can be registered during static initialisation.
  static Registry r;
  return r;
}
}  // namespace

void Assets::RegisterKind(std::string_view kind, Loader loader) {
  // Registering a kind again replaces its loader but leaves assets already cached.
  registry().loaders[std::string(kind)] = std::move(loader);
}

bool Assets::HasKind(std::string_view kind) { return registry().loaders.count(kind) > 0; }

std::shared_ptr<const void> Assets::Load(std::string_view kind, std::string_view name, std::string& error) {
  Registry& r = registry();
  auto key = std::make_pair(std::string(kind), std::string(name));
  if (auto it = r.cache.find(key); it != r.cache.end()) return it->second;
  if (std::string why; !CheckName(name, why)) {
    error = std::string(kind) + " name \"" + std::string(name) + "\" " + why;
    return nullptr;
  }
  auto loader = r.loaders.find(kind);
  if (loader == r.loaders.end()) {
    error = "no loader for assets of kind \"" + std::string(kind) + "\"";
    return nullptr;
  }
  auto value = loader->second(name, error);
  // Failures are not cached, so the next Load tries again.
  if (value) r.cache[key] = value;
  return value;
}

bool Assets::CheckName(std::string_view name, std::string& why) {
  if (name.empty()) why = "is empty";
  else if (name.front() == '/') why = "starts with '/': names stay inside their content folder";
  else if (name.find("..") != std::string_view::npos) why = "holds \"..\": names stay inside their content folder";
  else if (name.find('\0') != std::string_view::npos) why = "holds a NUL character";
  else return true;
  return false;
}

// Loaders stay registered, and assets still held elsewhere live on through their shared pointers.
void Assets::ClearCache() { registry().cache.clear(); }

}  // namespace lf::platform
