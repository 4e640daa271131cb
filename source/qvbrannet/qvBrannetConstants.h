// The numbers of the Brannet configuration API. Compiles as C.
#pragma once

// The index of the carrier's own attributes, and a reason or result that the call did not get to set.
#define kBrannetNone 0xFFFFFFFFu

enum tBrannetSessionMode {
  kBrannetReadOnly = 0,
  kBrannetReadWrite = 1  // one at a time on a carrier, over all processes
};

enum tBrannetOpenReason {
  kBrannetOpened = 11,
  kBrannetReadWriteRefused = 21,  // Another read-write session is open on the carrier.
  kBrannetReadOnlyRefused = 31,
  kBrannetSessionFailed = 501  // The session was admitted, but could not be set up.
};

// Below 2000 the device is inserted, though a commit accepts only kBrannetInserted.
enum tBrannetInsertResult {
  kBrannetInserted = 1,
  kBrannetInsertedMixedModels = 1000,
  kBrannetInsertedCardMissing = 1010,
  kBrannetCardInUse = 2000,
  kBrannetSlotEmpty = 2010,
  kBrannetCardNotCombinable = 2020,
  kBrannetCardUnsupported = 2030,
  kBrannetBadName = 2040,  // It is taken, or the chosen one does not fit its buffer.
  kBrannetTooManySlots = 2050,
  kBrannetNoSlots = 2060,
  kBrannetInsertFailed = 3000
};

enum { kBrannetChosenNameSize = 254 };

// Product ids that stand in for a card or a device.
enum tBrannetPlaceholder { kBrannetUnsupportedProductId = 29929, kBrannetEmptySlotProductId = 29931 };

// What an attribute belongs to, and so what its index is. Slots are numbered from 1.
enum tBrannetScope {
  kBrannetScopeCarrier = 0,  // kBrannetNone
  kBrannetScopeDevice = 1,   // the lowest slot of the device's cards
  kBrannetScopeCard = 2      // the slot
};

// An id whose hundreds digit is 0 is a number, 1 an array and 2 a string. Those named after their id are the driver
// side's own, and are passed on unchanged.
enum tBrannetAttribute {
  kBrannetCarrierDeviceCount = 10001,
  kBrannetCarrierIsSimulated = 10002,
  kBrannetCarrierValue10003 = 10003,
  kBrannetCarrierProductId = 10004,
  kBrannetCarrierLeftFlag = 10005,
  kBrannetCarrierRightFlag = 10006,
  kBrannetCarrierValue10007 = 10007,
  kBrannetCarrierValue10008 = 10008,
  kBrannetCarrierValue10009 = 10009,
  kBrannetCarrierValue10010 = 10010,
  kBrannetCarrierValue10011 = 10011,
  kBrannetCarrierDeviceIndexes = 10100,
  kBrannetCarrierCardSlots = 10101,
  kBrannetCarrierChangedSlots = 10102,  // those whose card no device holds unchanged
  kBrannetCarrierObjectNames = 10201,   // of the store objects that the carrier lists, with line feeds between
  kBrannetCarrierName = 10202,

  kBrannetDeviceCardCount = 20000,
  kBrannetDeviceAllCardsCombinable = 20001,
  kBrannetDeviceIsSimulated = 20002,
  kBrannetDeviceProductId = 20003,
  kBrannetDeviceAllCardsPresent = 20004,
  kBrannetDeviceValue20006 = 20006,
  kBrannetDeviceCardSlots = 20100,
  kBrannetDeviceTopology = 20200,
  kBrannetDeviceName = 20202,

  kBrannetCardProductId = 30000,
  kBrannetCardReportedValue = 30001,
  kBrannetCardIsPresent = 30002,
  kBrannetCardIsSimulated = 30003,
  kBrannetCardOccupiesSlot = 30004,
  kBrannetCardValue30006 = 30006,
  kBrannetCardValue30007 = 30007,
  kBrannetCardClassValue = 30008,  // the carrier's figure for the card's class
  kBrannetCardValue30009 = 30009,
  kBrannetCardTopology = 30200,
  kBrannetCardValue30203 = 30203  // one byte
};

// These describe a model, so a product id takes the place of the index.
enum tBrannetStaticAttribute {
  kBrannetCarrierModelSlotCount = 40000,
  kBrannetCarrierModelCardProductIds = 40100,  // of all card models, in the order of their names

  kBrannetDeviceModelIsSupported = 50000,
  kBrannetDeviceModelName = 50200,

  kBrannetCardModelIsSupported = 60000,
  kBrannetCardModelClass = 60001,
  kBrannetCardModelValue60002 = 60002,
  kBrannetCardModelSlotWidth = 60003,
  kBrannetCardModelValue60004 = 60004,
  kBrannetCardModelValue60005 = 60005,
  kBrannetCardModelTopologies = 60200,  // each followed by a line feed
  kBrannetCardModelName = 60201
};
