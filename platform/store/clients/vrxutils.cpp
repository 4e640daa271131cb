// The entries of vrxutils.dll.
#include "platform/os/taskMemory.h"
#include "platform/status/guarded.h"
#include "platform/store/vrx.h"
#include "platform/text/utf8.h"

namespace {

using nQVTRAK100::tStatus2;
using nQVVANT100::tGUID;

template <typename tFormat>
tVRXResult handOutText(char16_t** text, tFormat format) {
  if (!text) return kVRXInvalidArgument;
  tStatus2 status;
  *text = guarded(status, [&] { return nOS::copyToTaskMemory(nQVTQXS100::fromUTF8(format())).release(); });
  return status.getCode();
}

}  // namespace

extern "C" {

RELVOU_EXPORT tVRXGuidToString vrxGuidToString;
RELVOU_EXPORT tVRXGuidFromString vrxGuidFromString;
RELVOU_EXPORT tVRXU32ToString vrxU32ToString;
RELVOU_EXPORT tVRXFree vrxFree;

tVRXResult vrxGuidToString(const tYZGUID* guid, char16_t** text) {
  return guid ? handOutText(text, [&] { return tGUID(*guid).toString(); }) : kVRXInvalidArgument;
}

tVRXResult vrxGuidFromString(const char16_t* text, tYZGUID* guid) {
  if (!text || !guid) return kVRXInvalidArgument;
  tStatus2 status;
  *guid = guarded(status, [&] { return tGUID::fromString(nQVTQXS100::toUTF8(text), status).getPlain(); });
  return status.getCode();
}

tVRXResult vrxU32ToString(u32 value, char16_t** text) {
  return handOutText(text, [&] { return std::to_string(value); });
}

void vrxFree(void* memory) { nOS::freeTaskMemory(memory); }
}
