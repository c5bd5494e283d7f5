#pragma once
// Base of everything the engine owns (scene objects, components). Each object
// carries a shared life token; references read the token, so a destroyed
// object reads as absent instead of dangling.
#include <cstdint>
#include <memory>

namespace lf::platform {

struct Life {
  bool alive = true;
};

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const std::shared_ptr<Life>& life() const { return life_; }
  bool alive() const { return life_->alive; }
  uint64_t id() const { return id_; }

 private:
  friend class Runtime;
  void MarkDead() { life_->alive = false; }

  std::shared_ptr<Life> life_;
  uint64_t id_;
};

}  // namespace lf::platform
