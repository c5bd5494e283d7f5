/*
 * Turns the bindings JSON into lookup tables keyed by SDL's numeric codes. Load reads the file and
 * hands its text to Parse, which checks every entry through the small helpers here. These throw
 * Bad at the first wrong entry, and Parse turns that, or the JSON library's own exception, into
 * the error text and a false result.
 */
#include "platform/input/InputBindings.h"

#include <SDL.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/Runtime.h"

namespace lf::platform {

namespace {

using json = nlohmann::json;

struct Bad {
  std::string message;
};

const json& Section(const json& doc, const char* name) {
  // Static because a reference to it is returned; a missing section thus reads as one with no
  // entries.
  static const json empty = json::object();
  auto it = doc.find(name);
  if (it == doc.end()) return empty;
  if (!it->is_object()) throw Bad{std::string(name) + ": expected an object"};
  return *it;
}

int Scancode(const std::string& section, const std::string& name) {
  const SDL_Scancode code = SDL_GetScancodeFromName(name.c_str());
  if (code == SDL_SCANCODE_UNKNOWN) throw Bad{section + "/" + name + ": not a key name"};
  return int(code);
}

std::string Control(const std::string& where, const json& v) {
  if (!v.is_string() || v.get<std::string>().empty()) throw Bad{where + ": expected the name of a control"};
  return v.get<std::string>();
}

}  // namespace

bool InputBindings::Parse(const std::string& text, const std::string& label, InputBindings& out, std::string& error) {
  try {
    const json doc = json::parse(text);
    if (!doc.is_object()) throw Bad{"expected an object"};
    // An unknown top-level name is refused, so a misspelt section gives an error instead of
    // silently binding nothing.
    for (auto it = doc.begin(); it != doc.end(); ++it)
      if (it.key() != "keys" && it.key() != "moveKeys" && it.key() != "padButtons" && it.key() != "padLeftTrigger")
        throw Bad{"unknown entry \"" + it.key() + "\""};
    // Filled aside and moved into out only once everything has passed, so a failure halfway leaves
    // the caller's bindings untouched.
    InputBindings b;
    // SDL matches key names without regard to case, so "w" and "W" reach the same scancode and the
    // later one replaces the earlier; in moveKeys both would be kept.
    for (const auto& [name, v] : Section(doc, "keys").items()) b.keys[Scancode("keys", name)] = Control("keys/" + name, v);
    for (const auto& [name, v] : Section(doc, "moveKeys").items()) {
      if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
        throw Bad{"moveKeys/" + name + ": expected [x, y]"};
      b.moveKeys.emplace_back(Scancode("moveKeys", name), Vec2(v[0].get<float>(), v[1].get<float>()));
    }
    for (const auto& [name, v] : Section(doc, "padButtons").items()) {
      const SDL_GameControllerButton button = SDL_GameControllerGetButtonFromString(name.c_str());
      if (button == SDL_CONTROLLER_BUTTON_INVALID) throw Bad{"padButtons/" + name + ": not a gamepad button name"};
      b.padButtons[int(button)] = Control("padButtons/" + name, v);
    }
    if (auto it = doc.find("padLeftTrigger"); it != doc.end()) b.padLeftTrigger = Control("padLeftTrigger", *it);
    out = std::move(b);
    return true;
  } catch (const Bad& bad) {
    error = label + ": " + bad.message;
  } catch (const json::exception& e) {
    // Malformed JSON ends up here, since json::parse throws on a syntax error.
    error = label + ": " + e.what();
  }
  return false;
}

bool InputBindings::Load(const std::string& path, InputBindings& out, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": cannot open the input bindings";
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return Parse(text.str(), path, out, error);
}

std::string InputBindings::DefaultPath() { return Runtime::ContentRoot() + "/input/Bindings.json"; }

}  // namespace lf::platform
