// Version words, and the version checks of the platform's libraries.
#pragma once

#include <compare>
#include <optional>

#include "platform/base/types.h"
#include "platform/status/codes.h"

// From the top: 8 bits major, 4 minor, 4 update, 2 phase (d, a, b, f) and 14 build. 0x0F10C000 is "15.1.0f0".
struct PLATFORM_API tYZVersion {
  static constexpr std::size_t kTextSize = 16;

  // Returns the buffer.
  const char* toString(char (&buffer)[kTextSize]) const;

  auto operator<=>(const tYZVersion&) const = default;

  u32 word;
};

struct alignas(8) tVersionRange {  // aligned, so that every compiler can make it atomic without a lock
  tYZVersion oldest;
  tYZVersion newest;
};

// Whether what is installed can serve a caller that was built for the desired versions.
constexpr i32 checkVersionRange(const tVersionRange& desired, const tVersionRange& installed) {
  if (desired.newest < desired.oldest) return kStatusInvertedVersionRange;
  if (desired.newest < installed.oldest) return kStatusVersionTooNew;
  if (desired.oldest > installed.newest) return kStatusVersionTooOld;
  return kStatusSuccess;
}

// Makes all the platform's libraries report another range; without one they report their own again.
PLATFORM_API void overrideInstalledVersions(std::optional<tVersionRange> range);

PLATFORM_API tYZVersion kevGetCurrentVersion();
PLATFORM_API tYZVersion kevGetOldestCompatibleVersion();
PLATFORM_API i32 kevCompareVersion(const tYZVersion& newest, const tYZVersion& oldest);

// Merges the result of the check into the status.
using tCompareVersion = void(const tYZVersion& newest, const tYZVersion& oldest, i32& status, const char* component);

// clang-format off
namespace nQVFENT_1_9 { PLATFORM_API tCompareVersion compareVersion; }
namespace nQVGIRN230  { PLATFORM_API tCompareVersion compareVersion; }
namespace nQVLOAM100  { PLATFORM_API tCompareVersion compareVersion; }
namespace nQVSUNE110  { PLATFORM_API tCompareVersion compareVersion; }
namespace nQVTRAK100  { PLATFORM_API tCompareVersion compareVersion; }
namespace nQVVANT100  { PLATFORM_API tCompareVersion compareVersion; }
namespace nQVYORE_1_8 { PLATFORM_API tCompareVersion compareVersion; }
// clang-format on
