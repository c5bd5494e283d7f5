/*
 * Turns scene JSON into a tree of GameObjects, and sets fields of a live component from the same
 * kind of JSON. Builder walks the document, creating objects and components and setting plain
 * values, and queues each component's references until the whole tree exists. JsonReader serves
 * both steps by posing as the Fields visitor that a component's Reflect fills itself from. A fault
 * throws LoadError from wherever it is found, and the public methods turn it into a false result
 * with a message. The queue points into the parsed scene and prefab JSON, so both must stay in
 * place until references are resolved.
 */
#include "platform/core/SceneLoader.h"

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>

#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Fields.h"
#include "platform/core/JsonText.h"
#include "platform/core/Layers.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneOrigins.h"
#include "platform/core/TextFile.h"

namespace lf::platform {

using json = nlohmann::json;

// A friend of GameObject: the builder links objects before they are owned
// by the runtime, without any lifecycle hook running.
struct SceneLinker {
  // Sets only the child's side of the link. The parent does not list the child until Adopt, so
  // both calls are needed for a complete link, and Adopt relies on Link having come first.
  static void Link(GameObject& child, GameObject* parent) {
    child.parent_ = parent;
    child.runtime().StructureChanged();
  }
  static void Adopt(GameObject& parent, std::unique_ptr<GameObject> child) {
    parent.children_.push_back(std::move(child));
  }
};

namespace {

struct LoadError {
  std::string message;
};

// Roots count as depth 1, so an object at depth 50 is accepted and its child at 51 is refused.
constexpr int kMaxObjectDepth = 50;
constexpr size_t kMaxPrefabDepth = 16;

std::string Describe(const json& v) { return DescribeJson(v); }

// Where a node came from, for messages: "scenes/Level.json: /objects/0/name".
struct Origin {
  std::string file;
  std::string path;
  std::string At(std::string_view key) const { return path + "/" + std::string(key); }
};

// Does not return, so callers may use a value right after checking it. An empty path, the top of
// the document, is printed as "/".
[[noreturn]] void Fail(const Origin& o, const std::string& what) {
  throw LoadError{o.file + ": " + (o.path.empty() ? "/" : o.path) + ": " + what};
}

enum class Pass { Values, References };

// Reads one component's (or record's) fields from JSON, through its
// reflection table. The value pass sets plain values and checks every key;
// the reference pass, run once every object exists, resolves references.
class JsonReader final : public Fields {
 public:
  using Resolve = std::function<GameObject*(std::string_view path)>;

  // Keeps a pointer to the node, so the JSON must outlive the reader. The resolve callback is
  // called in the reference pass only, which is why value readers can pass nullptr.
  JsonReader(const json& node, Origin origin, Pass pass, Resolve resolve)
      : pass_(pass), resolve_(std::move(resolve)) {
    stack_.push_back({&node, std::move(origin), {}});
  }

  // Keys of the top node that no field claimed.
  void CheckAllKnown(const std::set<std::string>& ignored) {
    // Works on the innermost frame and the keys Node has marked there, so it must run after the
    // fields were visited and before that frame is popped.
    Frame& f = stack_.back();
    if (!f.node->is_object()) return;
    for (auto it = f.node->begin(); it != f.node->end(); ++it)
      if (!f.seen.count(it.key()) && !ignored.count(it.key())) Fail(f.origin, "unknown field \"" + it.key() + "\"");
  }

