/*
 * Prints timed launch marks on standard error when an environment variable asks for them. The
 * first mark builds the single Trace, which reads the variable and fixes the origin; every printed
 * time is the monotonic clock minus that origin.
 */
#include "performance/startup_trace.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <set>
#include <string>

namespace quibbet::StartupTrace {

namespace {

long long nowNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (long long)now.tv_sec * 1000000000LL + now.tv_nsec;
}

struct Trace {
    bool on = false;
    long long origin = 0;
    std::mutex mutex;
    std::set<std::string> marked;

    Trace() {
        const char* value = std::getenv("QUIBBET_STARTUP_TRACE");
        if (value == nullptr || *value == '\0') {
            return;
        }
        on = true;
        char* end = nullptr;
        const long long given = std::strtoll(value, &end, 10);
        const long long now = nowNanoseconds();
        // A launcher's reading lies in the past, and not by much.
        constexpr long long aMinute = 60'000'000'000LL;
        // The whole text has to parse and be under a minute old: "1" on a machine up for an hour
        // is too old, so counting starts now.
        origin =
            (end != value && *end == '\0' && given <= now && now - given < aMinute) ? given : now;
    }
};

Trace& trace() {
    static Trace instance;
    return instance;
}

} // namespace

void mark(const char* what) {
    Trace& t = trace();
    if (!t.on) {
        return;
    }
    std::fprintf(stderr, "quibbet-startup %8.1f %s\n", double(nowNanoseconds() - t.origin) / 1e6,
                 what);
}

void markOnce(const char* what) {
    Trace& t = trace();
    if (!t.on) {
        return;
    }
    {
        // Guards just the set, and is released before mark() prints.
        const std::lock_guard lock(t.mutex);
        if (!t.marked.insert(what).second) {
            return;
        }
    }
    mark(what);
}

} // namespace quibbet::StartupTrace
