// The blocks that carry the arguments and the answer of a control request.
#pragma once

#include <array>
#include <span>
#include <vector>

#include "platform/objects/streams.h"

namespace nQVBROD100 {

using nQVTRAK100::tStatus2;

// Items are read in the order in which they were written; reading and writing each have their own position.
class PLATFORM_API iControlParameterBlock : public nQVVANT100::iObjectWriter, public nQVVANT100::iObjectReader {
 public:
  // The bytes written so far.
  virtual u32 getBufferSize() const = 0;

  // The most bytes that the block will hold.
  virtual u32 getCapacity() const = 0;

  // Raw bytes, without a count. What is read stays valid until the next write, and is empty on a failure.
  virtual void writeBytes(std::span<const u8> bytes, tStatus2& status) = 0;
  virtual std::span<const u8> readBytes(std::size_t count, tStatus2& status) = 0;
};

// The encoding of both kinds of block. A number takes its own size, lowest byte first, with no tag. A string is a u32
// count and that many units, with no terminator.
//
// An item that does not fit is kStatusBlockFull and is not written at all. Reading more than was written is
// kStatusBlockExhausted, so a reply that the driver left short is never taken for zeros.
class PLATFORM_API tDelegatingControlParameterBlock : public iControlParameterBlock {
 public:
  void writeString(std::string_view value, tStatus2& status) override;
  void writeWideString(std::u16string_view value, tStatus2& status) override;
  void writeI8(i8 value, tStatus2& status) override;
  void writeU8(u8 value, tStatus2& status) override;
  void writeI16(i16 value, tStatus2& status) override;
  void writeU16(u16 value, tStatus2& status) override;
  void writeI32(i32 value, tStatus2& status) override;
  void writeU32(u32 value, tStatus2& status) override;
  void writeI64(i64 value, tStatus2& status) override;
  void writeU64(u64 value, tStatus2& status) override;
  void writeF32(f32 value, tStatus2& status) override;
  void writeF64(f64 value, tStatus2& status) override;
  void writeBytes(std::span<const u8> bytes, tStatus2& status) override;

  std::string readString(tStatus2& status) override;
  std::u16string readWideString(tStatus2& status) override;
  i8 readI8(tStatus2& status) override;
  u8 readU8(tStatus2& status) override;
  i16 readI16(tStatus2& status) override;
  u16 readU16(tStatus2& status) override;
  i32 readI32(tStatus2& status) override;
  u32 readU32(tStatus2& status) override;
  i64 readI64(tStatus2& status) override;
  u64 readU64(tStatus2& status) override;
  f32 readF32(tStatus2& status) override;
  f64 readF64(tStatus2& status) override;
  std::span<const u8> readBytes(std::size_t count, tStatus2& status) override;

  std::size_t getUnreadSize() const override { return written - readPosition; }
  u32 getBufferSize() const override { return static_cast<u32>(written); }
  u32 getCapacity() const override { return capacity; }

  // Everything written so far, read or not.
  std::span<const u8> getBuffer() const { return {bytes(), written}; }

 protected:
  explicit tDelegatingControlParameterBlock(u32 capacity) noexcept : capacity(capacity) {}

 private:
  bool makeRoom(std::size_t count, tStatus2& status);
  bool grow(std::size_t needed, tStatus2& status);
  void append(const void* bytes, std::size_t count);
  std::span<const u8> take(std::size_t count, tStatus2& status);
  template <typename T>
  void writeNumber(T value, tStatus2& status);
  template <typename T>
  T readNumber(tStatus2& status);
  template <typename tUnit>
  void writeText(std::basic_string_view<tUnit> text, tStatus2& status);
  template <typename tUnit>
  std::basic_string<tUnit> readText(tStatus2& status);

  const u8* bytes() const { return storage.empty() ? firstBytes.data() : storage.data(); }
  u8* bytes() { return storage.empty() ? firstBytes.data() : storage.data(); }
  std::size_t room() const { return storage.empty() ? firstBytes.size() : storage.size(); }

  // Most requests fit in the first bytes and take no memory of their own. Those written come first, then the room.
  std::array<u8, 64> firstBytes{};
  std::vector<u8> storage;  // once the block has outgrown the first bytes
  std::size_t written = 0;
  std::size_t readPosition = 0;
  u32 capacity;
};

// Memory is taken as the block fills, so a capacity that a peer asked for costs nothing by itself.
class PLATFORM_API tFixedSizeControlParameterBlock : public tDelegatingControlParameterBlock {
 public:
  explicit tFixedSizeControlParameterBlock(u32 capacity) noexcept : tDelegatingControlParameterBlock(capacity) {}
};

class PLATFORM_API tGrowableControlParameterBlock : public tDelegatingControlParameterBlock {
 public:
  tGrowableControlParameterBlock() noexcept : tDelegatingControlParameterBlock(UINT32_MAX) {}
};

}  // namespace nQVBROD100
