#pragma once
// The one way outside JSON text (scenes, prefabs, input scripts) becomes a
// document. Stricter than the library's own parse, and it never throws:
//   - a value nested deeper than kMaxJsonDepth is refused;
//   - a key given twice in one object is refused, naming both values;
//   - a number beyond the range of a double is refused;
//   - every failure names the JSON path it happened at.
#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

namespace lf::platform {

// Objects and lists inside each other; the game's own files stay below 20.
inline constexpr size_t kMaxJsonDepth = 128;

// False with `error` as "<label>: not valid JSON at <path>: <what> (line L,
// column C)"; `out` is then null.
bool ParseJsonText(std::string_view text, std::string_view label, nlohmann::json& out, std::string& error);

// A short quote of a value for messages, at most about 40 characters,
// without serialising more of the value than it shows.
std::string DescribeJson(const nlohmann::json& value);

// The value as a float: false when it is not a number or lies outside the
// float range (which would silently become infinity).
bool JsonToFloat(const nlohmann::json& value, float& out);
// The value as a 32-bit int: false when it is not a whole number in range.
bool JsonToInt(const nlohmann::json& value, int& out);

}  // namespace lf::platform