  void field(std::string_view name, bool& v) override {
    if (auto n = Value(name)) {
      if (!n->node->is_boolean()) Expected(*n, "true or false");
      v = n->node->get<bool>();
    }
  }
  void field(std::string_view name, int& v) override {
    if (auto n = Value(name)) {
      const json& j = *n->node;
      // The JSON library stores 2.0 as a floating-point number, so it is refused here even though
      // its value is whole.
      if (!j.is_number_integer()) Expected(*n, "a whole number");
      if (!JsonToInt(j, v)) Expected(*n, "a 32-bit whole number");
    }
  }
  void field(std::string_view name, float& v) override {
    if (auto n = Value(name)) {
      if (!n->node->is_number()) Expected(*n, "a number");
      if (!JsonToFloat(*n->node, v)) Expected(*n, "a number within the float range");
    }
  }
  void field(std::string_view name, std::string& v) override {
    if (auto n = Value(name)) {
      if (!n->node->is_string()) Expected(*n, "a text");
      v = n->node->get<std::string>();
    }
  }
  void field(std::string_view name, Vec2& v) override {
    if (auto n = Value(name)) ReadNumbers(*n, &v.x, 2);
  }
  void field(std::string_view name, Vec3& v) override {
    if (auto n = Value(name)) ReadNumbers(*n, &v.x, 3);
  }
  void field(std::string_view name, Vec4& v) override {
    auto n = Value(name);
    if (!n) return;
    if (n->node->is_string()) {
      if (!ParseHexColor(n->node->get<std::string>(), v)) Expected(*n, "a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
      return;
    }
    ReadNumbers(*n, &v.x, 4);
  }
  void field(std::string_view name, MethodArg& v) override {
    auto n = Value(name);
    if (!n) return;
    const json& j = *n->node;
    // The order of the tests matters: is_number is also true for integers, so the integer test
    // comes first and 3 stays an int while 3.0 becomes a float. A null gives monostate, which
    // SceneEvent::Invoke takes as "use the caller's argument".
    if (j.is_null()) v = std::monostate{};
    else if (j.is_boolean()) v = j.get<bool>();
    else if (j.is_number_integer()) {
      int i = 0;
      if (!JsonToInt(j, i)) Expected(*n, "a 32-bit whole number");
      v = i;
    } else if (j.is_number()) {
      float f = 0;
      if (!JsonToFloat(j, f)) Expected(*n, "a number within the float range");
      v = f;
    }
    else if (j.is_string()) v = j.get<std::string>();
    else Expected(*n, "null, true/false, a number or a text");
  }
  // Asks Node rather than Value so that the value pass also marks the key as seen and refuses a
  // wrong JSON type. The path itself is looked up only in the reference pass, when the object it
  // names can be found whatever its place in the file.
  void field(std::string_view name, RefSlot& slot) override {
    auto n = Node(name);
    if (!n) return;
    const json& j = *n->node;
    if (!j.is_null() && !j.is_string()) Expected(*n, "an object path or null");
    if (pass_ != Pass::References) return;
    if (j.is_null()) {
      slot.Assign(nullptr);
      return;
    }
    std::string path = j.get<std::string>();
    if (std::string why = PathProblem(path, slot); !why.empty()) Fail(n->origin, why);
    GameObject* target = resolve_(path);
    if (!target) Fail(n->origin, "dangling reference: no object \"" + path + "\"");
    // Assign refuses an object that cannot supply what the slot holds, such as one without the
    // component type wanted, and the message names that type.
    if (!slot.Assign(target)) Fail(n->origin, "object \"" + path + "\" has no " + slot.targetType());
  }
  void field(std::string_view name, ListSlot& slot) override {
    auto n = Node(name);
    if (!n) return;
    if (!n->node->is_array()) Expected(*n, "a list");
    const json& arr = *n->node;
    // Only the value pass sizes the list. An overridden prefab component is queued once for the
    // prefab's JSON and again for the instance's: if the prefab lists 3 elements and the instance
    // 2, the list now has 2, so the prefab's entry is skipped and the instance's own entry fills
    // it.
    if (pass_ == Pass::Values) slot.Resize(arr.size());
    else if (slot.Size() != arr.size()) return;  // replaced by a later override
    for (size_t i = 0; i < arr.size(); ++i) {
      stack_.push_back({&arr[i], {n->origin.file, n->origin.At(std::to_string(i))}, {}});
      slot.VisitElement(i, *this);
      stack_.pop_back();
    }
  }
  void field(std::string_view name, RecordSlot& slot) override {
    auto n = Node(name);
    if (!n) return;
    if (!n->node->is_object()) Expected(*n, "an object");
    stack_.push_back({n->node, n->origin, {}});
    slot.Visit(*this);
    // Must stay limited to the value pass. In the reference pass Value returns before marking
    // anything, so plain fields would look unknown.
    if (pass_ == Pass::Values) CheckAllKnown({});
    stack_.pop_back();
  }
  void field(std::string_view name, AssetSlot& slot) override {
    auto n = Value(name);
    if (!n) return;
    const json& j = *n->node;
    if (j.is_null()) {
      slot.Clear();
      return;
    }
    if (!j.is_string()) Expected(*n, std::string("the name of a ") + slot.kind() + " or null");
    std::string error;
    if (!slot.Load(j.get<std::string>(), error)) Fail(n->origin, error);
  }

 private:
  // One level of nesting being read: the top node, a list element or a record. The node is
  // borrowed from the document, and seen holds the keys that fields have claimed at this level.
  struct Frame {
    const json* node;
    Origin origin;
    std::set<std::string> seen;
  };

  // The node of a field, or none when the scene leaves it at its default.
  // Returned by value: reads nested inside the field ask for nodes too.
  std::optional<Frame> Node(std::string_view name) {
    Frame& top = stack_.back();
    // An empty name means the current node itself, which lets a frame whose node is a bare number
    // or text be read like a field. No key is marked, as none was looked up.
    if (name.empty()) return Frame{top.node, top.origin, {}};
    if (!top.node->is_object()) return std::nullopt;
    auto it = top.node->find(name);
    if (it == top.node->end()) return std::nullopt;
    top.seen.insert(std::string(name));
    return Frame{&*it, {top.origin.file, top.origin.At(name)}, {}};
  }
  // Like Node, but plain values are only read in the value pass.
  std::optional<Frame> Value(std::string_view name) {
    if (pass_ != Pass::Values) return std::nullopt;
    return Node(name);
  }
  // Paths name objects segment by segment; an empty segment ("Player/",
  // "A//B") is a typo, and "." as a whole object is the referring object
  // itself, which no object reference wants.
  static std::string PathProblem(const std::string& path, const RefSlot& slot) {
    if (path.empty()) return "expected an object path, got \"\"";
    for (size_t start = 0;;) {
      size_t slash = path.find('/', start);
      // A slash found right at the start of a segment means the segment is empty. In "A//B" the
      // second search starts at 2 and finds a slash at 2. The check further down catches a
      // trailing slash: after "Player/" the next start is 7, the length of the text.
      if (slash == start) return "object path \"" + path + "\" has an empty part";
      if (slash == std::string::npos) break;
      start = slash + 1;
      if (start == path.size()) return "object path \"" + path + "\" has an empty part";
    }
    // For a slot of a component type "." stays valid, as it asks for a component on the referring
    // object.
    if (path == "." && slot.targetType() == "GameObject")
      return "object path \".\" is the referring object itself; name the object meant";
    return {};
  }
  [[noreturn]] void Expected(const Frame& n, const std::string& what) {
    Fail(n.origin, "expected " + what + ", got " + Describe(*n.node));
  }
  // The caller must pass a pointer to count consecutive floats. A list of another length is
  // refused before anything is written.
  void ReadNumbers(const Frame& n, float* out, size_t count) {
    const json& j = *n.node;
    if (!j.is_array() || j.size() != count) Expected(n, "a list of " + std::to_string(count) + " numbers");
    for (size_t i = 0; i < count; ++i)
      if (!JsonToFloat(j[i], out[i]))
        Expected(n, "a list of " + std::to_string(count) + " numbers within the float range");
  }
  static bool ParseHexColor(const std::string& s, Vec4& out) {
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    float c[4] = {1, 1, 1, 1};
    // Each turn reads two digits starting at 1 + 2i. "#FF8000" has 7 characters, so i runs from 0
    // to 2 and alpha keeps its default of 1; with 9 characters a fourth turn sets it. "80" gives 8
    // * 16 + 0 = 128, stored as 128 / 255, about 0.502.
    for (size_t i = 0; i * 2 + 1 < s.size(); ++i) {
      unsigned v = 0;
      for (size_t k = 1 + i * 2; k < 3 + i * 2; ++k) {
        char ch = s[k];
        int d = (ch >= '0' && ch <= '9') ? ch - '0' : (ch >= 'a' && ch <= 'f') ? ch - 'a' + 10
                : (ch >= 'A' && ch <= 'F') ? ch - 'A' + 10 : -1;
        if (d < 0) return false;
        v = v * 16 + unsigned(d);
      }
      c[i] = float(v) / 255.0f;
    }
    out = {c[0], c[1], c[2], c[3]};
    return true;
  }

  Pass pass_;
  Resolve resolve_;
  std::vector<Frame> stack_;
};

// One component whose references wait for the whole scene to exist.
struct PendingReferences {
  Ref<Component> component;
  // Points into the scene document or into a prefab kept in prefabs_.
  const json* node;
  Origin origin;
};

// Holds the state of a single load: the queue of references, the parsed prefabs and the chain of
// prefabs being built. LoadText makes a new one each time, so a prefab file is read at most once
// per load and read afresh by the next.
class Builder {
 public:
  explicit Builder(Runtime& runtime) : runtime_(runtime), origins_(runtime.Get<SceneOrigins>()) {}

