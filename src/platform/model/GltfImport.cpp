// Reads glTF 2.0 files into Models. tinygltf parses the file; everything it
// hands back is checked here (indices, accessor ranges, node cycles) before
// it is used, so a broken file is an error message and never a bad read.
#include <tiny_gltf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <set>

#include <glm/gtx/matrix_decompose.hpp>

#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/model/Model.h"
#include "platform/render/MeshData.h"

namespace lf::platform {

namespace {

namespace fs = std::filesystem;

// Not derived from std::exception, so LoadFile catches it separately. The message leaves out the
// model's path, which LoadFile puts in front.
struct ImportError {
  std::string message;
};

[[noreturn]] void Fail(const std::string& message) { throw ImportError{message}; }

// Buffers may only come from the model's own folder.
struct Folder {
  // Expected absolute and normalised, as LoadFile sets it, because Holds compares it part by part
  // with the paths it is given.
  fs::path root;
  bool Holds(const std::string& path) const {
    const fs::path p = fs::path(path).lexically_normal();
    // Whole path components are compared, not characters: with root /a/m, the path /a/m2/x.bin is
    // refused although the text begins alike. Normalising first resolves "..", so /a/m/../x.bin
    // becomes /a/x.bin and is refused too.
    auto [r, q] = std::mismatch(root.begin(), root.end(), p.begin(), p.end());
    return r == root.end();
  }
};

// `user` is the Folder that LoadFile registers with the callbacks. A file outside it is reported
// as missing.
bool FileInFolder(const std::string& path, void* user) {
  return static_cast<Folder*>(user)->Holds(path) && tinygltf::FileExists(path, nullptr);
}

// Hands the path back as it came, with no expansion of things like "~", so the name that Holds
// judges is the name that gets opened.
std::string KeepPath(const std::string& path, void*) { return path; }

bool ReadInFolder(std::vector<unsigned char>* out, std::string* err, const std::string& path, void* user) {
  // Checked here again, so the rule does not depend on the loader having asked FileInFolder first.
  if (!static_cast<Folder*>(user)->Holds(path)) {
    if (err) *err += "\"" + path + "\" lies outside the model's folder\n";
    return false;
  }
  return tinygltf::ReadWholeFile(out, err, path, nullptr);
}

bool WriteNothing(std::string* err, const std::string&, const std::vector<unsigned char>&, void*) {
  if (err) *err += "models are never written\n";
  return false;
}

// Materials are flat colours here; images are not needed.
bool SkipImage(tinygltf::Image*, const int, std::string*, std::string*, int, int, const unsigned char*, int, void*) {
  // Returning true tells the loader that the image is dealt with; false would make the whole load
  // fail.
  return true;
}

// 0 marks a type that is not handled, MAT2 and MAT3 among them; Access turns it into an error.
int ComponentCount(int type) {
  switch (type) {
    case TINYGLTF_TYPE_SCALAR: return 1;
    case TINYGLTF_TYPE_VEC2: return 2;
    case TINYGLTF_TYPE_VEC3: return 3;
    case TINYGLTF_TYPE_VEC4: return 4;
    case TINYGLTF_TYPE_MAT4: return 16;
    default: return 0;
  }
}

// Bytes in one component. 0 marks a type that is not handled, such as double, and Access refuses
// it.
int ComponentSize(int componentType) {
  switch (componentType) {
    case TINYGLTF_COMPONENT_TYPE_BYTE:
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return 1;
    case TINYGLTF_COMPONENT_TYPE_SHORT:
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: return 2;
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
    case TINYGLTF_COMPONENT_TYPE_FLOAT: return 4;
    default: return 0;
  }
}

// Converts one parsed file into a Model. It keeps only a reference to the tinygltf model, which
// must outlive it, and reports bad data by throwing through Fail.
class Importer {
 public:
  explicit Importer(const tinygltf::Model& m) : m_(m) {}

