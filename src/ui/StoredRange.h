#pragma once
// What the screens make of a stored value the game could never have
// written (a damaged or hand-edited store): a value outside its range is
// taken as the key's absent value, or as the nearest end of the range, and
// a warning names the key and what it holds. Reading changes nothing in
// the store: the value stays there as it is until the game next writes it.
#include <limits>

namespace lf {

class StoredRange {
 public:
  // `stored` if lo <= stored <= hi, else `absent`.
  static int Int(const char* key, int stored, int lo, int hi, int absent);
  // `stored` held to [lo, hi]; `absent` when it is not a number at all.
  static float Float(const char* key, float stored, float lo, float hi, float absent);

  // The cash balance as the screens show and credit it: the game only ever
  // adds to it, so a balance below 0 is read as none.
  static int Cash();

  static constexpr int kNoLimit = std::numeric_limits<int>::max();
};

}  // namespace lf
