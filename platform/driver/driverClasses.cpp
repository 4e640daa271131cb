#include "platform/driver/driverClasses.h"

#include "platform/store/storageSessions.h"
#include "platform/store/tCapabilitiesAccessor.h"
#include "platform/text/utf8.h"

namespace nQVBROD120 {

tDriverClasses readDriverClasses(const nQVVANT100::tGUID& device, nQVTRAK100::tStatus2& status) {
  using namespace nQVSTOV100;
  using namespace nQVTQXA100;

  const tScopedStorageSession session({}, status);
  const tYZGUID model =
      tStorageSessionReaderWithLock(session.get(), status).getClassIDForObject(device.getPlain(), status);
  const auto read = [&](tAttributeID id) {
    return nQVTQXS100::toUTF8(tCapabilitiesAccessor::getClassStringAttribute({}, model, id, status));
  };
  return {read(kAttributeDriverClassName), read(kAttributeInitializerClassName), read(kAttributeClientClassName),
          read(kAttributeFinalizerClassName)};
}

}  // namespace nQVBROD120
