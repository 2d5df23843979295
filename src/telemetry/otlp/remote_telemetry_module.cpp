/*
 * Decides whether the telemetry library has to be mapped and resolves its factory through dlopen
 * and dlsym. forThisProgram derives the executable's folder, searchPaths turns it into two
 * candidates, and load tries them until one yields a factory. Function-local statics keep the
 * outcome, so later callers get the same pointer or null.
 */
#include "telemetry/otlp/remote_telemetry_module.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <mutex>

namespace quibbet::RemoteTelemetryModule {

bool isNeeded(const TelemetrySettings& environment, bool isGallery) {
    try {
        return TelemetryConfiguration::read(environment, isGallery).has_value();
    } catch (const TelemetryConfiguration::ConfigurationError&) {
        return true;
    }
}

std::vector<std::string> searchPaths(const std::string& programFolder) {
    return {programFolder + "/../lib/quibbet/" + fileName, programFolder + "/" + fileName};
}

RemoteTelemetryFactory* load(const std::vector<std::string>& paths, const TelemetryLog& log) {
    // Why each place failed, so that the line names where the module was looked for.
    std::string reasons;
    for (const std::string& path : paths) {
        std::string reason;
        // RTLD_NOW makes unresolved symbols fail here, while the next path can still be tried, not
        // at some later call.
        if (void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {
            if (const auto entry = reinterpret_cast<EntryPoint>(dlsym(module, entryPoint))) {
                return entry();
            }
            reason = path + " has no " + entryPoint;
        } else {
            // Reading dlerror clears it, so the result is kept from a single call.
            const char* error = dlerror();
            reason = error ? error : path;
        }
        reasons += (reasons.empty() ? "" : "; ") + reason;
    }
    if (log) {
        log(telemetryLogCategory, std::string(notLoadedMessage) + " (" +
                                      (reasons.empty() ? "nowhere to look" : reasons) + ").");
    }
    return nullptr;
}

RemoteTelemetryFactory* forThisProgram(const TelemetryLog& log) {
    static std::mutex lock;
    static bool tried = false;
    static RemoteTelemetryFactory* factory = nullptr;
    const std::lock_guard guard(lock);
    if (!tried) {
        // Set before loading, so a failed search is neither repeated nor logged again.
        tried = true;
        char program[PATH_MAX];
        const ssize_t length = readlink("/proc/self/exe", program, sizeof program - 1);
        std::string folder = length > 0 ? std::string(program, std::size_t(length)) : ".";
        // "/opt/q/bin/quibbet" becomes "/opt/q/bin"; the fallback "." has no slash and stays
        // whole.
        folder = folder.substr(0, folder.find_last_of('/'));
        factory = load(searchPaths(folder), log);
    }
    return factory;
}

} // namespace quibbet::RemoteTelemetryModule
