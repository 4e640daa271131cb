/*
 * Packs numbers, strings and raw bytes into one run of bytes and takes them out again in the same
 * order. A write asks makeRoom first and copies with append only if that succeeds; a read goes
 * through take, which alone moves the read position. The bytes start in a small array inside the
 * object and move to the heap once they outgrow it. After a fatal status, further reads and writes
 * leave the block as it is.
 */
#include "platform/blocks/controlParameterBlocks.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace nQVBROD100 {
namespace {

static_assert(std::endian::native == std::endian::little, "items are copied as they lie in memory");

// What a block takes when it outgrows its first bytes.
constexpr std::size_t kFirstAllocation = 128;

using tBlock = tDelegatingControlParameterBlock;

}  // namespace

// Every write comes here first, so the usual case, where the room is there already, takes no call.
inline bool tBlock::makeRoom(std::size_t count, tStatus2& status) {
  if (status.isFatal()) return false;
  // Written never exceeds capacity, so the difference cannot wrap, whereas adding a huge count to
  // written could. Capacity rules even where there is room: a block of capacity 16 refuses a 17th
  // byte although its first bytes number 64.
  if (count > capacity - written) {
    status.setCode(kStatusBlockFull);
    return false;
  }
  return count <= room() - written || grow(written + count, status);
}

bool tBlock::grow(std::size_t needed, tStatus2& status) {
  guarded(status, [&] {
    // Doubling keeps repeated small writes from copying the block each time. With 60 bytes written
    // and 10 to come, 128 are taken; with 120 written and 16 to come, 240. The cap at capacity
    // never cuts below needed, because makeRoom has already compared the two.
    std::vector<u8> larger(std::min<std::size_t>(capacity, std::max({needed, 2 * written, kFirstAllocation})));
    std::memcpy(larger.data(), bytes(), written);
    // This comes last: until then bytes() still points at the old data, and an allocation that
    // throws leaves the block unchanged.
    storage = std::move(larger);
  });
  return status.isNotFatal();
}

inline void tBlock::append(const void* source, std::size_t count) {
  if (count == 0) return;  // an empty span may have no bytes to copy from
  std::memcpy(bytes() + written, source, count);
  written += count;
}

void tBlock::writeBytes(std::span<const u8> bytes, tStatus2& status) {
  if (makeRoom(bytes.size(), status)) append(bytes.data(), bytes.size());
}

std::span<const u8> tBlock::readBytes(std::size_t count, tStatus2& status) { return take(count, status); }

inline std::span<const u8> tBlock::take(std::size_t count, tStatus2& status) {
  // The read position never passes written, so this difference cannot wrap either. A failed read
  // does not move the position.
  if (count > written - readPosition) status.setCode(kStatusBlockExhausted);
  if (status.isFatal()) return {};
  readPosition += count;
  return {bytes() + readPosition - count, count};
}

template <typename T>
void tBlock::writeNumber(T value, tStatus2& status) {
  if (makeRoom(sizeof value, status)) append(&value, sizeof value);
}

template <typename T>
T tBlock::readNumber(tStatus2& status) {
  // Stays zero if take fails, so after a failure readText asks for no bytes.
  T value{};
  const std::span<const u8> bytes = take(sizeof value, status);
  if (!bytes.empty()) std::memcpy(&value, bytes.data(), sizeof value);
  return value;
}

template <typename tUnit>
void tBlock::writeText(std::basic_string_view<tUnit> text, tStatus2& status) {
  const auto count = static_cast<u32>(text.size());
  // Count and units are asked for together, so a string that does not fit leaves no stray count
  // behind. Three wide units need 4 + 3 * 2 = 10 bytes.
  if (!makeRoom(sizeof count + text.size() * sizeof(tUnit), status)) return;
  append(&count, sizeof count);
  append(text.data(), text.size() * sizeof(tUnit));
}

template <typename tUnit>
std::basic_string<tUnit> tBlock::readText(tStatus2& status) {
  // The count is held against the unread bytes before any text is allocated, so an overlarge one
  // fails without taking memory.
  const std::span<const u8> bytes = take(readNumber<u32>(status) * sizeof(tUnit), status);
  return guarded(status, [&] {
    std::basic_string<tUnit> text(bytes.size() / sizeof(tUnit), tUnit{});
    std::memcpy(text.data(), bytes.data(), bytes.size());
    return text;
  });
}

void tBlock::writeString(std::string_view value, tStatus2& status) { writeText(value, status); }
void tBlock::writeWideString(std::u16string_view value, tStatus2& status) { writeText(value, status); }
void tBlock::writeI8(i8 value, tStatus2& status) { writeNumber(value, status); }
void tBlock::writeU8(u8 value, tStatus2& status) { writeNumber(value, status); }
void tBlock::writeI16(i16 value, tStatus2& status) { writeNumber(value, status); }
void tBlock::writeU16(u16 value, tStatus2& status) { writeNumber(value, status); }
void tBlock::writeI32(i32 value, tStatus2& status) { writeNumber(value, status); }
void tBlock::writeU32(u32 value, tStatus2& status) { writeNumber(value, status); }
void tBlock::writeI64(i64 value, tStatus2& status) { writeNumber(value, status); }
void tBlock::writeU64(u64 value, tStatus2& status) { writeNumber(value, status); }
void tBlock::writeF32(f32 value, tStatus2& status) { writeNumber(value, status); }
void tBlock::writeF64(f64 value, tStatus2& status) { writeNumber(value, status); }

std::string tBlock::readString(tStatus2& status) { return readText<char>(status); }
std::u16string tBlock::readWideString(tStatus2& status) { return readText<char16_t>(status); }
i8 tBlock::readI8(tStatus2& status) { return readNumber<i8>(status); }
u8 tBlock::readU8(tStatus2& status) { return readNumber<u8>(status); }
i16 tBlock::readI16(tStatus2& status) { return readNumber<i16>(status); }
u16 tBlock::readU16(tStatus2& status) { return readNumber<u16>(status); }
i32 tBlock::readI32(tStatus2& status) { return readNumber<i32>(status); }
u32 tBlock::readU32(tStatus2& status) { return readNumber<u32>(status); }
i64 tBlock::readI64(tStatus2& status) { return readNumber<i64>(status); }
u64 tBlock::readU64(tStatus2& status) { return readNumber<u64>(status); }
f32 tBlock::readF32(tStatus2& status) { return readNumber<f32>(status); }
f64 tBlock::readF64(tStatus2& status) { return readNumber<f64>(status); }

}  // namespace nQVBROD100
