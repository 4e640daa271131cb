#pragma once

#include "platform/diagnostics/diagnostics.h"

// The library's package main. Returns a status code.
i32 yzMain(u32 event);

namespace nRELVO100 {

// Why the loader calls the entry point; the numbers are those of Windows.
enum class tEntryReason : u32 { kProcessDetach = 0, kProcessAttach = 1, kThreadAttach = 2, kThreadDetach = 3 };

// Turns the loader's calls, which come one at a time, into package events.
class tPackageLifecycle {
 public:
  constexpr explicit tPackageLifecycle(tPackageMain main) : main(main) {}

  // False when an attach fails. The detach that follows undoes only what succeeded.
  bool enter(tEntryReason reason);

 private:
  bool attachProcess();
  void detachProcess();
  bool attachThread();
  void announce(tPackageEvent event) const;

  tPackageMain main;
  bool loaded = false;
  bool started = false;
};

}  // namespace nRELVO100
