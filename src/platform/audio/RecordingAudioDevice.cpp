/*
 * Simulates playback without sound: Play adds an entry to the log of plays and one to the list of
 * voices, and IsPlaying works out from the runtime clock whether a voice has ended. Ended or
 * stopped voices stay in the list until the next Play that has a clip, so their volumes can be
 * read up to then. A voice started under a hold counts as unheard until ReleaseHeld.
 */
#include "platform/audio/RecordingAudioDevice.h"

#include <algorithm>

#include "platform/core/Runtime.h"

namespace lf::platform {

namespace {
// Long headless runs keep the newest plays only.
constexpr size_t kMaxPlays = 1 << 16;

double Now() {
  Runtime* rt = Runtime::CurrentOrNull();
  return rt ? rt->time().unscaledTime : 0.0;
}
long FrameNow() {
  Runtime* rt = Runtime::CurrentOrNull();
  return rt ? rt->time().frameCount : 0;
}
}  // namespace

RecordingAudioDevice& RecordingAudioDevice::InstallIn(Runtime& runtime) {
  auto device = std::make_unique<RecordingAudioDevice>();
  RecordingAudioDevice& ref = *device;
  Install(runtime, std::move(device));
  return ref;
}

VoiceId RecordingAudioDevice::Play(const PlayRequest& r) {
  if (!r.clip) return 0;
  DropEnded();
  const VoiceId id = next_++;
  const double now = Now();
  const float volume = std::clamp(r.volume, 0.0f, 1.0f);
  // At 65536 entries the oldest 32768 go in one erase, so the cost of shifting the vector is not
  // paid on every play.
  if (plays_.size() >= kMaxPlays) plays_.erase(plays_.begin(), plays_.begin() + kMaxPlays / 2);
  plays_.push_back({id, r.clip->name, r.channel, volume, r.volumeScale, r.loop, r.source, FrameNow(), now,
                    std::clamp(r.pan, -1.0f, 1.0f)});
  const bool held = holdsNewVoices();
  voices_.push_back({id, r.clip, r.loop, volume, now, false, held, held ? 0.0f : volume});
  return id;
}

void RecordingAudioDevice::Stop(VoiceId voice) {
  if (Voice* v = Find(voice)) v->stopped = true;
}

void RecordingAudioDevice::SetVolume(VoiceId voice, float volume) {
  if (Voice* v = Find(voice)) {
    v->volume = std::clamp(volume, 0.0f, 1.0f);
    if (!v->held && !v->stopped) v->loudestHeard = std::max(v->loudestHeard, v->volume);
  }
}

void RecordingAudioDevice::ReleaseHeld() {
  for (auto& v : voices_) {
    if (!v.held) continue;
    v.held = false;
    // Changes made during the hold leave no trace: a voice started at 1 and lowered to 0.3 before
    // the release has 0.3 as its loudest.
    if (!v.stopped) v.loudestHeard = std::max(v.loudestHeard, v.volume);
  }
}

bool RecordingAudioDevice::IsPlaying(VoiceId voice) const {
  const Voice* v = Find(voice);
  if (!v || v->stopped) return false;
  // Time spent held counts too, as startedAt is set in Play: a clip of length 2 started at 10 has
  // ended once the clock reads 12.
  return v->loop || Now() - v->startedAt < double(v->clip->length);
}

void RecordingAudioDevice::StopAll() {
  for (auto& v : voices_) v.stopped = true;
}

std::vector<AudioPlay> RecordingAudioDevice::PlaysOn(AudioChannel channel) const {
  std::vector<AudioPlay> out;
  for (const auto& p : plays_)
    if (p.channel == channel) out.push_back(p);
  return out;
}

float RecordingAudioDevice::VolumeOf(VoiceId voice) const {
  const Voice* v = Find(voice);
  return v ? v->volume : -1.0f;
}

float RecordingAudioDevice::LoudestHeard(VoiceId voice) const {
  const Voice* v = Find(voice);
  return v ? v->loudestHeard : -1.0f;
}

const RecordingAudioDevice::Voice* RecordingAudioDevice::Find(VoiceId id) const {
  for (const auto& v : voices_)
    if (v.id == id) return &v;
  return nullptr;
}

// Ended voices are forgotten so a long headless run does not grow without bound.
void RecordingAudioDevice::DropEnded() {
  std::erase_if(voices_, [this](const Voice& v) { return !IsPlaying(v.id); });
}

}  // namespace lf::platform
