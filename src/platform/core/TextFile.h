#pragma once
// Reads a whole input file (scene, prefab, input script) into memory, with
// the checks that keep a bad path from hanging or exhausting the game: only
// regular files are read (a FIFO or a device such as /dev/zero is refused)
// and no file above a size limit is read.
#include <cstddef>
#include <string>

namespace lf::platform {

// 16 MiB: far above any scene or script the game ships, far below a danger.
inline constexpr size_t kMaxInputFileBytes = size_t(16) << 20;

// False with `error` saying what is wrong with `path` (missing, not a
// regular file, too large, unreadable); `text` is then untouched.
bool ReadTextFile(const std::string& path, std::string& text, std::string& error,
                  size_t maxBytes = kMaxInputFileBytes);

}  // namespace lf::platform
