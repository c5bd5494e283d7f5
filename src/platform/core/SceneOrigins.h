#pragma once
// Where each object and component of a loaded scene was written: the file
// and the JSON path of its node ("scenes/Level.json", "/objects/7/children/2").
// Installed in a runtime as a service, it is filled by the scene loader, so
// that tools can name the place in the file behind a finding. A prefab
// instance's object is where the scene names it; a component is where it
// was last written (the scene's override, else the prefab's own entry).
#include <string>
#include <unordered_map>

namespace lf::platform {

struct SceneOrigin {
  std::string file;
  std::string path;
  bool known() const { return !file.empty(); }
};

class SceneOrigins {
 public:
  void Record(const void* thing, std::string file, std::string path) {
    where_[thing] = SceneOrigin{std::move(file), std::move(path)};
  }
  // An empty origin when the thing was not loaded from a file.
  SceneOrigin Of(const void* thing) const {
    auto it = where_.find(thing);
    return it == where_.end() ? SceneOrigin{} : it->second;
  }
  void Clear() { where_.clear(); }

 private:
  std::unordered_map<const void*, SceneOrigin> where_;
};

}  // namespace lf::platform
