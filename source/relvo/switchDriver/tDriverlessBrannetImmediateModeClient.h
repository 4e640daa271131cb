#pragma once

#include <memory>
#include <optional>

#include "relvo/switchDriver/tCardBackedClient.h"
#include "relvo/switchDriver/tDriverClientImpl.h"
#include "relvo/switchDriver/tDriverlessImmediateModeClient.h"

namespace nRELVO100 {

// A Brannet device in software. It finds routes and records connections, with every analog-bus line free; no relay
// moves, not even in the model. Without a model, whatever needs one is kStatusCannotHandle.
class RELVOU_API tDriverlessBrannetImmediateModeClient : public tDriverlessImmediateModeClient,
                                                         public tCardBackedClient {
  OBJECT_CLASS(tDriverlessBrannetImmediateModeClient, iDriverlessImmediateModeClient)

 public:
  // This one never has a model.
  tDriverlessBrannetImmediateModeClient();

  tDriverlessBrannetImmediateModeClient(u32 modelID, u32 cardCount, tStatus2& status);
  ~tDriverlessBrannetImmediateModeClient() override;

  // Builds the model anew, so connections and settings are gone. If the topology files cannot be read there is none.
  void initialize(tStatus2& status);

  void checkInitialized(tStatus2& status) const;
  tSwitchState* getModelSwitchState(tStatus2& status) override;

  void deviceResetWithNewTopology(const tName& topology, tStatus2& status) override;
  void immediateTerminalOperations(tTerminalActions& actions, tStatus2& status) override;
  void disconnectAll(tStatus2& status) override;
  void findPathOnly(tTerminalActions& actions, tPathCapability& capability, tStatus2& status) override;
  void getAnalogBusLineChannels(tName& channels, tName& lines, tStatus2& status) override;
  u32 getNumberOfCards(tStatus2& status) override;

 private:
  const iBrannetCapability* getCapabilityView(tStatus2& status) const override;

  u32 modelID = UINT32_MAX;
  u32 cardCount = UINT32_MAX;
  std::unique_ptr<iBrannetCapability> capabilityView;
  std::unique_ptr<tSwitchState> model;
  std::optional<tAnalogBusTexts> analogBusTexts;  // They follow from the topology, and so outlast the model.
};

}  // namespace nRELVO100
