/*
 * Holds the range of versions this library serves and the ranges it wants from its dependencies. A
 * check in either direction merges its result into a status code, and a negative one leads to a
 * traced warning. Both kinds of warning go through one helper, which takes the part of the text
 * that differs as a callback.
 */
#include "package/version.h"

#include "common/status.h"
#include "platform/diagnostics/diagnostics.h"

namespace nRELVO100 {
namespace {

constexpr tVersionRange kOwnVersions{{0x01304000}, {0x0F10C000}};

// Gives kevCompareVersion, which returns its code, the signature that the dependency table calls.
// The name of the caller is not used.
void compareKevVersion(const tYZVersion& newest, const tYZVersion& oldest, i32& status, const char*) {
  nQVTRAK100::mergeCode(status, kevCompareVersion(newest, oldest));
}

// One row of the table: whom to ask, which versions to ask for, and the line number that the
// warning reports. The range holds the oldest version first, while the compare functions take the
// newest first.
struct tDependency {
  const char* name;
  tCompareVersion* compare;
  tVersionRange desired;
  u32 line;
};

// clang-format off
const tDependency kDependencies[] = {
    {"qvsune", nQVSUNE110::compareVersion,  {{0x01004808}, {0x01130000}}, 162},
    {"qvyore", nQVYORE_1_8::compareVersion, {{0x01004015}, {0x0E20C000}}, 176},
    {"qvtrak", nQVTRAK100::compareVersion,  {{0x01014000}, {0x0E21C000}}, 190},
    {"qvgirn", nQVGIRN230::compareVersion,  {{0x02104400}, {0x0E22C000}}, 204},
    {"qvfent", nQVFENT_1_9::compareVersion, {{0x01204002}, {0x0E21C000}}, 218},
    {"qvvant", nQVVANT100::compareVersion,  {{0x0100C001}, {0x0E10C000}}, 232},
    {"QV-KEV", compareKevVersion,           {{0x02518001}, {0x0F00C000}}, 259},
    {"qvloam", nQVLOAM100::compareVersion,  {{0x0100521C}, {0x01D0C000}}, 274},
};
// clang-format on

constexpr u32 kLineOfUnnamedCaller = 115;
constexpr u32 kLineOfNamedCaller = 127;

// Both ends of a range as text. The buffers are members, so the object must outlive each use of
// them in a trace call.
struct tRangeText {
  explicit tRangeText(const tVersionRange& range) {
    range.oldest.toString(oldest);
    range.newest.toString(newest);
  }

  char oldest[tYZVersion::kTextSize];
  char newest[tYZVersion::kTextSize];
};

template <typename tWriteText>
void warn(u32 line, const char* checkText, tWriteText writeText) {
  constexpr char kKind[] = "warning";
  constexpr char kFile[] = R"(objects\codegen\relvo\version)";
  constexpr u32 kTraceLevel = 105;

  // Nothing is notified or formatted unless evalCheck agrees.
  if (!nQVTRAK100::evalCheck(kKind, kComponent, 0, line, kFile)) return;
  nQVTRAK100::notificationAction(kKind, kComponent, 0, line, kFile, checkText);
  nQVTRAK100::continuationAction(kKind, kComponent, 0, line, kFile);
  auto trace = nQVTRAK100::tTrace::getInstance(nullptr);
  // The callback writes between the prefix and the end of the line, so several putf calls make up
  // a single trace line.
  writeText(trace.putPrefix(kComponent, 0, line, kFile, kTraceLevel, 0));
  trace.endl();
}

void warnOfDependency(const tDependency& dependency, i32 status) {
  warn(dependency.line, "CHECK(kevStatusIsNonfatal(versionCheckStatus))", [&](nQVTRAK100::tTrace& trace) {
    trace.putf("version check against dependency '%s' failed with status = %d", dependency.name, status);
    // Only the QV-KEV row gets the two ranges, because only its installed versions are queried
    // here. It is recognized by its compare function, so another row that used the same function
    // would print them too.
    if (dependency.compare != compareKevVersion) return;
    const tRangeText desired(dependency.desired);
    const tRangeText installed({kevGetOldestCompatibleVersion(), kevGetCurrentVersion()});
    trace.putf(". This component desires the range %s - %s however the installed QV-KEV supports the range %s - %s",
               desired.oldest, desired.newest, installed.oldest, installed.newest);
  });
}

void warnOfCaller(const char* component, const tRangeText& desired, i32 status) {
  const u32 line = component ? kLineOfNamedCaller : kLineOfUnnamedCaller;
  warn(line, "CHECK(kevStatusIsNonfatal(status))", [&](nQVTRAK100::tTrace& trace) {
    const tRangeText installed(kOwnVersions);
    trace.putf("version check failed with status = %d. ", status);
    component ? trace.putf("Component '%s'", component) : trace.putf("The calling component");
    trace.putf(" desires the range %s - %s however the installed range is %s - %s", desired.oldest, desired.newest,
               installed.oldest, installed.newest);
  });
}

}  // namespace

tYZVersion getCurrentVersion(i32&) { return kOwnVersions.newest; }

tYZVersion getOldestCompatibleVersion(i32&) { return kOwnVersions.oldest; }

// The arguments come newest first and the range wants oldest first, hence the swap in the braces.
void compareVersion(const tYZVersion& newest, const tYZVersion& oldest, i32& status, const char* component) {
  // A status that has already failed passes through unchanged and causes no second warning.
  if (status < 0) return;
  nQVTRAK100::mergeCode(status, checkVersionRange({oldest, newest}, kOwnVersions));
  if (status < 0) warnOfCaller(component, tRangeText({oldest, newest}), status);
}

void checkDependencyVersions() {
  for (const tDependency& dependency : kDependencies) {
    // A fresh status for each row keeps one failed dependency from hiding or colouring the result
    // of the next.
    i32 status = kStatusSuccess;
    dependency.compare(dependency.desired.newest, dependency.desired.oldest, status, kComponent);
    if (status < 0) warnOfDependency(dependency, status);
  }
}

}  // namespace nRELVO100
