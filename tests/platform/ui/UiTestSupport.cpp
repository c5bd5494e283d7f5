#include "UiTestSupport.h"

namespace lf::test {
LF_REGISTER_COMPONENT(EventProbe)
}  // namespace lf::test
