#pragma once
// Every scene object with its reflected component fields, as JSON.
#include <nlohmann/json_fwd.hpp>

namespace lf::platform {

class Runtime;
class Component;

// [{"path", "activeSelf", "active", "position", "rotation", "components":
//   [{"type", "enabled", "fields": {...}}]}, ...] depth first, roots in order.
nlohmann::json DumpObjects(const Runtime& runtime);
nlohmann::json DumpFields(Component& component);

}  // namespace lf::platform
