/*
 * Uses up the descriptors by lowering their limit and duplicating standard error until dup fails.
 * The copies are kept in one list and given back from its end. Handles are descriptors here, so
 * taking either is the same.
 */
#include "support/machine.h"

#include <sys/resource.h>
#include <unistd.h>

#include <vector>

namespace {

std::vector<int> taken;

}  // namespace

void installOnThisMachine() {}

const char* whyDescriptorsCannotRunOut() {
#ifdef RELVOU_SANITIZED
  return "the sanitizers look at memory through a pipe of their own, and fail without one";
#else
  return nullptr;
#endif
}

// Under a low limit, so that taking them all is quick.
bool takeEveryDescriptor() {
  constexpr rlim_t kLimit = 64;
  // Lowers the hard limit too, which an unprivileged process cannot raise again, so the limit
  // stays for the rest of its life.
  const rlimit limit{kLimit, kLimit};
  if (whyDescriptorsCannotRunOut() || setrlimit(RLIMIT_NOFILE, &limit) != 0) return false;
  // Room for all of them beforehand, so that the list need not grow while descriptors run out.
  taken.reserve(kLimit);
  for (int descriptor; (descriptor = dup(STDERR_FILENO)) >= 0;) taken.push_back(descriptor);
  return true;
}

void giveBackSomeDescriptors() {
  for (int i = 0; i < 8 && !taken.empty(); ++i) {
    close(taken.back());
    taken.pop_back();
  }
}

bool giveBackOne() {
  if (taken.empty()) return false;
  close(taken.back());
  taken.pop_back();
  return true;
}

bool takeEveryHandle() { return takeEveryDescriptor(); }

int roundsHere([[maybe_unused]] int onPOSIX, [[maybe_unused]] int onWindows) { return onPOSIX; }

double multipleHere([[maybe_unused]] double onPOSIX, [[maybe_unused]] double onWindows) { return onPOSIX; }
