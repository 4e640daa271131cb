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

// Gives back one of what the two functions here took, a handle before a descriptor, and says whether there was one.
bool giveBackOne();

// As takeEveryDescriptor, but with the system's own handles where they are not descriptors: on Windows, duplicates of
// one handle, each of them used, since Wine needs a descriptor of its own for each handle that it uses. Gives up after
// a while, and says whether it could. giveBackSomeDescriptors gives some of these back too.
bool takeEveryHandle();

// For a case whose rounds each cost far more on Windows than on POSIX, such as a round that starts processes or loads
// the library and reads its files (tens of milliseconds there, and under Wine, whose server takes one request at a
// time, up to half a second): how many rounds to take. On Windows that is the fewest that still show the case's point.
int roundsHere(int onPOSIX, int onWindows);

// For a case that sets the times of two kinds of work against each other: the multiple to allow. The Windows build is
// optimised less, and under Wine a busy machine slows the larger work more, by half as much again.
double multipleHere(double onPOSIX, double onWindows);
