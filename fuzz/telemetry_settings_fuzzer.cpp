// The remote-telemetry settings from the environment: the collector endpoint,
// the request headers and the off switch. The input's fields (fuzz_support.h)
// are the three settings' values; a setting whose field is missing is unset.

#include "fuzz_support.h"

#include "telemetry/otlp/telemetry_configuration.h"

#include <algorithm>
#include <string>

namespace quibbet {
namespace {

// Feeds the settings to the configuration reader and judges the outcome without knowing what the
// text should have meant. A refusal must carry one of two fixed messages, and an accepted
// configuration must have an acceptable shape and survive a round trip: it is written back as
// plain settings, read again and compared. The shape check has to come before the rewriting, which
// copies the host and header names unescaped. The character tests here serve both the shape check
// and the percent encoding.
bool isUnreserved(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

bool isHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Names the headers but leaves out their values, which may hold credentials, because this text
// goes into failure reports.
QString describe(const TelemetryConfiguration& c) {
    QString text = QString::fromStdString(c.host) + QLatin1Char(' ') + QString::number(c.port) +
                   (c.usesTLS ? QStringLiteral(" tls") : QStringLiteral(" plain"));
    for (const auto& header : c.headers)
        text += QLatin1Char(' ') + QString::fromStdString(header.first);
    return fuzz::shown(text);
}

// What any accepted configuration must look like, whatever the text was: a
// host that cannot change the gRPC target it is put into, a real port, plain
// transport only to this machine, and headers gRPC takes as they are.
void checkShape(const TelemetryConfiguration& c) {
    // A colon marks an IPv6 literal, as it is not among the unreserved characters a host name may
    // use. The literal is expected without its brackets, which would fail the test below.
    const bool literal = c.host.find(':') != std::string::npos;
    const bool hostSafe =
        !c.host.empty() &&
        (literal ? std::all_of(c.host.begin(), c.host.end(),
                               [](char ch) { return isHexDigit(ch) || ch == ':' || ch == '.'; })
                 : std::all_of(c.host.begin(), c.host.end(), isUnreserved));
    QUIBBET_FUZZ_CHECK(hostSafe, describe(c));
    QUIBBET_FUZZ_CHECK(c.port >= 1 && c.port <= 65535, describe(c));
    QUIBBET_FUZZ_CHECK(c.usesTLS || c.host == "localhost" || c.host == "127.0.0.1" ||
                           c.host == "::1",
                       describe(c));
    for (const auto& [key, value] : c.headers) {
        // gRPC reserves names that start with a colon for its own use and treats values under
        // names ending in "-bin" as binary. The length test comes first because size() - 4 would
        // wrap around for a shorter name such as "a".
        const bool keySafe = !key.empty() && key.front() != ':' &&
                             !(key.size() >= 4 && key.compare(key.size() - 4, 4, "-bin") == 0) &&
                             std::all_of(key.begin(), key.end(), [](char ch) {
                                 return (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') ||
                                        ch == '-' || ch == '_';
                             });
        QUIBBET_FUZZ_CHECK(keySafe, describe(c));
        // Only space to tilde may appear, so a carriage return or line feed decoded from %0D%0A
        // would fail here.
        QUIBBET_FUZZ_CHECK(std::all_of(value.begin(), value.end(),
                                       [](char ch) {
                                           const auto byte = static_cast<unsigned char>(ch);
                                           return byte >= 0x20 && byte <= 0x7E;
                                       }),
                           describe(c));
    }
}

std::string percentEncoded(const std::string& text) {
    std::string encoded;
    for (const char c : text) {
        if (isUnreserved(c)) {
            encoded += c;
        } else {
            static constexpr char digits[] = "0123456789ABCDEF";
            // Without the unsigned type, a byte from 0x80 up could be negative and index outside
            // the digits. A comma, 0x2C, gives digits 2 and 12 and so becomes "%2C".
            const auto byte = static_cast<unsigned char>(c);
            encoded += '%';
            encoded += digits[byte >> 4];
            encoded += digits[byte & 15];
        }
    }
    return encoded;
}

// The settings that name `c`, written the plainest way.
TelemetrySettings settingsFor(const TelemetryConfiguration& c) {
    const bool literal = c.host.find(':') != std::string::npos;
    TelemetrySettings settings;
    settings[std::string(otlpEndpointSetting)] = (c.usesTLS ? "https://" : "http://") +
                                                 (literal ? "[" + c.host + "]" : c.host) + ":" +
                                                 std::to_string(c.port);
    std::string headers;
    for (const auto& [key, value] : c.headers) {
        if (!headers.empty())
            headers += ',';
        // Encoding the value keeps a comma or equals sign inside it from being read as a
        // separator. The key can go in as it is, since checkShape has limited it to lower-case
        // letters, digits, "-" and "_".
        headers += key + '=' + percentEncoded(value);
    }
    if (!headers.empty())
        settings[std::string(otlpHeadersSetting)] = headers;
    return settings;
}

// Changes ASCII letters only, so the result does not depend on the locale.
std::string lowercased(std::string text) {
    for (char& c : text)
        c = (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
    return text;
}

void check(const TelemetrySettings& settings) {
    std::optional<TelemetryConfiguration> configuration;
    try {
        configuration = TelemetryConfiguration::read(settings, false);
    } catch (const TelemetryConfiguration::ConfigurationError& error) {
        // Refusals say why without the text, which may hold a credential.
        const std::string what = error.what();
        QUIBBET_FUZZ_CHECK(what == "invalid telemetry endpoint" ||
                               what == "invalid telemetry headers",
                           QString::fromStdString(what));
        return;
    }
    // With the second argument true, the same settings must give no configuration. This call is
    // outside the try block, so a refusal here, after the first read accepted the text, would
    // escape as an uncaught exception.
    QUIBBET_FUZZ_CHECK(!TelemetryConfiguration::read(settings, true),
                       QStringLiteral("the gallery exports"));
    // Tested in one direction only: "true" in any letter case must switch export off, while other
    // values are left unjudged. An absent setting skips the test.
    const auto disabled = settings.find(std::string(sdkDisabledSetting));
    if (disabled != settings.end() && lowercased(disabled->second) == "true")
        QUIBBET_FUZZ_CHECK(!configuration, QStringLiteral("export is switched off"));
    if (!configuration)
        return;
    checkShape(*configuration);
    std::optional<TelemetryConfiguration> again;
    try {
        again = TelemetryConfiguration::read(settingsFor(*configuration), false);
    } catch (const TelemetryConfiguration::ConfigurationError&) {
        fuzz::fail("the settings of an accepted configuration are refused",
                   describe(*configuration));
    }
    // Both sides are optionals, so a second read that yields no configuration fails as surely as
    // one that yields a different one.
    QUIBBET_FUZZ_CHECK(again == configuration, describe(*configuration));
}

std::vector<fuzz::Seed> seeds() {
    // Ports 65536 and 0 lie just outside the range checkShape allows. The encoded comma in the
    // first entry belongs to the value, while the plain one separates two headers.
    const std::pair<const char*, const char*> settings[] = {
        {"https://collector.example:4317", "api-key=s3cr%2Ct,x-team=core"},
        {"http://localhost:4317/", ""},
        {"http://[::1]:4318", "a=1"},
        {"https://[2001:db8::1]", "Authorization=Bearer%20abc"},
        {"http://example.com", ""},
        {"https://user@host:443", ""},
        {"https://host:65536", ""},
        {"https://host:0", ""},
        {"https://host/path?q#f", ""},
        {"https://ho%2Fst", ""},
        {"HTTPS://Host.Example:", " key = value ,other=x"},
        {"https://h", "a=1,a=2"},
        {"https://h", "grpc-trace-bin=x"},
        {"https://h", ":authority=evil"},
        {"https://h", "k=%0D%0Ainjected"},
        {"https://h", "k=%zz"},
    };
    std::vector<fuzz::Seed> result;
    int n = 0;
    for (const auto& [endpoint, headers] : settings)
        result.push_back(
            {QStringLiteral("settings-%1").arg(++n), fuzz::joinedFields({endpoint, headers})});
    result.push_back(
        {QStringLiteral("settings-disabled"), fuzz::joinedFields({"https://h", "a=b", "TRUE"})});
    return result;
}

} // namespace
} // namespace quibbet

extern "C" int LLVMFuzzerInitialize(int*, char*** argv) {
    quibbet::fuzz::initialize((*argv)[0], quibbet::fuzz::Application::none, quibbet::seeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<QByteArray> values = quibbet::fuzz::fields(data, size, 3);
    const std::string_view names[] = {quibbet::otlpEndpointSetting, quibbet::otlpHeadersSetting,
                                      quibbet::sdkDisabledSetting};
    quibbet::TelemetrySettings settings;
    // Fields are matched to names by position, so there must be no more than three. With two
    // fields the off switch stays out of the map altogether, which differs from being present but
    // empty.
    for (std::size_t i = 0; i < values.size(); ++i)
        settings[std::string(names[i])] = values[i].toStdString();
    quibbet::check(settings);
    return 0;
}
