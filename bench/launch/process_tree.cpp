/*
 * Finds the processes of a launched program through /proc, then sums their memory or kills them.
 * One pass over /proc yields a table of parents and groups; `processTree` grows a list from the
 * root over that table, and both other public functions work through the list. The table is a
 * snapshot, so a listed process may have ended, or a new one started, by the time a pid is used.
 */
#include "process_tree.h"

#include <sys/wait.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace quibbet::bench {

namespace {

struct Parentage {
    pid_t parent = 0;
    pid_t group = 0;
};

// Every process's parent and group, from /proc/<pid>/stat: "pid (name) state
// ppid pgrp ...", where the name may hold spaces and parentheses.
std::map<pid_t, Parentage> allProcesses() {
    std::map<pid_t, Parentage> processes;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        if (!std::getline(stat, line)) {
            continue; // it ended meanwhile
        }
        // The name may itself hold ")", but no later field does, so the last one ends it: "42 (a)
        // b) S 7 42" is scanned from " S 7 42" and gives parent 7 and group 42.
        const std::size_t close = line.rfind(')');
        if (close == std::string::npos) {
            continue;
        }
        char state = 0;
        Parentage p;
        if (std::sscanf(line.c_str() + close + 1, " %c %d %d", &state, &p.parent, &p.group) == 3) {
            processes[pid_t(std::atoi(name.c_str()))] = p;
        }
    }
    return processes;
}

double residentMegabytes(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            // The kernel gives the figure in kB and `strtod` skips the blanks before it, so
            // "VmRSS:  204800 kB" yields 200.
            return std::strtod(line.c_str() + 6, nullptr) / 1024;
        }
    }
    return 0; // a zombie holds none
}

} // namespace

std::vector<pid_t> processTree(pid_t root) {
    const std::map<pid_t, Parentage> processes = allProcesses();
    std::vector<pid_t> tree{root};
    // Parents may come after their children in pid order once pids wrap, so
    // go over the table until nothing joins.
    for (bool grew = true; grew;) {
        // With root 900, its child 950 and that one's child 100, the first pass skips 100 and adds
        // 950, the second adds 100, and the third adds nothing and ends the loop.
        grew = false;
        for (const auto& [pid, p] : processes) {
            if (pid == root || std::find(tree.begin(), tree.end(), pid) != tree.end()) {
                continue;
            }
            if (p.group == root || std::find(tree.begin(), tree.end(), p.parent) != tree.end()) {
                tree.push_back(pid);
                grew = true;
            }
        }
    }
    return tree;
}

TreeMemory residentMemoryOf(pid_t root) {
    TreeMemory memory;
    // Cleared first, as the default of -1 would end up in the sum.
    memory.residentMB = 0;
    for (const pid_t pid : processTree(root)) {
        memory.residentMB += residentMegabytes(pid);
        ++memory.processes;
    }
    return memory;
}

void killTree(pid_t root) {
    for (const pid_t pid : processTree(root)) {
        kill(pid, SIGKILL);
    }
    // A negative pid addresses the whole process group, which also reaches members forked after
    // the scan. It comes before the reaping, because the number of `root` cannot be reused until
    // then.
    kill(-root, SIGKILL);
    waitpid(root, nullptr, 0);
}

} // namespace quibbet::bench
