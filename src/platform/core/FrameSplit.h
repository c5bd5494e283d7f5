#pragma once
// Where the time of a frame goes, summed over a run and printed as averages
// per frame (`--frame-stats`): the game's logic, building the scene's draw
// lists, issuing them to GL, and waiting for the driver (swap and the fence
// of the frame before).
//
//   split.Add(FrameSplit::Logic, seconds); ... split.FrameDone();
//   std::puts(split.Report().c_str());
#include <array>
#include <string>

namespace lf::platform {

class FrameSplit {
 public:
  enum Part { Logic, SceneLists, GlCalls, GlWait, kParts };
  static const char* Name(Part part);

  // Negative or non-finite times (a clock that stepped back) count as zero.
  void Add(Part part, double seconds);
  // Per frame, the renderer's draw counts: meshes drawn, draw calls they
  // took, meshes outside the view, meshes in rooms out of sight.
  void AddDraws(int meshDraws, int meshBatches, int culledDraws, int hiddenByRooms);
  void FrameDone() { ++frames_; }

  long frames() const { return frames_; }
  // Mean milliseconds per finished frame; 0 before the first.
  double MeanMilliseconds(Part part) const;
  // One line: "frame-stats: N frames, logic 1.20 ms, ... ; mesh draws D in B batches, C culled, H in unseen rooms".
  std::string Report() const;

 private:
  std::array<double, kParts> seconds_{};
  long frames_ = 0;
  double meshDraws_ = 0, meshBatches_ = 0, culledDraws_ = 0, hiddenByRooms_ = 0;
};

}  // namespace lf::platform
