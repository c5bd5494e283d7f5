#pragma once
// The app's version text, as the build was given it (the project version in
// CMakeLists.txt is the one place it is written).
#include <string_view>

namespace lf::platform {

std::string_view AppVersion();

}  // namespace lf::platform
