#include "platform/topography/topography.h"

#include <zlib.h>

#include <memory>
#include <utility>

#include "platform/objects/registration.h"

DEFINE_CLASS(nQVGIRN210::iTopography)
DEFINE_CLASS(nQVGIRN230::iReferenceCountingTopography)

namespace nQVGIRN230 {
namespace {

constexpr tYZVersion kFormatVersion{0x01004012};

i32 inflateExactly(const u8* compressed, u32 compressedLength, char* inflated, u32 inflatedLength) {
  uLong read = compressedLength;
  uLongf written = inflatedLength;
  const int result = uncompress2(reinterpret_cast<Bytef*>(inflated), &written, compressed, &read);
  if (result == Z_MEM_ERROR) return kStatusOutOfMemory;
  return result == Z_OK && read == compressedLength && written == inflatedLength ? kStatusSuccess
                                                                                 : kStatusBadTopography;
}

i32 readTerminalNames(std::string_view data, std::vector<std::string_view>& names) {
  for (std::size_t end; (end = data.find('\0')) != 0; data.remove_prefix(end + 1)) {
    if (end == data.npos) return kStatusBadTopography;
    names.push_back(data.substr(0, end));
  }
  return kStatusSuccess;
}

}  // namespace

tTopographyInformation* tDecompressor::decompressTopography(const tYZVersion& version, u32 inflatedLength,
                                                            const u8* compressed, u32 compressedLength,
                                                            const u32* codes, u32 codeCount,
                                                            const char* const* terminalSetNames, void*& buffer,
                                                            tStatus2& status) {
  return guarded(status, [&]() -> tTopographyInformation* {
    if (version != kFormatVersion) status.setCode(kStatusBadTopography);
    if (!compressed || !codes || !terminalSetNames) status.setCode(kStatusBadPointer);
    if (status.isFatal()) return nullptr;

    auto inflated = std::make_unique<char[]>(inflatedLength);
    auto information = std::make_unique<tTopographyInformation>();
    status.setCode(inflateExactly(compressed, compressedLength, inflated.get(), inflatedLength));
    status.setCode(readTerminalNames({inflated.get(), inflatedLength}, information->terminalNames));
    if (status.isFatal()) return nullptr;

    information->codes.assign(codes, codes + codeCount);
    for (auto name = terminalSetNames; *name; ++name) information->terminalSetNames.emplace_back(*name);
    buffer = inflated.release();
    return information.release();
  });
}

void tDecompressor::cleanupTopographyDecompression(tTopographyInformation*& information, void*& buffer,
                                                   tStatus2& status) {
  if (status.isFatal()) return;
  delete std::exchange(information, nullptr);
  delete[] static_cast<char*>(std::exchange(buffer, nullptr));
}

}  // namespace nQVGIRN230
