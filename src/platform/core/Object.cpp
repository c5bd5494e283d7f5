/*
 * Numbers objects from 1 and marks their shared life token dead on destruction.
 */
#include "platform/core/Object.h"

namespace lf::platform {

namespace {
uint64_t nextId = 1;
}

Object::Object() : life_(std::make_shared<Life>()), id_(nextId++) {}
Object::~Object() { life_->alive = false; }

}  // namespace lf::platform
