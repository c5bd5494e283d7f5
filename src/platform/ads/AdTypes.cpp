/*
 * Gives each failure kind its fixed lower-case name.
 */
#include "platform/ads/AdTypes.h"

namespace lf::platform::ads {

const char* AdErrorKindName(AdError::Kind kind) {
  switch (kind) {
    case AdError::Kind::NoFill: return "no-fill";
    case AdError::Kind::Network: return "network";
    case AdError::Kind::Timeout: return "timeout";
    case AdError::Kind::InvalidRequest: return "invalid-request";
    case AdError::Kind::Internal: return "internal";
    case AdError::Kind::AlreadyShown: return "already-shown";
    case AdError::Kind::NotReady: return "not-ready";
  }
  // Reached only by a value outside the enumerators, since the switch names each of them; such a
  // value reads as an internal error.
  return "internal";
}

}  // namespace lf::platform::ads
