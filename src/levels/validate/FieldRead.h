#pragma once
// Reads a designer's value that a component keeps to itself, by its name in
// the reflection table: the checks look at what the scene set, never at a
// private member.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lf::platform {
class Component;
class GameObject;
}  // namespace lf::platform

namespace lf {

// The texts of a list-of-texts field; nullopt when there is no such field.
std::optional<std::vector<std::string>> ReadTextList(platform::Component& c, std::string_view field);
// The object a reference field points at (null for none); nullopt when
// there is no such field.
std::optional<platform::GameObject*> ReadReference(platform::Component& c, std::string_view field);

}  // namespace lf
