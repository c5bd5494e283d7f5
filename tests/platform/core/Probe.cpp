/*
 * Makes the Probe component known to the component registry under its type name.
 */
#include "Probe.h"

namespace lf::test {
LF_REGISTER_COMPONENT(Probe)
}