  void BuildScene(const json& doc, const std::string& file, std::vector<std::unique_ptr<GameObject>>& out) {
    Origin root{file, ""};
    if (!doc.is_object()) Fail(root, "expected an object with \"objects\"");
    for (auto it = doc.begin(); it != doc.end(); ++it)
      if (it.key() != "objects") Fail(root, "unknown key \"" + it.key() + "\"");
    auto objects = doc.find("objects");
    if (objects == doc.end() || !objects->is_array()) Fail(root, "expected \"objects\" to be a list");
    // Resolve searches this list, because the new objects do not belong to the runtime yet and
    // cannot be found through it.
    roots_ = &out;
    for (size_t i = 0; i < objects->size(); ++i)
      out.push_back(Build((*objects)[i], {file, "/objects/" + std::to_string(i)}, nullptr, 1));
    // Runs after the last root is built, so an object may refer to one further down the file. The
    // order of the queue matters too: a prefab's entry comes before the entry of the instance
    // overriding it, so the instance's reference is assigned last and wins.
    for (auto& p : pending_) ResolveReferences(p);
  }

 private:
  // depth: of the object in the hierarchy being built, roots at 1.
  std::unique_ptr<GameObject> Build(const json& j, const Origin& origin, GameObject* parent, int depth) {
    if (!j.is_object()) Fail(origin, "expected an object");
    if (depth > kMaxObjectDepth)
      Fail(origin, "objects nest deeper than " + std::to_string(kMaxObjectDepth) + " levels");
    std::unique_ptr<GameObject> owned;
    bool fromPrefab = false;
    if (auto p = j.find("prefab"); p != j.end()) {
      if (!p->is_string()) Fail({origin.file, origin.At("prefab")}, "expected the name of a prefab");
      // The prefab's root becomes this object rather than a child of it, so it is built with the
      // same parent and depth. Apply below then lays the instance's own keys over what the prefab
      // set.
      owned = BuildPrefab(p->get<std::string>(), {origin.file, origin.At("prefab")}, parent, depth);
      fromPrefab = true;
    } else {
      owned = std::make_unique<GameObject>(runtime_, "GameObject");
      SceneLinker::Link(*owned, parent);
    }
    Apply(*owned, j, origin, fromPrefab, depth);
    return owned;
  }

