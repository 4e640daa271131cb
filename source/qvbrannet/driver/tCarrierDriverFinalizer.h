#pragma once

#include "platform/driver/interfaces.h"
#include "qvbrannet/names.h"

namespace nQVBRANNET100 {

class RELVOU_API tCarrierDriverFinalizer : public virtual nQVBROD120::iDriverFinalizer {
  OBJECT_CLASS(tCarrierDriverFinalizer, nQVBROD120::iDriverFinalizer)

 public:
  tCarrierDriverFinalizer();
  ~tCarrierDriverFinalizer() override;

  // Tells the carrier to finalize and, even if it refuses, marks its cards missing in the store.
  void initialize(nQVBROD120::iDriverProxy& proxy, tStatus2& status) override;
};

}  // namespace nQVBRANNET100
