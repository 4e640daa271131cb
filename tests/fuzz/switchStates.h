#pragma once

#include <cstddef>

#include "relvo/connectionState/tSwitchState.h"

// Does to a state what a driver side would: copies it, sends it through its stream, connects and disconnects some of
// its channels, and encodes the relay actions. The choice picks the encoder, and the channels of a large state.
// Of a state whose reading has failed no more is asked than to be safe.
void useSwitchState(nRELVO100::tSwitchState& state, bool isWhole, std::size_t choice);
