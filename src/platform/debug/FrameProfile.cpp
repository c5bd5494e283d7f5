/*
 * Probes placed around a service read a steady clock in their hooks, and the time between an
 * opening and a closing hook adds up in current_. FrameDone then gives logic what is left of the
 * frame, stores the row in milliseconds in a ring and clears the sums. Readers address the ring by
 * age, so they get finished frames only.
 */
#include "platform/debug/FrameProfile.h"

#include <cmath>

namespace lf::platform {

class ProfileProbe final : public Subsystem {
 public:
  ProfileProbe(FrameProfile& profile, FrameProfile::Part part, bool start)
      : profile_(profile), part_(part), start_(start) {}
  void BeginFrame(Runtime&) override { Mark(); }
  void FixedStep(Runtime&, float) override { Mark(); }
  void AfterUpdate(Runtime&, float) override { Mark(); }
  void Animate(Runtime&, float) override { Mark(); }
  void EndFrame(Runtime&) override { Mark(); }

 private:
  void Mark() {
    if (!profile_.enabled_) return;
    const auto now = FrameProfile::Clock::now();
    if (start_) profile_.opened_[part_] = now;
    else profile_.current_[part_] += std::chrono::duration<double>(now - profile_.opened_[part_]).count();
  }
  FrameProfile& profile_;
  FrameProfile::Part part_;
  bool start_;
};

const char* FrameProfile::Name(Part part) {
  static const char* const names[kParts] = {"logic", "physics", "navigation", "animation", "render"};
  return names[part];
}

std::unique_ptr<Subsystem> FrameProfile::Probe(Part part, bool start) {
  return std::make_unique<ProfileProbe>(*this, part, start);
}

void FrameProfile::Add(Part part, double seconds) {
  if (enabled_ && std::isfinite(seconds) && seconds > 0) current_[part] += seconds;
}

void FrameProfile::FrameDone(double seconds) {
  if (!enabled_) return;
  double claimed = 0;
  for (int p = Physics; p < kParts; ++p) claimed += current_[p];
  // The loop above starts at Physics, so anything added to Logic is overwritten here. A 16 ms
  // frame with 10 ms claimed leaves 6 ms; claims beyond the frame's length leave 0.
  current_[Logic] = std::max(0.0, seconds - claimed);
  auto& slot = history_[size_t(next_)];
  for (int p = 0; p < kParts; ++p) slot[size_t(p)] = float(current_[p] * 1000);
  slot[kParts] = float(std::max(seconds, claimed) * 1000);
  current_ = {};
  next_ = (next_ + 1) % kHistory;
  if (count_ < kHistory) ++count_;
}

float FrameProfile::Milliseconds(Part part, int age) const {
  if (age < 0 || age >= count_) return 0;
  // Adding kHistory keeps the index from going negative: with next_ at 0, age 0 reads slot 239.
  return history_[size_t((next_ - 1 - age + kHistory) % kHistory)][size_t(part)];
}

float FrameProfile::TotalMilliseconds(int age) const {
  if (age < 0 || age >= count_) return 0;
  return history_[size_t((next_ - 1 - age + kHistory) % kHistory)][kParts];
}

float FrameProfile::MeanMilliseconds(Part part) const {
  if (count_ == 0) return 0;
  double sum = 0;
  for (int age = 0; age < count_; ++age) sum += Milliseconds(part, age);
  return float(sum / count_);
}

std::array<float, FrameProfile::kHistory> FrameProfile::Series(Part part) const {
  std::array<float, kHistory> out{};
  // Right-aligned: with 3 frames kept, the oldest lands at index 237 and zeros fill the slots
  // before it.
  for (int i = 0; i < count_; ++i) out[size_t(kHistory - count_ + i)] = Milliseconds(part, count_ - 1 - i);
  return out;
}

}  // namespace lf::platform
