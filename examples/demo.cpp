// Checks the library's version and creates one of its classes by name.

#include <cstdio>

#include "package/version.h"
#include "platform/objects/streams.h"

int main() {
  i32 versionStatus = 0;
  nRELVO100::compareVersion({0x0F10C000}, {0x0F00C000}, versionStatus, "demo");
  if (versionStatus < 0) return 1;
  char version[tYZVersion::kTextSize];
  std::printf("relvou %s\n", nRELVO100::getCurrentVersion(versionStatus).toString(version));

  nQVTRAK100::tStatus2 status;
  const auto object = nQVVANT100::createByName<nQVVANT100::iCloneable>(
      "nRELVO100::nQVDRIVERUTILS000::tCloneableExternalizableVector<u32 >", status);
  std::printf("%s\n", object ? object->getClass(status).getName() : status.toText().c_str());
  return status.isFatal();
}
