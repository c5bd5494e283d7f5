#pragma once
// A level picked before the game starts (from the command line, for tests,
// benchmarks and bug reports), instead of the stored one. Installed as a
// runtime service; the first level manager that starts takes it, so the
// levels after it come from the store again.

namespace lf {

struct LevelChoice {
  int mode = 1;         // counted from 1
  int progression = 1;  // counted from 1
  bool taken = false;
};

}  // namespace lf