  void Run(Model& out) {
    // Nodes must come first: Clip needs nodeOf_ and the final node names to build its track paths.
    Nodes(out);
    for (size_t i = 0; i < m_.animations.size(); ++i) out.clips.push_back(Clip(out, int(i)));
  }

 private:
  // The bytes of element `i` of accessor `index`, each checked to lie inside its buffer.
  struct View {
    // Points into the tinygltf buffer without copying, so a View is good only as long as m_ is
    // unchanged.
    const unsigned char* data = nullptr;
    size_t stride = 0;
    size_t count = 0;
    int componentType = 0;
    int components = 0;
    // Does no range check of its own; callers keep i below count, which Access has checked against
    // the buffer.
    const unsigned char* At(size_t i) const { return data + i * stride; }
  };

  // Follows accessor to buffer view to buffer, checking each index before using it. Floats and
  // Indices both read through here, so they can take the returned range as valid.
  View Access(int index, const std::string& what) const {
    if (index < 0 || size_t(index) >= m_.accessors.size()) Fail(Format("{}: no accessor {}", what, index));
    const tinygltf::Accessor& a = m_.accessors[size_t(index)];
    const std::string where = Format("{} (accessor {})", what, index);
    if (a.sparse.isSparse) Fail(where + ": sparse accessors are not supported");
    if (a.bufferView < 0 || size_t(a.bufferView) >= m_.bufferViews.size()) Fail(where + ": no buffer view");
    const tinygltf::BufferView& v = m_.bufferViews[size_t(a.bufferView)];
    if (v.buffer < 0 || size_t(v.buffer) >= m_.buffers.size()) Fail(where + ": no buffer");
    const tinygltf::Buffer& b = m_.buffers[size_t(v.buffer)];
    View out;
    out.componentType = a.componentType;
    out.components = ComponentCount(a.type);
    const int csize = ComponentSize(a.componentType);
    if (out.components == 0 || csize == 0) Fail(where + ": unsupported element type");
    const size_t element = size_t(out.components) * size_t(csize);
    // A stride of 0 means that the elements are packed tightly.
    out.stride = v.byteStride ? v.byteStride : element;
    out.count = a.count;
    if (out.stride < element) Fail(where + ": byte stride smaller than an element");
    // Written as a subtraction after the first test, because byteOffset + byteLength could wrap
    // round and pass.
    if (v.byteOffset > b.data.size() || v.byteLength > b.data.size() - v.byteOffset)
      Fail(where + ": buffer view runs past the end of its buffer");
    // An empty accessor has no last element, and count - 1 would wrap to a huge number.
    if (out.count > 0) {
      // Counted so that a huge count cannot wrap the sum round.
      if (a.byteOffset > v.byteLength || out.count - 1 > (v.byteLength - a.byteOffset) / out.stride)
        Fail(where + ": runs past the end of its buffer view");
      // The last element needs only its own bytes, not a full stride. Three float VEC3s at stride
      // 16 and offset 0 need 16 * 2 + 12 = 44 bytes, not 48.
      const size_t need = a.byteOffset + out.stride * (out.count - 1) + element;
      if (a.byteOffset > v.byteLength || need > v.byteLength) Fail(where + ": runs past the end of its buffer view");
    }
    out.data = b.data.data() + v.byteOffset + a.byteOffset;
    return out;
  }

  // Copies an accessor into a flat array, `components` floats per element. Integer data is
  // refused, normalised or not.
  std::vector<float> Floats(int index, int components, const std::string& what) const {
    View v = Access(index, what);
    if (v.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT || v.components != components)
      Fail(Format("{} (accessor {}): expected {} float{} per element", what, index, components, components > 1 ? "s" : ""));
    std::vector<float> out(v.count * size_t(components));
    // Copied with memcpy because the bytes in the file need not be aligned for a float.
    for (size_t i = 0; i < v.count; ++i) std::memcpy(&out[i * size_t(components)], v.At(i), sizeof(float) * size_t(components));
    // A NaN must be stopped here, since it compares false with everything and would slip past
    // later tests such as the key time order in Clip.
    for (float f : out)
      if (!std::isfinite(f)) Fail(Format("{} (accessor {}): holds a value that is not a finite number", what, index));
    return out;
  }

