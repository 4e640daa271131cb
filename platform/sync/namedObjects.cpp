#include "platform/sync/namedObjects.h"

#include "platform/status/tGenericStatusDescription.h"
#include "platform/text/utf8.h"

using nOS::tOpenOutcome;

void recordOpenFailure(const nOS::tOpenFailure& failure, nQVTRAK100::tStatus2& status) {
  const auto [code, line] = [&]() -> std::pair<i32, u32> {
    switch (failure.outcome) {
      case tOpenOutcome::kRefused: return {kStatusUnsafePlatformDirectory, 14};
      case tOpenOutcome::kExhausted: return {kStatusTooManyOpenFiles, 15};
      case tOpenOutcome::kOutOfMemory: return {kStatusOutOfMemory, 16};
      default: return {kStatusNamedObjectUnavailable, 17};
    }
  }();
  guarded(status, [&, code = code, line = line] {
    nQVSTOVTS100::tGenericStatusDescription description;
    description.set(nQVSTOVTS100::kUsageFilePath, nQVTQXS100::fromUTF8(failure.path));
    status._allocateImplementationObject(code, "platform", "namedObjects", line, &description);
  });
}
