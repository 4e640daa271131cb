#pragma once

#include <new>
#include <stdexcept>
#include <type_traits>

#include "platform/status/tStatus2.h"

namespace nQVTRAK100 {

// Runs the body of an operation under the two rules that all of them share: nothing happens after a failure, and
// running out of memory is a failure in the status, not an exception. In both cases the result is the fallback.
template <typename tBody>
std::invoke_result_t<tBody&> guarded(tStatus2& status, std::invoke_result_t<tBody&> fallback, tBody&& body) {
  if (status.isFatal()) return fallback;
  try {
    return body();
  } catch (const std::bad_alloc&) {
    status.setCode(kStatusOutOfMemory);
  } catch (const std::length_error&) {
    status.setCode(kStatusOutOfMemory);
  }
  return fallback;
}

// The same, for a body without a result or one whose fallback is zero, null or empty.
template <typename tBody>
auto guarded(tStatus2& status, tBody&& body) {
  using tResult = std::invoke_result_t<tBody&>;
  if constexpr (std::is_void_v<tResult>) {
    guarded(status, false, [&] { return body(), true; });
  } else {
    return guarded(status, tResult{}, body);
  }
}

// Runs a step that must happen even after a failure (an unlock, an undo) on a status of its own, and merges that.
template <typename tStep>
void withOwnStatus(tStatus2& status, tStep&& step) {
  tStatus2 own;
  guarded(own, [&] { step(own); });
  status.merge(own);
}

}  // namespace nQVTRAK100
