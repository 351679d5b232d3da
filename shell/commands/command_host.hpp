// Drives the dispatch from a stream: one JSON call per input line, one reply per output line.
#pragma once

#include <iosfwd>

#include "shell/commands/setup.hpp"

namespace lumra::shell {

// Input lines: {"id": N, "cmd": "...", "args": {...}} (optionally "key" to send a key of the
// caller's own instead of the process's). Output lines, in completion order:
// {"id": N, "ok": VALUE} or {"id": N, "err": VALUE}. Returns the exit status after every pending
// reply is written; a failed start-up step writes the fatal text to `errors` and returns 101.
int run_command_host(const SetupOverrides& overrides, std::istream& input, std::ostream& output,
                     std::ostream& errors);

}  // namespace lumra::shell
