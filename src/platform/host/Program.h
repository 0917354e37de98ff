#pragma once

#include "platform/Runtime.h"
#include "platform/host/Options.h"

#include <functional>
#include <string>

namespace platform {

// Runs a program on the SDL host: parses the command line, builds the runtime with the real
// services, calls `start` once, then runs the loop until the script, the time limit or the
// window ends it. Returns the exit status (2 for a bad command line).
int runProgram(int argc, char** argv, std::string const& programName, std::function<void(Runtime&, Options const&)> start);

}
