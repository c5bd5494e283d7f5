#include "platform/audio/SdlAudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"

namespace lf::platform {

namespace {
constexpr int kFirstChannels = 32;
constexpr int kMaxChannels = 128;
constexpr int kChunkFrames = 1024;  // about 23 ms of latency

int MixerVolume(float volume) { return int(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }
}  // namespace

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = Format("SDL audio cannot start: {}", SDL_GetError());
    return nullptr;
  }
  // No format change allowed: SDL converts to the hardware, so clips stay in the one format we mix.
  if (Mix_OpenAudioDevice(AudioClip::kSampleRate, AUDIO_S16SYS, AudioClip::kChannels, kChunkFrames, nullptr, 0) !=
      0) {
    error = Format("the audio device cannot be opened: {}", Mix_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  std::unique_ptr<SdlAudioDevice> device(new SdlAudioDevice());
  device->channels_.resize(size_t(Mix_AllocateChannels(kFirstChannels)));
  Log::Debug("audio: SDL_mixer on driver \"{}\", {} channels", SDL_GetCurrentAudioDriver(),
             device->channels_.size());
  return device;
}

SdlAudioDevice::~SdlAudioDevice() {
  Mix_HaltChannel(-1);
  for (int c = 0; c < int(channels_.size()); ++c) Release(c);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

VoiceId SdlAudioDevice::Play(const PlayRequest& r) {
  if (!r.clip || r.clip->samples.empty()) return 0;
  const int c = FreeChannel();
  if (c < 0) return 0;
  Release(c);
  auto* bytes = reinterpret_cast<Uint8*>(const_cast<int16_t*>(r.clip->samples.data()));
  Mix_Chunk* chunk = Mix_QuickLoad_RAW(bytes, Uint32(r.clip->samples.size() * sizeof(int16_t)));
  if (!chunk) {
    Log::Error("audio: clip \"{}\" from {} cannot be played: {}", r.clip->name, r.source, Mix_GetError());
    return 0;
  }
  Channel& ch = channels_[size_t(c)];
  ch = {next_++, r.clip, chunk, r.channel == AudioChannel::Effects, ++order_, holdsNewVoices(), r.volume};
  // The channel is idle, so setting its volume and balance first leaves no
  // moment at the old ones. A centred sound (both sides full) needs no
  // panning effect on the channel; SDL_mixer removes it then. A held voice
  // starts at no volume: should the mixer take a block before the pause
  // below, that block is silent.
  Mix_Volume(c, ch.held ? 0 : MixerVolume(r.volume));
  const float pan = std::clamp(r.pan, -1.0f, 1.0f);
  Mix_SetPanning(c, Uint8(std::lround(255 * std::min(1.0f, 1 - pan))), Uint8(std::lround(255 * std::min(1.0f, 1 + pan))));
  if (Mix_PlayChannel(c, chunk, r.loop ? -1 : 0) < 0) {
    Log::Error("audio: clip \"{}\" from {} cannot be played: {}", r.clip->name, r.source, Mix_GetError());
    Release(c);
    return 0;
  }
  if (ch.held) Mix_Pause(c);
  return ch.voice;
}

void SdlAudioDevice::ReleaseHeld() {
  for (int c = 0; c < int(channels_.size()); ++c) {
    Channel& ch = channels_[size_t(c)];
    if (!ch.held) continue;
    ch.held = false;
    if (!Mix_Playing(c)) continue;
    Mix_Volume(c, MixerVolume(ch.volume));
    Mix_Resume(c);
  }
}

void SdlAudioDevice::Stop(VoiceId voice) {
  if (int c = ChannelOf(voice); c >= 0) {
    channels_[size_t(c)].held = false;
    Mix_HaltChannel(c);
  }
}

void SdlAudioDevice::SetVolume(VoiceId voice, float volume) {
  if (int c = ChannelOf(voice); c >= 0) {
    Channel& ch = channels_[size_t(c)];
    ch.volume = volume;
    if (!ch.held) Mix_Volume(c, MixerVolume(volume));
  }
}

bool SdlAudioDevice::IsPlaying(VoiceId voice) const {
  const int c = ChannelOf(voice);
  return c >= 0 && Mix_Playing(c) != 0;
}

void SdlAudioDevice::StopAll() {
  for (Channel& ch : channels_) ch.held = false;
  Mix_HaltChannel(-1);
}

int SdlAudioDevice::ChannelOf(VoiceId voice) const {
  if (voice == 0) return -1;
  for (size_t c = 0; c < channels_.size(); ++c)
    if (channels_[c].voice == voice) return int(c);
  return -1;
}

int SdlAudioDevice::FreeChannel() {
  for (size_t c = 0; c < channels_.size(); ++c)
    if (!Mix_Playing(int(c))) return int(c);
  if (channels_.size() < size_t(kMaxChannels)) {
    const size_t first = channels_.size();
    channels_.resize(size_t(Mix_AllocateChannels(int(std::min<size_t>(first * 2, kMaxChannels)))));
    if (channels_.size() > first) return int(first);
  }
  // All busy: the oldest effect makes room; tracks are never cut for an effect.
  int oldest = -1;
  for (size_t c = 0; c < channels_.size(); ++c)
    if (channels_[c].effect && (oldest < 0 || channels_[c].startedOrder < channels_[size_t(oldest)].startedOrder))
      oldest = int(c);
  if (oldest < 0) {
    Log::Warning("audio: all {} mixer channels hold tracks; a sound is dropped", channels_.size());
    return -1;
  }
  Mix_HaltChannel(oldest);
  return oldest;
}

void SdlAudioDevice::Release(int c) {
  Channel& ch = channels_[size_t(c)];
  if (ch.chunk) Mix_FreeChunk(ch.chunk);  // a quick-loaded chunk does not own the samples
  ch = {};
}

}  // namespace lf::platform
