// A driver side that expects given requests, byte for byte, and gives given replies. The bytes are put together here,
// without the blocks or the records' own streams, so that a client cannot agree with itself on a mistake.
#pragma once

#include <deque>
#include <functional>

#include "platform/driver/proxies.h"
#include "relvo/connectionState/tSwitchState.h"
#include "support/status.h"

namespace nRELVO100 {

using tBytes = std::string;

inline tBytes words(std::initializer_list<i64> values) {
  tBytes bytes;
  for (const i64 value : values) {
    for (int shift = 0; shift < 32; shift += 8) bytes += static_cast<char>(value >> shift);
  }
  return bytes;
}

inline tBytes nstr(std::string_view text) { return words({i64(text.size())}).append(text); }

inline tBytes wstr(std::string_view text) {
  tBytes bytes = words({i64(text.size())});
  for (const char c : text) bytes += {c, '\0'};
  return bytes;
}

inline tBytes bytesOf(const tSwitchState& state) {
  tStatus2 status;
  nQVBROD100::tGrowableControlParameterBlock block;
  state.serialize(block, status);
  return {block.getBuffer().begin(), block.getBuffer().end()};
}

// A block as the driver side sees it. No capacity is no block.
struct tBlock {
  std::optional<u32> capacity = {};
  tBytes bytes = {};
};

inline const tBlock kNone;
inline tBlock growable(tBytes bytes) { return {UINT32_MAX, std::move(bytes)}; }
inline tBlock fixed(u32 capacity, tBytes bytes = {}) { return {capacity, std::move(bytes)}; }

struct tExchange {
  u32 code;
  tBlock request = {};
  tBlock reply = {};
  i32 failure = 0;
  tSwitchState* stateAtEnd = nullptr;  // takes the switch state that follows the request's bytes
};

inline constexpr i32 kDriverFailure = -200999;

// Serves as the proxy of both a client and an initializer.
class tScript : public nQVBROD120::iDriverProxy, public nQVBROD100::tDriverProxy {
 public:
  explicit tScript(const tGUID& device = tYZGUID{7}) : tDriverProxy(device) {}
  ~tScript() override { EXPECT_TRUE(exchanges.empty()) << "never sent: " << exchanges.front().code; }

  void expect(tExchange exchange) { exchanges.push_back(std::move(exchange)); }

  std::unique_ptr<iDriverProxy> createControlProxy(tStatus2&) const override {
    return givesControlProxy ? std::make_unique<tRelay>(const_cast<tScript&>(*this)) : nullptr;
  }
  const tGUID& getDeviceGUID() const override { return tDriverProxy::getDeviceGUID(); }
  const std::string& getHostName() const override { return host; }

  void control(u32 code, nQVBROD100::iControlParameterBlock* request, nQVBROD100::iControlParameterBlock* reply,
               tStatus2& status) override {
    SCOPED_TRACE(code);
    ASSERT_TRUE(status.isNotFatal());
    ASSERT_FALSE(exchanges.empty()) << "not expected";
    const tExchange expected = std::move(exchanges.front());
    exchanges.pop_front();
    EXPECT_EQ(code, expected.code);
    EXPECT_EQ(capacityOf(request), expected.request.capacity);
    EXPECT_EQ(capacityOf(reply), expected.reply.capacity);

    if (request) {
      const auto bytes =
          request->readBytes(expected.stateAtEnd ? expected.request.bytes.size() : request->getUnreadSize(), status);
      EXPECT_EQ(tBytes(bytes.begin(), bytes.end()), expected.request.bytes);
      if (expected.stateAtEnd) expected.stateAtEnd->deserialize(*request, status);
      EXPECT_EQ(request->getUnreadSize(), 0u);
    }
    if (reply)
      reply->writeBytes({reinterpret_cast<const u8*>(expected.reply.bytes.data()), expected.reply.bytes.size()},
                        status);
    status.setCode(expected.failure);
  }

  bool givesControlProxy = true;
  std::string host;

 private:
  struct tRelay : iDriverProxy {
    explicit tRelay(tScript& script) : script(script) {}
    std::unique_ptr<iDriverProxy> createControlProxy(tStatus2&) const override { return nullptr; }
    const tGUID& getDeviceGUID() const override { return script.getDeviceGUID(); }
    const std::string& getHostName() const override { return script.host; }
    void control(u32 code, nQVBROD100::iControlParameterBlock* request, nQVBROD100::iControlParameterBlock* reply,
                 tStatus2& status) override {
      script.control(code, request, reply, status);
    }
    tScript& script;
  };

  static std::optional<u32> capacityOf(const nQVBROD100::iControlParameterBlock* block) {
    return block ? std::optional(block->getCapacity()) : std::nullopt;
  }

  std::deque<tExchange> exchanges;
};

// The outcome of a call on a status of its own.
inline tStatus2 outcomeOf(const std::function<void(tStatus2&)>& call) {
  tStatus2 status;
  call(status);
  return status;
}
#define OUTCOME(...) outcomeOf([&](tStatus2& status) { __VA_ARGS__; })

}  // namespace nRELVO100
