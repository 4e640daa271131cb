#pragma once

// Sets up what an installation would leave on the machine: on Windows, the registry value that leads the library to
// the store's client libraries of this build. Linux has that in the platform directory.
void installOnThisMachine();

// Why a test cannot leave a process without descriptors here; null where it can.
const char* whyDescriptorsCannotRunOut();

// Leaves this process without a descriptor to open a file with, as a process that leaks them ends (on Windows, without
// a descriptor of the C run time), and says whether it could. The second gives a few of them back.
bool takeEveryDescriptor();
void giveBackSomeDescriptors();