  std::unique_ptr<GameObject> BuildPrefab(const std::string& name, const Origin& where, GameObject* parent,
                                          int depth) {
    std::string why;
    // The name is checked before it becomes part of a file path, which keeps the lookup inside the
    // prefabs folder.
    if (!Assets::CheckName(name, why)) Fail(where, "prefab name \"" + name + "\" " + why);
    // The chain holds only prefabs still being built, so using one prefab twice side by side is
    // fine, while meeting it again inside itself is refused. If Guard contains Door and Door
    // contains Guard, the message shows "Guard -> Door -> Guard".
    if (std::find(prefabChain_.begin(), prefabChain_.end(), name) != prefabChain_.end())
      Fail(where, "prefab \"" + name + "\" includes itself: " + Chain(name));
    // Counts the prefabs already open around this one: with 15 open the 16th is accepted, with 16
    // open the next is refused.
    if (prefabChain_.size() >= kMaxPrefabDepth)
      Fail(where, "prefabs nest deeper than " + std::to_string(kMaxPrefabDepth) + " levels: " + Chain(name));
    const std::string file = "prefabs/" + name + ".json";
    auto it = prefabs_.find(name);
    if (it == prefabs_.end()) {
      std::string text;
      if (!ReadTextFile(Runtime::ContentRoot() + "/" + file, text, why))
        Fail(where, "no prefab \"" + name + "\" (" + file + ": " + why + ")");
      json parsed;
      if (!ParseJsonText(text, file, parsed, why)) throw LoadError{why};
      // The parsed JSON stays in the map for the rest of the load. Later instances reuse it, and
      // queued references hold pointers into it, so entries must not be removed or replaced before
      // they are resolved.
      it = prefabs_.emplace(name, std::make_unique<json>(std::move(parsed))).first;
    }
    // A throw in Build skips the pop below. That does no harm, since the fault ends the load and
    // the Builder goes with it.
    prefabChain_.push_back(name);
    auto built = Build(*it->second, {file, ""}, parent, depth);
    prefabChain_.pop_back();
    return built;
  }

