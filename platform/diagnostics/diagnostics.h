// The event log, checks and the trace. Nothing here throws or allocates; a long line is cut short.
#pragma once

#include "platform/base/types.h"

#define PRINTF_LIKE(formatIndex) __attribute__((format(printf, formatIndex, formatIndex + 1)))

namespace nQVTRAK100 {

struct tCheckSite {
  const char* kind;
  const char* component;
  u32 version;
  u32 line;
  const char* file;
};

// Where diagnostics end up. As it stands, it writes log entries and trace lines to the standard error stream.
// It is called on the reporting thread, possibly while a library is being loaded.
class PLATFORM_API tDiagnosticsSink {
 public:
  virtual ~tDiagnosticsSink() = default;

  virtual void onPackageEvent(u32 event, const char* module, const char* buildText, const char* mainName);
  virtual void onLogEntry(const char* source, const char* location, u32 level, const char* text);
  virtual bool shouldReport(const tCheckSite& site);
  virtual void onFailedCheck(const tCheckSite& site, const char* checkText);
  virtual void onContinuation(const tCheckSite& site);
  virtual void onTraceLine(const char* line);
};

// The sink must outlive its use; null brings the standard one back.
PLATFORM_API void setDiagnosticsSink(tDiagnosticsSink* sink);

// A failed check is offered to evalCheck, and goes on to the two actions only if that says so.
PLATFORM_API bool evalCheck(const char* kind, const char* component, u32 version, u32 line, const char* file);
PLATFORM_API void notificationAction(const char* kind, const char* component, u32 version, u32 line, const char* file,
                                     const char* checkText);
PLATFORM_API void continuationAction(const char* kind, const char* component, u32 version, u32 line, const char* file);

// One trace line in the making; endl sends it.
class PLATFORM_API tTrace {
 public:
  static tTrace getInstance(const char* channel);

  tTrace& putPrefix(const char* component, u32 version, u32 line, const char* file, u32 level, u32 flags);
  tTrace& putf(const char* format, ...) PRINTF_LIKE(2);
  void endl();

 private:
  tTrace() = default;

  char text[1024] = "";
};

}  // namespace nQVTRAK100

inline constexpr u32 kEventLevelError = 10;

// What a library's entry point tells its package main.
enum tPackageEvent : u32 {
  kPackageLoad = 0,
  kPackageUnload = 1,
  kPackageStart = 2,
  kPackageStop = 3,
  kPackageThreadAttach = 4,
  kPackageThreadDetach = 5,
};

using tPackageMain = i32 (*)(u32 event);

PLATFORM_API void pkgModulePackageEventLog(u32 event, const char* module, const char* buildText, const char* mainName,
                                           tPackageMain main);

// The entry is the text followed by the filled format.
PLATFORM_API void _kevLogEvent(const char* source, const char* location, u32 level, const char* text,
                               const char* format, ...) PRINTF_LIKE(5);

// Cuts the text to fit the buffer, and always ends it with a zero.
PLATFORM_API void kevSPrintf(char* buffer, std::size_t size, const char* format, ...) PRINTF_LIKE(3);
