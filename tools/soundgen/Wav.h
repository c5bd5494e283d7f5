#pragma once
// 16-bit mono PCM WAV files: writing the generated clips and reading them
// back for the level checks.
#include <string>
#include <vector>

#include "Dsp.h"

namespace soundgen {

// Quantises with triangular dither from a fixed seed, so a re-run writes the same bytes.
bool WriteWav(const std::string& path, const Clip& clip, std::string& error);
// Reads a file this tool wrote (16-bit PCM, mono or the first channel).
bool ReadWav(const std::string& path, int& rate, std::vector<float>& samples, std::string& error);

}  // namespace soundgen
