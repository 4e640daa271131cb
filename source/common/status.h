// How the library records failures.
#pragma once

#include "common/names.h"
#include "common/statusCodes.h"
#include "platform/status/guarded.h"
#include "platform/status/tGenericStatusDescription.h"

namespace nRELVO100 {

using nQVSTOVTS100::tUsageType;
using enum tUsageType;
using tDescription = nQVSTOVTS100::tGenericStatusDescription;

inline constexpr char kComponent[] = "relvou";

// The source file that a failure names.
struct tReportingUnit {
  const char* file;
  const char* component = kComponent;
};

// A reporting site. Callers tell two failures with one code apart by file and line, so these are fixed names of the
// site that do not follow the code when it moves.
struct tFailure {
  i32 code;
  tReportingUnit unit;
  u32 line;

  void record(tStatus2& status) const { status._allocateImplementationObject(code, unit.component, unit.file, line); }

  void record(const tDescription& description, tStatus2& status) const {
    status._allocateImplementationObject(code, unit.component, unit.file, line, &description);
  }
};

// A description that starts with the device, unless its GUID is null. May throw std::bad_alloc.
tDescription describeDevice(const tGUID& device);

// A description that starts with the channel. May throw std::bad_alloc.
tDescription describeChannel(const tName& channel);

// Failures that several classes report. Each names the caller's file and line, and always the library as component.
void reportInvalidDeviceName(const tName& device, const char* component, const char* file, u32 line, tStatus2& status);
void reportUnknownChannelName(const tGUID& device, const tName& channel, const char* component, const char* file,
                              u32 line, tStatus2& status);
void reportNotSupportedByDevice(const tGUID& device, const char* component, const char* file, u32 line,
                                tStatus2& status);
void reportNotSupported(const char* component, const char* file, u32 line, tStatus2& status);
void reportUnknownTopologyName(const tName& topology, const char* component, const char* file, u32 line,
                               tStatus2& status);
void reportChannelInUse(const tGUID& device, const tName& channel, const char* component, const char* file, u32 line,
                        tStatus2& status);

// Adds the device to a failure from code that did not know it, if the failure has a description that names none.
void addDeviceGUIDToStatus(const tGUID& device, tStatus2& status);

// The low 32 bits of the count, with kStatusCountOverflow if that is not all of it.
u32 checkedNarrowToU32(const u64& count, tStatus2& status);

}  // namespace nRELVO100
