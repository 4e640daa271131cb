// The attributes and kinds of the configuration store's objects and classes.
#pragma once

#include "platform/base/types.h"

namespace nQVTQXA100 {

enum tStorageClass : u32 {
  kStorageClassCarrier = 15867,
  kStorageClassCard = 15868,
  kStorageClassDevice = 15869,  // one or more cards of one carrier, used as one switch
};

enum tAttributeID : u32 {
  // Of any class.
  kAttributeComment = 1,                      // string
  kAttributeModelName = 10690,                // string; the class's own name unless it is given
  kAttributeStateCheckClassName = 10816,      // string: an iDeviceSpecificStorageStateCheck; may be empty
  kAttributeDriverClassName = 10817,          // string; may be empty, like the next three
  kAttributeInitializerClassName = 10818,     // string
  kAttributeClientClassName = 10819,          // string
  kAttributeFinalizerClassName = 10820,       // string
  kAttributeIsSupported = 10821,              // u32: the installed software can drive the model
  kAttributeTerminalBlockNames = 10824,       // string list
  kAttributeConfigurationPanelPaths = 10826,  // string list

  // Of the model classes of carriers, devices and cards.
  kAttributeDeviceProductID = 8989,    // u32
  kAttributeCardIsLegacy = 10811,      // u32
  kAttributeCarrierSlotCount = 12112,  // u32
  kAttributeCardTopologies = 12113,    // string list
  kAttributeCardProductID = 12129,     // u32
  kAttributeCardModelFlag = 12264,     // u32, 0 or 1
  kAttributeCardClassCode = 12265,     // u32
  kAttributeCardModelValue = 12312,    // u32
  kAttributeCardSlotWidth = 12313,     // u32

  // Of a switch and its channels.
  kAttributeSettlingTime = 4676,             // f64, in seconds
  kAttributeChannelUsage = 6372,             // u32: a tSwitchChannelUsage
  kAttributeAnalogBusSharingEnable = 12190,  // u32

  // Of objects.
  kAttributeTopologyName = 6461,      // string
  kAttributeLeftRight = 12119,        // string list, of a carrier
  kAttributeParentName = 12120,       // string: for a card, its device
  kAttributeCarrierName = 12121,      // string, of a card
  kAttributeSlot = 12122,             // u32, of a card
  kAttributeIsIVISimulated = 12123,   // u32
  kAttributeObjectModelName = 12124,  // string: the model name of the object's class
  kAttributeReportedValue = 12125,    // u32, of a card
  kAttributeIsSimulated = 12126,      // u32
  kAttributeIsMissing = 12127,        // u32
  kAttributeObjectName = 12128,       // string
};

}  // namespace nQVTQXA100
