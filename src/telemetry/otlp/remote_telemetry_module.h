#pragma once

#include "telemetry/otlp/remote_telemetry.h"

#include <string>
#include <vector>

// The remote-telemetry module (libquibbet_remote_telemetry.so): the OTLP
// exporter and the gRPC, protobuf and TLS libraries under it, loaded only
// when the application is to send, so that a launch without sharing never
// maps them.
namespace quibbet::RemoteTelemetryModule {

inline constexpr const char* fileName = "libquibbet_remote_telemetry.so";
// The module's one exported function: it returns the factory. The number
// changes with the factory's signature.
inline constexpr const char* entryPoint = "quibbet_remote_telemetry_factory_v1";
using EntryPoint = RemoteTelemetryFactory* (*)();
inline constexpr std::string_view notLoadedMessage =
    "Remote telemetry is off for this launch: its module could not be loaded";

// Whether `environment` names a collector, so that the module is needed;
// also when the settings are invalid, which the module's factory reports.
bool isNeeded(const TelemetrySettings& environment, bool isGallery);

// Where the module is looked for, in order: lib/quibbet/ beside the folder
// of the program (an installed bin/quibbet), then the program's own folder
// (the build tree).
std::vector<std::string> searchPaths(const std::string& programFolder);

// The factory of the first module in `paths` that loads; null when none
// does, and then one line through `log` saying why. A loaded module stays
// for the life of the process (its threads may outlive any sink).
RemoteTelemetryFactory* load(const std::vector<std::string>& paths, const TelemetryLog& log);

// load() over the search paths of the running program, done once.
RemoteTelemetryFactory* forThisProgram(const TelemetryLog& log);

} // namespace quibbet::RemoteTelemetryModule
