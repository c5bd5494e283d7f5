/*
 * Turns rectangles and radial wipes into one flat list of triangle vertices and records which runs
 * of it go out in a single draw call. Quads and fans both end in AddTriangle, which gets the run
 * to extend from CallFor and then appends its three vertices. The clip last set stays in force for
 * later draws until SetClip changes it or Clear lifts it.
 */
#include "platform/render/UiBatch.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

namespace lf::platform {

namespace {

UiVertex Corner(const Rect& r, const UvRect& uv, float fx, float fy, const Color& colour) {
  return {{r.x + fx * r.width, r.y + fy * r.height}, {uv.u0 + fx * (uv.u1 - uv.u0), uv.v0 + fy * (uv.v1 - uv.v0)},
          colour};
}

// Where the ray from the centre at `degrees` leaves the rect, as 0..1
// fractions of its width and height.
Vec2 EdgePoint(float degrees, bool clockwise) {
  float a = glm::radians(degrees);
  // Screen y grows downwards, so 0 degrees gives (0, -1), straight up. Dividing by the larger
  // component carries the ray to the edge: at 45 degrees clockwise d is (0.707, -0.707), t is
  // 0.707 and the result is (1, 0), the top right corner.
  Vec2 d(clockwise ? std::sin(a) : -std::sin(a), -std::cos(a));
  float t = 0.5f / std::max(std::abs(d.x), std::abs(d.y));
  return Vec2(0.5f) + d * t;
}

}  // namespace

void UiBatch::Clear() {
  vertices_.clear();
  calls_.clear();
  clipped_ = false;
}

void UiBatch::SetClip(const Rect* clip) {
  clipped_ = clip != nullptr;
  if (clip) clip_ = *clip;
}

// Only the newest call may be extended: joining an older one with the same texture would change
// what covers what. The reference points into calls_, so it holds only until the next call is
// added.
UiDrawCall& UiBatch::CallFor(TextureId texture) {
  if (!calls_.empty()) {
    UiDrawCall& last = calls_.back();
    bool sameClip = last.clipped == clipped_ &&
                    (!clipped_ || (last.clip.x == clip_.x && last.clip.y == clip_.y &&
                                   last.clip.width == clip_.width && last.clip.height == clip_.height));
    if (last.texture == texture && sameClip) return last;
  }
  UiDrawCall call;
  call.texture = texture;
  call.first = int(vertices_.size());
  call.clipped = clipped_;
  call.clip = clip_;
  calls_.push_back(call);
  return calls_.back();
}

void UiBatch::AddTriangle(TextureId texture, const UiVertex& a, const UiVertex& b, const UiVertex& c) {
  // CallFor has to run before the insert, since a new call takes the present vertex count as its
  // first index.
  CallFor(texture).count += 3;
  vertices_.insert(vertices_.end(), {a, b, c});
}

void UiBatch::AddQuad(TextureId texture, const Rect& rect, const UvRect& uv, const Color& colour) {
  if (rect.width == 0 || rect.height == 0 || colour.w <= 0) return;
  UiVertex tl = Corner(rect, uv, 0, 0, colour), tr = Corner(rect, uv, 1, 0, colour);
  UiVertex bl = Corner(rect, uv, 0, 1, colour), br = Corner(rect, uv, 1, 1, colour);
  AddTriangle(texture, tl, tr, br);
  AddTriangle(texture, tl, br, bl);
}

void UiBatch::AddRadial(TextureId texture, const Rect& rect, const UvRect& uv, const Color& colour, float fill,
                        float startDegrees, bool clockwise) {
  fill = std::clamp(fill, 0.0f, 1.0f);
  if (fill <= 0 || colour.w <= 0) return;
  if (fill >= 1) return AddQuad(texture, rect, uv, colour);
  // A fan from the centre; the sweep is cut at the corners so that every
  // slice's outer edge lies on one side of the rect.
  const float sweep = fill * 360.0f;
  std::vector<float> cuts{0.0f};
  for (float corner : {45.0f, 135.0f, 225.0f, 315.0f}) {
    // Angle from the start to this corner, in 0..360; the 720 keeps fmod's argument positive for
    // ordinary starts. With start 90 and fill 0.5 the sweep is 180 and the corners fall at 315,
    // 45, 135 and 225, so the cuts are 0, 45, 135, 180: three triangles.
    float at = std::fmod(corner - startDegrees + 720.0f, 360.0f);
    if (at > 0 && at < sweep) cuts.push_back(at);
  }
  std::sort(cuts.begin(), cuts.end());
  cuts.push_back(sweep);
  const UiVertex centre = Corner(rect, uv, 0.5f, 0.5f, colour);
  for (size_t i = 0; i + 1 < cuts.size(); ++i) {
    Vec2 p = EdgePoint(startDegrees + cuts[i], clockwise), q = EdgePoint(startDegrees + cuts[i + 1], clockwise);
    AddTriangle(texture, centre, Corner(rect, uv, p.x, p.y, colour), Corner(rect, uv, q.x, q.y, colour));
  }
}

}  // namespace lf::platform
