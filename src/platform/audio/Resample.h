#pragma once
// Band-limited sample-rate conversion of a clip treated as one period of a
// repeating signal: the filter reads across the end into the start, so a
// music loop keeps its seam and a clip that begins and ends in silence
// comes out as plain zero-padded conversion would give it.
#include <vector>

namespace lf::platform {

std::vector<float> ResampleLooped(const std::vector<float>& interleaved, int channels, int fromRate, int toRate);

}  // namespace lf::platform
