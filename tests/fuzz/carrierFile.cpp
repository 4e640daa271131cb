// Loads the bytes as a carrier's configuration file, and downloads it.

#include "cfg/tCFGHandler.h"
#include "platform/text/utf8.h"
#include "qvbrannet/driver/carrierCodes.h"
#include "support/tTemporaryDirectory.h"
#include "target.h"

namespace {

using namespace nRELVO100;

struct tCarrier : nQVBROD120::tDriverProxy {
  tCarrier() : tDriverProxy({}, {}) {}

  void control(u32, nQVBROD100::iControlParameterBlock* request, nQVBROD100::iControlParameterBlock*,
               tStatus2& status) override {
    const std::span<const u8> bytes = request->readBytes(request->readU32(status), status);
    require(status.isNotFatal() && request->getUnreadSize() == 0, "the request is as long as it says");
    received.emplace(bytes.begin(), bytes.end());
  }

  std::optional<std::string> received;
};

}  // namespace

void fuzzOne(std::string_view input) {
  static const tTemporaryDirectory directory;
  tStatus2 status;
  tCFGHandler file;
  file.load(nQVTQXS100::fromUTF8(directory.write("carrier.cfg", input)), status);
  const auto& header = file.getHeader();
  require(header.has_value() == status.isNotFatal(), "only a good load leaves a header");

  tCarrier carrier;
  file.download(carrier, nQVBRANNET100::kCarrierDownloadConfiguration, status);
  const bool isWhole = header && u64{header->payloadOffset} + header->payloadLength <= input.size();
  require(status.isNotFatal() == isWhole && carrier.received.has_value() == isWhole, "only a whole payload is sent");
  require(!isWhole || carrier.received == input.substr(header->payloadOffset, header->payloadLength),
          "the payload is sent as it stands");
}