  // Unsigned integers, `components` to an element (indices, joint numbers).
  std::vector<uint32_t> Indices(int index, const std::string& what, int components = 1) const {
    View v = Access(index, what);
    if (v.components != components)
      Fail(Format("{}: expected {} unsigned integer{} per element", what, components, components > 1 ? "s" : ""));
    std::vector<uint32_t> out(v.count * size_t(components));
    for (size_t e = 0; e < out.size(); ++e) {
      // `e` counts components over the whole array. With four to an element, e = 6 is element 1,
      // component 2.
      const size_t i = e / size_t(components);
      const unsigned char* p = v.At(i) + (e % size_t(components)) * size_t(ComponentSize(v.componentType));
      switch (v.componentType) {
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: out[e] = *p; break;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
          uint16_t s;
          std::memcpy(&s, p, 2);
          out[e] = s;
          break;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: std::memcpy(&out[e], p, 4); break;
        // Signed and float components end here, once there is at least one element to read.
        default: Fail(what + ": expected unsigned integers");
      }
    }
    return out;
  }

  // A slash inside a name would read as a separator in the paths that tracks use, so it becomes an
  // underscore. Unnamed nodes are called after their glTF index, for example "node7".
  std::string NodeName(int index) const {
    std::string name = m_.nodes[size_t(index)].name;
    std::replace(name.begin(), name.end(), '/', '_');
    return name.empty() ? Format("node{}", index) : name;
  }

  // Walks the scene depth first with an explicit stack and appends each node to out.nodes as it is
  // popped. A parent therefore has a smaller index than its children.
  void Nodes(Model& out) {
    std::vector<int> roots;
    // The file's default scene, else the first one, else -1 for a file without scenes.
    const int scene = m_.defaultScene >= 0 ? m_.defaultScene : (m_.scenes.empty() ? -1 : 0);
    if (scene >= 0) {
      if (size_t(scene) >= m_.scenes.size()) Fail(Format("no scene {}", scene));
      roots = m_.scenes[size_t(scene)].nodes;
    } else {
      // With no scene to name them, the roots are the nodes that no other node lists as a child.
      std::set<int> children;
      for (const auto& n : m_.nodes) children.insert(n.children.begin(), n.children.end());
      for (int i = 0; i < int(m_.nodes.size()); ++i)
        if (!children.count(i)) roots.push_back(i);
    }
    // -1 means not reached. The walk uses it to notice repeats, and later steps to tell nodes
    // outside the scene.
    nodeOf_.assign(m_.nodes.size(), -1);
    std::vector<std::pair<int, int>> stack;  // (glTF node, parent in out)
    // Pushed in reverse so that the first root is popped first and the file's order is kept; the
    // children below are handled the same way.
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) stack.push_back({*it, -1});
    while (!stack.empty()) {
      auto [g, parent] = stack.back();
      stack.pop_back();
      if (g < 0 || size_t(g) >= m_.nodes.size()) Fail(Format("no node {}", g));
      // Without this a cycle would keep the loop running for ever. A node with two parents is
      // refused too, since each ModelNode has one parent.
      if (nodeOf_[size_t(g)] >= 0) Fail(Format("node {} (\"{}\") is reached twice: a cycle or a shared child", g, m_.nodes[size_t(g)].name));
      const int index = int(out.nodes.size());
      nodeOf_[size_t(g)] = index;
      out.nodes.push_back(Node(out, g, parent));
      const auto& children = m_.nodes[size_t(g)].children;
      for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back({*it, index});
    }
    // Skinned meshes ride rigidly on their joints, each triangle on the joint
    // that weighs most on it, once every joint has its node.
    for (int g = 0; g < int(m_.nodes.size()); ++g)
      if (nodeOf_[size_t(g)] >= 0 && m_.nodes[size_t(g)].skin >= 0 && m_.nodes[size_t(g)].mesh >= 0) SkinnedParts(out, g);
  }

