#pragma once
// The game's sound effects, each synthesised from scratch.
#include <vector>

#include "Dsp.h"

namespace soundgen {

std::vector<Clip> MakeEffects();

}  // namespace soundgen
