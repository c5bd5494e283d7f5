/*
 * Checks stored numbers against a range and logs a warning for each one it replaces; whole numbers
 * fall back to the absent value, while finite floats go to the nearer end.
 */
#include "ui/StoredRange.h"

#include <cmath>

#include "levels/DB.h"
#include "platform/core/Log.h"

namespace lf {

using platform::Log;

int StoredRange::Int(const char* key, int stored, int lo, int hi, int absent) {
  if (stored >= lo && stored <= hi) return stored;
  if (hi == kNoLimit) Log::Warning("store: \"{}\" holds {}, below {}; read as {}", key, stored, lo, absent);
  else Log::Warning("store: \"{}\" holds {}, outside {}..{}; read as {}", key, stored, lo, hi, absent);
  return absent;
}

float StoredRange::Float(const char* key, float stored, float lo, float hi, float absent) {
  // Must come before the range test: NaN fails both comparisons below and would come out as hi.
  if (!std::isfinite(stored)) {
    Log::Warning("store: \"{}\" holds {}, not a number; read as {}", key, stored, absent);
    return absent;
  }
  if (stored >= lo && stored <= hi) return stored;
  const float held = stored < lo ? lo : hi;
  Log::Warning("store: \"{}\" holds {}, outside {}..{}; read as {}", key, stored, lo, hi, held);
  return held;
}

int StoredRange::Cash() { return Int("Cash", DB::Cash(), 0, kNoLimit, 0); }

}  // namespace lf
