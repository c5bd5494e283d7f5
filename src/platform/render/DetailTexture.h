#pragma once
// A material's detail texture as the mesh shader reads it. The picture is
// grey (its colour comes from the surface) with a height in alpha; the grey
// goes to red, and the height's slope along the image's columns and rows,
// precomputed, to green and blue (128 flat; half the rise to the next
// texel), so a relief costs the shader no derivatives. The height stays in alpha. The texture repeats: slopes at an
// edge take the texels across it.
#include <string>

#include "platform/render/PixelImage.h"

namespace lf::platform {

// Whether every texel has red = green = blue; false with `where` naming
// the first coloured one.
bool IsGrey(const PixelImage& image, std::string* where = nullptr);

PixelImage PackDetail(const PixelImage& grey);

}  // namespace lf::platform
