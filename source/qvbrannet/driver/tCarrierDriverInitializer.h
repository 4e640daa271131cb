#pragma once

#include "platform/driver/interfaces.h"
#include "qvbrannet/names.h"

namespace nQVBRANNET100 {

class RELVOU_API tCarrierDriverInitializer : public virtual nQVBROD100::iDriverInitializer {
  OBJECT_CLASS(tCarrierDriverInitializer, nQVBROD100::iDriverInitializer)

 public:
  tCarrierDriverInitializer();
  ~tCarrierDriverInitializer() override;

  // Sends a real carrier its configuration file, starts the carrier, brings the store's devices in line with its cards
  // and gives it those devices. The store is left alone for a carrier that is IVI-simulated.
  virtual void initializeCarrier(nQVBROD120::iDriverProxy& proxy, tStatus2& status);

  // The same, on this machine.
  void initialize(nQVBROD100::tDriverProxy& proxy, tStatus2& status) override;

 private:
  static void startCarrier(nQVBROD120::iDriverProxy& proxy, tStatus2& status);
  static void downloadFPGAConfiguration(nQVBROD120::iDriverProxy& proxy, u32 productId, tStatus2& status);
};

}  // namespace nQVBRANNET100
