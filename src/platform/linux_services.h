#pragma once
// The simple devices: a beep that makes no sound, and pauses measured in the
// game's delay units.
#include "platform/services.h"

namespace yarn {

class SilentSound : public Sound {
 public:
  void Beep() override {}
};

// Sleeps `units` delay units of `unitMs` milliseconds each; a unit of 0 makes
// every pause take no time.
class SleepTimer : public Timer {
 public:
  explicit SleepTimer(double unitMs = kDefaultDelayUnitMs) : unitMs_(unitMs) {}
  void Pause(double units) override;

 private:
  double unitMs_;
};

}  // namespace yarn
