#pragma once
// The background loops: in A minor a calm sneaking one and a tense chase
// one, and a slow one for the menu. Each is rendered as a true cycle: note
// tails and echoes that run past the end come round into the start, so the
// loop has no seam.
#include "Dsp.h"

namespace soundgen {

Clip MakeNormalMusic();
Clip MakeAlertMusic();
Clip MakeMenuMusic();

}  // namespace soundgen
