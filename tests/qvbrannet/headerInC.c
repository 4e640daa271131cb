// That this compiles is the test: the header is C, and so are the status codes that it names.

#include "qvbrannet/config/qvBrannetConfig.h"

_Static_assert(sizeof(tBrannetSession) == 8 && sizeof qvBrannetConfig_Close(0) == 4, "fixed widths");
_Static_assert(kStatusSuccess == 0 && kStatusOutOfMemory == -50352 && kStatusNullArgument == -225427,
               "the platform's codes and the library's, by name");
_Static_assert(sizeof(enum tPlatformStatusCode) == 4 && sizeof(enum tLibraryStatusCode) == 4, "codes of 32 bits");