  // Splits a skinned mesh into one rigid piece per joint. The inverse bind matrix takes each
  // vertex from mesh space into the joint's space, so the piece hangs on the joint's node and not
  // on the node that names the mesh.
  void SkinnedParts(Model& out, int g) {
    const tinygltf::Node& n = m_.nodes[size_t(g)];
    if (size_t(n.skin) >= m_.skins.size()) Fail(Format("node {} (\"{}\"): no skin {}", g, n.name, n.skin));
    if (size_t(n.mesh) >= m_.meshes.size()) Fail(Format("node {} (\"{}\"): no mesh {}", g, n.name, n.mesh));
    const tinygltf::Skin& skin = m_.skins[size_t(n.skin)];
    const std::string what = Format("skin {} (\"{}\")", n.skin, skin.name);
    std::vector<int> joints;
    for (int j : skin.joints) {
      // The joint must have been reached by the walk, as its pieces are attached to its node in
      // the model.
      if (j < 0 || size_t(j) >= m_.nodes.size() || nodeOf_[size_t(j)] < 0) Fail(what + ": a joint outside the model's scene");
      joints.push_back(nodeOf_[size_t(j)]);
    }
    // Identity is kept when the file gives no matrices, which means that the vertices are already
    // in joint space.
    std::vector<Mat4> inverseBind(joints.size(), Mat4(1));
    if (skin.inverseBindMatrices >= 0) {
      const std::vector<float> m = Floats(skin.inverseBindMatrices, 16, what + " inverse bind matrices");
      if (m.size() != joints.size() * 16) Fail(what + ": inverse bind matrices and joints differ in count");
      // Both sides store matrices by columns, so the 16 floats are copied straight across.
      for (size_t j = 0; j < joints.size(); ++j) std::memcpy(&inverseBind[j][0][0], &m[j * 16], 16 * sizeof(float));
    }
    const tinygltf::Mesh& mesh = m_.meshes[size_t(n.mesh)];
    for (size_t p = 0; p < mesh.primitives.size(); ++p) {
      const tinygltf::Primitive& prim = mesh.primitives[p];
      const std::string where = Format("mesh {} (\"{}\") primitive {}", n.mesh, mesh.name, p);
      auto joint = prim.attributes.find("JOINTS_0");
      auto weight = prim.attributes.find("WEIGHTS_0");
      std::optional<ModelPart> whole = Part(n.mesh, int(p));
      // Part has already logged a warning for a primitive that is not made of triangles.
      if (!whole) continue;
      // Nothing ties this primitive to a joint, so it stays whole on the mesh's own node.
      if (joint == prim.attributes.end() || weight == prim.attributes.end() || joints.empty()) {
        out.nodes[size_t(nodeOf_[size_t(g)])].parts.push_back(*whole);
        continue;
      }
      const std::vector<uint32_t> jointOf = Indices(joint->second, where + " JOINTS_0", 4);
      const std::vector<float> weights = Floats(weight->second, 4, where + " WEIGHTS_0");
      const MeshData& shape = *whole->mesh;
      if (jointOf.size() != shape.vertices.size() * 4 || weights.size() != jointOf.size())
        Fail(where + ": JOINTS_0 and WEIGHTS_0 must give four of each for every vertex");
      // Returns the position in the skin's joint list, not a node index, of the joint with the
      // largest weight. On a tie the earlier of the four slots wins, because the comparison is
      // strict.
      auto heaviest = [&](uint32_t v) {
        size_t best = 0;
        for (size_t k = 1; k < 4; ++k)
          if (weights[v * 4 + k] > weights[v * 4 + best]) best = k;
        const uint32_t j = jointOf[v * 4 + best];
        if (j >= joints.size()) Fail(Format("{}: joint {} past the skin's {} joints", where, j, joints.size()));
        return j;
      };
      // Keyed by position in the skin's joint list, so pieces are attached in that order on every
      // load.
      std::map<uint32_t, std::shared_ptr<MeshData>> pieces;
      for (size_t t = 0; t + 2 < shape.indices.size(); t += 3) {
        const uint32_t a = heaviest(shape.indices[t]), b = heaviest(shape.indices[t + 1]), c = heaviest(shape.indices[t + 2]);
        // Two equal corners decide, otherwise the first one does: joints 4, 7, 7 give 7, joints 4,
        // 7, 4 give 4, and joints 4, 5, 6 give 4.
        const uint32_t j = (b == c) ? b : a;  // the joint most of its corners follow
        auto& piece = pieces[j];
        if (!piece) piece = std::make_shared<MeshData>();
        // The inverse transpose keeps normals perpendicular to their surface when the bind matrix
        // scales unevenly.
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(inverseBind[j])));
        for (int k = 0; k < 3; ++k) {
          const MeshVertex& v = shape.vertices[shape.indices[t + size_t(k)]];
          // Each corner gets a vertex of its own, as a vertex shared by triangles on different
          // joints needs a different position in each piece. The index is taken before the vertex
          // is added.
          piece->indices.push_back(uint32_t(piece->vertices.size()));
          piece->vertices.push_back({Vec3(inverseBind[j] * Vec4(v.position, 1)), SafeNormal(normalMatrix * v.normal)});
        }
      }
      for (auto& [j, piece] : pieces) {
        // The copy keeps the name, colour and material, so the pieces of one primitive differ only
        // in their mesh.
        ModelPart part = *whole;
        part.mesh = piece;
        out.nodes[size_t(joints[j])].parts.push_back(part);
      }
    }
  }

  // Builds one node from its glTF counterpart. `out` must already hold the siblings placed before
  // it, because the name is made unique against them.
  ModelNode Node(const Model& out, int g, int parent) {
    const tinygltf::Node& n = m_.nodes[size_t(g)];
    ModelNode node;
    node.parent = parent;
    // Sibling names must differ: clips and scene references find nodes by path.
    std::string name = NodeName(g);
    // Three siblings called "arm" become "arm", "arm_2" and "arm_3". Roots share the parent -1, so
    // they are kept apart in the same way.
    for (int k = 2;; ++k) {
      bool taken = false;
      for (const auto& other : out.nodes) taken = taken || (other.parent == parent && other.name == name);
      if (!taken) break;
      name = NodeName(g) + "_" + std::to_string(k);
    }
    node.name = name;
    if (n.matrix.size() == 16) {
      Mat4 m;
      // glTF lists the matrix column by column and glm's first index is the column: elements 12,
      // 13 and 14, the translation, land in m[3][0] to m[3][2].
      for (int i = 0; i < 16; ++i) m[i / 4][i % 4] = float(n.matrix[size_t(i)]);
      Vec3 skew;
      Vec4 perspective;
      // Splits the matrix into position, rotation and scale; skew and perspective have no place in
      // a ModelNode and are dropped. It fails for a matrix that cannot be inverted, such as one
      // with a zero scale.
      if (!glm::decompose(m, node.scale, node.rotation, node.position, skew, perspective))
        Fail(Format("node {} (\"{}\"): its matrix is not a placement", g, n.name));
    } else {
      if (n.translation.size() == 3) node.position = {float(n.translation[0]), float(n.translation[1]), float(n.translation[2])};
      // glTF stores x, y, z, w while the constructor takes w first, hence element 3 in front.
      if (n.rotation.size() == 4)
        node.rotation = glm::normalize(Quat(float(n.rotation[3]), float(n.rotation[0]), float(n.rotation[1]), float(n.rotation[2])));
      if (n.scale.size() == 3) node.scale = {float(n.scale[0]), float(n.scale[1]), float(n.scale[2])};
    }
    // A node with a skin is left to SkinnedParts, which runs after the walk; adding its parts here
    // as well would draw the mesh twice.
    if (n.mesh >= 0 && n.skin < 0) {
      if (size_t(n.mesh) >= m_.meshes.size()) Fail(Format("node {} (\"{}\"): no mesh {}", g, n.name, n.mesh));
      const tinygltf::Mesh& mesh = m_.meshes[size_t(n.mesh)];
      for (size_t p = 0; p < mesh.primitives.size(); ++p)
        if (auto part = Part(n.mesh, int(p))) node.parts.push_back(*part);
    }
    return node;
  }

  // Makes the drawable part for one primitive, or nothing when it is not a triangle list. The
  // caller must have checked meshIndex and primitiveIndex.
  std::optional<ModelPart> Part(int meshIndex, int primitiveIndex) {
    const tinygltf::Mesh& mesh = m_.meshes[size_t(meshIndex)];
    const tinygltf::Primitive& prim = mesh.primitives[size_t(primitiveIndex)];
    const std::string what = Format("mesh {} (\"{}\") primitive {}", meshIndex, mesh.name, primitiveIndex);
    // -1 is a mode that was not set, which glTF takes to mean triangles.
    if (prim.mode != TINYGLTF_MODE_TRIANGLES && prim.mode != -1) {
      Log::Warning("model: {} is not made of triangles and is left out", what);
      return std::nullopt;
    }
    ModelPart part;
    part.name = Format("{}#{}", mesh.name.empty() ? Format("mesh{}", meshIndex) : mesh.name, primitiveIndex);
    // Nodes that use the same mesh share one copy of its geometry, converted on first use. The
    // name, colour and material are filled in anew for each part.
    auto& cached = meshes_[{meshIndex, primitiveIndex}];
    if (!cached) cached = Triangles(prim, what);
    part.mesh = cached;
    if (prim.material >= 0) {
      if (size_t(prim.material) >= m_.materials.size()) Fail(Format("{}: no material {}", what, prim.material));
      const tinygltf::Material& mat = m_.materials[size_t(prim.material)];
      const auto& c = mat.pbrMetallicRoughness.baseColorFactor;
      if (c.size() == 4) part.color = {float(c[0]), float(c[1]), float(c[2]), float(c[3])};
      if (mat.emissiveFactor.size() == 3)
        part.emissive = {float(mat.emissiveFactor[0]), float(mat.emissiveFactor[1]), float(mat.emissiveFactor[2])};
      if (!mat.name.empty()) part.material = Asset<Material>::Named(mat.name);
    }
    return part;
  }

  // Reads one primitive's geometry. With normals the file's vertices and indices are kept as they
  // are; without them, vertices are multiplied so that each triangle can have its own normal.
  std::shared_ptr<const MeshData> Triangles(const tinygltf::Primitive& prim, const std::string& what) {
    auto position = prim.attributes.find("POSITION");
    if (position == prim.attributes.end()) Fail(what + ": no POSITION attribute");
    const std::vector<float> p = Floats(position->second, 3, what + " POSITION");
    const size_t count = p.size() / 3;
    std::vector<float> n;
    if (auto normal = prim.attributes.find("NORMAL"); normal != prim.attributes.end()) {
      n = Floats(normal->second, 3, what + " NORMAL");
      if (n.size() != p.size()) Fail(what + ": NORMAL and POSITION differ in count");
    }
    std::vector<uint32_t> idx;
    if (prim.indices >= 0) {
      idx = Indices(prim.indices, what + " indices");
      // Later code uses these indices on the vertex arrays without checking, so a bad one must be
      // stopped here.
      for (uint32_t i : idx)
        if (i >= count) Fail(Format("{}: index {} past the {} vertices", what, i, count));
    } else {
      // Without an index list the vertices are taken in order, three to a triangle.
      idx.resize(count);
      for (size_t i = 0; i < count; ++i) idx[i] = uint32_t(i);
    }
    if (idx.size() % 3) Fail(what + ": the index count is not a multiple of three");
    auto data = std::make_shared<MeshData>();
    if (!n.empty()) {
      for (size_t i = 0; i < count; ++i)
        data->vertices.push_back({{p[3 * i], p[3 * i + 1], p[3 * i + 2]}, SafeNormal({n[3 * i], n[3 * i + 1], n[3 * i + 2]})});
      data->indices = std::move(idx);
    } else {
      // Without normals each triangle is shaded flat.
      for (size_t t = 0; t + 2 < idx.size(); t += 3) {
        Vec3 c[3];
        for (int k = 0; k < 3; ++k) c[k] = {p[3 * idx[t + k]], p[3 * idx[t + k] + 1], p[3 * idx[t + k] + 2]};
        // Points to the side from which the corners run counter-clockwise: (0,0,0), (1,0,0),
        // (0,1,0) gives (0,0,1).
        const Vec3 normal = SafeNormal(glm::cross(c[1] - c[0], c[2] - c[0]));
        for (int k = 0; k < 3; ++k) {
          // No vertex is shared here: a quad of 4 vertices and 6 indices comes out with 6
          // vertices.
          data->indices.push_back(uint32_t(data->vertices.size()));
          data->vertices.push_back({c[k], normal});
        }
      }
    }
    return data;
  }

  // Scales to length 1. A vector too short to have a direction, such as the normal of a triangle
  // with no area, becomes straight up instead of dividing by almost zero.
  static Vec3 SafeNormal(const Vec3& v) {
    const float l = glm::length(v);
    return l > 1e-8f ? v / l : Vec3(0, 1, 0);
  }

  // Turns one animation into tracks, one per channel, that find their node by path. Channels that
  // move something the model does not keep are skipped, while broken ones fail the import.
  AnimationClip Clip(const Model& out, int index) const {
    const tinygltf::Animation& a = m_.animations[size_t(index)];
    AnimationClip clip;
    clip.name = a.name.empty() ? Format("clip{}", index) : a.name;
    const std::string what = Format("animation {} (\"{}\")", index, clip.name);
    for (size_t c = 0; c < a.channels.size(); ++c) {
      const tinygltf::AnimationChannel& ch = a.channels[c];
      const std::string where = Format("{} channel {}", what, c);
      if (ch.sampler < 0 || size_t(ch.sampler) >= a.samplers.size()) Fail(where + ": no such sampler");
      if (ch.target_node < 0 || size_t(ch.target_node) >= m_.nodes.size()) Fail(where + ": no such node");
      const int node = nodeOf_[size_t(ch.target_node)];
      if (node < 0) continue;  // a node outside the model's scene
      AnimationTrack track;
      track.path = out.PathOf(node);
      // Floats in one value: three for a position or scale, four for a quaternion.
      int width = 3;
      if (ch.target_path == "translation") track.property = "position";
      else if (ch.target_path == "rotation") track.property = "quaternion", width = 4;
      else if (ch.target_path == "scale") track.property = "scale";
      else continue;  // morph weights
      const tinygltf::AnimationSampler& s = a.samplers[size_t(ch.sampler)];
      const std::vector<float> times = Floats(s.input, 1, where + " times");
      const std::vector<float> values = Floats(s.output, width, where + " values");
      const bool cubic = s.interpolation == "CUBICSPLINE";
      // A cubic spline stores three values per key, so five rotation keys need 5 * 3 * 4 = 60
      // floats.
      const size_t per = cubic ? 3 : 1;  // in-tangent, value, out-tangent
      if (values.size() != times.size() * per * size_t(width)) Fail(where + ": times and values differ in count");
      // Equal neighbouring times are allowed; only a step backwards is an error.
      for (size_t k = 1; k < times.size(); ++k)
        if (times[k] < times[k - 1]) Fail(where + ": key times go backwards");
      const bool step = s.interpolation == "STEP";
      Vec4 previous(0);
      for (size_t k = 0; k < times.size(); ++k) {
        // For cubic keys the + 1 skips the in-tangent: key 2 of a translation starts at float (2 *
        // 3 + 1) * 3 = 21. The tangents themselves are not kept.
        const float* v = &values[(k * per + (cubic ? 1 : 0)) * size_t(width)];
        Vec4 value(v[0], v[1], v[2], width == 4 ? v[3] : 0.0f);
        // q and -q are the same rotation, but blending between neighbours of opposite sign would
        // turn the long way. `previous` holds the value after any flip, so the signs stay
        // consistent along the whole track.
        if (width == 4 && k > 0 && glm::dot(value, previous) < 0) value = -value;  // the short way round
        // A step is written as two keys at the same time, the old value and then the new. Keys A
        // at 0 and B at 1 become (0, A), (1, A), (1, B), which keeps A level until 1.
        if (step && k > 0) track.keys.push_back({times[k], previous});
        track.keys.push_back({times[k], value});
        previous = value;
      }
      clip.tracks.push_back(std::move(track));
    }
    clip.length = clip.Duration();  // known from here on, not searched for every frame
    return clip;
  }

  const tinygltf::Model& m_;
  std::vector<int> nodeOf_;  // glTF node -> index in the model, -1 when not in the scene
  // Keyed by mesh and primitive index; filled by Part.
  std::map<std::pair<int, int>, std::shared_ptr<const MeshData>> meshes_;
};

}  // namespace

