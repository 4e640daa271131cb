/*
 * Keeps the platform's diagnostics in vectors for a test to inspect. The constructor registers the
 * object and the destructor leaves no sink at all, rather than the one before, so the lives of two
 * sinks must not overlap.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/diagnostics/diagnostics.h"

// Takes the platform's diagnostics while it lives, as one line each.
class tRecordingSink : public nQVTRAK100::tDiagnosticsSink {
 public:
  tRecordingSink() { nQVTRAK100::setDiagnosticsSink(this); }
  ~tRecordingSink() override { nQVTRAK100::setDiagnosticsSink(nullptr); }

  void onPackageEvent(u32 event, const char*, const char*, const char*) override {
    lines.push_back("event " + std::to_string(event));
  }
  void onLogEntry(const char*, const char*, u32, const char* text) override { lines.push_back(text); }
  void onTraceLine(const char* line) override { lines.push_back(line); }
  bool shouldReport(const nQVTRAK100::tCheckSite& site) override {
    // Noted before the answer, so a check counts here even when reportsChecks is false.
    checkedLines.push_back(site.line);
    return reportsChecks;
  }

  std::vector<std::string> lines;
  std::vector<u32> checkedLines;
  bool reportsChecks = true;
};
