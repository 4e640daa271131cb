#include "support/machine.h"

void installOnThisMachine() {}
