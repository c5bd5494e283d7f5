/*
 * Turns the JSON text of an input script into events sorted by frame, or into one message that
 * names the place of the first fault met. LoadInputScript reads the file and hands its text to
 * ParseInputScript, which checks the top level and passes each array element to ParseEvent.
 * ParseEvent reports a fault by throwing a Refusal, and ParseInputScript catches it and returns
 * false. The caller's script is replaced only after every event has passed.
 */
#include "app/runtime/InputScript.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>

#include "platform/core/JsonText.h"
#include "platform/core/TextFile.h"

namespace lf::app {

using json = nlohmann::json;

namespace {

// The names the touch-controls layer feeds; a script naming anything else
// holds a typo that would otherwise do nothing without a word.
const char* const kButtons[] = {"SprintBtn", "CrouchBtn", "JumpBtn", "Interact", "Pause"};
const char* const kAxes[] = {"Joystick", "Touchpad"};

// N is deduced from the table, so a name can be added there without touching this. The comparison
// goes through std::string and so compares text, not pointers.
template <size_t N>
bool Known(const char* const (&names)[N], const std::string& name) {
  return std::find_if(std::begin(names), std::end(names), [&](const char* n) { return name == n; }) != std::end(names);
}

// Joins a table for an error message: kAxes gives "Joystick, Touchpad".
template <size_t N>
std::string List(const char* const (&names)[N]) {
  std::string s;
  for (const char* n : names) s += (s.empty() ? "" : ", ") + std::string(n);
  return s;
}

// These two kinds must carry a value and take their target from kAxes; ParseEvent relies on this
// one test for both rules.
bool IsAxisKind(ScriptEvent::Kind k) { return k == ScriptEvent::Kind::Axis || k == ScriptEvent::Kind::Drag; }

// Carries a finished message out of ParseEvent. It does not derive from std::exception, so only a
// handler that names it, or a catch-all, stops it.
struct Refusal {
  std::string message;
};

// `where` is the label plus the event's path, as in "run.json: /events/3", and each message
// extends it down to the key at fault. The index stays 0 here; the caller sets it.
ScriptEvent ParseEvent(const json& e, const std::string& where) {
  static const std::map<std::string, ScriptEvent::Kind> kinds = {
      {"press", ScriptEvent::Kind::Press}, {"hold", ScriptEvent::Kind::Hold}, {"release", ScriptEvent::Kind::Release},
      {"tap", ScriptEvent::Kind::Tap},     {"axis", ScriptEvent::Kind::Axis}, {"drag", ScriptEvent::Kind::Drag}};
  if (!e.is_object()) throw Refusal{where + ": expected an object"};
  ScriptEvent ev;
  auto frame = e.find("frame");
  if (frame == e.end()) throw Refusal{where + "/frame: expected a frame number of at least 1"};
  // A number written as 5.0 is stored as floating point and is refused, though its value is whole.
  if (!frame->is_number_integer())
    throw Refusal{where + "/frame: expected a whole frame number (an integer of at least 1), got " +
                  platform::DescribeJson(*frame)};
  // Each stored form is compared in its own type before any conversion: the largest unsigned value
  // read as signed would turn into -1.
  const bool inRange = frame->is_number_unsigned()
                           ? frame->get<std::uint64_t>() >= 1 && frame->get<std::uint64_t>() <= std::uint64_t(kMaxScriptFrame)
                           : frame->get<std::int64_t>() >= 1 && frame->get<std::int64_t>() <= kMaxScriptFrame;
  if (!inRange)
    throw Refusal{where + "/frame: expected a frame number from 1 to " + std::to_string(kMaxScriptFrame) + ", got " +
                  platform::DescribeJson(*frame)};
  // The range check above makes this fit even a 32-bit long.
  ev.frame = long(frame->get<std::int64_t>());

  // Counts the action keys: 0 means the event does nothing, and 2 would leave kind and target to
  // whichever key came last. Both are refused after the loop.
  int found = 0;
  for (auto it = e.begin(); it != e.end(); ++it) {
    if (it.key() == "frame" || it.key() == "value") continue;
    auto kind = kinds.find(it.key());
    if (kind == kinds.end()) throw Refusal{where + ": unknown key \"" + it.key() + "\""};
    if (!it->is_string() || it->get<std::string>().empty()) throw Refusal{where + "/" + it.key() + ": expected a name"};
    ev.kind = kind->second;
    ev.target = it->get<std::string>();
    ++found;
  }
  if (found != 1) throw Refusal{where + ": expected exactly one of press, hold, release, tap, axis, drag"};

  auto value = e.find("value");
  if (IsAxisKind(ev.kind)) {
    if (value == e.end() || !value->is_array() || value->size() != 2 || !(*value)[0].is_number() ||
        !(*value)[1].is_number())
      throw Refusal{where + "/value: expected [x, y]"};
    float xy[2];
    for (size_t k = 0; k < 2; ++k)
      if (!platform::JsonToFloat((*value)[k], xy[k]))
        throw Refusal{where + "/value/" + std::to_string(k) + ": " + platform::DescribeJson((*value)[k]) +
                      " is beyond any control's range"};
    if (ev.kind == ScriptEvent::Kind::Axis) {
      // A stick never leaves its square.
      ev.value = {std::clamp(xy[0], -1.0f, 1.0f), std::clamp(xy[1], -1.0f, 1.0f)};
    } else {
      // Unlike an axis, a drag is not clamped: 1000 and -1000 pass, 1000.5 is refused.
      for (size_t k = 0; k < 2; ++k)
        if (std::fabs(xy[k]) > kMaxScriptDrag)
          throw Refusal{where + "/value/" + std::to_string(k) + ": a drag of " + platform::DescribeJson((*value)[k]) +
                        " in one frame is beyond " + std::to_string(int(kMaxScriptDrag))};
      ev.value = {xy[0], xy[1]};
    }
  } else if (value != e.end()) {
    throw Refusal{where + "/value: only axis and drag take a value"};
  }

  const std::string at = where + "/" + std::string(ev.kind == ScriptEvent::Kind::Press     ? "press"
                                                   : ev.kind == ScriptEvent::Kind::Hold    ? "hold"
                                                   : ev.kind == ScriptEvent::Kind::Release ? "release"
                                                   : ev.kind == ScriptEvent::Kind::Tap     ? "tap"
                                                   : ev.kind == ScriptEvent::Kind::Axis    ? "axis"
                                                                                           : "drag");
  if (IsAxisKind(ev.kind) && !Known(kAxes, ev.target))
    throw Refusal{at + ": unknown control \"" + ev.target + "\" (two-axis controls: " + List(kAxes) + ")"};
  // A press is left out because its target is an object path, which no table here can check.
  if (!IsAxisKind(ev.kind) && ev.kind != ScriptEvent::Kind::Press && !Known(kButtons, ev.target))
    throw Refusal{at + ": unknown button \"" + ev.target + "\" (buttons: " + List(kButtons) + ")"};
  return ev;
}

}  // namespace

bool ParseInputScript(const std::string& text, const std::string& label, InputScript& out, std::string& error) {
  json doc;
  if (!platform::ParseJsonText(text, label, doc, error)) return false;
  const char* shape = "expected {\"events\": [...]}";
  if (!doc.is_object()) return error = label + ": " + shape, false;
  for (auto it = doc.begin(); it != doc.end(); ++it)
    if (it.key() != "events") return error = label + ": /" + it.key() + ": unknown key \"" + it.key() + "\"; " + shape, false;
  auto events = doc.find("events");
  if (events == doc.end() || !events->is_array()) return error = label + ": " + shape, false;
  InputScript parsed;
  try {
    for (size_t i = 0; i < events->size(); ++i) {
      parsed.events.push_back(ParseEvent((*events)[i], label + ": /events/" + std::to_string(i)));
      // Set before the sort, so it still gives the place in the file afterwards.
      parsed.events.back().index = i;
    }
  } catch (const Refusal& r) {
    error = r.message;
    return false;
  }
  // Stability keeps file order within a frame: events 0, 1 and 2 at frames 10, 5 and 10 come out
  // as 1, 0, 2.
  std::stable_sort(parsed.events.begin(), parsed.events.end(),
                   [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
  out = std::move(parsed);
  return true;
}

bool LoadInputScript(const std::string& path, InputScript& out, std::string& error) {
  std::string text, why;
  if (!platform::ReadTextFile(path, text, why)) {
    error = path + ": cannot read the input script: " + why;
    return false;
  }
  return ParseInputScript(text, path, out, error);
}

// The pointers lead into script.events, so the script must outlive them and stay unchanged. With
// lastFrame 60, an event at frame 60 counts as reached and one at 61 is returned.
std::vector<const ScriptEvent*> EventsAfter(const InputScript& script, long lastFrame) {
  std::vector<const ScriptEvent*> late;
  for (const auto& e : script.events)
    if (e.frame > lastFrame) late.push_back(&e);
  return late;
}

}  // namespace lf::app
