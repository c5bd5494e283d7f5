/*
 * Returns the build's LF_VERSION text; without that macro, compilation stops.
 */
#include "platform/core/AppVersion.h"

#ifndef LF_VERSION
#error "LF_VERSION comes from the project version in CMakeLists.txt"
#endif

namespace lf::platform {

std::string_view AppVersion() { return LF_VERSION; }

}  // namespace lf::platform
