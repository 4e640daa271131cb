#include "platform/versions/versions.h"

#include <atomic>
#include <cstdio>

#include "platform/status/tStatus2.h"

namespace {

// The platform's libraries are built as one, and so have one range: 1.0.0d0 to 15.0.0f0.
constexpr tVersionRange kOwnVersions{{0x01000000}, {0x0F00C000}};

std::atomic<tVersionRange> installed{kOwnVersions};

}  // namespace

const char* tYZVersion::toString(char (&buffer)[kTextSize]) const {
  std::snprintf(buffer, kTextSize, "%u.%u.%u%c%u", word >> 24, word >> 20 & 0xF, word >> 16 & 0xF,
                "dabf"[word >> 14 & 3], word & 0x3FFF);
  return buffer;
}

void overrideInstalledVersions(std::optional<tVersionRange> range) { installed = range.value_or(kOwnVersions); }

tYZVersion kevGetCurrentVersion() { return installed.load().newest; }
tYZVersion kevGetOldestCompatibleVersion() { return installed.load().oldest; }

i32 kevCompareVersion(const tYZVersion& newest, const tYZVersion& oldest) {
  return checkVersionRange({oldest, newest}, installed);
}

#define DEFINE_COMPARE_VERSION(nLibrary)                                                                        \
  void nLibrary::compareVersion(const tYZVersion& newest, const tYZVersion& oldest, i32& status, const char*) { \
    nQVTRAK100::mergeCode(status, kevCompareVersion(newest, oldest));                                           \
  }

DEFINE_COMPARE_VERSION(nQVFENT_1_9)
DEFINE_COMPARE_VERSION(nQVGIRN230)
DEFINE_COMPARE_VERSION(nQVLOAM100)
DEFINE_COMPARE_VERSION(nQVSUNE110)
DEFINE_COMPARE_VERSION(nQVTRAK100)
DEFINE_COMPARE_VERSION(nQVVANT100)
DEFINE_COMPARE_VERSION(nQVYORE_1_8)
