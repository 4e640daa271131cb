/*
 * Loads one file through the ini calls and turns their result codes into tStatus2 failures,
 * widening the text where lists of names are handed out. The constructor drops the file object
 * when the status is fatal, and the reads treat a null file like a file without the key, so they
 * need no check of their own for it. The list readers walk the entries that entriesOf finds and
 * append to the caller's lists without clearing them. A failure can leave those lists partly
 * filled, so look at the status before using them.
 */
#include "relvo/topology/tIniTextWrapper.h"

#include <algorithm>

#include "common/ascii.h"
#include "common/status.h"
#include "common/stringConversions.h"
#include "common/tWideStringTokenizer.h"
#include "platform/text/utf8.h"

namespace nRELVO100 {
namespace {

constexpr tReportingUnit kUnit{R"(.\source\relvo\topology\tIniTextWrapper)"};
constexpr tFailure kCannotLoad{kStatusCannotReadFile, kUnit, 59};
constexpr tFailure kTooManyOpenFiles{kStatusTooManyOpenFiles, kUnit, __LINE__};
// From here to kEmptyValue the failures share one status code and one unit, so the last argument
// is all that tells them apart. Keep it distinct.
constexpr tFailure kReaderFailed{kStatusMalformedTopologyFile, kUnit, 91};
constexpr tFailure kStringMissing{kStatusMalformedTopologyFile, kUnit, 109};
constexpr tFailure kNotAnInteger{kStatusMalformedTopologyFile, kUnit, 147};
constexpr tFailure kIntegerMissing{kStatusMalformedTopologyFile, kUnit, 167};
constexpr tFailure kEmptyValue{kStatusMalformedTopologyFile, kUnit, 244};

void appendWidened(std::string_view text, tNames& list, tStatus2& status) {
  tName wide;
  nQVRUNE::narrowToWideDefault(text, wide, status);
  if (status.isNotFatal()) list.push_back(std::move(wide));
}

// The number that the text starts with, or 0. One that does not fit becomes the nearest that does.
i32 leadingInteger(std::u16string_view text) {
  text = trimmed(text);
  const bool negative = text.starts_with(u'-');
  if (negative || text.starts_with(u'+')) text.remove_prefix(1);
  // INT32_MIN has a magnitude one above INT32_MAX, so the bound depends on the sign. Clamping
  // after each digit keeps the i64 from overflowing however long the text is: in "-3000000000" the
  // tenth digit gives 3000000000, which becomes 2147483648 and is negated to INT32_MIN.
  const i64 limit = negative ? -i64{INT32_MIN} : INT32_MAX;
  i64 magnitude = 0;
  for (auto digit = text.begin(); digit != text.end() && isAsciiDigit(*digit); ++digit) {
    magnitude = std::min(10 * magnitude + (*digit - u'0'), limit);
  }
  return static_cast<i32>(negative ? -magnitude : magnitude);
}

}  // namespace

tIniTextWrapper::tIniTextWrapper(const tName& path, tStatus2& status) {
  guarded(status, [&] {
    file.reset(iniCreate());
    if (!file) return status.setCode(kStatusOutOfMemory);
    file->exactNames = true;

    const i32 result = iniLoadFile(*file, nQVTQXS100::toUTF8(path).c_str());
    if (result == kIniOutOfMemory) return status.setCode(kStatusOutOfMemory);
    if (result == kIniTooManyOpenFiles)
      return kTooManyOpenFiles.record(tDescription().set(kUsageFilePath, path), status);
    if (result != kIniLoaded) reportOpenFailure(path, status);
  });
  if (status.isFatal()) file.reset();
}

void tIniTextWrapper::getString(std::string_view section, std::string_view key, bool optional, std::string& value,
                                tStatus2& status) {
  guarded(status, [&] {
    const char* text = nullptr;
    const i32 result = file ? iniGetString(*file, section, key, text) : kIniNotFound;
    // Lack of memory is taken out first, so that the test for negative results cannot report it as
    // a malformed file.
    if (result == kIniOutOfMemory) return status.setCode(kStatusOutOfMemory);
    if (result < 0) return kReaderFailed.record(status);
    if (result == kIniNotFound && !optional) return kStringMissing.record(status);
    value = text ? text : "";
  });
}

void tIniTextWrapper::getInteger(std::string_view section, std::string_view key, bool optional, i32& value,
                                 tStatus2& status) const {
  // Set before the status is checked, because callers such as tFileReader::optionOf pass an
  // uninitialised variable and read it even after a failure.
  value = 0;
  if (status.isFatal()) return;
  const i32 result = file ? iniGetInt32(*file, section, key, value) : kIniNotFound;
  if (result < 0) kNotAnInteger.record(status);
  if (result == kIniNotFound && !optional) kIntegerMissing.record(status);
}

void tIniTextWrapper::getKeysAndValues(std::string_view section, bool allowEmpty, tNames& keys, tNames& values,
                                       tStatus2& status) {
  guarded(status, [&] {
    std::string value;
    for (const tIniEntry& entry : entriesOf(section)) {
      getString(section, entry.key, kRequired, value, status);
      // The key goes in before its value is checked, so after a kEmptyValue failure this call has
      // added one key more than values. Test the status before pairing the two.
      appendWidened(entry.key, keys, status);
      if (value.empty() && !allowEmpty) kEmptyValue.record(status);
      appendWidened(value, values, status);
      if (status.isFatal()) return;
    }
  });
}

void tIniTextWrapper::getSwitchNames(tNames& names, std::vector<u32>& ids, tStatus2& status) const {
  constexpr char kSection[] = "SwitchNames";
  guarded(status, [&] {
    for (const tIniEntry& entry : entriesOf(kSection)) {
      i32 id;
      getInteger(kSection, entry.key, kRequired, id, status);
      appendWidened(entry.key, names, status);
      if (status.isFatal()) return;
      ids.push_back(static_cast<u32>(id));
    }
  });
}

void tIniTextWrapper::getAnalogBusRelays(tNames& names, std::vector<std::vector<u32>>& lineLists, tStatus2& status) {
  tNames values;
  getKeysAndValues("AnalogBusRelays", /*allowEmpty=*/false, names, values, status);
  guarded(status, [&] {
    for (const tName& value : values) {
      std::vector<u32>& lines = lineLists.emplace_back();
      for (const tName& item : splitItems(value)) lines.push_back(static_cast<u32>(leadingInteger(item)));
    }
  });
}

void tIniTextWrapper::getKeys(std::string_view section, tNames& keys, tStatus2& status) const {
  guarded(status, [&] {
    for (const tIniEntry& entry : entriesOf(section)) appendWidened(entry.key, keys, status);
  });
}

bool tIniTextWrapper::hasValue(std::string_view section, std::string_view key) const {
  i32 ignored;
  // Text that is not an integer is a different result from kIniNotFound and so counts as a value,
  // which lets driveLimitOf go on to words such as "infinite".
  return file && iniGetInt32(*file, section, key, ignored) != kIniNotFound;
}

void tIniTextWrapper::reportOpenFailure(const tName& path, tStatus2& status) {
  kCannotLoad.record(tDescription().set(kUsageFilePath, path), status);
}

// The span points into the loaded file, so it must not outlive this object.
std::span<const tIniEntry> tIniTextWrapper::entriesOf(std::string_view section) const {
  const tIniFileSection* const found = file ? iniFindSection(*file, section) : nullptr;
  return found ? std::span(found->entries) : std::span<const tIniEntry>();
}

}  // namespace nRELVO100
