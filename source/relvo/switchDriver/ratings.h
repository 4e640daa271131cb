// The twelve ratings of a channel, which every kind of client answers with one body.
#pragma once

// clang-format off
#define FOR_EACH_RATING(apply)                              \
  /*    the client's operation    the store's */            \
  apply(getBandwidth,             getBandWidth)             \
  apply(getImpedance,             getImpedance)             \
  apply(getMaxACCarryPower,       getMaxACCarryPower)       \
  apply(getMaxDCCarryPower,       getMaxDCCarryPower)       \
  apply(getMaxACSwitchingPower,   getMaxACSwitchingPower)   \
  apply(getMaxDCSwitchingCurrent, getMaxDCSwitchingCurrent) \
  apply(getMaxACSwitchingCurrent, getMaxACSwitchingCurrent) \
  apply(getMaxDCCarryCurrent,     getMaxDCCarryCurrent)     \
  apply(getMaxACCarryCurrent,     getMaxACCarryCurrent)     \
  apply(getMaxDCSwitchingPower,   getMaxDCSwitchingPower)   \
  apply(getMaxDCVoltage,          getMaxDCVoltage)          \
  apply(getMaxACVoltage,          getMaxACVoltage)
// clang-format on

#define DECLARE_RATING(getter, storeGetter) void getter(const tName& channel, f64& value, tStatus2& status);
#define OVERRIDE_RATING(getter, storeGetter) void getter(const tName& channel, f64& value, tStatus2& status) override;
