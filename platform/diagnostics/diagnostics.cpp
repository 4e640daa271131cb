/*
 * Passes log entries, failed checks, trace lines and package events to one replaceable sink. The
 * free functions and tTrace put their text together in fixed buffers, or gather the details of a
 * check's site, and hand the result to the sink that is current at that moment. The standard sink
 * prints log entries and trace lines and drops the other reports.
 */
#include "platform/diagnostics/diagnostics.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <span>
#include <string_view>

namespace nQVTRAK100 {
namespace {

tDiagnosticsSink standardSink;
// Never null, since setDiagnosticsSink stores the standard sink in place of null; sink() relies on
// that. It is atomic because one thread may change the sink while another reports.
std::atomic<tDiagnosticsSink*> currentSink{&standardSink};

tDiagnosticsSink& sink() { return *currentSink; }

void appendFormatted(std::span<char> buffer, const char* format, std::va_list arguments) {
  // The buffer must already hold a terminated text. The rest begins at its zero, so it has at
  // least one byte: after 1020 characters in 1024 bytes, three more fit, and the new zero.
  const std::span<char> rest = buffer.subspan(std::strlen(buffer.data()));
  std::vsnprintf(rest.data(), rest.size(), format, arguments);
}

}  // namespace

void tDiagnosticsSink::onPackageEvent(u32, const char*, const char*, const char*) {}
bool tDiagnosticsSink::shouldReport(const tCheckSite&) { return true; }
void tDiagnosticsSink::onFailedCheck(const tCheckSite&, const char*) {}
void tDiagnosticsSink::onContinuation(const tCheckSite&) {}
void tDiagnosticsSink::onTraceLine(const char* line) { std::fprintf(stderr, "%s\n", line); }

void tDiagnosticsSink::onLogEntry(const char* source, const char*, u32, const char* text) {
  // Adds a line end only if the text lacks one.
  std::fprintf(stderr, "%s: %s%s", source, text, std::string_view(text).ends_with('\n') ? "" : "\n");
}

void setDiagnosticsSink(tDiagnosticsSink* newSink) { currentSink = newSink ? newSink : &standardSink; }

bool evalCheck(const char* kind, const char* component, u32 version, u32 line, const char* file) {
  return sink().shouldReport({kind, component, version, line, file});
}

void notificationAction(const char* kind, const char* component, u32 version, u32 line, const char* file,
                        const char* checkText) {
  sink().onFailedCheck({kind, component, version, line, file}, checkText);
}

void continuationAction(const char* kind, const char* component, u32 version, u32 line, const char* file) {
  sink().onContinuation({kind, component, version, line, file});
}

tTrace tTrace::getInstance(const char*) { return {}; }

tTrace& tTrace::putPrefix(const char* component, u32, u32 line, const char* file, u32, u32) {
  return putf("%s: %s(%u): ", component, file, line);
}

tTrace& tTrace::putf(const char* format, ...) {
  std::va_list arguments;
  va_start(arguments, format);
  appendFormatted(text, format, arguments);
  va_end(arguments);
  return *this;
}

void tTrace::endl() {
  sink().onTraceLine(text);
  // Emptied so that the same trace can start another line.
  text[0] = '\0';
}

}  // namespace nQVTRAK100

void pkgModulePackageEventLog(u32 event, const char* module, const char* buildText, const char* mainName,
                              tPackageMain) {
  nQVTRAK100::sink().onPackageEvent(event, module, buildText, mainName);
}

void _kevLogEvent(const char* source, const char* location, u32 level, const char* text, const char* format, ...) {
  char entry[1024];
  // Copied through "%s", so percent signs in the text are kept as they are; only format is
  // interpreted.
  std::snprintf(entry, sizeof entry, "%s", text);
  std::va_list arguments;
  va_start(arguments, format);
  nQVTRAK100::appendFormatted(entry, format, arguments);
  va_end(arguments);
  nQVTRAK100::sink().onLogEntry(source, location, level, entry);
}

void kevSPrintf(char* buffer, std::size_t size, const char* format, ...) {
  std::va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(buffer, size, format, arguments);
  va_end(arguments);
}
