#pragma once
// Wires the windows into the shell's start-up ports and runs the program.
#include <QString>

namespace vxa {

void wireQuindleServices();
int runQuindle(int argc, char** argv);

}  // namespace vxa
