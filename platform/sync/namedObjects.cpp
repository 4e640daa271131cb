#include "platform/sync/namedObjects.h"

#include "platform/diagnostics/diagnostics.h"
#include "platform/status/tGenericStatusDescription.h"
#include "platform/text/utf8.h"

using nOS::tOpenOutcome;

namespace {

// What to do about a refused folder or file of run/: every process of the directory remakes run/ as it needs it.
const char* remedyFor(nOS::tRefusal refusal) {
  return refusal == nOS::tRefusal::kSecondName
             ? "remove the other name"
             : "remove run/ with what it holds, while no process uses the platform directory, and the next process "
               "makes it anew";
}

void recordNamed(i32 code, const tFailureSite& site, const std::string& path, const std::string& words,
                 nQVTRAK100::tStatus2& status) {
  guarded(status, [&] {
    nQVSTOVTS100::tGenericStatusDescription description;
    if (!path.empty()) description.set(nQVSTOVTS100::kUsageFilePath, nQVTQXS100::fromUTF8(path));
    description.set(nQVSTOVTS100::kUsageOffendingText, nQVTQXS100::fromUTF8(words));
    status._allocateImplementationObject(code, "platform", site.unit, site.line, &description);
  });
}

i32 codeOfRefusal(bool isOutOfMemory) { return isOutOfMemory ? kStatusOutOfMemory : kStatusNamedObjectUnavailable; }

// A lock refused for want of descriptors or handles is that want, as everywhere else.
i32 codeOfRefusal(nOS::tSharedFile::tByteLock refusal) {
  if (refusal == nOS::tSharedFile::tByteLock::kNoHandles) return kStatusTooManyOpenFiles;
  return codeOfRefusal(refusal == nOS::tSharedFile::tByteLock::kNoMemory);
}

}  // namespace

void recordLockRefusal(const nOS::tSharedFile& file, const tFailureSite& site, nQVTRAK100::tStatus2& status) {
  guarded(status, [&] {
    recordNamed(codeOfRefusal(file.lockFailure()), site, file.openFailure().path, file.describeLockFailure(), status);
  });
}

// The mutex's words name its file, or its name, themselves.
void recordLockRefusal(const nOS::iNamedMutex& mutex, const tFailureSite& site, nQVTRAK100::tStatus2& status) {
  guarded(status,
          [&] { recordNamed(codeOfRefusal(mutex.isRefusedForMemory()), site, "", mutex.describeRefusal(), status); });
}

void recordWriteFailure(const nOS::tSharedFile& file, const tFailureSite& site, nQVTRAK100::tStatus2& status) {
  guarded(status, [&] {
    recordNamed(kStatusNamedObjectUnavailable, site, file.openFailure().path,
                "the system would not write it: " + file.describeWriteFailure(), status);
  });
}

void recordOpenFailure(const nOS::tOpenFailure& failure, nQVTRAK100::tStatus2& status) {
  const auto [code, line] = [&]() -> std::pair<i32, u32> {
    switch (failure.outcome) {
      case tOpenOutcome::kRefused: return {kStatusUnsafePlatformDirectory, 14};
      case tOpenOutcome::kExhausted: return {kStatusTooManyOpenFiles, 15};
      case tOpenOutcome::kOutOfMemory: return {kStatusOutOfMemory, 16};
      default: return {kStatusNamedObjectUnavailable, 17};
    }
  }();
  // A folder or file that is not to be trusted stays so until somebody mends it, and the log is where that somebody
  // learns which one it is and why.
  if (failure.outcome == tOpenOutcome::kRefused) {
    _kevLogEvent("relvou_platform", "namedObjects", kEventLevelError, "", "%s: %s; %s\n", failure.path.c_str(),
                 nOS::describe(failure.refusal), remedyFor(failure.refusal));
  }
  guarded(status, [&, code = code, line = line] {
    nQVSTOVTS100::tGenericStatusDescription description;
    description.set(nQVSTOVTS100::kUsageFilePath, nQVTQXS100::fromUTF8(failure.path));
    status._allocateImplementationObject(code, "platform", "namedObjects", line, &description);
  });
}
