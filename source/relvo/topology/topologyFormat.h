// What the sources of tTopology share.
#pragma once

#include "common/status.h"

namespace nRELVO100::nTopologyFormat {

inline constexpr tReportingUnit kUnit{R"(.\source\relvo\topology\tTopology)"};

// The sections of a topology file. Installed files have these spellings, "Conection" included.
inline constexpr char kChannelList[] = "ChannelList";
inline constexpr char kShareableChannelList[] = "ShareableChannelList";
inline constexpr char kConnectionList[] = "ConnectionList";
inline constexpr char kLazyOpenList[] = "LazyOpenConectionList";
inline constexpr char kLazyCloseList[] = "LazyCloseConectionList";
inline constexpr char kAntiConnectionList[] = "AntiConnectionList";
inline constexpr char kMuxList[] = "MuxList";
inline constexpr char kDisplayOnlyMuxList[] = "SFPOnlyMuxList";
inline constexpr char kAnalogBusList[] = "AnalogBusList";
inline constexpr char kRoutingChannels[] = "RovanReservedForRoutingChannels";
inline constexpr char kInitialState[] = "InitialState";
inline constexpr char kInitiallyConnected[] = "InitiallyConnectedChannelState";
inline constexpr char kMisc[] = "Misc";  // in the switch file too

}  // namespace nRELVO100::nTopologyFormat
