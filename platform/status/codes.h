// The status codes that the platform records itself, in descending order. The library's are in common/statusCodes.h.
// Compiles as C, for the callers of the C functions. The codes are ints, in C and C++ alike: 32 bits wherever the
// library runs.
#pragma once

enum tPlatformStatusCode {
  kStatusSuccess = 0,
  kStatusInvertedVersionRange = -50000,    // The newest desired version is older than the oldest.
  kStatusBadPointer = -50004,              // A pointer that is needed is null.
  kStatusMalformedGUID = -50005,           // The text is not a GUID.
  kStatusBadTopography = -50006,           // The data is not a topography that the decompressor can read.
  kStatusNoSuchMemory = -50102,            // No shared memory of that name exists, or none is open.
  kStatusNamedObjectUnavailable = -50103,  // A named mutex, memory or lock cannot be kept or asked in the directory.
  kStatusAlreadyExists = -50105,           // Shared memory of that name exists already.
  kStatusNotLockOwner = -50106,            // The thread releases a lock that it does not hold.
  kStatusSharedMemoryCut = -50107,         // Another process has cut the file behind the shared memory short.
  kStatusCountOverflow = -50175,           // A count does not fit 32 bits.
  kStatusVersionTooOld = -50252,           // The desired versions are all newer than the installed one.
  kStatusVersionTooNew = -50253,           // The desired versions are all older than the oldest compatible one.
  kStatusOutOfMemory = -50352,             // Memory ran out, or a request would take too much of it.
  kStatusTooManyOpenFiles = -50353,        // The system has no file descriptor or handle left for the process.
  kStatusTimedOut = -50400,                // A wait ended before the lock was free.
  kStatusNoSuchProperty = -50401,          // The store object has no such property or attribute, or none of that type.
  kStatusUnknownClass = -88300,            // No class is registered under the name.
  kStatusAbstractClass = -88306,           // The class has no instances.
  kStatusStoreMissing = -88500,       // The platform's directory holds no store; the log says where it was looked for.
  kStatusStoreDamaged = -88501,       // The store's file cannot be understood; the log says what is wrong and where.
  kStatusStoreNotSaved = -88502,      // The store's file cannot be locked or written. It is as it was.
  kStatusNoSuchStoreObject = -88504,  // The store holds no object or class of that GUID or name.
  kStatusStoreConflict = -88505,      // The change does not fit the store: a name is taken, or a parent is gone.
  kStatusNoPlatformDirectory = -88600,  // RELVOU_PLATFORM_DIR, which names the platform's directory, is unset or empty.
  kStatusUnsafePlatformDirectory =
      -88601,                         // A folder or file of the directory is not to be trusted; the text names it.
  kStatusBlockFull = -88700,          // A write would overrun a parameter block.
  kStatusBlockExhausted = -88701,     // A read goes past the end of what a parameter block holds.
  kStatusRemoteHost = -88702,         // The host is another machine, which this platform cannot reach.
  kStatusDeviceHasNoDriver = -88703,  // The store names no driver or no client class for the device.
  kStatusNoDriverSide = -88704,       // The platform directory names no driver-side library that loads.
  kStatusWrongClass = -89000,         // The object is not of the required class or interface.
  kStatusValueOutOfRange = -200077,   // The value is not one that the attribute allows.
};
