// The shapes that most control requests have. A proxy is anything with the control operation of a driver proxy.
#pragma once

#include <array>

#include "common/streamItems.h"
#include "platform/blocks/controlParameterBlocks.h"
#include "relvo/switchDriver/controlCodes.h"

namespace nRELVO100 {

using nQVBROD100::iControlParameterBlock;
using tFixedBlock = nQVBROD100::tFixedSizeControlParameterBlock;
using tGrowableBlock = nQVBROD100::tGrowableControlParameterBlock;

template <typename tProxy, typename T>
void sendValue(tProxy& proxy, tControlCode code, T value, tStatus2& status) {
  tFixedBlock request(sizeof value);
  writeItem(request, value, status);
  if (status.isNotFatal()) proxy.control(code, &request, nullptr, status);
}

template <typename tProxy>
void sendNamedValue(tProxy& proxy, tControlCode code, const tName& name, u32 value, tStatus2& status) {
  tGrowableBlock request;
  request.writeWideString(name, status);
  request.writeU32(value, status);
  if (status.isNotFatal()) proxy.control(code, &request, nullptr, status);
}

// All zero on a failure.
template <typename T, std::size_t kCount, typename tProxy>
std::array<T, kCount> askValues(tProxy& proxy, tControlCode code, iControlParameterBlock* request, tStatus2& status) {
  std::array<T, kCount> values{};
  tFixedBlock reply(sizeof values);
  if (status.isNotFatal()) proxy.control(code, request, &reply, status);
  for (T& value : values) readItem(reply, value, status);
  return status.isFatal() ? std::array<T, kCount>{} : values;
}

template <typename T, typename tProxy>
T askValue(tProxy& proxy, tControlCode code, tStatus2& status) {
  return askValues<T, 1>(proxy, code, nullptr, status)[0];
}

template <typename T, typename tProxy>
T askNamedValue(tProxy& proxy, tControlCode code, const tName& name, tStatus2& status) {
  tGrowableBlock request;
  request.writeWideString(name, status);
  return askValues<T, 1>(proxy, code, &request, status)[0];
}

// Hands a result to the caller's output, which a failure leaves as it was.
template <typename T>
void deliver(T result, T& output, const tStatus2& status) {
  if (status.isNotFatal()) output = std::move(result);
}

}  // namespace nRELVO100
