#include "qvbrannet/config/packageEvents.h"

#include "platform/status/codes.h"

namespace nQVBRANNET100 {

i32 handlePackageEvent(u32) { return kStatusSuccess; }

}  // namespace nQVBRANNET100
