/*
 * Builds small glTF 2.0 documents in memory and writes them to disk for tests to load. Numeric
 * data is appended to one shared byte buffer while the JSON gains a matching view and accessor,
 * and the returned accessor index is then wired into meshes, samplers and skins. The skinned
 * variant extends the plain one, so its indices carry on from there. The buffer entry is added
 * only on writing, to a copy, so a test can edit the document or supply its own buffers first.
 */
#include "GltfFixture.h"

#include <cmath>
#include <cstring>
#include <fstream>

#include <unistd.h>

namespace lf::test {

namespace {

// Packs three bytes into 24 bits and cuts them into four 6-bit digits. A short last group is
// filled with zero bits and marked with "=": the single byte 0x4D gives "TQ==". Empty input gives
// an empty string.
std::string Base64(const std::vector<uint8_t>& data) {
  static const char* kDigits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (size_t i = 0; i < data.size(); i += 3) {
    uint32_t v = uint32_t(data[i]) << 16;
    if (i + 1 < data.size()) v |= uint32_t(data[i + 1]) << 8;
    if (i + 2 < data.size()) v |= data[i + 2];
    out += kDigits[(v >> 18) & 63];
    out += kDigits[(v >> 12) & 63];
    out += i + 1 < data.size() ? kDigits[(v >> 6) & 63] : '=';
    out += i + 2 < data.size() ? kDigits[v & 63] : '=';
  }
  return out;
}

}  // namespace

int GltfFixture::AddFloats(const std::vector<float>& values, const std::string& type) {
  while (bin.size() % 4) bin.push_back(0);
  // Taken after the padding, so the view starts on a multiple of 4, as glTF asks of float data.
  const size_t offset = bin.size();
  bin.resize(offset + values.size() * 4);
  std::memcpy(bin.data() + offset, values.data(), values.size() * 4);
  // Components per element, used to turn a float count into an element count: 9 floats as VEC3
  // make 3 elements. Types not named here count as 4 wide, which fits VEC4.
  const size_t width = type == "SCALAR" ? 1 : type == "VEC3" ? 3 : type == "MAT4" ? 16 : 4;
  doc["bufferViews"].push_back({{"buffer", 0}, {"byteOffset", offset}, {"byteLength", values.size() * 4}});
  doc["accessors"].push_back({{"bufferView", doc["bufferViews"].size() - 1},
                              {"componentType", 5126},
                              {"count", values.size() / width},
                              {"type", type}});
  return int(doc["accessors"].size()) - 1;
}

// Also used for joint numbers, which are 16-bit too: 24 values as VEC4 make 6 elements. The
// padding matters here, since three indices take 6 bytes and leave the next offset unaligned.
int GltfFixture::AddIndices(const std::vector<uint16_t>& values, const std::string& type) {
  while (bin.size() % 4) bin.push_back(0);
  const size_t offset = bin.size();
  bin.resize(offset + values.size() * 2);
  std::memcpy(bin.data() + offset, values.data(), values.size() * 2);
  doc["bufferViews"].push_back({{"buffer", 0}, {"byteOffset", offset}, {"byteLength", values.size() * 2}});
  doc["accessors"].push_back({{"bufferView", doc["bufferViews"].size() - 1},
                              {"componentType", 5123},
                              {"count", values.size() / (type == "VEC4" ? 4 : 1)},
                              {"type", type}});
  return int(doc["accessors"].size()) - 1;
}

// The order of the Add calls fixes the accessor numbers tests refer to: 0 positions, 1 normals, 2
// indices, 3 and 4 the turn's times and values, 5 and 6 the steps'.
GltfFixture GltfFixture::Arm() {
  GltfFixture f;
  f.doc = nlohmann::json::object();
  f.doc["asset"] = {{"version", "2.0"}};
  f.doc["scene"] = 0;
  // The explicit json::array calls keep lists as arrays; a bare brace list of string-and-value
  // pairs would become an object.
  f.doc["scenes"] = nlohmann::json::array({nlohmann::json{{"nodes", nlohmann::json::array({0})}}});
  f.doc["bufferViews"] = nlohmann::json::array();
  f.doc["accessors"] = nlohmann::json::array();
  const int positions = f.AddFloats({0, 0, 0, 1, 0, 0, 0, 1, 0}, "VEC3");
  const int normals = f.AddFloats({0, 0, 1, 0, 0, 1, 0, 0, 1}, "VEC3");
  const int indices = f.AddIndices({0, 1, 2});
  // Sine and cosine of 45 degrees, so a quaternion holding h on one axis and h in w is a 90 degree
  // turn about that axis.
  const float h = std::sqrt(0.5f);
  using nlohmann::json;
  f.doc["nodes"] = json::array({
      json{{"name", "Root"}, {"translation", {0, 1, 0}}, {"children", json::array({1})}},
      json{{"name", "Arm"}, {"rotation", {0, 0, h, h}}, {"mesh", 0}, {"children", json::array({2})}},
      json{{"name", "Hand"}, {"translation", {0, -1, 0}}},
  });
  const json primitive = {{"attributes", {{"POSITION", positions}, {"NORMAL", normals}}}, {"indices", indices}, {"material", 0}};
  f.doc["meshes"] = json::array({json{{"name", "Sleeve"}, {"primitives", json::array({primitive})}}});
  f.doc["materials"] = json::array({json{{"name", "red"},
                                         {"pbrMetallicRoughness", {{"baseColorFactor", {1, 0, 0, 1}}}},
                                         {"emissiveFactor", {0.5, 0.25, 0}}}});
  const int times = f.AddFloats({0, 1}, "SCALAR");
  const int turn = f.AddFloats({0, 0, 0, 1, h, 0, 0, h}, "VEC4");
  const int stepTimes = f.AddFloats({0, 1, 2}, "SCALAR");
  const int steps = f.AddFloats({0, 1, 0, 0, 3, 0, 0, 3, 0}, "VEC3");
  const json samplers = json::array({json{{"input", times}, {"output", turn}, {"interpolation", "LINEAR"}},
                                     json{{"input", stepTimes}, {"output", steps}, {"interpolation", "STEP"}}});
  // Targets name nodes by index: 1 is the arm, 0 the root.
  const json channels = json::array({json{{"sampler", 0}, {"target", {{"node", 1}, {"path", "rotation"}}}},
                                     json{{"sampler", 1}, {"target", {{"node", 0}, {"path", "translation"}}}}});
  f.doc["animations"] = json::array({json{{"name", "Wave"}, {"samplers", samplers}, {"channels", channels}}});
  return f;
}

GltfFixture GltfFixture::SkinnedArm() {
  using nlohmann::json;
  GltfFixture f = Arm();
  // With no turn the hand rests at (0, 1, 0) + (0, -1, 0), the origin, which the inverse bind
  // matrices below rely on.
  f.doc["nodes"][1]["rotation"] = {0, 0, 0, 1};
  const int positions = f.AddFloats({0, 1, 0, 0.1f, 1, 0, 0, 0.9f, 0, 0, 0, 0, 0.1f, 0, 0, 0, -0.1f, 0}, "VEC3");
  const int normals = f.AddFloats({0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1}, "VEC3");
  const int indices = f.AddIndices({0, 1, 2, 3, 4, 5});
  // These number entries of the skin's joint list, not nodes: 0 is the arm (node 1), 1 the hand
  // (node 2).
  const int joints = f.AddIndices({0, 1, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}, "VEC4");
  // Summed per triangle, the first has 2.7 on the arm and 0.3 on the hand. The second has 1 on the
  // arm, from its first vertex, and 2 on the hand.
  const int weights = f.AddFloats({1, 0, 0, 0, 0.7f, 0.3f, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}, "VEC4");
  // The joints' bind placements are (0, 1, 0) and the origin; their inverses undo them.
  const int inverseBind = f.AddFloats({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, -1, 0, 1,
                                       1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, "MAT4");
  const json primitive = {{"attributes", {{"POSITION", positions}, {"NORMAL", normals}, {"JOINTS_0", joints}, {"WEIGHTS_0", weights}}},
                          {"indices", indices},
                          {"material", 0}};
  f.doc["meshes"].push_back(json{{"name", "Skinned"}, {"primitives", json::array({primitive})}});
  f.doc["skins"] = json::array({json{{"joints", json::array({1, 2})}, {"inverseBindMatrices", inverseBind}}});
  f.doc["nodes"].push_back(json{{"name", "Body"}, {"mesh", 1}, {"skin", 0}});
  // Makes the body a second root of the scene, beside the arm's own tree.
  f.doc["scenes"][0]["nodes"].push_back(3);
  return f;
}

// The folder must exist already, since opening a stream does not create one.
std::string GltfFixture::Write(const std::filesystem::path& dir, const std::string& name, bool embed) const {
  nlohmann::json d = doc;
  if (embed) {
    d["buffers"] = nlohmann::json::array(
        {nlohmann::json{{"byteLength", bin.size()}, {"uri", "data:application/octet-stream;base64," + Base64(bin)}}});
  } else {
    d["buffers"] = nlohmann::json::array({nlohmann::json{{"byteLength", bin.size()}, {"uri", name + ".bin"}}});
    // The temporary stream closes at the end of the statement, so the bytes are on disk before a
    // loader opens the file.
    std::ofstream(dir / (name + ".bin"), std::ios::binary).write(reinterpret_cast<const char*>(bin.data()), std::streamsize(bin.size()));
  }
  if (doc.contains("buffers")) d["buffers"] = doc["buffers"];  // a case that brings its own
  const std::string path = (dir / (name + ".gltf")).string();
  std::ofstream(path) << d.dump(1);
  return path;
}

// The process id keeps test processes running side by side apart. Within one process the same
// label gives the same folder again, emptied.
std::filesystem::path ScratchDir(const std::string& label) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("lf-" + label + "-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

}  // namespace lf::test
