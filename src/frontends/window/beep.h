#pragma once
// The beep before a key wait: a short 800 Hz tone through SDL's audio. When
// no audio device can be opened the beep is silent, the sound system's
// complaints are kept off the terminal, and the game goes on with the key
// wait's cue alone.
#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/services.h"

namespace yarn::window {

class SdlBeep : public Sound {
 public:
  SdlBeep();
  ~SdlBeep() override;
  SdlBeep(const SdlBeep&) = delete;
  SdlBeep& operator=(const SdlBeep&) = delete;

  void Beep() override;

 private:
  SDL_AudioDeviceID device_ = 0;
  std::vector<int16_t> tone_;  // made once, queued whole for every beep
};

}  // namespace yarn::window
