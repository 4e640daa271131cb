// The chapters of the example, and what they share.
#pragma once

#include <cstdlib>
#include <iostream>

#include "common/names.h"
#include "platform/text/utf8.h"

void showSwitching();
void showConfiguring();

inline constexpr u32 kWaitForSettling = 1;

void showClosedRelays(const nRELVO100::tName& device, nRELVO100::tStatus2& status);

// Ends the program if a step has failed. A call does nothing after a failure, so one check serves a chain of calls.
inline void check(const nRELVO100::tStatus2& status) {
  if (status.isNotFatal()) return;
  std::cerr << "Failed: " << status.toText() << '\n';
  std::exit(EXIT_FAILURE);
}

inline std::ostream& operator<<(std::ostream& out, const nRELVO100::tName& name) {
  return out << nQVTQXS100::toUTF8(name);
}
