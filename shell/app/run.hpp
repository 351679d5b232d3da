// The desktop program: one instance, one window, the embedded interface and its commands.
#pragma once

namespace lumra::shell {

// Runs the program on the calling (main) thread and ends the process: status 0 when the window
// is closed or another instance took over, 101 when start-up fails.
[[noreturn]] void run(int argc, char** argv);

}  // namespace lumra::shell
