// The plain sound and timer: a silent beep and pauses that sleep.
#include "platform/linux_services.h"

#include <chrono>
#include <thread>

namespace yarn {

void SleepTimer::Pause(double units) {
  const double ms = units * unitMs_;
  // Also refuses NaN: no comparison with it is true.
  if (!(ms > 0)) return;
  std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(ms));
}

}  // namespace yarn
