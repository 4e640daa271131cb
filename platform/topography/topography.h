// Trigger topographies: which terminals the trigger signals of a family of devices can be routed between.
#pragma once

#include <string_view>
#include <vector>

#include "platform/objects/tClass.h"
#include "platform/versions/versions.h"

namespace nQVGIRN210 {

struct tTopographyInformation {
  std::vector<std::string_view> terminalNames;

  // As the owner of the topography passed them to the decompressor.
  std::vector<u32> codes;
  std::vector<std::string_view> terminalSetNames;
};

class PLATFORM_API iTopography : public virtual nQVVANT100::tObject {
  OBJECT_CLASS(iTopography)

 public:
  virtual const tTopographyInformation* getTopographyInformation() const = 0;
};

}  // namespace nQVGIRN210

namespace nQVGIRN230 {

using nQVGIRN210::tTopographyInformation;
using nQVTRAK100::tStatus2;

// A topography whose information exists only while somebody holds a reference; without one it is null.
class PLATFORM_API iReferenceCountingTopography : public nQVGIRN210::iTopography {
  OBJECT_CLASS(iReferenceCountingTopography, nQVGIRN210::iTopography)

 public:
  virtual void addReference(tStatus2& status) = 0;
  virtual void removeReference(tStatus2& status) = 0;
};

// A topography is stored as a zlib stream. Inflated, it is the terminal names, each ended by a zero byte, then an empty
// name; whatever follows is padding.
class PLATFORM_API tDecompressor {
 public:
  // The information points into the buffer and into the terminal-set names, which end at a null pointer. After a
  // failure the result is null and the buffer is untouched. Data of another version, of other lengths than stated or
  // not in the format is kStatusBadTopography.
  static tTopographyInformation* decompressTopography(const tYZVersion& version, u32 inflatedLength,
                                                      const u8* compressed, u32 compressedLength, const u32* codes,
                                                      u32 codeCount, const char* const* terminalSetNames, void*& buffer,
                                                      tStatus2& status);

  // Releases both and sets them to null. Accepts null.
  static void cleanupTopographyDecompression(tTopographyInformation*& information, void*& buffer, tStatus2& status);
};

}  // namespace nQVGIRN230
