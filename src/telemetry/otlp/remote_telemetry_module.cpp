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
    std::string reason = "nowhere to look";
    for (const std::string& path : paths) {
        void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!module) {
            const char* error = dlerror();
            reason = error ? error : path;
            continue;
        }
        const auto entry = reinterpret_cast<EntryPoint>(dlsym(module, entryPoint));
        if (!entry) {
            reason = path + " has no " + entryPoint;
            continue;
        }
        return entry();
    }
    if (log) {
        std::string line(notLoadedMessage);
        line += " (";
        line += reason;
        line += ").";
        log(telemetryLogCategory, line);
    }
    return nullptr;
}

RemoteTelemetryFactory* forThisProgram(const TelemetryLog& log) {
    static std::mutex lock;
    static bool tried = false;
    static RemoteTelemetryFactory* factory = nullptr;
    const std::lock_guard guard(lock);
    if (!tried) {
        tried = true;
        char program[PATH_MAX];
        const ssize_t length = readlink("/proc/self/exe", program, sizeof program - 1);
        std::string folder = length > 0 ? std::string(program, std::size_t(length)) : ".";
        folder = folder.substr(0, folder.find_last_of('/'));
        factory = load(searchPaths(folder), log);
    }
    return factory;
}

} // namespace quibbet::RemoteTelemetryModule
