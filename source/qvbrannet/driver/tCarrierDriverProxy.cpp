/*
 * Turns each operation on a carrier into one control code with a request block, a reply block,
 * both or neither. The public methods go through exchange, askU32 or askRecord, which build the
 * blocks, and all of them end in send, which picks the broker's call for a local or a remote host.
 * One status runs through the whole chain: once it has failed, send does nothing, so a refused
 * code or a record that could not be written never reaches the driver.
 */
#include "qvbrannet/driver/tCarrierDriverProxy.h"

#include "platform/driver/tDriverBroker.h"

namespace nQVBRANNET100 {
namespace {

using nQVBROD120::tDriverBroker;

constexpr tReportingUnit kUnit{R"(source\qvbrannet\driver\tCarrierDriverProxy)"};
constexpr tFailure kNotALineCode{kStatusCarrierCannotHandle, kUnit, 199};
constexpr tFailure kNotAValueCode{kStatusCarrierCannotHandle, kUnit, 281};

constexpr u32 kRecordBlockSize = 5120;
constexpr u32 kCardsBlockSize = 1024;

// Relies on the three line codes being consecutive, 203010 to 203012; a code added between them
// would be let through.
constexpr bool isLineCode(u32 code) { return code >= kCarrierReserveLine && code <= kCarrierIsLineReservable; }

// The range covers 203018 to 203021. Code 203023 stays out because its reply is one byte, not the
// four that getValue reads; getBytes handles it.
constexpr bool isValueCode(u32 code) {
  return (code >= kCarrierGetValue10009 && code <= kCarrierGetSpareValue) || code == kCarrierGetValue10011 ||
         code == kCarrierGetCardValue30009;
}

}  // namespace

bool isHostLocal(std::string_view host, tStatus2& status) {
  // The comparison is exact, so "Localhost" counts as remote and its calls are given the 500 ms
  // timeout.
  return status.isNotFatal() && (host.empty() || host == "localhost" || host == "127.0.0.1");
}

void tCarrierDriverProxy::initialize(const nQVVANT100::tGUID& newDevice, const std::string& newHost, tStatus2& status) {
  guarded(status, [&] {
    // If copying the host throws, the device has not been changed yet, so the two still belong
    // together.
    host = newHost;
    device = newDevice;
  });
}

void tCarrierDriverProxy::getDeviceInfoMap(tDeviceInfoMap& devices, tStatus2& status) {
  // Cleared first because a request that fails may not fill the map, and old entries would then
  // pass for the carrier's devices.
  if (status.isNotFatal()) devices.clear();
  askRecord(kCarrierGetDevices, devices, status);
}

void tCarrierDriverProxy::getCarrierInfo(tCarrierInfo& carrier, tStatus2& status) {
  askRecord(kCarrierGetInfo, carrier, status);
}

void tCarrierDriverProxy::getGUIDVector(nQVVANT100::iExternalizable& guids, tStatus2& status) {
  askRecord(kCarrierGetGUIDs, guids, status);
}

void tCarrierDriverProxy::controlWithSelector(u32 selector, tCardInfoMap& cards, tStatus2& status) {
  tBlock reply = exchange(kCarrierInitialize, {selector}, kCardsBlockSize, status);
  // With any other selector the reply is dropped and the caller's map keeps what it held.
  if (selector == 0) cards.readExternal(reply, status);
}

void tCarrierDriverProxy::sendConfiguration(const tDeviceInfo& deviceInfo, tStatus2& status) {
  tBlock request(kRecordBlockSize);
  deviceInfo.writeExternal(request, status);
  send(kCarrierAddDevice, &request, nullptr, status);
}

void tCarrierDriverProxy::sendU32(u32 value, tStatus2& status) { exchange(kCarrierRemoveDevice, {value}, 0, status); }

u32 tCarrierDriverProxy::analogBusLineControl(u32 line, u32 a, u32 b, u32 code, tStatus2& status) {
  // The refusal works through the status: with code 203013 the failure is recorded, askU32 sends
  // nothing, and the result is 0.
  if (!isLineCode(code)) kNotALineCode.record(status);
  return askU32(code, {line, a, b}, status);
}

u32 tCarrierDriverProxy::isIntegratedRelayTestPathDetected(tStatus2& status) {
  return askU32(kCarrierIsTestPathDetected, {}, status);
}

u32 tCarrierDriverProxy::getDeviceValue(u32 argument, tStatus2& status) {
  return askU32(kCarrierGetDeviceValue20006, {argument}, status);
}

u32 tCarrierDriverProxy::getCardValue(u32 argument, tStatus2& status) {
  return askU32(kCarrierGetCardValue30006, {argument}, status);
}

u32 tCarrierDriverProxy::getValue(u32 argument, u32 code, tStatus2& status) {
  if (!isValueCode(code)) kNotAValueCode.record(status);
  const u32 value = askU32(code, {argument}, status);
  // A carrier may well answer 0, so a failure needs a different number.
  return status.isFatal() ? kBrannetNone : value;
}

std::string tCarrierDriverProxy::getBytes(u32 argument, tStatus2& status) {
  const u8 byte = exchange(kCarrierGetCardValue30203, {argument}, sizeof(u8), status).readU8(status);
  // The count constructor keeps a zero byte as a string of length 1, where one taking a C string
  // would give an empty string.
  return guarded(status, [&] { return std::string(1, static_cast<char>(byte)); });
}

void tCarrierDriverProxy::send(u32 code, tBlock* request, tBlock* reply, tStatus2& status) {
  if (status.isFatal()) return;
  if (isHostLocal(host, status)) {
    tDriverBroker::controlDriver(device, host, code, request, reply, status);
  } else {
    tDriverBroker::controlDriver(device, host, kRemoteTimeoutInMilliseconds, code, request, reply, status);
  }
}

tCarrierDriverProxy::tBlock tCarrierDriverProxy::exchange(u32 code, std::initializer_list<u32> arguments, u32 replySize,
                                                          tStatus2& status) {
  // Three arguments, as for a line code, make a request of 3 * 4 = 12 bytes. With none the block
  // is empty, and send gets a null pointer in its place.
  tBlock request(static_cast<u32>(arguments.size() * sizeof(u32)));
  for (const u32 argument : arguments) request.writeU32(argument, status);
  tBlock reply(replySize);
  send(code, arguments.size() != 0 ? &request : nullptr, replySize != 0 ? &reply : nullptr, status);
  return reply;
}

u32 tCarrierDriverProxy::askU32(u32 code, std::initializer_list<u32> arguments, tStatus2& status) {
  return exchange(code, arguments, sizeof(u32), status).readU32(status);
}

void tCarrierDriverProxy::askRecord(u32 code, nQVVANT100::iExternalizable& record, tStatus2& status) {
  tBlock reply = exchange(code, {}, kRecordBlockSize, status);
  record.readExternal(reply, status);
}

}  // namespace nQVBRANNET100
