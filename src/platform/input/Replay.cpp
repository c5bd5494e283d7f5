/*
 * Turns a Replay into JSON text and back, and refuses text that breaks the format. Loading runs
 * from LoadReplay through ParseReplay to Read, which checks the document field by field and hands
 * each event to ReadEvent. The small readers throw a Refusal that carries the message, and
 * ParseReplay turns it into a false result, so no exception of theirs reaches a caller. Saving
 * runs from SaveReplay to ReplayText. Both directions take the fields of an event from the one
 * table kKinds, which keeps what is written and what is accepted in step.
 */
#include "platform/input/Replay.h"

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/core/JsonText.h"
#include "platform/core/TextFile.h"

namespace lf::platform {

using json = nlohmann::json;
using Kind = InputEvent::Kind;

namespace {

// What each kind of event carries besides its frame, phase and kind.
struct KindInfo {
  // The flags are strict both ways: ReadEvent refuses a field whose flag is off and demands one
  // whose flag is on, and ReplayText writes just the flagged ones.
  Kind kind;
  const char* name;
  bool takesName, takesOn, takesN, takesValue;
};

// A new kind needs a row here. InfoOf falls back to the first row, so a kind without one would be
// saved as a "button" event, and ReadEvent would not know its name.
constexpr KindInfo kKinds[] = {
    {Kind::Button, "button", true, true, true, false},
    {Kind::Axis, "axis", true, false, true, true},
    {Kind::Drag, "drag", true, false, false, true},
    {Kind::PointerDown, "pointerDown", false, false, true, true},
    {Kind::PointerMove, "pointerMove", false, false, true, true},
    {Kind::PointerUp, "pointerUp", false, false, true, true},
    {Kind::CancelPointers, "cancelPointers", false, false, false, false},
    {Kind::FocusVisible, "focusVisible", false, true, false, false},
    {Kind::Navigate, "navigate", false, false, false, true},
    {Kind::Submit, "submit", false, false, false, false},
    {Kind::Cancel, "cancel", false, false, false, false},
    {Kind::SliderFocus, "sliderFocus", false, false, true, false},
    {Kind::SliderStep, "sliderStep", false, false, true, false},
    {Kind::Device, "device", false, false, true, false},
    {Kind::Press, "press", true, false, false, false},
    {Kind::FocusLost, "focusLost", false, false, false, false},
    {Kind::AppState, "appState", false, false, true, false},
    {Kind::Fullscreen, "fullscreen", false, true, false, false},
    {Kind::Screen, "screen", false, false, false, true},
};

// The index is the number of the phase: ReadEvent casts it to InputEvent::Phase, PhaseName indexes
// with it, and Read orders events by it. The words must therefore stand in the order of the enum.
constexpr std::array<const char*, 3> kPhases = {"between", "begin", "late"};

const KindInfo& InfoOf(Kind k) {
  for (const auto& i : kKinds)
    if (i.kind == k) return i;
  return kKinds[0];
}

// Thrown by the readers below at the first fault, with the full message for the player;
// ParseReplay catches it.
struct Refusal {
  std::string message;
};

json Pair(Vec2 v) { return json::array({v.x, v.y}); }

// A pair must have exactly two entries. The message names the entry at fault, so a bad y ends in
// "/1".
Vec2 ReadPair(const json& v, const std::string& where) {
  if (!v.is_array() || v.size() != 2) throw Refusal{where + ": expected [x, y]"};
  Vec2 out;
  for (size_t k = 0; k < 2; ++k)
    if (!JsonToFloat(v[k], out[int(k)]))
      throw Refusal{where + "/" + std::to_string(k) + ": expected a number in the float range, got " +
                    DescribeJson(v[k])};
  return out;
}

// The result points into `doc` and lives no longer than it does.
const json& Need(const json& doc, const char* key, const std::string& where) {
  auto it = doc.find(key);
  if (it == doc.end()) throw Refusal{where + ": missing \"" + key + "\""};
  return *it;
}

int ReadInt(const json& v, const std::string& where) {
  int n = 0;
  if (!JsonToInt(v, n)) throw Refusal{where + ": expected a whole number, got " + DescribeJson(v)};
  return n;
}

// Both bounds are allowed values.
int ReadIntIn(const json& v, int lo, int hi, const std::string& where) {
  const int n = ReadInt(v, where);
  if (n < lo || n > hi)
    throw Refusal{where + ": expected " + std::to_string(lo) + " to " + std::to_string(hi) + ", got " +
                  std::to_string(n)};
  return n;
}

std::string ReadString(const json& v, const std::string& where) {
  if (!v.is_string()) throw Refusal{where + ": expected a text, got " + DescribeJson(v)};
  return v.get<std::string>();
}

// An unknown key is a fault rather than being skipped; a misspelt optional key such as "mod" would
// otherwise leave the default in place and play a different run without a word.
void OnlyKeys(const json& obj, std::initializer_list<const char*> keys, const std::string& where) {
  for (auto it = obj.begin(); it != obj.end(); ++it) {
    bool known = false;
    for (const char* k : keys) known = known || it.key() == k;
    if (!known) throw Refusal{where + "/" + it.key() + ": unknown key \"" + it.key() + "\""};
  }
}

// `frames` is the number of time steps in the replay. Frames count from 1, so with 3 time steps an
// event at frame 3 is accepted, while 0 and 4 are refused.
RecordedEvent ReadEvent(const json& e, long frames, const std::string& where) {
  if (!e.is_object()) throw Refusal{where + ": expected an object"};
  RecordedEvent out;
  const json& frame = Need(e, "frame", where);
  if (!frame.is_number_integer() || frame.get<int64_t>() < 1 || frame.get<int64_t>() > frames)
    throw Refusal{where + "/frame: expected a frame from 1 to " + std::to_string(frames) +
                  " (the frames the replay holds), got " + DescribeJson(frame)};
  out.frame = long(frame.get<int64_t>());
  const std::string at = ReadString(Need(e, "at", where), where + "/at");
  // Ends on the index of the matching word, for example 2 for "late", or on kPhases.size() when
  // none matches.
  size_t p = 0;
  while (p < kPhases.size() && at != kPhases[p]) ++p;
  if (p == kPhases.size()) throw Refusal{where + "/at: expected between, begin or late, got \"" + at + "\""};
  out.phase = InputEvent::Phase(p);
  const std::string kind = ReadString(Need(e, "kind", where), where + "/kind");
  const KindInfo* info = nullptr;
  for (const auto& i : kKinds)
    if (kind == i.name) info = &i;
  if (!info) throw Refusal{where + "/kind: unknown kind \"" + kind + "\""};
  out.event.kind = info->kind;
  // Walks the keys that are there, so that a key the kind does not take is caught: "n" on a drag
  // event falls through to the last branch. Keys that are absent are looked for after the loop.
  for (auto it = e.begin(); it != e.end(); ++it) {
    const std::string& k = it.key();
    const std::string at2 = where + "/" + k;
    if (k == "frame" || k == "at" || k == "kind") continue;
    if (k == "name" && info->takesName) out.event.name = ReadString(*it, at2);
    else if (k == "on" && info->takesOn) {
      if (!it->is_boolean()) throw Refusal{at2 + ": expected true or false, got " + DescribeJson(*it)};
      out.event.on = it->get<bool>();
    } else if (k == "n" && info->takesN) out.event.n = ReadInt(*it, at2);
    else if (k == "value" && info->takesValue) out.event.value = ReadPair(*it, at2);
    else throw Refusal{at2 + ": a " + kind + " event takes no \"" + k + "\""};
  }
  // An empty name is refused like a missing one, so the field itself can be tested. The other
  // three need a look for the key, since 0, false and (0, 0) are proper values that look the same
  // as the defaults.
  if (info->takesName && out.event.name.empty()) throw Refusal{where + "/name: a " + kind + " event needs a name"};
  if (info->takesN && !e.contains("n")) throw Refusal{where + ": a " + kind + " event needs \"n\""};
  if (info->takesOn && !e.contains("on")) throw Refusal{where + ": a " + kind + " event needs \"on\""};
  if (info->takesValue && !e.contains("value")) throw Refusal{where + ": a " + kind + " event needs \"value\""};
  // TouchControls clamps a device number into this range when it performs the event; here a number
  // outside it is refused, so the replay never says one device and plays another.
  if (info->kind == Kind::Device && (out.event.n < 0 || out.event.n > 2))
    throw Refusal{where + "/n: expected a device from 0 to 2, got " + std::to_string(out.event.n)};
  return out;
}

// Fills `r`, which must start out empty, since the order checks compare with the last entry
// already in it. The time steps are read before the events because the frame of an event is
// checked against their count. On a throw `r` is left half filled, which is why ParseReplay passes
// a scratch object.
void Read(const json& doc, const std::string& label, std::string_view version, Replay& r) {
  if (!doc.is_object()) throw Refusal{label + ": expected a replay object"};
  OnlyKeys(doc,
           {"replay", "version", "seed", "scene", "sceneText", "mode", "progression", "window", "screen", "store",
            "houseAds", "frames", "events"},
           label + ": ");
  const json& format = Need(doc, "replay", label);
  if (!format.is_number_integer() || format.get<int64_t>() != kReplayFormat)
    throw Refusal{label + ": /replay: this game reads replays of format " + std::to_string(kReplayFormat) + ", got " +
                  DescribeJson(format)};
  r.version = ReadString(Need(doc, "version", label), label + ": /version");
  // The versions must be equal as text; there is no notion of a compatible one.
  if (r.version != version)
    throw Refusal{label + ": made by version " + r.version + " of the game; this is version " + std::string(version) +
                  ", and a replay plays only on the version that made it"};
  const json& seed = Need(doc, "seed", label + ": ");
  // The JSON library keeps whole numbers of 0 or more as unsigned, so the full 64-bit range
  // passes, while -1 and 1.0 are refused.
  if (!seed.is_number_unsigned()) throw Refusal{label + ": /seed: expected a whole number of 0 or more, got " + DescribeJson(seed)};
  r.seed = seed.get<uint64_t>();
  r.scene = ReadString(Need(doc, "scene", label), label + ": /scene");
  // Keeps the scene a bare name: no slash and no "..", so it cannot be a path with folders in it.
  if (r.scene.empty() || r.scene.find('/') != std::string::npos || r.scene.find("..") != std::string::npos)
    throw Refusal{label + ": /scene: expected a scene name, got \"" + r.scene + "\""};
  // ReplayText leaves these three out when they are empty or 0, so absence is normal and the
  // defaults of Replay stand.
  if (doc.contains("sceneText")) r.sceneText = ReadString(doc["sceneText"], label + ": /sceneText");
  if (doc.contains("mode")) r.mode = ReadIntIn(doc["mode"], 0, 1000, label + ": /mode");
  if (doc.contains("progression")) r.progression = ReadIntIn(doc["progression"], 0, 1000, label + ": /progression");
  const json& window = Need(doc, "window", label);
  if (!window.is_array() || window.size() != 2) throw Refusal{label + ": /window: expected [width, height]"};
  r.windowWidth = ReadIntIn(window[0], 64, 16384, label + ": /window/0");
  r.windowHeight = ReadIntIn(window[1], 64, 16384, label + ": /window/1");
  r.screen = ReadPair(Need(doc, "screen", label), label + ": /screen");
  if (!(r.screen.x > 0 && r.screen.y > 0)) throw Refusal{label + ": /screen: expected a size above 0"};

  const json& store = Need(doc, "store", label);
  if (!store.is_array()) throw Refusal{label + ": /store: expected a list of stored values"};
  for (size_t i = 0; i < store.size(); ++i) {
    const std::string where = label + ": /store/" + std::to_string(i);
    const json& e = store[i];
    if (!e.is_object()) throw Refusal{where + ": expected {\"key\": ..., \"int\" or \"float\": ...}"};
    OnlyKeys(e, {"key", "int", "float"}, where);
    StoredValue v;
    v.key = ReadString(Need(e, "key", where), where + "/key");
    if (v.key.empty()) throw Refusal{where + "/key: expected a key"};
    // True when both are there or neither is, so exactly one of the two gets past.
    if (e.contains("int") == e.contains("float")) throw Refusal{where + ": expected one of \"int\" and \"float\""};
    if (e.contains("int")) v.intValue = ReadInt(e["int"], where + "/int");
    else if (!JsonToFloat(e["float"], v.floatValue))
      throw Refusal{where + "/float: expected a number in the float range, got " + DescribeJson(e["float"])};
    v.isFloat = e.contains("float");
    // Keys must rise strictly, so a comparison with the last one finds duplicates as well as
    // disorder: "GCash" then "GVolume" passes, while the reverse, or "GCash" twice, is refused.
    if (!r.store.empty() && r.store.back().key >= v.key)
      throw Refusal{where + "/key: \"" + v.key + "\" comes twice or out of order (keys are sorted)"};
    r.store.push_back(std::move(v));
  }
  if (doc.contains("houseAds")) r.houseAds = ReadString(doc["houseAds"], label + ": /houseAds");

  const json& frames = Need(doc, "frames", label);
  if (!frames.is_array() || frames.empty()) throw Refusal{label + ": /frames: expected the time steps of the frames"};
  // Checked before the reserve below, so an oversized list is refused without setting aside room
  // for it.
  if (frames.size() > kMaxReplayFrames)
    throw Refusal{label + ": /frames: " + std::to_string(frames.size()) + " frames is beyond the " +
                  std::to_string(kMaxReplayFrames) + " a replay may hold"};
  r.frames.reserve(frames.size());
  for (size_t i = 0; i < frames.size(); ++i) {
    float dt = 0;
    // Written as !(dt >= 0) so that a value that is not a number would fail too. A step of exactly
    // 0 or 60 is accepted.
    if (!JsonToFloat(frames[i], dt) || !(dt >= 0) || dt > 60)
      throw Refusal{label + ": /frames/" + std::to_string(i) + ": expected a time step from 0 to 60 seconds, got " +
                    DescribeJson(frames[i])};
    r.frames.push_back(dt);
  }
  const json& events = Need(doc, "events", label);
  if (!events.is_array()) throw Refusal{label + ": /events: expected a list of events"};
  r.events.reserve(events.size());
  for (size_t i = 0; i < events.size(); ++i) {
    const std::string where = label + ": /events/" + std::to_string(i);
    RecordedEvent e = ReadEvent(events[i], long(r.frames.size()), where);
    if (!r.events.empty()) {
      const RecordedEvent& last = r.events.back();
      // Events of the same frame and phase pass in whatever order they stand, as that order is
      // part of the run. After an event at frame 3 "late", one at frame 3 "begin" is refused and
      // one at frame 4 "between" is fine.
      if (e.frame < last.frame || (e.frame == last.frame && e.phase < last.phase))
        throw Refusal{where + ": comes before the event ahead of it (frame " + std::to_string(last.frame) + ", " +
                      PhaseName(last.phase) + "); events are kept in the order they came"};
    }
    r.events.push_back(std::move(e));
  }
}

}  // namespace

const char* KindName(Kind kind) { return InfoOf(kind).name; }
const char* PhaseName(InputEvent::Phase phase) { return kPhases[size_t(phase)]; }

// Writes the optional fields just when they differ from their defaults, matching what Read takes
// as absent. The events are appended by hand after the rest has been dumped.
std::string ReplayText(const Replay& r) {
  json doc = json::object();
  doc["replay"] = kReplayFormat;
  doc["version"] = r.version;
  doc["seed"] = r.seed;
  doc["scene"] = r.scene;
  if (!r.sceneText.empty()) doc["sceneText"] = r.sceneText;
  if (r.mode) doc["mode"] = r.mode;
  if (r.progression) doc["progression"] = r.progression;
  doc["window"] = json::array({r.windowWidth, r.windowHeight});
  doc["screen"] = Pair(r.screen);
  json store = json::array();
  for (const auto& v : r.store) {
    json e = {{"key", v.key}};
    // The kind of number is carried by the key, "float" or "int", because a float such as 2 may
    // not be told from an int by its digits alone.
    if (v.isFloat) e["float"] = v.floatValue;
    else e["int"] = v.intValue;
    store.push_back(std::move(e));
  }
  doc["store"] = std::move(store);
  if (!r.houseAds.empty()) doc["houseAds"] = r.houseAds;
  json frames = json::array();
  // A float widens to the library's double without loss and is written with enough digits to read
  // back the same, so the time steps survive a save and a load exactly.
  for (float dt : r.frames) frames.push_back(dt);
  doc["frames"] = std::move(frames);
  // One event a line keeps a replay readable and its diffs small.
  std::string text = doc.dump();
  // Taking the brace off reopens the object so that "events" can follow. The comma that comes next
  // is right in every case, since the required fields have been written before it.
  text.pop_back();  // the closing brace
  text += ",\n\"events\": [";
  bool first = true;
  for (const auto& e : r.events) {
    const KindInfo& info = InfoOf(e.event.kind);
    json j = {{"frame", e.frame}, {"at", PhaseName(e.phase)}, {"kind", info.name}};
    if (info.takesName) j["name"] = e.event.name;
    if (info.takesOn) j["on"] = e.event.on;
    if (info.takesN) j["n"] = e.event.n;
    if (info.takesValue) j["value"] = Pair(e.event.value);
    // The separator goes in front of each event but the first, so no comma trails the last one,
    // which JSON would not allow. An empty list still closes properly.
    text += (first ? "\n" : ",\n") + j.dump();
    first = false;
  }
  return text + "\n]}\n";
}

// `out` is assigned only after everything has passed, so a failed parse leaves the caller's replay
// as it was.
bool ParseReplay(const std::string& text, const std::string& label, std::string_view version, Replay& out,
                 std::string& error) {
  if (text.size() > kMaxReplayBytes) {
    error = label + ": " + std::to_string(text.size()) + " bytes is beyond the " + std::to_string(kMaxReplayBytes) +
            " a replay may hold";
    return false;
  }
  json doc;
  if (!ParseJsonText(text, label, doc, error)) return false;
  Replay parsed;
  try {
    Read(doc, label, version, parsed);
  } catch (const Refusal& r) {
    error = r.message;
    return false;
  } catch (const json::exception& e) {
    error = label + ": " + e.what();
    return false;
  }
  out = std::move(parsed);
  return true;
}

// The size limit goes to the file reader as well, so it applies while reading and not just once
// the text is in memory. The path serves as the label in messages.
bool LoadReplay(const std::string& path, std::string_view version, Replay& out, std::string& error) {
  std::string text, why;
  if (!ReadTextFile(path, text, why, kMaxReplayBytes)) {
    error = path + ": cannot read the replay: " + why;
    return false;
  }
  return ParseReplay(text, path, version, out, error);
}

bool SaveReplay(const std::string& path, const Replay& replay, std::string& error) {
  const std::string text = ReplayText(replay);
  const std::string part = path + ".part";
  {
    // The inner block closes the stream before the rename below, which some systems refuse for a
    // file that is still open. The flush pushes buffered bytes out here, so a full disk can show
    // up as a failure before `path` is touched.
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    if (!out || !out.write(text.data(), std::streamsize(text.size())) || !out.flush()) {
      error = "cannot write the replay to " + part;
      std::error_code ec;
      std::filesystem::remove(part, ec);
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(part, path, ec);
  if (ec) {
    // The message is built first because the remove below reuses `ec` and overwrites the reason.
    error = "cannot write the replay to " + path + ": " + ec.message();
    std::filesystem::remove(part, ec);
    return false;
  }
  return true;
}

}  // namespace lf::platform
