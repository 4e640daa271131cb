// Private to the platform's POSIX side: the fork gate's part of what the system runs around a fork. tSharedFile
// registers it with its own, in one set of handlers, so that their order is fixed: the gate closes before the list of
// open files is locked, since a call that the gate waits for may still need the list to end.
#pragma once

namespace nOS::nForkGate {

void close() noexcept;        // before a fork: waits for the calls of the library to end, and keeps new ones out
void open() noexcept;         // after it, in the parent
void openInChild() noexcept;  // after it, in the child, which is of a new incarnation from then on

}  // namespace nOS::nForkGate
