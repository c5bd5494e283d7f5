#pragma once
// Small glTF files written by the tests: a three-node arm with one red
// triangle and a clip, whose parts the cases then break one at a time.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace lf::test {

struct GltfFixture {
  nlohmann::json doc;
  std::vector<uint8_t> bin;

  // Root (at y 1) -> Arm (turned 90 degrees about z, carrying the triangle)
  // -> Hand (1 below the arm). Clip "Wave": the arm turns from rest to 90
  // degrees about x over 1 s (linear), the root steps from y 1 to y 3 at
  // 1 s (step) and ends at 2 s.
  static GltfFixture Arm();
  // The arm without its turn, with a skin: node 3 carries a mesh of two
  // triangles, one weighted to the arm (at y 1) and one to the hand (at y 0).
  static GltfFixture SkinnedArm();

  // Appends floats or 16-bit indices to the buffer as a new view and
  // accessor; returns the accessor's index.
  int AddFloats(const std::vector<float>& values, const std::string& type);
  int AddIndices(const std::vector<uint16_t>& values, const std::string& type = "SCALAR");

  // Writes `name`.gltf (and `name`.bin unless the buffer is embedded) into
  // `dir`; returns the path of the .gltf.
  std::string Write(const std::filesystem::path& dir, const std::string& name, bool embed = true) const;
};

// A fresh, empty folder for one test's files.
std::filesystem::path ScratchDir(const std::string& label);

}  // namespace lf::test
