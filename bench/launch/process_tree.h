#pragma once

#include <sys/types.h>

#include <vector>

// A launched program as a tree of processes: many editors run helpers beside
// their main process (plug-ins, interpreters), started in its process group.
namespace quibbet::bench {

// `root` and every process below it or in its process group.
std::vector<pid_t> processTree(pid_t root);

// The resident memory (VmRSS) of the tree, summed over its processes, in MB.
struct TreeMemory {
    double residentMB = -1;
    int processes = 0;
};
TreeMemory residentMemoryOf(pid_t root);

// Kills the tree with SIGKILL and reaps `root`.
void killTree(pid_t root);

} // namespace quibbet::bench
