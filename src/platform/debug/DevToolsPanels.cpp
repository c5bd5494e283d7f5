/*
 * Draws the inspector's three windows anew each frame from the running game: the object tree, the
 * selected object with its components, and tabs for frame times, store keys and the log. The
 * helpers that can change an object pass a flag back up to Draw(), which reports whether anything
 * was edited by hand. Field values are read through DumpFields() and written back as JSON through
 * SceneLoader::ApplyFields(). Members hold what must last between frames, such as the selection,
 * the filters, half-typed text and refused edits.
 */
#include "platform/debug/DevToolsPanels.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <nlohmann/json.hpp>

#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/StateDump.h"
#include "platform/debug/FrameProfile.h"
#include "platform/store/KeyValueStore.h"

namespace lf::platform {

namespace {

const ImVec4 kDimmed{0.55f, 0.55f, 0.55f, 1};
const ImVec4 kRefused{1.0f, 0.45f, 0.4f, 1};
const ImVec4 kWarning{1.0f, 0.8f, 0.35f, 1};

// An empty filter matches every text. Otherwise copies of both are lowercased, so "cam" finds
// "MainCamera".
bool Contains(const std::string& text, const char* filter) {
  if (!filter[0]) return true;
  std::string a = text, b = filter;
  std::transform(a.begin(), a.end(), a.begin(), ::tolower);
  std::transform(b.begin(), b.end(), b.begin(), ::tolower);
  return a.find(b) != std::string::npos;
}

bool IsAncestorOf(const GameObject& a, const GameObject* b) {
  for (const GameObject* p = b ? b->parent() : nullptr; p; p = p->parent())
    if (p == &a) return true;
  return false;
}

// A field's value as it would be typed: floats at their own precision
// (the dump widens them to doubles, 1.4 shows as 1.399999976158142).
std::string FieldText(const nlohmann::json& v) {
  if (v.is_number_float()) {
    char buf[32];
    // Without a precision, to_chars writes the shortest text that reads back as the same float:
    // 1.4 stays "1.4", and 2 comes out as "2" and gets its ".0" below.
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, float(v.get<double>()));
    std::string text = ec == std::errc() ? std::string(buf, end) : v.dump();
    // Kept a number with a point, so a float field reads back as a float.
    if (text.find_first_of(".en") == std::string::npos) text += ".0";
    return text;
  }
  if (v.is_array()) {
    std::string text = "[";
    for (size_t i = 0; i < v.size(); ++i) text += (i ? ", " : "") + FieldText(v[i]);
    return text + "]";
  }
  if (v.is_object()) {
    std::string text = "{";
    bool first = true;
    // Keys go through json's own dump for their quotes and escapes, because this text is parsed as
    // JSON again when an edit is applied.
    for (auto it = v.begin(); it != v.end(); ++it, first = false)
      text += (first ? "" : ", ") + nlohmann::json(it.key()).dump() + ": " + FieldText(*it);
    return text + "}";
  }
  return v.dump();
}

// Searches the whole subtree, so that a parent stays in the tree as the way to a match far below
// it.
bool AnyMatches(const GameObject& o, const char* filter) {
  if (Contains(o.name(), filter)) return true;
  for (const auto& c : o.children())
    if (AnyMatches(*c, filter)) return true;
  return false;
}

}  // namespace

