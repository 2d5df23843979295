#pragma once

namespace quibbet::StartupTrace {

// Where a launch spends its time, from the start of the process to the first
// frame that shows the picture: with QUIBBET_STARTUP_TRACE set, each mark
// prints a line "quibbet-startup <ms> <what>" on standard error. Set to a
// reading of CLOCK_MONOTONIC in nanoseconds taken by whoever started the
// process (as the launch benchmark does), times count from that reading, so
// the first mark shows what loading the program took; set to anything else,
// they count from the first mark. Without it a mark costs one branch.
void mark(const char* what);
// Marks `what` the first time only.
void markOnce(const char* what);

} // namespace quibbet::StartupTrace
