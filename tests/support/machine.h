#pragma once

// Sets up what an installation would leave on the machine: on Windows, the registry value that leads the library to
// the store's client libraries of this build. Linux has that in the platform directory.
void installOnThisMachine();
