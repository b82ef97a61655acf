#pragma once
// Hands the memory a reload freed back to the system once the program is
// idle. Dropping a large script's model and lists and building the next
// frees tens of megabytes in blocks that the allocator keeps for itself:
// in the middle of its heap, or at its top while that stays under a trim
// threshold it raised when it saw large blocks come and go. Left there,
// every recompile would leave the program larger than the first open did.
namespace vxa {

// The release runs once, the next time the event loop waits for events
// (after whatever the current command still does); calls before it runs
// add nothing.
void releaseFreedMemoryWhenIdle();

}  // namespace vxa
