#include "common/stringConversions.h"

#include "common/status.h"
#include "platform/os/codePages.h"

namespace {

using namespace nRELVO100;

constexpr tReportingUnit kUnit{R"(source\qvrune\stringUtilities)", "qvrune14u"};
constexpr tFailure kCannotWiden{kStatusNarrowToWideFailed, kUnit, 410};
constexpr tFailure kNoMemoryToWiden{kStatusOutOfMemory, kUnit, 417};
constexpr tFailure kCannotNarrow{kStatusWideToNarrowFailed, kUnit, 475};
constexpr tFailure kNoMemoryToNarrow{kStatusOutOfMemory, kUnit, 482};
constexpr tFailure kNoMemoryToWidenPlainly{kStatusOutOfMemory, {R"(qvrune\stringUtilities)"}, 42};

constexpr u32 kDefaultEncoding = 0;
constexpr u32 kCodePageOfEncoding[] = {nOS::kDefaultCodePage, 1252, 1252, 1252, 932, 949, 936};
constexpr u32 kNoCodePage = 65535;

template <typename tView>
tView upToFirstZero(tView text) {
  return text.substr(0, text.find(typename tView::value_type{}));
}

// Like guarded, for the operations whose lack of memory has a site of its own.
template <typename tBody>
void guardedAt(const tFailure& noMemory, tStatus2& status, tBody body) {
  if (status.isFatal()) return;
  try {
    body();
  } catch (const std::bad_alloc&) {
    noMemory.record(status);
  }
}

}  // namespace

namespace nQVRUNE {

u32 getCodePageForEncoding(u32 encoding) {
  return encoding < std::size(kCodePageOfEncoding) ? kCodePageOfEncoding[encoding] : kNoCodePage;
}

void narrowToWide(std::string_view narrow, tName& wide, u32 encoding, tStatus2& status) {
  guardedAt(kNoMemoryToWiden, status, [&] {
    if (narrow.empty()) return wide.clear();
    auto converted = nOS::multiByteToWide(getCodePageForEncoding(encoding), upToFirstZero(narrow));
    if (!converted) return kCannotWiden.record(status);
    wide = std::move(*converted);
  });
}

void wideToNarrow(std::u16string_view wide, std::string& narrow, u32 encoding, tStatus2& status) {
  guardedAt(kNoMemoryToNarrow, status, [&] {
    if (wide.empty()) return narrow.clear();
    auto converted = nOS::wideToMultiByte(getCodePageForEncoding(encoding), upToFirstZero(wide));
    if (!converted) return kCannotNarrow.record(status);
    narrow = std::move(*converted);
  });
}

void narrowToWideDefault(std::string_view narrow, tName& wide, tStatus2& status) {
  narrowToWide(narrow, wide, kDefaultEncoding, status);
}

void wideToNarrowDefault(std::u16string_view wide, std::string& narrow, tStatus2& status) {
  wideToNarrow(wide, narrow, kDefaultEncoding, status);
}

}  // namespace nQVRUNE

namespace nRELVO100 {

tName widened(std::string_view narrow, tStatus2& status) {
  tName wide;
  nQVRUNE::narrowToWideDefault(narrow, wide, status);
  return wide;
}

std::string narrowed(std::u16string_view wide, tStatus2& status) {
  std::string narrow;
  nQVRUNE::wideToNarrowDefault(wide, narrow, status);
  return narrow;
}

void widenNarrowString(std::string_view narrow, tName& wide, tStatus2& status) {
  guardedAt(kNoMemoryToWidenPlainly, status, [&] { wide = std::u16string(narrow.begin(), narrow.end()); });
}

}  // namespace nRELVO100