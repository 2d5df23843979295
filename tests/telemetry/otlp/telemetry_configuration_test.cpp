#include "telemetry/otlp/telemetry_configuration.h"

#include <gtest/gtest.h>

#include <variant>

namespace quibbet {
namespace {

using Error = TelemetryConfiguration::ConfigurationError::Kind;

struct NoExport {};
using Outcome = std::variant<NoExport, TelemetryConfiguration, Error>;

struct Case {
    const char* name;
    TelemetrySettings settings;
    Outcome expected;
    bool isGallery = false;
};

TelemetrySettings endpoint(const char* url) {
    return {{"OTEL_EXPORTER_OTLP_ENDPOINT", url}};
}

TelemetrySettings withHeaders(const char* headers) {
    return {{"OTEL_EXPORTER_OTLP_ENDPOINT", "https://collector.example.com"},
            {"OTEL_EXPORTER_OTLP_HEADERS", headers}};
}

TelemetryConfiguration tls(std::string host, int port,
                           std::map<std::string, std::string> headers = {}) {
    return {std::move(host), port, true, std::move(headers)};
}

TelemetryConfiguration plain(std::string host, int port) {
    return {std::move(host), port, false, {}};
}

Outcome readOutcome(const Case& c) {
    try {
        const auto configuration = TelemetryConfiguration::read(c.settings, c.isGallery);
        return configuration ? Outcome(*configuration) : Outcome(NoExport{});
    } catch (const TelemetryConfiguration::ConfigurationError& error) {
        return error.kind();
    }
}

std::string describe(const Outcome& outcome) {
    if (std::holds_alternative<NoExport>(outcome)) {
        return "no export";
    }
    if (const auto* error = std::get_if<Error>(&outcome)) {
        return *error == Error::invalidEndpoint ? "invalidEndpoint" : "invalidHeaders";
    }
    // Test values only: real header values are never printed.
    const auto& configuration = std::get<TelemetryConfiguration>(outcome);
    std::string text = configuration.host + ":" + std::to_string(configuration.port) +
                       (configuration.usesTLS ? " tls" : " plaintext");
    for (const auto& [key, value] : configuration.headers) {
        text += " [" + key + "=" + value + "]";
    }
    return text;
}

TEST(TelemetryConfigurationTest, ReadsEndpointAndHeaderRules) {
    const Case cases[] = {
        // When export is off.
        {"gallery", endpoint("https://collector.example.com"), NoExport{}, true},
        {"no settings", {}, NoExport{}},
        {"no endpoint", {{"OTEL_EXPORTER_OTLP_HEADERS", "a=b"}}, NoExport{}},
        {"empty endpoint", endpoint(""), NoExport{}},
        {"disabled TRUE",
         {{"OTEL_SDK_DISABLED", "TRUE"},
          {"OTEL_EXPORTER_OTLP_ENDPOINT", "https://collector.example.com"}},
         NoExport{}},
        {"disabled with leading space is not disabled",
         {{"OTEL_SDK_DISABLED", " true"},
          {"OTEL_EXPORTER_OTLP_ENDPOINT", "https://collector.example.com"}},
         tls("collector.example.com", 443)},
        {"disabled false",
         {{"OTEL_SDK_DISABLED", "false"},
          {"OTEL_EXPORTER_OTLP_ENDPOINT", "https://collector.example.com"}},
         tls("collector.example.com", 443)},

        // Schemes and ports.
        {"https with port", endpoint("https://collector.example.com:4318"),
         tls("collector.example.com", 4318)},
        {"https default port", endpoint("https://collector.example.com"),
         tls("collector.example.com", 443)},
        {"https empty port", endpoint("https://collector.example.com:"),
         tls("collector.example.com", 443)},
        {"https to a private address", endpoint("https://10.1.2.3:4317"), tls("10.1.2.3", 4317)},
        {"http localhost default port", endpoint("http://localhost"), plain("localhost", 4317)},
        {"http 127.0.0.1", endpoint("http://127.0.0.1:55681"), plain("127.0.0.1", 55681)},
        {"http bracketed IPv6 loopback", endpoint("http://[::1]:4317"), plain("::1", 4317)},
        {"highest port", endpoint("https://collector.example.com:65535"),
         tls("collector.example.com", 65535)},
        {"http private IPv4", endpoint("http://192.168.1.20:4317"), Error::invalidEndpoint},
        {"http private 10/8", endpoint("http://10.0.0.5"), Error::invalidEndpoint},
        {"http public name", endpoint("http://collector.example.com"), Error::invalidEndpoint},
        {"http other IPv6", endpoint("http://[fe80::1]:4317"), Error::invalidEndpoint},
        {"http loopback look-alike", endpoint("http://127.0.0.1.example.com"),
         Error::invalidEndpoint},
        {"scheme is case-sensitive", endpoint("HTTPS://collector.example.com"),
         Error::invalidEndpoint},
        {"other scheme", endpoint("grpc://collector.example.com"), Error::invalidEndpoint},
        {"port zero", endpoint("https://collector.example.com:0"), Error::invalidEndpoint},
        {"port too large", endpoint("https://collector.example.com:65536"), Error::invalidEndpoint},
        {"port overflowing", endpoint("https://collector.example.com:99999999999999999999"),
         Error::invalidEndpoint},
        {"port not a number", endpoint("https://collector.example.com:http"),
         Error::invalidEndpoint},

        // Shape of the URL.
        {"path slash", endpoint("https://collector.example.com/"),
         tls("collector.example.com", 443)},
        {"other path", endpoint("https://collector.example.com/v1/traces"), Error::invalidEndpoint},
        {"user", endpoint("https://user@collector.example.com"), Error::invalidEndpoint},
        {"user and password", endpoint("https://user:secret@collector.example.com"),
         Error::invalidEndpoint},
        {"query", endpoint("https://collector.example.com?tenant=a"), Error::invalidEndpoint},
        {"empty query", endpoint("https://collector.example.com/?"), Error::invalidEndpoint},
        {"fragment", endpoint("https://collector.example.com#top"), Error::invalidEndpoint},
        {"no authority", endpoint("collector.example.com:4317"), Error::invalidEndpoint},
        {"no host", endpoint("https://:4317"), Error::invalidEndpoint},
        {"empty brackets", endpoint("http://[]:4317"), Error::invalidEndpoint},
        {"not a URL", endpoint("not a url"), Error::invalidEndpoint},
        {"space in host", endpoint("https://collector example.com"), Error::invalidEndpoint},

        // Headers.
        {"header key lower-cased, value percent-decoded", withHeaders("Api-Key=abc%20def"),
         tls("collector.example.com", 443, {{"api-key", "abc def"}})},
        {"several headers, blanks trimmed", withHeaders(" tenant\t= acme ,x_team=ops"),
         tls("collector.example.com", 443, {{"tenant", "acme"}, {"x_team", "ops"}})},
        {"value keeps further equals signs", withHeaders("authorization=Basic dXNlcg=="),
         tls("collector.example.com", 443, {{"authorization", "Basic dXNlcg=="}})},
        {"empty value", withHeaders("x-empty="),
         tls("collector.example.com", 443, {{"x-empty", ""}})},
        {"empty headers setting", withHeaders(""), tls("collector.example.com", 443)},
        {"repeated key", withHeaders("tenant=a,Tenant=b"), Error::invalidHeaders},
        {"trailing comma", withHeaders("tenant=a,"), Error::invalidHeaders},
        {"empty piece", withHeaders("tenant=a,,team=b"), Error::invalidHeaders},
        {"binary key", withHeaders("trace-bin=AAAA"), Error::invalidHeaders},
        {"pseudo-header key", withHeaders(":authority=evil"), Error::invalidHeaders},
        {"no equals sign", withHeaders("tenant"), Error::invalidHeaders},
        {"empty key", withHeaders("=value"), Error::invalidHeaders},
        {"key with a space inside", withHeaders("api key=1"), Error::invalidHeaders},
        {"key with a dot", withHeaders("api.key=1"), Error::invalidHeaders},
        {"bad percent escape", withHeaders("tenant=%zz"), Error::invalidHeaders},
        {"truncated percent escape", withHeaders("tenant=a%2"), Error::invalidHeaders},
        {"decoded control character", withHeaders("tenant=a%0Ab"), Error::invalidHeaders},
        {"non-ASCII value", withHeaders("tenant=caf\xC3\xA9"), Error::invalidHeaders},
        {"headers are checked after the endpoint",
         {{"OTEL_EXPORTER_OTLP_ENDPOINT", "http://collector.example.com"},
          {"OTEL_EXPORTER_OTLP_HEADERS", "bad"}},
         Error::invalidEndpoint},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(describe(readOutcome(c)), describe(c.expected)) << c.name;
    }
}

TEST(TelemetryConfigurationTest, ErrorTextNeverCarriesTheSettings) {
    try {
        TelemetryConfiguration::read(withHeaders("tenant=s3cret,"), false);
        FAIL() << "expected invalidHeaders";
    } catch (const TelemetryConfiguration::ConfigurationError& error) {
        EXPECT_EQ(std::string(error.what()).find("s3cret"), std::string::npos);
    }
}

TEST(TelemetryConfigurationTest, ConsentedEnvironment) {
    const TelemetrySettings process = {{"OTEL_EXPORTER_OTLP_ENDPOINT", "http://localhost:4317"},
                                       {"OTEL_EXPORTER_OTLP_HEADERS", "tenant=a"},
                                       {"OTEL_SDK_DISABLED", "true"}};
    const TelemetrySettings builtIn = {
        {"OTEL_EXPORTER_OTLP_ENDPOINT", "https://collector.example.com"}};
    struct {
        const char* name;
        bool consented, isGallery, isRelease;
        TelemetrySettings expected;
    } const cases[] = {
        {"no consent", false, false, true, {}},
        {"gallery", true, true, true, {}},
        {"development build uses the process environment", true, false, false, process},
        {"release build uses only the built-in endpoint", true, false, true, builtIn},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(
            TelemetryConfiguration::consentedEnvironment(c.consented, c.isGallery, c.isRelease,
                                                         "https://collector.example.com", process),
            c.expected)
            << c.name;
    }
}

} // namespace
} // namespace quibbet
