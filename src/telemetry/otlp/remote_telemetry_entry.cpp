// The entry of the remote-telemetry module: the application finds this one
// function with dlsym and makes its remote sink through what it returns.
#include "telemetry/otlp/open_telemetry_adapter.h"
#include "telemetry/otlp/remote_telemetry_module.h"

extern "C" __attribute__((visibility("default"))) quibbet::RemoteTelemetryFactory*
quibbet_remote_telemetry_factory_v1() {
    return &quibbet::makeOpenTelemetryAdapter;
}
