#pragma once

#include <exception>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace quibbet {

// Environment-style settings: name to value.
using TelemetrySettings = std::map<std::string, std::string>;

// Where remote telemetry goes: a validated collector endpoint and the extra
// request metadata. Header values may be credentials; nothing in this library
// logs, prints or persists them.
struct TelemetryConfiguration {
    // Why settings were rejected. Deliberately carries no text: the offending
    // value may hold a credential.
    class ConfigurationError : public std::exception {
    public:
        enum class Kind { invalidEndpoint, invalidHeaders };

        explicit ConfigurationError(Kind kind) : kind_(kind) {}
        Kind kind() const { return kind_; }
        const char* what() const noexcept override;

    private:
        Kind kind_;
    };

    // Without surrounding brackets (an IPv6 literal is plain "::1").
    std::string host;
    int port = 0;
    bool usesTLS = true;
    // Keys lower-case.
    std::map<std::string, std::string> headers;

    friend bool operator==(const TelemetryConfiguration&, const TelemetryConfiguration&) = default;

    // The settings a launch may use: none without consent or in the gallery;
    // the process environment as it is outside release builds; in a release
    // build only the built-in endpoint, the environment being ignored.
    static TelemetrySettings consentedEnvironment(bool consented, bool isGallery, bool isRelease,
                                                  std::string_view builtInEndpoint,
                                                  const TelemetrySettings& environment);

    // No configuration when export is off (gallery, no settings, disabled, no
    // endpoint); throws ConfigurationError when the endpoint or headers break
    // the rules. Plain "http" is accepted only for the local machine.
    static std::optional<TelemetryConfiguration> read(const TelemetrySettings& environment,
                                                      bool isGallery);
};

inline constexpr std::string_view otlpEndpointSetting = "OTEL_EXPORTER_OTLP_ENDPOINT";
inline constexpr std::string_view otlpHeadersSetting = "OTEL_EXPORTER_OTLP_HEADERS";
inline constexpr std::string_view sdkDisabledSetting = "OTEL_SDK_DISABLED";

} // namespace quibbet
