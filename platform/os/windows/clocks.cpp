#include "platform/os/clocks.h"

#include <windows.h>

namespace nOS {

tCoarseClock::time_point tCoarseClock::now() noexcept {
  return time_point(std::chrono::milliseconds(GetTickCount64()));
}

}  // namespace nOS
