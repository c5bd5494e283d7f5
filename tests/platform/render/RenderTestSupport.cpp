/*
 * Defines the static members the shared fixture fills per suite; pointers start null, strings
 * empty.
 */
#include "RenderTestSupport.h"

namespace lf::platform {

Window* RenderTest::window_ = nullptr;
Renderer* RenderTest::renderer_ = nullptr;
Font* RenderTest::font_ = nullptr;
std::string RenderTest::skipReason_;
std::string RenderTest::rendererError_;

}  // namespace lf::platform
