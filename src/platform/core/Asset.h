#pragma once
// Named assets (sound clips, sprites, fonts) loaded once by kind and name.
// A module that owns an asset type registers a loader for its kind.
//
//   struct AudioClip { static constexpr const char* kAssetKind = "sound"; ... };
//   Asset<AudioClip> clip;  // a field; scene files give the clip's name
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace lf::platform {

class Assets {
 public:
  using Loader = std::function<std::shared_ptr<const void>(std::string_view name, std::string& error)>;
  static void RegisterKind(std::string_view kind, Loader loader);
  static bool HasKind(std::string_view kind);
  // Cached per kind and name; null with `error` set when it cannot be had.
  static std::shared_ptr<const void> Load(std::string_view kind, std::string_view name, std::string& error);
  static void ClearCache();
  // Asset and prefab names are paths inside their content folder: false
  // with `why` for one that is empty, starts with '/' or holds "..".
  static bool CheckName(std::string_view name, std::string& why);
};

template <class T>
class Asset {
 public:
  Asset() = default;
  Asset(std::string name, std::shared_ptr<const T> value) : name_(std::move(name)), value_(std::move(value)) {}

  bool Load(std::string_view name, std::string& error) {
    auto p = Assets::Load(T::kAssetKind, name, error);
    if (!p) return false;
    name_ = std::string(name);
    value_ = std::static_pointer_cast<const T>(p);
    return true;
  }
  static Asset Named(std::string_view name) {
    Asset a;
    std::string error;
    a.Load(name, error);
    return a;
  }

  const std::string& name() const { return name_; }
  const T* get() const { return value_.get(); }
  const T* operator->() const { return value_.get(); }
  explicit operator bool() const { return value_ != nullptr; }
  const std::shared_ptr<const T>& shared() const { return value_; }

 private:
  std::string name_;
  std::shared_ptr<const T> value_;
};

}  // namespace lf::platform
