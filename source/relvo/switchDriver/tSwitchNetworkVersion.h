#pragma once

#include "common/status.h"
#include "platform/driver/interfaces.h"

namespace nRELVO100 {

// The protocol version and the product that all switch clients report.
class RELVOU_API tSwitchNetworkVersion : public virtual nQVJXRPCServer100::iNetworkVersion {
 public:
  void getCurrentNetworkVersion(tYZVersion& version, tStatus2&) override { version = kVersion; }
  void getOldestCompatibleNetworkVersion(tYZVersion& version, tStatus2&) override { version = kVersion; }

  void getProductName(std::string& name, tStatus2& status) override {
    guarded(status, [&] { name = "QV-Quendra"; });
  }

 private:
  static constexpr tYZVersion kVersion{0x0F10C000};
};

// Whether the class that a queryInterface asks for is one of these.
template <typename... tInterfaces>
bool isOneOf(const nQVVANT100::tClass& wanted) {
  return (... || (wanted == tInterfaces::staticGetClass()));
}

}  // namespace nRELVO100
