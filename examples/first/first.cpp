#include <iostream>

#include "relvo/immediateAPI/immediateAPI.h"

int main() {
  using namespace nRELVO100;
  constexpr u32 kWaitForSettling = 1;

  // A call does nothing after a failure, so one check serves them all.
  tStatus2 status;
  u32 position = 0;
  connectSingle(u"/Mux1/ch3", u"com0", kWaitForSettling, status);
  getSingleRelayPosition(u"/Mux1/k3", position, status);
  disconnectAll(u"Mux1", kWaitForSettling, status);
  if (status.isFatal()) {
    std::cerr << status.toText() << '\n';
    return 1;
  }
  std::cout << "k3 was " << (position == nQVTQXA100::kRelayPositionClosed ? "closed" : "open") << '\n';
}
