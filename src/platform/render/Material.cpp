/*
 * Loads two kinds of asset, surface textures from PNG files and materials from a JSON table,
 * through loaders registered with Assets. LoadMaterial parses the whole table and copies out the
 * entry asked for, so an error in one entry fails the load of any other. Parsing in turn loads
 * each texture named through Assets. Inside ParseTable errors travel as a thrown Bad, which it
 * catches and turns into one message, so none leaves it.
 */
#include "platform/render/Material.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/core/Asset.h"
#include "platform/core/Format.h"
#include "platform/core/JsonText.h"
#include "platform/core/Runtime.h"
#include "platform/core/TextFile.h"
#include "platform/render/DetailTexture.h"

namespace lf::platform {

namespace {

using json = nlohmann::json;

std::shared_ptr<const void> LoadSurfaceTexture(std::string_view name, std::string& error) {
  auto texture = std::make_shared<SurfaceTexture>();
  texture->name = std::string(name);
  const std::string path = Runtime::ContentRoot() + "/textures/" + texture->name + ".png";
  std::string why;
  if (!PixelImage::ReadPng(path, texture->pixels, &why)) {
    error = Format("texture \"{}\": {}", name, why);
    return nullptr;
  }
  // The result is not checked: a coloured picture still loads, since lightmaps use this asset kind
  // too. The place noted in colouredAt lets ParseTable refuse it as a detail texture.
  IsGrey(texture->pixels, &texture->colouredAt);
  return texture;
}

// The table is read again for each material asked for: materials are few,
// loaded once each (the asset cache keeps them), and an edited table then
// counts from the next load on.
std::shared_ptr<const void> LoadMaterial(std::string_view name, std::string& error) {
  const std::string path = Material::TablePath();
  std::string text;
  if (!ReadTextFile(path, text, error)) return nullptr;
  std::map<std::string, Material> table;
  if (!Material::ParseTable(text, path, table, error)) return nullptr;
  auto it = table.find(std::string(name));
  if (it == table.end()) {
    std::string known;
    for (const auto& [n, m] : table) known += (known.empty() ? "" : ", ") + n;
    error = Format("unknown material \"{}\" ({} has: {})", name, path, known.empty() ? "none" : known);
    return nullptr;
  }
  return std::make_shared<Material>(it->second);
}

// Runs during static initialisation, so both kinds are known to Assets without a setup call.
const bool kRegistered = [] {
  Assets::RegisterKind(SurfaceTexture::kAssetKind, LoadSurfaceTexture);
  Assets::RegisterKind(Material::kAssetKind, LoadMaterial);
  return true;
}();

// `where` is the JSON path of the wrong entry, empty for the document itself, which is printed as
// "/".
struct Bad {
  std::string where, what;
};

// A missing key gives `fallback`, which is not checked against the range. With `openLow` the lower
// bound itself is refused: tileSize 0 fails with "above 0 and at most 1000", while roughness 0
// passes.
float Number(const json& entry, const std::string& where, const char* key, float fallback, float lo, float hi,
             bool openLow) {
  auto it = entry.find(key);
  if (it == entry.end()) return fallback;
  float v = 0;
  const bool inRange = JsonToFloat(*it, v) && std::isfinite(v) && (openLow ? v > lo : v >= lo) && v <= hi;
  if (!inRange)
    throw Bad{where + "/" + key, Format("expected a number {} {} and at most {}, got {}", openLow ? "above" : "from",
                                        lo, hi, DescribeJson(*it))};
  return v;
}

}  // namespace

const Material& Material::Plain() {
  // The values follow the order of the members: no texture, tileSize 1, roughness 0.8, relief 0.
  // Relief differs from the 0.5 a table entry gets by default.
  static const Material plain{"", nullptr, 1, 0.8f, 0};
  return plain;
}

std::string Material::TablePath() { return Runtime::ContentRoot() + "/materials.json"; }

bool Material::ParseTable(std::string_view text, std::string_view label, std::map<std::string, Material>& out,
                          std::string& error) {
  json doc;
  if (!ParseJsonText(text, label, doc, error)) return false;
  try {
    if (!doc.is_object()) throw Bad{"", "expected an object with \"materials\""};
    for (auto it = doc.begin(); it != doc.end(); ++it)
      if (it.key() != "materials") throw Bad{"/" + it.key(), "unknown entry (the table holds \"materials\" only)"};
    auto list = doc.find("materials");
    if (list == doc.end() || !list->is_object()) throw Bad{"/materials", "expected an object of materials by name"};
    // Filled apart from `out`, so a failure part way leaves the caller's map as it was.
    std::map<std::string, Material> table;
    for (auto it = list->begin(); it != list->end(); ++it) {
      const std::string where = "/materials/" + it.key();
      const json& entry = it.value();
      if (!entry.is_object()) throw Bad{where, "expected an object"};
      // Unknown keys are refused so that a misspelt "roughnes" gives an error rather than silently
      // leaving the default in force.
      for (auto k = entry.begin(); k != entry.end(); ++k)
        if (k.key() != "texture" && k.key() != "tileSize" && k.key() != "roughness" && k.key() != "relief")
          throw Bad{where + "/" + k.key(), "unknown entry (a material has texture, tileSize, roughness and relief)"};
      Material m;
      m.name = it.key();
      if (auto t = entry.find("texture"); t != entry.end()) {
        if (!t->is_string()) throw Bad{where + "/texture", "expected the name of a texture, got " + DescribeJson(*t)};
        std::string why;
        auto p = Assets::Load(SurfaceTexture::kAssetKind, t->get<std::string>(), why);
        if (!p) throw Bad{where + "/texture", why};
        // The cast from const void holds because the loader registered for this kind makes a
        // SurfaceTexture.
        m.texture = std::static_pointer_cast<const SurfaceTexture>(p);
        // The surface gives the colour; the texture's own channels carry its
        // slopes once drawn (DetailTexture).
        if (!m.texture->colouredAt.empty())
          throw Bad{where + "/texture", Format("texture \"{}\" is not grey at {} (a detail texture is grey; the "
                                               "surface's colour tints it)",
                                               t->get<std::string>(), m.texture->colouredAt)};
      }
      m.tileSize = Number(entry, where, "tileSize", 1, 0, 1000, true);
      m.roughness = Number(entry, where, "roughness", 0.8f, 0, 1, false);
      m.relief = Number(entry, where, "relief", 0.5f, 0, 4, false);
      // The pair builds its key first, so the name is copied before the material is moved from.
      table.emplace(m.name, std::move(m));
    }
    out = std::move(table);
    return true;
  } catch (const Bad& bad) {
    error = Format("{}: {}: {}", label, bad.where.empty() ? "/" : bad.where, bad.what);
  }
  return false;
}

}  // namespace lf::platform
