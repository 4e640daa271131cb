/*
 * Writes JSON text piece by piece into a byte vector that doubles when an append finds no room.
 * Each append hands the cursor to a writer function, which returns the new place, and moveTo
 * stores it. Empty objects and arrays are entered by stepping the cursor back over the closing
 * bracket, so each one entered needs a stepOut before anything can follow it. Failures to grow
 * collect in the buffer's own status and reach the caller's from there.
 */
#include "relvo/immediateAPI/tJSONTextBuffer.h"

#include "common/status.h"
#include "common/stringConversions.h"
#include "relvo/immediateAPI/jsonWriter.h"

namespace nRELVO100 {
namespace {

constexpr tReportingUnit kUnit{R"(.\source\relvo\immediateAPI\tJSONTextBuffer)"};
constexpr tFailure kCountsDoNotMatchNames{kStatusCannotHandle, kUnit, __LINE__};

constexpr std::size_t kStartSize = 128;

}  // namespace

tJSONTextBuffer::tJSONTextBuffer(const char* startText, tStatus2& status) {
  guarded(ownStatus, [&] {
    text.resize(kStartSize);
    jsonInitBuffer(text.data(), text.size(), startText);
    cursor = text.data();
  });
  status.merge(ownStatus);
}

char* tJSONTextBuffer::grow(char* cursor, void* buffer) {
  tJSONTextBuffer& self = *static_cast<tJSONTextBuffer*>(buffer);
  return guarded(self.ownStatus, [&] {
    // The offset must be taken before the resize, which may move the bytes and leave the cursor
    // pointing at freed memory.
    const std::ptrdiff_t offset = cursor - self.text.data();
    self.text.resize(2 * self.text.size());
    jsonInitBuffer(self.text.data(), self.text.size(), nullptr);
    return self.text.data() + offset;
  });
}

void tJSONTextBuffer::moveTo(char* place, tStatus2& status) {
  cursor = place;
  // grow has no caller's status to write to, so its failure is passed on here; ownStatus keeps it,
  // so later appends with a fresh status fail too.
  status.merge(ownStatus);
}

template <typename tAppend>
void tJSONTextBuffer::append(tStatus2& status, tAppend appendAt) {
  if (status.isNotFatal()) moveTo(jsonAppendGrowing(cursor, grow, this, appendAt), status);
}

void tJSONTextBuffer::appendBool(const char* key, bool value, tStatus2& status) {
  append(status, [&](char* at) { return jsonAppendBool(at, key, value); });
}

void tJSONTextBuffer::appendU32(const char* key, u32 value, tStatus2& status) {
  if (status.isNotFatal()) moveTo(jsonAppendU32Growing(cursor, key, value, grow, this), status);
}

void tJSONTextBuffer::appendString(const tName& value, tStatus2& status) {
  std::string narrow;
  nQVRUNE::wideToNarrowDefault(value, narrow, status);
  if (status.isNotFatal()) moveTo(jsonAppendStringGrowing(cursor, nullptr, narrow.c_str(), grow, this), status);
}

void tJSONTextBuffer::appendEmptyObject(const char* key, tStatus2& status) {
  append(status, [&](char* at) { return jsonAppendEmptyObject(at, key); });
  // An empty object at the start of the text leaves the cursor at 2, behind {}; this puts it at 1,
  // between the braces.
  if (status.isNotFatal()) --cursor;
}

void tJSONTextBuffer::appendEmptyArray(const char* key, tStatus2& status) {
  append(status, [&](char* at) { return jsonAppendEmptyArray(at, key); });
  if (status.isNotFatal()) --cursor;
}

void tJSONTextBuffer::stepOut(tStatus2& status) {
  if (status.isNotFatal() && cursor) ++cursor;
}

void tJSONTextBuffer::appendU32Array(std::span<const u32> values, tStatus2& status) {
  appendEmptyArray(nullptr, status);
  for (const u32 value : values) appendU32(nullptr, value, status);
  stepOut(status);
}

void tJSONTextBuffer::appendStringArray(std::span<const tName> values, tStatus2& status) {
  appendEmptyArray(nullptr, status);
  for (const tName& value : values) appendString(value, status);
  stepOut(status);
}

void tJSONTextBuffer::appendConnections(const tConnectionLists& connections, tStatus2& status) {
  appendEmptyArray("Connections", status);
  for (const std::vector<u32>& channels : connections) appendU32Array(channels, status);
  stepOut(status);
}

void tJSONTextBuffer::appendRelayCounts(const tNames& names, const std::vector<u32>& counts, tStatus2& status) {
  // Tested before anything is written, so a mismatch adds no members, and counts[i] below stays
  // within the vector.
  if (names.size() != counts.size()) return kCountsDoNotMatchNames.record(status);
  std::string key;
  for (std::size_t i = 0; i < names.size(); ++i) {
    nQVRUNE::wideToNarrowDefault(names[i], key, status);
    appendU32(key.c_str(), counts[i], status);
  }
}

}  // namespace nRELVO100