  std::string Chain(const std::string& next) const {
    std::string s;
    for (const auto& p : prefabChain_) s += p + " -> ";
    return s + next;
  }

  // Lays the keys of one JSON object over o. With overriding set, o already has a prefab's
  // contents, and components and children are matched against those before new ones are added. A
  // key that is absent changes nothing: a new object keeps its default, an instance keeps the
  // prefab's value.
  void Apply(GameObject& o, const json& j, const Origin& origin, bool overriding, int depth) {
    static const std::set<std::string> keys = {"name",  "active",   "tag",        "layer",   "position",
                                               "rotation", "scale", "prefab", "components", "children"};
    for (auto it = j.begin(); it != j.end(); ++it)
      if (!keys.count(it.key())) Fail(origin, "unknown key \"" + it.key() + "\"");
    // Runs once for each layer of JSON applied to the object, so for an instance it is called with
    // the prefab's file first and the instance's after it.
    if (origins_) origins_->Record(&o, origin.file, origin.path);

    if (auto v = j.find("name"); v != j.end()) {
      // References split paths at '/', so an object with a slash in its name could not be reached
      // by path.
      if (!v->is_string() || v->get<std::string>().empty() || v->get<std::string>().find('/') != std::string::npos)
        Fail({origin.file, origin.At("name")}, "expected a name without '/', got " + Describe(*v));
      o.SetName(v->get<std::string>());
    }
    if (auto v = j.find("active"); v != j.end()) {
      if (!v->is_boolean()) Fail({origin.file, origin.At("active")}, "expected true or false");
      o.SetActive(v->get<bool>());
    }
    if (auto v = j.find("tag"); v != j.end()) {
      if (!v->is_string()) Fail({origin.file, origin.At("tag")}, "expected a text");
      o.tag = v->get<std::string>();
    }
    if (auto v = j.find("layer"); v != j.end()) o.layer = ReadLayer(*v, {origin.file, origin.At("layer")});
    Transform& t = o.transform();
    if (auto v = j.find("position"); v != j.end()) t.SetLocalPosition(ReadVec3(*v, {origin.file, origin.At("position")}));
    if (auto v = j.find("rotation"); v != j.end())
      t.SetLocalEulerAngles(ReadVec3(*v, {origin.file, origin.At("rotation")}));
    if (auto v = j.find("scale"); v != j.end()) t.SetLocalScale(ReadVec3(*v, {origin.file, origin.At("scale")}));

    if (auto v = j.find("components"); v != j.end()) {
      Origin co{origin.file, origin.At("components")};
      if (!v->is_array()) Fail(co, "expected a list of components");
      // In an override the n-th entry of a type is the n-th component of
      // that type the object has (a second collider is a second collider,
      // not new values for the first).
      std::map<std::string, int> ofType;
      // The map counts the entries of each type seen so far. An override listing BoxCollider,
      // AudioSource, BoxCollider passes 0, 0 and 1. A malformed entry passes 0 and is then
      // reported by ApplyComponent.
      for (size_t i = 0; i < v->size(); ++i) {
        const json& cj = (*v)[i];
        const auto t = cj.is_object() ? cj.find("type") : cj.end();
        const int n = (t != cj.end() && t->is_string()) ? ofType[t->get<std::string>()]++ : 0;
        ApplyComponent(o, cj, {co.file, co.At(std::to_string(i))}, overriding, n);
      }
    }
    if (auto v = j.find("children"); v != j.end()) {
      Origin ch{origin.file, origin.At("children")};
      if (!v->is_array()) Fail(ch, "expected a list of objects");
      for (size_t i = 0; i < v->size(); ++i) {
        const json& cj = (*v)[i];
        Origin co{ch.file, ch.At(std::to_string(i))};
        // Children are matched by name only when overriding. In a plain object, two children with
        // the same name stay two objects.
        GameObject* existing = nullptr;
        if (overriding && cj.is_object())
          if (auto n = cj.find("name"); n != cj.end() && n->is_string()) existing = FindChild(o, n->get<std::string>());
        if (existing) {
          // Merging into an existing child goes straight to Apply and so bypasses the depth check
          // in Build, hence the same check here.
          if (depth + 1 > kMaxObjectDepth)
            Fail(co, "objects nest deeper than " + std::to_string(kMaxObjectDepth) + " levels");
          Apply(*existing, cj, co, true, depth + 1);
        } else {
          auto child = Build(cj, co, &o, depth + 1);
          // Build has already set the child's parent, so only the parent's list is left to fill.
          // If Build throws, the unfinished child is destroyed without o having listed it.
          SceneLinker::Adopt(o, std::move(child));
        }
      }
    }
  }

