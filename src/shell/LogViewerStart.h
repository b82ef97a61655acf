#pragma once
// The IDE's start of the log viewer: the program folder's Tailwick, with no
// arguments, not waited for. Nothing else passes between the two programs;
// they share the connection settings.

namespace vxa {

// Starts the viewer; a missing one is reported and the IDE goes on.
void startLogViewer();

}  // namespace vxa