// Returns the model, or null with `error` set. Exceptions thrown while parsing or importing are
// caught here and turned into that message.
std::shared_ptr<Model> Model::LoadFile(const std::string& path, std::string& error) {
  std::error_code ec;
  // Made absolute so that the buffer paths the loader builds from it can be compared with the
  // folder's root.
  const fs::path file = fs::absolute(fs::path(path), ec).lexically_normal();
  if (ec || !fs::is_regular_file(file, ec)) {
    error = Format("model {}: no such file", path);
    return nullptr;
  }
  // The callbacks keep a bare pointer to this, so it has to live until loading is done.
  Folder folder{file.parent_path()};
  tinygltf::TinyGLTF loader;
  loader.SetImageLoader(SkipImage, nullptr);
  loader.SetFsCallbacks({FileInFolder, KeepPath, ReadInFolder, WriteNothing, &folder});
  tinygltf::Model gm;
  std::string err, warn;
  bool ok = false;
  try {
    // A .glb is the binary container; any other extension is read as JSON text.
    ok = file.extension() == ".glb" ? loader.LoadBinaryFromFile(&gm, &err, &warn, file.string())
                                    : loader.LoadASCIIFromFile(&gm, &err, &warn, file.string());
  } catch (const std::exception& e) {
    err = e.what();
  }
  if (!ok) {
    while (!err.empty() && err.back() == '\n') err.pop_back();
    // The loader can fail without a message, so a general one stands in.
    error = Format("model {}: {}", path, err.empty() ? std::string("not a glTF 2.0 file") : err);
    return nullptr;
  }
  auto model = std::make_shared<Model>();
  try {
    // If this throws, the half-filled model is dropped and the caller never sees it.
    Importer(gm).Run(*model);
  } catch (const ImportError& e) {
    error = Format("model {}: {}", path, e.message);
    return nullptr;
  } catch (const std::exception& e) {
    error = Format("model {}: cannot be read ({})", path, e.what());
    return nullptr;
  }
  return model;
}

}  // namespace lf::platform