  // Finds or adds the component an entry stands for, then sets its plain values and queues its
  // references. Everything is checked against the type's reflected fields, so a misspelled key
  // fails the load instead of being dropped.
  void ApplyComponent(GameObject& o, const json& j, const Origin& origin, bool overriding, int occurrence) {
    if (!j.is_object()) Fail(origin, "expected a component object");
    auto type = j.find("type");
    if (type == j.end() || !type->is_string()) Fail(origin, "expected \"type\" to name a component type");
    std::string typeName = type->get<std::string>();
    const ComponentType* info = ComponentRegistry::Find(typeName);
    if (!info) Fail({origin.file, origin.At("type")}, "unknown component type \"" + typeName + "\"");

    Component* c = nullptr;
    if (overriding) {
      int n = 0;
      // n advances only on components of the same type, because the name is compared first. For
      // occurrence 1 the first match compares 0 and the second compares 1 and is taken. If the
      // object has too few, the loop finds nothing and a new component is added below.
      for (const auto& existing : o.components())
        if (typeName == existing->typeName() && n++ == occurrence) {
          c = existing.get();
          break;
        }
    }
    if (!c) c = o.AddComponent(info->create());
    if (origins_) origins_->Record(c, origin.file, origin.path);

    if (auto e = j.find("enabled"); e != j.end()) {
      if (!e->is_boolean()) Fail({origin.file, origin.At("enabled")}, "expected true or false");
      c->SetEnabled(e->get<bool>());
    }
    JsonReader reader(j, origin, Pass::Values, nullptr);
    c->Reflect(reader);
    // These two keys are read by this method and not by Reflect, so no field claims them and they
    // must be exempted.
    reader.CheckAllKnown({"type", "enabled"});
    // Runs before the references in this entry are resolved, so an override of it cannot count on
    // them here. On a component that an instance overrides it runs again after the new values are
    // set.
    c->OnAfterDeserialize();
    pending_.push_back({Ref<Component>(c), &j, origin});
  }

  // Visits the fields a second time with the same JSON, now assigning references. Relative paths
  // start at the object carrying the component. Unknown keys are not checked again, as the value
  // pass has done so.
  void ResolveReferences(PendingReferences& p) {
    Component* c = p.component.get();
    if (!c) return;
    GameObject* owner = &c->gameObject();
    JsonReader reader(*p.node, p.origin, Pass::References, [this, owner](std::string_view path) {
      return Resolve(path, owner);
    });
    c->Reflect(reader);
  }

  // Relative paths are followed from the referring object, others from the roots of the scene
  // being built. "Player/Camera" splits at 6 into the root "Player" and the rest "Camera", which
  // that root looks up. The first root with the name decides: if it lacks the rest of the path, a
  // later root of the same name is not tried.
  GameObject* Resolve(std::string_view path, GameObject* from) {
    if (path == "." || path.starts_with("./") || path.starts_with("../") || path == "..") return from->Find(path);
    size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (const auto& r : *roots_)
      if (r->name() == head) return slash == std::string_view::npos ? r.get() : r->Find(path.substr(slash + 1));
    return nullptr;
  }

  // Looks at direct children only. Among children sharing a name the first is returned.
  static GameObject* FindChild(GameObject& o, const std::string& name) {
    for (const auto& c : o.children())
      if (c->name() == name) return c.get();
    return nullptr;
  }

