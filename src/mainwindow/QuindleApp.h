#pragma once
// Wires the windows into the shell's start-up ports and runs the program
// under the application whose event dispatch is the last net
// (ReportingApplication).

namespace vxa {

void wireQuindleServices();
int runQuindle(int argc, char** argv);

}  // namespace vxa
