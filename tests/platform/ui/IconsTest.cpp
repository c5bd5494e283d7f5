// The HUD's icons ship with the game and load as sprites by name.
#include <gtest/gtest.h>

#include "platform/core/Asset.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Sprite.h"

namespace lf::platform {
namespace {

TEST(Icons, EveryHudIconLoadsAsAShapeOnTransparency) {
  // Must come before the loop, since the sprites are looked up by name under this root.
  Runtime::SetContentRoot(LF_CONTENT_DIR);
  for (const char* name : {"life", "crosshair_dot", "crosshair_ring", "joystick_base", "joystick_knob", "button_circle",
                           "interact", "sprint", "sprint_bolt", "crouch", "jump", "pause", "cash", "lock", "lockpick",
                           "crowbar", "hammer", "key", "star", "panel"}) {
    SCOPED_TRACE(name);
    auto sprite = Asset<Sprite>::Named(name);
    ASSERT_TRUE(sprite);
    const PixelImage& px = sprite->pixels;
    EXPECT_EQ(px.width(), px.height());
    EXPECT_GE(px.width(), 64);
    int opaque = 0, clear = 0;
    for (int y = 0; y < px.height(); ++y)
      for (int x = 0; x < px.width(); ++x) {
        const float a = px.At(x, y).a;
        // Each comparison adds 0 or 1. Half-transparent edge pixels fall in neither count.
        opaque += a > 0.99f;
        clear += a < 0.01f;
        EXPECT_EQ(px.At(x, y).r, 1.0f) << "white, so the UI can tint it";
        // Leaves the whole test at the first pixel that is not white, so a bad icon reports one
        // failure instead of thousands.
        if (px.At(x, y).r != 1.0f) return;
      }
    // For a 64x64 icon the limit is 4096 / 20 = 204, so at least 205 pixels must be opaque.
    EXPECT_GT(opaque, px.width() * px.height() / 20);
    EXPECT_GT(clear, px.width() * px.height() / 20);
  }
}

}  // namespace
}  // namespace lf::platform