  static int ReadLayer(const json& v, const Origin& o) {
    if (v.is_number_integer()) {
      int l = 0;
      // JsonToInt runs first, so an integer too large for an int is refused before l is compared
      // with the range.
      if (!JsonToInt(v, l) || l < 0 || l >= Layer::Count) Fail(o, "layer " + Describe(v) + " is outside 0..31");
      return l;
    }
    // A name that is not a known layer falls through to the same failure as a value of the wrong
    // type.
    if (v.is_string())
      if (auto l = Layers::FromName(v.get<std::string>())) return *l;
    Fail(o, "expected a layer number or a layer name, got " + Describe(v));
  }
  static Vec3 ReadVec3(const json& v, const Origin& o) {
    Vec3 out;
    if (!v.is_array() || v.size() != 3 || !JsonToFloat(v[0], out.x) || !JsonToFloat(v[1], out.y) ||
        !JsonToFloat(v[2], out.z))
      Fail(o, "expected a list of 3 numbers within the float range, got " + Describe(v));
    return out;
  }

  Runtime& runtime_;
  SceneOrigins* origins_;  // filled when the runtime keeps them
  std::vector<std::unique_ptr<GameObject>>* roots_ = nullptr;
  std::vector<PendingReferences> pending_;
  std::map<std::string, std::unique_ptr<json>> prefabs_;
  std::vector<std::string> prefabChain_;  // the prefabs being built, outermost first
};

}  // namespace

bool SceneLoader::LoadScene(std::string_view name, std::vector<std::unique_ptr<GameObject>>& out, std::string& error) {
  std::string label = "scenes/" + std::string(name) + ".json";
  std::string text, why;
  if (!ReadTextFile(Runtime::ContentRoot() + "/" + label, text, why)) {
    error = label + (why == "no such file" ? ": no such scene file" : ": " + why);
    return false;
  }
  return LoadText(text, label, out, error);
}

bool SceneLoader::LoadText(std::string_view text, std::string_view label, std::vector<std::unique_ptr<GameObject>>& out,
                           std::string& error) {
  json doc;
  if (!ParseJsonText(text, label, doc, error)) {
    out.clear();
    return false;
  }
  try {
    // The temporary Builder lives until BuildScene returns, which keeps the parsed prefabs in
    // place while references are resolved.
    Builder(runtime_).BuildScene(doc, std::string(label), out);
    return true;
  } catch (const LoadError& e) {
    error = e.message;
  } catch (const json::exception& e) {
    // Every value is checked before it is read; this is the last guard.
    error = std::string(label) + ": " + e.what();
  }
  // Roots finished before the fault are already in out, so they are destroyed here rather than
  // handed over as half a scene.
  out.clear();
  return false;
}

bool SceneLoader::ApplyFields(Component& component, std::string_view fieldsText, std::string_view label,
                              std::string& error) {
  json doc;
  if (!ParseJsonText(fieldsText, label, doc, error)) return false;
  if (!doc.is_object()) {
    error = std::string(label) + ": expected an object of fields";
    return false;
  }
  GameObject& owner = component.gameObject();
  // Same split between relative and absolute paths as Builder::Resolve, and the two should be
  // changed together. Here absolute paths are looked up through the runtime, because the
  // component's scene is already running.
  auto resolve = [&owner](std::string_view path) -> GameObject* {
    if (path == "." || path == ".." || path.starts_with("./") || path.starts_with("../")) return owner.Find(path);
    return owner.runtime().Find(path);
  };
  const Origin origin{std::string(label), ""};
  // Both passes can run back to back, as the objects that references name already exist.
  auto apply = [&](Component& c) {
    JsonReader values(doc, origin, Pass::Values, nullptr);
    c.Reflect(values);
    // No key is exempted here, so "type" and "enabled" are refused unless the component reflects
    // fields with those names.
    values.CheckAllKnown({});
    JsonReader references(doc, origin, Pass::References, resolve);
    c.Reflect(references);
  };
  try {
    // A fault halfway through must leave nothing half set.
    if (const ComponentType* type = ComponentRegistry::Find(component.typeName())) {
      // The trial component belongs to no object, so its references are resolved from the live
      // component's owner through the captured callback. A bad value or a dangling path throws
      // here, before the live component is touched.
      std::unique_ptr<Component> trial = type->create();
      apply(*trial);
    }
    apply(component);
    // Comes after both passes, so unlike during a scene load the references from this edit are
    // already assigned when the hook runs.
    component.OnAfterDeserialize();
    return true;
  } catch (const LoadError& e) {
    error = e.message;
  } catch (const json::exception& e) {
    error = std::string(label) + ": " + e.what();
  }
  return false;
}

}  // namespace lf::platform
