#include "app/runtime/InputScript.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

namespace lf::app {

using json = nlohmann::json;

bool ParseInputScript(const std::string& text, const std::string& label, InputScript& out, std::string& error) {
  static const std::map<std::string, ScriptEvent::Kind> kinds = {
      {"press", ScriptEvent::Kind::Press}, {"hold", ScriptEvent::Kind::Hold}, {"release", ScriptEvent::Kind::Release},
      {"tap", ScriptEvent::Kind::Tap},     {"axis", ScriptEvent::Kind::Axis}, {"drag", ScriptEvent::Kind::Drag}};
  json doc;
  try {
    doc = json::parse(text);
  } catch (const json::parse_error& e) {
    error = label + ": not valid JSON: " + e.what();
    return false;
  }
  if (!doc.is_object() || !doc.contains("events") || !doc["events"].is_array()) {
    error = label + ": expected {\"events\": [...]}";
    return false;
  }
  out.events.clear();
  const json& events = doc["events"];
  for (size_t i = 0; i < events.size(); ++i) {
    const json& e = events[i];
    std::string where = label + ": /events/" + std::to_string(i);
    if (!e.is_object()) return error = where + ": expected an object", false;
    ScriptEvent ev;
    auto frame = e.find("frame");
    if (frame == e.end() || !frame->is_number_integer() || frame->get<long>() < 1)
      return error = where + "/frame: expected a frame number of at least 1", false;
    ev.frame = frame->get<long>();
    int found = 0;
    for (auto it = e.begin(); it != e.end(); ++it) {
      if (it.key() == "frame" || it.key() == "value") continue;
      auto kind = kinds.find(it.key());
      if (kind == kinds.end()) return error = where + ": unknown key \"" + it.key() + "\"", false;
      if (!it->is_string() || it->get<std::string>().empty())
        return error = where + "/" + it.key() + ": expected a name", false;
      ev.kind = kind->second;
      ev.target = it->get<std::string>();
      ++found;
    }
    if (found != 1) return error = where + ": expected exactly one of press, hold, release, tap, axis, drag", false;
    bool needsValue = ev.kind == ScriptEvent::Kind::Axis || ev.kind == ScriptEvent::Kind::Drag;
    auto value = e.find("value");
    if (needsValue) {
      if (value == e.end() || !value->is_array() || value->size() != 2 || !(*value)[0].is_number() ||
          !(*value)[1].is_number())
        return error = where + "/value: expected [x, y]", false;
      ev.value = {(*value)[0].get<float>(), (*value)[1].get<float>()};
    } else if (value != e.end()) {
      return error = where + "/value: only axis and drag take a value", false;
    }
    out.events.push_back(std::move(ev));
  }
  std::stable_sort(out.events.begin(), out.events.end(),
                   [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
  return true;
}

bool LoadInputScript(const std::string& path, InputScript& out, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = path + ": cannot open the input script";
    return false;
  }
  std::ostringstream ss;
  ss << in.rdbuf();
  return ParseInputScript(ss.str(), path, out, error);
}

}  // namespace lf::app