bool DevToolsPanels::Draw(Runtime& rt, FrameProfile& profile) {
  const ImGuiViewport* view = ImGui::GetMainViewport();
  const float w = view->Size.x, h = view->Size.y;
  bool edited = false;

  // FirstUseEver places a window only once, so moving or resizing it by hand sticks.
  ImGui::SetNextWindowPos({0, 0}, ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSize({std::min(360.0f, w * 0.3f), h * 0.62f}, ImGuiCond_FirstUseEver);
  // End() must follow Begin() even when that returns false for a collapsed window; the tab calls
  // below are ended only when they returned true.
  if (ImGui::Begin("Objects")) edited |= ObjectTree(rt);
  ImGui::End();

  // In a 1600 by 1000 view this is min(480, 640) = 480: the fields stand at x 1120, and the run
  // window takes the 1120 by 380 left below the tree.
  const float fieldsWidth = std::min(480.0f, w * 0.4f);
  ImGui::SetNextWindowPos({w - fieldsWidth, 0}, ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSize({fieldsWidth, h}, ImGuiCond_FirstUseEver);
  if (ImGui::Begin("Selected")) edited |= SelectedObject();
  ImGui::End();

  ImGui::SetNextWindowPos({0, h * 0.62f}, ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSize({w - fieldsWidth, h * 0.38f}, ImGuiCond_FirstUseEver);
  if (ImGui::Begin("Run")) {
    if (ImGui::BeginTabBar("run")) {
      if (ImGui::BeginTabItem("Frame")) {
        FrameTimes(profile);
        ImGui::EndTabItem();
      }
      if (ImGui::BeginTabItem("Store")) {
        StoreKeys();
        ImGui::EndTabItem();
      }
      if (ImGui::BeginTabItem("Log")) {
        LogLines();
        ImGui::EndTabItem();
      }
      ImGui::EndTabBar();
    }
  }
  ImGui::End();
  // A request to reveal the selection lasts one drawn frame; kept longer, it would reopen its
  // parents and pull the scroll back each time.
  reveal_ = false;
  return edited;
}

// ---- objects -------------------------------------------------------------------

bool DevToolsPanels::ObjectTree(Runtime& rt) {
  ImGui::SetNextItemWidth(-1);
  ImGui::InputTextWithHint("##filter", "filter by name", treeFilter_, sizeof treeFilter_);
  ImGui::TextColored(kDimmed, "scene %s, %zu roots", rt.activeSceneName().c_str(), rt.roots().size());
  bool edited = false;
  if (ImGui::BeginChild("tree")) {
    for (const auto& root : rt.roots())
      if (AnyMatches(*root, treeFilter_)) edited |= TreeNode(*root);
  }
  ImGui::EndChild();
  return edited;
}

bool DevToolsPanels::TreeNode(GameObject& o) {
  bool edited = false;
  // Names may repeat among siblings, the address does not, so each row's checkbox and open state
  // stay its own.
  ImGui::PushID(&o);
  bool active = o.activeSelf();
  if (ImGui::Checkbox("##active", &active)) {
    o.SetActive(active);
    edited = true;
  }
  ImGui::SameLine();
  GameObject* chosen = selected_.get();
  ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
  if (chosen == &o) flags |= ImGuiTreeNodeFlags_Selected;
  if (o.children().empty()) flags |= ImGuiTreeNodeFlags_Leaf;
  if (reveal_ && IsAncestorOf(o, chosen)) ImGui::SetNextItemOpen(true);
  // A node that fails the filter itself is usually here for a match below it, so it is opened to
  // show that match.
  if (treeFilter_[0] && !Contains(o.name(), treeFilter_)) ImGui::SetNextItemOpen(true);
  if (!o.activeInHierarchy()) ImGui::PushStyleColor(ImGuiCol_Text, kDimmed);
  const bool expanded = ImGui::TreeNodeEx(o.name().c_str(), flags);
  // Must give the same answer as the check before the push, or the colour stack is left
  // unbalanced; the switch above has already acted by then.
  if (!o.activeInHierarchy()) ImGui::PopStyleColor();
  // A click on the arrow only folds the node. reveal_ is cleared after selecting, so a pick in the
  // tree does not make it scroll.
  if (ImGui::IsItemClicked() && !ImGui::IsItemToggledOpen()) Select(&o), reveal_ = false;
  if (reveal_ && chosen == &o) ImGui::SetScrollHereY(0.3f);
  if (expanded) {
    for (const auto& child : o.children())
      if (AnyMatches(*child, treeFilter_) || Contains(o.name(), treeFilter_)) edited |= TreeNode(*child);
    ImGui::TreePop();
  }
  ImGui::PopID();
  return edited;
}

bool DevToolsPanels::SelectedObject() {
  GameObject* o = selected_.get();
  if (!o) {
    ImGui::TextColored(kDimmed, "Pick an object in the tree.");
    return false;
  }
  ImGui::TextUnformatted(o->path().c_str());
  bool edited = false;
  bool active = o->activeSelf();
  if (ImGui::Checkbox("active", &active)) {
    o->SetActive(active);
    edited = true;
  }
  if (!o->activeInHierarchy()) {
    ImGui::SameLine();
    ImGui::TextColored(kDimmed, "(inactive in the hierarchy)");
  }
  const Vec3 p = o->transform().position();
  ImGui::Text("position %.2f, %.2f, %.2f", p.x, p.y, p.z);
  ImGui::Separator();
  // Tells apart components of the same type, whose headers and fields have the same labels.
  int index = 0;
  for (const auto& c : o->components())
    if (c && c->alive()) edited |= ComponentFields(*c, index++);
  return edited;
}

bool DevToolsPanels::ComponentFields(Component& c, int index) {
  ImGui::PushID(index);
  bool edited = false;
  const bool shown = ImGui::CollapsingHeader(c.typeName(), ImGuiTreeNodeFlags_DefaultOpen | ImGuiTreeNodeFlags_AllowItemOverlap);
  ImGui::SameLine(ImGui::GetWindowContentRegionMax().x - 24);
  bool enabled = c.enabled();
  if (ImGui::Checkbox("##enabled", &enabled)) {
    c.SetEnabled(enabled);
    edited = true;
  }
  if (shown) {
    const nlohmann::json fields = DumpFields(c);
    // The address serves only as an identity, so that equal field names on different components
    // keep their own typed text and refusals.
    const std::string owner = std::to_string(reinterpret_cast<uintptr_t>(&c));
    for (auto it = fields.begin(); it != fields.end(); ++it) {
      const std::string& name = it.key();
      const std::string key = owner + "/" + name;
      ImGui::PushID(name.c_str());
      auto apply = [&](const std::string& valueText) {
        std::string error;
        // The name is escaped but the typed text goes in as it is: speed and 2.5 give {"speed":
        // 2.5}, and a string needs its quotes. Text that is refused leaves its error in refusals_
        // until a later edit of the field is accepted.
        const std::string edit = "{" + nlohmann::json(name).dump() + ": " + valueText + "}";
        if (SceneLoader::ApplyFields(c, edit, std::string(c.typeName()) + " (inspector)", error)) {
          refusals_.erase(key);
          edited = true;
        } else {
          refusals_[key] = error;
        }
      };
      if (it->is_boolean()) {
        bool v = it->get<bool>();
        if (ImGui::Checkbox(name.c_str(), &v)) apply(v ? "true" : "false");
      } else {
        auto typed = typing_.find(key);
        // `text` is made anew every frame, so unfinished typing is taken from typing_; the live
        // value would otherwise replace it.
        std::string text = typed != typing_.end() ? typed->second : FieldText(*it);
        ImGui::SetNextItemWidth(ImGui::GetContentRegionAvail().x * 0.68f);
        if (ImGui::InputText(name.c_str(), &text, ImGuiInputTextFlags_EnterReturnsTrue)) {
          apply(text);
          typing_.erase(key);
        } else if (ImGui::IsItemActive()) {
          typing_[key] = text;
        } else {
          // Leaving the box without Enter drops the typed text, and the live value shows again
          // next frame.
          typing_.erase(key);
        }
      }
      if (auto refused = refusals_.find(key); refused != refusals_.end()) {
        ImGui::PushTextWrapPos();
        ImGui::TextColored(kRefused, "%s", refused->second.c_str());
        ImGui::PopTextWrapPos();
      }
      ImGui::PopID();
    }
    if (fields.empty()) ImGui::TextColored(kDimmed, "no fields");
  }
  ImGui::PopID();
  return edited;
}

// ---- the run ---------------------------------------------------------------------

void DevToolsPanels::StoreKeys() {
  ImGui::SetNextItemWidth(240);
  ImGui::InputTextWithHint("##storefilter", "filter by key", storeFilter_, sizeof storeFilter_);
  const auto entries = KeyValueStore::Current().Entries();
  ImGui::SameLine();
  ImGui::TextColored(kDimmed, "%zu keys in %s", entries.size(), KeyValueStore::Current().Path().c_str());
  if (ImGui::BeginTable("store", 3, ImGuiTableFlags_RowBg | ImGuiTableFlags_ScrollY | ImGuiTableFlags_BordersInnerV)) {
    ImGui::TableSetupColumn("key");
    ImGui::TableSetupColumn("type", ImGuiTableColumnFlags_WidthFixed, 50);
    ImGui::TableSetupColumn("value");
    ImGui::TableHeadersRow();
    for (const auto& e : entries) {
      if (!Contains(e.key, storeFilter_)) continue;
      ImGui::TableNextRow();
      ImGui::TableNextColumn();
      ImGui::TextUnformatted(e.key.c_str());
      ImGui::TableNextColumn();
      const bool isFloat = e.type == KeyValueStore::ValueType::Float;
      ImGui::TextUnformatted(isFloat ? "float" : "int");
      ImGui::TableNextColumn();
      if (isFloat) ImGui::Text("%g", e.floatValue);
      else ImGui::Text("%d", e.intValue);
    }
    ImGui::EndTable();
  }
}

void DevToolsPanels::LogLines() {
  ImGui::Checkbox("debug", &showDebug_);
  ImGui::SameLine();
  ImGui::Checkbox("warnings", &showWarnings_);
  ImGui::SameLine();
  ImGui::Checkbox("errors", &showErrors_);
  ImGui::SameLine();
  ImGui::SetNextItemWidth(-1);
  ImGui::InputTextWithHint("##logfilter", "filter by text", logFilter_, sizeof logFilter_);
  if (ImGui::BeginChild("log", {0, 0}, true)) {
    for (const LogLine& line : Log::Lines()) {
      // Any level besides debug and warning follows the errors switch.
      const bool shown = line.level == LogLevel::Debug ? showDebug_ : line.level == LogLevel::Warning ? showWarnings_ : showErrors_;
      if (!shown || !Contains(line.text, logFilter_)) continue;
      if (line.level == LogLevel::Error) ImGui::TextColored(kRefused, "error  %s", line.text.c_str());
      else if (line.level == LogLevel::Warning) ImGui::TextColored(kWarning, "warn   %s", line.text.c_str());
      else ImGui::TextColored(kDimmed, "debug  %s", line.text.c_str());
    }
    // Follows new lines only while the view is already at the end, so scrolling up to read holds
    // still.
    if (ImGui::GetScrollY() >= ImGui::GetScrollMaxY()) ImGui::SetScrollHereY(1.0f);
  }
  ImGui::EndChild();
}

void DevToolsPanels::FrameTimes(const FrameProfile& profile) {
  const auto total = profile.Series(FrameProfile::Part(FrameProfile::kParts));
  // One scale for all the plots, so their heights can be compared; starting at 1 ms keeps it above
  // zero before any frame is recorded.
  float top = 1;
  for (float v : total) top = std::max(top, v);
  // With no frames recorded the mean is 0, which avoids dividing by zero here and in the rate
  // below. A mean of 20 ms reads as 50 per second.
  const float mean = profile.frames() ? [&] {
    float s = 0;
    for (int age = 0; age < profile.frames(); ++age) s += profile.TotalMilliseconds(age);
    return s / float(profile.frames());
  }()
                                      : 0;
  ImGui::Text("frame %.2f ms (mean of the last %d frames: %.2f ms, %.0f per second)", profile.TotalMilliseconds(0),
              profile.frames(), mean, mean > 0 ? 1000 / mean : 0);
  const float width = ImGui::GetContentRegionAvail().x;
  ImGui::PlotLines("##total", total.data(), int(total.size()), 0, "whole frame", 0, top, {width, 60});
  // One colour per part, in order. A part added without one here would get an all-zero colour,
  // which is fully transparent.
  static const ImVec4 colours[FrameProfile::kParts] = {
      {0.45f, 0.75f, 1, 1}, {1, 0.6f, 0.3f, 1}, {0.5f, 0.9f, 0.5f, 1}, {0.9f, 0.5f, 0.9f, 1}, {1, 0.85f, 0.4f, 1}};
  const float parts = float(int(FrameProfile::kParts));
  // Leaves 8 pixels between neighbours: five parts in a width of 632 get (632 - 32) / 5 = 120
  // each.
  const float each = (width - 8 * (parts - 1)) / parts;
  for (int p = 0; p < FrameProfile::kParts; ++p) {
    const auto part = FrameProfile::Part(p);
    const auto series = profile.Series(part);
    if (p) ImGui::SameLine();
    ImGui::BeginGroup();
    ImGui::TextColored(colours[p], "%s %.2f ms", FrameProfile::Name(part), profile.MeanMilliseconds(part));
    ImGui::PushStyleColor(ImGuiCol_PlotLines, colours[p]);
    ImGui::PushID(p);
    ImGui::PlotLines("##part", series.data(), int(series.size()), 0, nullptr, 0, top, {each, 70});
    ImGui::PopID();
    ImGui::PopStyleColor();
    ImGui::EndGroup();
  }
}

}  // namespace lf::platform
