#pragma once

#include <optional>
#include <vector>

#include "common/names.h"
#include "platform/driver/proxies.h"

namespace nRELVO100 {

// A carrier's configuration file: a header of big-endian words, and a payload that goes to the carrier as it stands.
class tCFGHandler {
 public:
  struct tHeader {
    u32 markerAndVersion = 0;
    u32 payloadOffset = 0;
    u32 payloadLength = 0;
    u32 word3 = 0;
    std::optional<u32> secondMarkerAndVersion;  // from version 4 on
    u32 word5 = 0;                              // these four from version 6 on
    u32 word6 = 0;
    u32 word7 = 0;
    u32 word8 = 0;  // 256, 512, 768, or 0 for anything else
  };

  // Reads and checks the header. The file is not kept open.
  void load(const tName& newPath, tStatus2& status);

  // Empty until a load has succeeded.
  const std::optional<tHeader>& getHeader() const { return header; }

  void readPayload(std::vector<u8>& payload, tStatus2& status) const;

  // The request is the payload's length as a u32, and its bytes.
  void download(nQVBROD120::iDriverProxy& proxy, u32 code, tStatus2& status) const;

 private:
  tName path;
  std::optional<tHeader> header;
};

}  // namespace nRELVO100
