// That this compiles is the test.

#include "qvbrannet/config/qvBrannetConfig.h"

_Static_assert(sizeof(tBrannetSession) == 8 && sizeof qvBrannetConfig_Close(0) == 4, "fixed widths");
