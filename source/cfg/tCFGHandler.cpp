#include "cfg/tCFGHandler.h"

#include "common/status.h"
#include "platform/os/files.h"
#include "platform/text/utf8.h"

namespace nRELVO100 {
namespace {

constexpr tReportingUnit kUnit{R"(cfg\tCFGHandler)"};
constexpr tFailure kCannotOpen{kStatusBadConfigurationFile, kUnit, 69};
constexpr tFailure kTooManyOpenFiles{kStatusTooManyOpenFiles, kUnit, __LINE__};
constexpr tFailure kWrongMarker{kStatusBadConfigurationFile, kUnit, 88};
constexpr tFailure kNoVersion{kStatusBadConfigurationFile, kUnit, 97};
constexpr tFailure kWrongSecondVersion{kStatusBadConfigurationFile, kUnit, 113};
constexpr tFailure kHeaderCutShort{kStatusBadConfigurationFile, kUnit, __LINE__};
constexpr tFailure kReadBeforeLoad{kStatusNotLoaded, kUnit, 161};
constexpr tFailure kPayloadCutShort{kStatusBadConfigurationFile, kUnit, 181};
constexpr tFailure kDownloadBeforeLoad{kStatusNotLoaded, kUnit, 382};

constexpr u32 kMarker = 0xDFC0;
constexpr u32 kFirstVersionWithSecondMarker = 4;
constexpr u32 kFirstVersionWithNineWords = 6;
constexpr u32 kHighestSecondVersion = 1;

constexpr u32 markerOf(u32 word) { return word >> 16; }
constexpr u32 versionOf(u32 word) { return word & 0xFFFFF; }
constexpr bool isKnownWord8(u32 word) { return word == 256 || word == 512 || word == 768; }

// Null, with the failure recorded, when the file cannot be opened.
nOS::tFile openFile(const tName& path, const tFailure& otherwise, tStatus2& status) {
  if (status.isFatal()) return nullptr;
  nOS::tOpenFailure failure;
  nOS::tFile file = nOS::openForReading(nQVTQXS100::toUTF8(path), &failure);
  if (!file) (failure.outcome == nOS::tOpenOutcome::kExhausted ? kTooManyOpenFiles : otherwise).record(status);
  return file;
}

tCFGHandler::tHeader readHeader(std::FILE* file, tStatus2& status) {
  const auto readWord = [&]() -> u32 {
    u8 bytes[4] = {};
    if (std::fread(bytes, sizeof bytes, 1, file) != 1) kHeaderCutShort.record(status);
    return u32{bytes[0]} << 24 | u32{bytes[1]} << 16 | u32{bytes[2]} << 8 | bytes[3];
  };

  tCFGHandler::tHeader header;
  for (u32* word : {&header.markerAndVersion, &header.payloadOffset, &header.payloadLength}) *word = readWord();
  const u32 version = versionOf(header.markerAndVersion);
  if (markerOf(header.markerAndVersion) != kMarker) kWrongMarker.record(status);
  if (version == 0) kNoVersion.record(status);

  header.word3 = readWord();
  if (version >= kFirstVersionWithSecondMarker) {
    header.secondMarkerAndVersion = readWord();
    if (versionOf(*header.secondMarkerAndVersion) > kHighestSecondVersion) kWrongSecondVersion.record(status);
  }
  if (version >= kFirstVersionWithNineWords) {
    for (u32* word : {&header.word5, &header.word6, &header.word7, &header.word8}) *word = readWord();
    if (!isKnownWord8(header.word8)) header.word8 = 0;
  }
  return header;
}

// False unless all of the payload lies inside the file.
bool seekPayload(std::FILE* file, const tCFGHandler::tHeader& header) {
  const i64 end = i64{header.payloadOffset} + header.payloadLength;
  return nOS::seek(file, 0, SEEK_END) && end <= nOS::tell(file) && nOS::seek(file, header.payloadOffset, SEEK_SET);
}

}  // namespace

void tCFGHandler::load(const tName& newPath, tStatus2& status) {
  guarded(status, [&] {
    header.reset();
    path = newPath;
    const nOS::tFile file = openFile(path, kCannotOpen, status);
    if (!file) return;
    const tHeader read = readHeader(file.get(), status);
    if (status.isNotFatal()) header = read;
  });
}

void tCFGHandler::readPayload(std::vector<u8>& payload, tStatus2& status) const {
  guarded(status, [&] {
    if (!header) return kReadBeforeLoad.record(status);
    const nOS::tFile file = openFile(path, kPayloadCutShort, status);
    if (!file) return;
    if (!seekPayload(file.get(), *header)) return kPayloadCutShort.record(status);
    payload.resize(header->payloadLength);
    if (!payload.empty() && std::fread(payload.data(), payload.size(), 1, file.get()) != 1) {
      kPayloadCutShort.record(status);
    }
  });
}

void tCFGHandler::download(nQVBROD120::iDriverProxy& proxy, u32 code, tStatus2& status) const {
  if (!header) kDownloadBeforeLoad.record(status);
  std::vector<u8> payload;
  readPayload(payload, status);
  guarded(status, [&] {
    nQVBROD100::tFixedSizeControlParameterBlock request(sizeof(u32) + header->payloadLength);
    request.writeU32(header->payloadLength, status);
    request.writeBytes(payload, status);
    if (status.isNotFatal()) proxy.control(code, &request, nullptr, status);
  });
}

}  // namespace nRELVO100
