// For the tests that call the configuration API through the shared library.
#pragma once

#include <string>
#include <vector>

#include "platform/driver/tDriverBroker.h"
#include "platform/os/modules.h"
#include "qvbrannet/config/qvBrannetConfig.h"
#include "support/status.h"
#include "support/tRack.h"

// Keeps the library loaded. When it goes, the drivers stop and all that the library knew goes too.
struct tLoadedLibrary {
  static inline nOS::tModuleHandle module = nullptr;

  tLoadedLibrary() { module = nOS::loadModule(nQVTQXS100::fromUTF8(RELVOU_LIBRARY_PATH)); }
  ~tLoadedLibrary() {
    stopDrivers();
    nOS::unloadModule(module);
  }

  static i32 stopDrivers() {
    nQVTRAK100::tStatus2 status;
    nQVBROD120::tDriverBroker::stopAllDrivers(status);
    return status.getCode();
  }
};

#define API(name) nOS::findFunction<decltype(qvBrannetConfig_##name)>(tLoadedLibrary::module, "qvBrannetConfig_" #name)

using tWords = std::vector<u32>;
using tOutcome = std::pair<i32, u32>;  // the status, and the reason or result

inline constexpr u32 kCarrierIndex = 0xFFFFFFFF;
inline constexpr u32 k7316 = 29811;
inline constexpr u32 k7317 = 29812;

// A session for a scope. Its readers expect to succeed.
struct tSession {
  explicit tSession(const char* carrier, u32 mode = 1) {
    opened.first = API(Open)(carrier, "", mode, &handle, &opened.second);
  }
  tSession(const tSession&) = delete;
  ~tSession() { API(Close)(handle); }
  operator tBrannetSession() const { return handle; }

  u32 number(u32 scope, u32 index, u32 id) const {
    u32 value = 0;
    EXPECT_EQ(API(GetAttributeU32)(handle, scope, index, id, &value), 0) << id;
    return value;
  }

  tWords array(u32 scope, u32 index, u32 id) const {
    u32 words[8];
    u32 count = 0;
    EXPECT_EQ(API(GetAttributeU32Array)(handle, scope, index, id, words, 8, &count), 0) << id;
    return {words, words + count};
  }

  std::string text(u32 scope, u32 index, u32 id) const {
    char buffer[512];
    u32 length = 0;
    EXPECT_EQ(API(GetAttributeString)(handle, scope, index, id, buffer, sizeof buffer, &length), 0) << id;
    return {buffer, length};
  }

  tOutcome insert(const tWords& slots, const char* name) const {
    u32 result = 0;
    const i32 code = API(InsertDevice)(handle, slots.data(), static_cast<u32>(slots.size()), name, &result);
    return {code, result};
  }

  void insertCards(const tWords& slots, u32 productId = k7316) const {
    for (const u32 slot : slots) EXPECT_EQ(API(InsertSimulatedCard)(handle, slot, productId), 0) << slot;
  }

  // Such as "Big 1 2?, Small 4", where a question mark follows a card that is not present.
  std::string devices() const {
    std::string all;
    for (const u32 index : array(0, kCarrierIndex, 10100)) {
      all += (all.empty() ? "" : ", ") + text(1, index, 20202);
      for (const u32 slot : array(1, index, 20100))
        all += ' ' + std::to_string(slot) + (number(2, slot, 30002) ? "" : "?");
    }
    return all;
  }

  // The simulated carrier lists the devices that it was given.
  std::string devicesOnCarrier() const { return text(0, kCarrierIndex, 10201); }

  tBrannetSession handle = 0;
  tOutcome opened;
};
