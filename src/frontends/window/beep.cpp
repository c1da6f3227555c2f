// The window front-end's beep: an 800 Hz tone queued on an SDL audio device.
#include "frontends/window/beep.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>

namespace yarn::window {
namespace {

constexpr int kToneHz = 800;
constexpr int kToneMs = 120;
// Soft edges, so that the square wave starts and stops without a click.
constexpr int kEdgeMs = 4;
constexpr int16_t kAmplitude = 6000;
constexpr Uint32 kDrainLimitMs = 3000;

// Standard error sent to /dev/null while it lives: the sound libraries
// below SDL write their complaints there when a machine has no sound card,
// and a missing beep is no news to the player (the key wait's cue shows).
class QuietErrors {
 public:
  QuietErrors() {
    saved_ = dup(STDERR_FILENO);
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
    if (null >= 0) close(null);
  }
  ~QuietErrors() {
    if (saved_ < 0) return;
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }
  QuietErrors(const QuietErrors&) = delete;
  QuietErrors& operator=(const QuietErrors&) = delete;

 private:
  int saved_ = -1;
};

}  // namespace

SdlBeep::SdlBeep() {
  SDL_AudioSpec have{};
  {
    const QuietErrors quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 1024;
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device_ == 0) {
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return;
    }
  }
  // A square wave, as the speaker of the old machines made it.
  const int rate = have.freq;
  const int samples = rate * kToneMs / 1000;
  const int edge = std::max(1, rate * kEdgeMs / 1000);
  tone_.resize(static_cast<size_t>(samples));
  for (int i = 0; i < samples; ++i) {
    const bool high = (static_cast<int64_t>(i) * kToneHz * 2 / rate) % 2 == 0;
    const int fade = std::min({i, samples - 1 - i, edge});
    tone_[static_cast<size_t>(i)] = static_cast<int16_t>((high ? kAmplitude : -kAmplitude) * fade / edge);
  }
  SDL_PauseAudioDevice(device_, 0);
}

SdlBeep::~SdlBeep() {
  if (device_ == 0) return;
  // A beep still queued is played to its end before the device closes, so
  // that a game ending right after a key wait does not cut it off. The
  // bound only keeps a device that has stopped taking samples from holding
  // up the end.
  const Uint32 start = SDL_GetTicks();
  while (SDL_GetQueuedAudioSize(device_) > 0 && SDL_GetTicks() - start < kDrainLimitMs) SDL_Delay(5);
  SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlBeep::Beep() {
  if (device_ == 0) return;
  // A beep still sounding is cut off rather than queued behind.
  SDL_ClearQueuedAudio(device_);
  SDL_QueueAudio(device_, tone_.data(), static_cast<Uint32>(tone_.size() * sizeof(int16_t)));
}

}  // namespace yarn::window
