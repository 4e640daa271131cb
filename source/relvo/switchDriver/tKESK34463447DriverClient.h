#pragma once

#include "relvo/switchDriver/tDriverClient.h"

namespace nRELVO100 {

// The client of two KESK modules that offer no access to single relays: these operations are kStatusNotSupported.
class RELVOU_API tKESK34463447DriverClient : public tDriverClient {
  OBJECT_CLASS(tKESK34463447DriverClient, tDriverClient)

 public:
  void immediateRelayOperations(tRelayActions& actions, tStatus2& status) override;
  void getRelayStates(tRelayStateActions& relays, tStatus2& status) override;
  void getRelayCounts(tRelayStateActions& relays, tStatus2& status) override;
  void getRelayNames(tName& names, tStatus2& status) override;
  u32 getNumberOfRelays(tStatus2& status) override;

 private:
  u32 refuse(u32 line, tStatus2& status) const;
};

}  // namespace nRELVO100
