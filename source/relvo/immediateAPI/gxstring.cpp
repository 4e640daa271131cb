#include "relvo/immediateAPI/gxstring.h"

#include <algorithm>
#include <span>
#include <utility>

#include "common/status.h"
#include "platform/os/codePages.h"
#include "relvo/immediateAPI/hostStub.h"

namespace nRELVO100 {
namespace {

using namespace nHost;

constexpr tReportingUnit kUnit{R"(.\source\relvo\immediateAPI\gxstring)"};
constexpr tFailure kCannotNarrow{kStatusCannotHandle, kUnit, 718};
constexpr tFailure kCannotWiden{kStatusCannotHandle, kUnit, 765};
constexpr tFailure kNoRoomForString{kStatusCannotHandle, kUnit, 814};
constexpr tFailure kNoRoomForStringTable{kStatusOutOfMemory, kUnit, 1036};
constexpr tFailure kNoRoomForU32Array{kStatusOutOfMemory, kUnit, 1420};
constexpr tFailure kNoRoomForU32Table{kStatusOutOfMemory, kUnit, 1493};
constexpr tFailure kNoRoomForStringArray{kStatusOutOfMemory, kUnit, __LINE__};
constexpr tFailure kNoOutput{kStatusCannotHandle, kUnit, __LINE__};
constexpr tFailure kNegativeCount{kStatusCannotHandle, kUnit, __LINE__};
constexpr u32 kLineOfElementDisposal = 972;
constexpr u32 kLineOfArrayDisposal = 981;

// Both kinds of string array have their elements at the same place.
constexpr std::size_t kStringsOffset = offsetof(tHostStringArrayBlock, strings);
static_assert(kStringsOffset == 8 && offsetof(tHostStringTableBlock, strings) == 8);

template <typename tBlock>
tHostHandle untyped(tBlock** handle) {
  return reinterpret_cast<tHostHandle>(handle);
}

template <typename tBlock>
tBlock** newHandle(std::size_t size, tStatus2& status) {
  return reinterpret_cast<tBlock**>(DSNewHandle(size, status));
}

// Null when anything on the way to the block is.
template <typename tBlock>
tBlock* blockOf(tBlock** const* variable) {
  return variable && *variable ? **variable : nullptr;
}

// The three checks say whether all is well, whatever the status held before.
bool isOutput(const void* variable, tStatus2& status) {
  if (!variable) kNoOutput.record(status);
  return variable != nullptr;
}

bool isCount(i32 count, tStatus2& status) {
  if (count < 0) kNegativeCount.record(status);
  return count >= 0;
}

bool fitsCount(std::size_t count, tStatus2& status) {
  if (!std::in_range<i32>(count)) status.setCode(kStatusCountOverflow);
  return std::in_range<i32>(count);
}

std::string_view textOf(const tHostString* string, tStatus2& status) {
  const tHostStringBlock* const block = blockOf(string);
  if (!block || !isCount(block->length, status)) return {};
  return {block->text, static_cast<std::size_t>(block->length)};
}

tHostString* hostHandleArrayEnd(const tHostStringArray* array) {
  tHostStringArrayBlock* const block = blockOf(array);
  return block ? block->strings + block->count : nullptr;
}

std::span<tHostString> elementsOf(const tHostStringArray* array, tStatus2& status) {
  tHostStringArrayBlock* const block = blockOf(array);
  if (!block || !isCount(block->count, status)) return {};
  return {block->strings, hostHandleArrayEnd(array)};
}

std::span<tHostString> elementsOf(const tHostStringTable* table, tStatus2& status) {
  tHostStringTableBlock* const block = blockOf(table);
  if (!block || !isCount(block->rows, status) || !isCount(block->columns, status)) return {};
  return {block->strings, static_cast<std::size_t>(block->rows) * block->columns};
}

template <typename tRow>
std::size_t longestOf(const std::vector<tRow>& rows) {
  std::size_t longest = 0;
  for (const tRow& row : rows) longest = std::max(longest, row.size());
  return longest;
}

// Both conversions drop a warning that the status holds.
template <typename tText>
tText takeConverted(std::optional<tText> text, const tFailure& failure, tStatus2& status) {
  status.clear();
  if (!text) failure.record(status);
  return std::move(text).value_or(tText{});
}

std::string wideToMultiByte(std::u16string_view text, tStatus2& status) {
  return guarded(
      status, [&] { return takeConverted(nOS::wideToMultiByte(nOS::kDefaultCodePage, text), kCannotNarrow, status); });
}

std::u16string multiByteToWide(std::string_view text, tStatus2& status) {
  return guarded(
      status, [&] { return takeConverted(nOS::multiByteToWide(nOS::kDefaultCodePage, text), kCannotWiden, status); });
}

// Returns a tHostError.
i32 resizeHostHandle(tHostString* string, i32 length, tStatus2& status) {
  const std::size_t size = offsetof(tHostStringBlock, text) + length;
  if (!*string) {
    *string = newHandle<tHostStringBlock>(size, status);
  } else if (const i32 error = DSSetHandleSize(untyped(*string), size, status)) {
    return error;
  }
  if (!blockOf(string)) return kHostOutOfMemory;
  (**string)->length = length;
  return kHostSuccess;
}

// A failure to resize is none: a null handle is empty, and a block that stays too large is given the length 0.
void clearHostString(tHostString* string, tStatus2& status) {
  const i32 length = StrLen("", status);
  resizeHostHandle(string, length, status);
  if (tHostStringBlock* const block = blockOf(string)) {
    block->length = length;
    MoveBlock("", block->text, length, status);
  }
}

// Disposes of a string array of either kind with its elements. The host's errors go to the function, each with its
// site.
template <typename tArray, typename tOnError>
void disposeStrings(tArray* array, tStatus2& status, tOnError onError) {
  const auto dispose = [&](auto& handle, u32 line) {
    if (!handle || status.isFatal()) return;
    onError(DSDisposeHandle(untyped(handle), status), line);
    if (status.isNotFatal()) handle = nullptr;
  };
  for (tHostString& element : elementsOf(array, status)) dispose(element, kLineOfElementDisposal);
  dispose(*array, kLineOfArrayDisposal);
}

// Puts a handle with that many null elements in the variable. Null when there is none; the counts are not set.
template <typename tBlock>
tBlock* createStrings(tBlock*** array, std::size_t count, tStatus2& status) {
  *array = newHandle<tBlock>(kStringsOffset + count * sizeof(tHostString), status);
  tBlock* const block = blockOf(array);
  if (block) std::fill_n(block->strings, count, nullptr);
  return block;
}

// Replaces the array by one of empty strings. Returns a tHostError.
i32 resizeHostHandleArray(tHostStringArray* array, i32 count, tStatus2& status) {
  disposeStrings(array, status, [](i32, u32) {});
  if (status.isFatal()) return kHostBadArgument;

  tHostStringArrayBlock* const block = createStrings(array, count, status);
  if (!block) return kHostOutOfMemory;
  block->count = count;
  for (tHostString& element : elementsOf(array, status)) {
    if (resizeHostHandle(&element, 0, status) != kHostSuccess) return kHostOutOfMemory;
  }
  return kHostSuccess;
}

// Sizes a u32 array of either kind. Null when that fails; the counts are not set.
template <typename tBlock>
tBlock* resizeU32s(tBlock*** array, std::size_t count, const tFailure& noRoom, tStatus2& status) {
  if (!isOutput(array, status) || !fitsCount(count, status)) return nullptr;
  constexpr i32 kDimensions = offsetof(tBlock, values) / sizeof(i32);

  i32 error = kHostSuccess;
  if (tHostHandle handle = untyped(*array)) {
    error = NumericArrayResize(kHostTypeU32, kDimensions, &handle, count, status);
    *array = reinterpret_cast<tBlock**>(handle);
  } else {
    *array = newHandle<tBlock>(offsetof(tBlock, values) + count * sizeof(u32), status);
  }
  tBlock* const block = error == kHostSuccess ? blockOf(array) : nullptr;
  if (!block) noRoom.record(status);
  return block;
}

}  // namespace

tName copyHostStringToWide(const tHostString* string, tStatus2& status) {
  const std::string_view text = textOf(string, status);
  return text.empty() ? std::u16string() : multiByteToWide(text, status);
}

tNames copyHostArrayToWide(const tHostStringArray* array, tStatus2& status) {
  return guarded(status, [&] {
    tNames texts;
    for (const tHostString& element : elementsOf(array, status))
      texts.push_back(copyHostStringToWide(&element, status));
    return texts;
  });
}

std::string copyHostStringToNarrow(const tHostString* string, tStatus2& status) {
  return guarded(status, [&] {
    std::string_view text = textOf(string, status);
    if (text.ends_with('\0')) text.remove_suffix(1);
    return std::string(text);
  });
}

void copyWideToHostString(const tName& text, tHostString* string, tStatus2& status) {
  if (!isOutput(string, status)) return;
  if (text.empty()) return clearHostString(string, status);

  const std::string narrow = wideToMultiByte(text, status);
  if (status.isFatal() || !fitsCount(narrow.size(), status)) return;
  if (resizeHostHandle(string, static_cast<i32>(narrow.size()), status)) return kNoRoomForString.record(status);
  std::copy(narrow.begin(), narrow.end(), (**string)->text);
}

void copyWideStringsToHostArray(const tNames& texts, tHostStringArray* array, tStatus2& status) {
  if (status.isFatal() || !isOutput(array, status) || !fitsCount(texts.size(), status)) return;
  if (resizeHostHandleArray(array, static_cast<i32>(texts.size()), status)) return kNoRoomForStringArray.record(status);
  const std::span<tHostString> elements = elementsOf(array, status);
  for (std::size_t i = 0; i < texts.size() && status.isNotFatal(); ++i) {
    copyWideToHostString(texts[i], &elements[i], status);
  }
}

void copyWideStringsToHostArray(const std::vector<tNames>& rows, tHostStringTable* table, tStatus2& status) {
  const std::size_t columns = longestOf(rows);
  if (status.isFatal() || !isOutput(table, status)) return;
  if (!fitsCount(rows.size(), status) || !fitsCount(rows.size() * columns, status)) return;
  disposeStrings(table, status, [&](i32 error, u32 line) { tFailure{error, kUnit, line}.record(status); });
  if (status.isFatal()) return;

  tHostStringTableBlock* const block = createStrings(table, rows.size() * columns, status);
  if (!block) return kNoRoomForStringTable.record(status);
  block->rows = static_cast<i32>(rows.size());
  block->columns = static_cast<i32>(columns);

  const tName filler;
  tHostString* element = block->strings;
  for (const tNames& row : rows) {
    for (std::size_t column = 0; column < columns && status.isNotFatal(); ++column) {
      copyWideToHostString(column < row.size() ? row[column] : filler, element++, status);
    }
  }
}

void copyU32sToHostArray(const std::vector<u32>& values, tHostU32Array* array, tStatus2& status) {
  tHostU32ArrayBlock* const block = resizeU32s(array, values.size(), kNoRoomForU32Array, status);
  if (!block) return;
  block->count = static_cast<i32>(values.size());
  std::copy(values.begin(), values.end(), block->values);
}

void copyU32MatrixToHostArray(const std::vector<std::vector<u32>>& rows, tHostU32Table* table, tStatus2& status) {
  const std::size_t columns = 1 + longestOf(rows);
  tHostU32TableBlock* const block = resizeU32s(table, rows.size() * columns, kNoRoomForU32Table, status);
  if (!block) return;
  block->rows = static_cast<i32>(rows.size());
  block->columns = static_cast<i32>(columns);

  u32* cell = block->values;
  for (const std::vector<u32>& row : rows) {
    *cell++ = static_cast<u32>(row.size());
    cell = std::copy(row.begin(), row.end(), cell);
    cell = std::fill_n(cell, columns - 1 - row.size(), 0);
  }
}

}  // namespace nRELVO100
