/*
 * Decides whether telemetry is exported and turns environment-style settings into a checked host,
 * port, TLS choice and header map. consentedEnvironment first narrows the settings to what the
 * launch may use, and read then interprets them. Reasons not to export give an empty result, while
 * a malformed endpoint or header list throws and leaves no partial configuration. The parsing
 * helpers compare plain ASCII ranges, so the process locale has no influence on what is accepted.
 */
#include "telemetry/otlp/telemetry_configuration.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace quibbet {
namespace {

using Kind = TelemetryConfiguration::ConfigurationError::Kind;

// Being noreturn, it ends the caller's path, so code after a failed check may rely on the checked
// condition, such as dereferencing an optional.
[[noreturn]] void fail(Kind kind) {
    throw TelemetryConfiguration::ConfigurationError(kind);
}

bool isAlpha(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isHexDigit(char c) {
    return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
bool isUnreserved(char c) {
    return isAlpha(c) || isDigit(c) || c == '-' || c == '.' || c == '_' || c == '~';
}

// Changes only A to Z; bytes outside ASCII pass through untouched.
char lowered(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string lowercased(std::string_view text) {
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(), lowered);
    return result;
}

std::string_view trimmedSpacesAndTabs(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// Null means the name is absent, which differs from a present but empty value. The pointer refers
// into the map, so it is valid only while that entry exists.
const std::string* setting(const TelemetrySettings& environment, std::string_view name) {
    const auto found = environment.find(std::string(name));
    return found == environment.end() ? nullptr : &found->second;
}

struct Endpoint {
    std::string scheme;
    std::string host; // brackets already removed
    std::optional<int> port;
};

// Reads "scheme://host[:port][/]". Anything else an endpoint URL could carry
// (user info, other paths, a query, a fragment) is rejected, as is a host that
// is not a plain name or address: the host ends up inside a gRPC target, where
// other characters could change what is connected to.
Endpoint parseEndpoint(std::string_view url) {
    // The search result is tested before front() is read, so an empty URL fails here without
    // touching a character. The scheme keeps its case, and read later accepts only the lower-case
    // spellings.
    const std::size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0 || !isAlpha(url.front())) {
        fail(Kind::invalidEndpoint);
    }
    Endpoint endpoint;
    endpoint.scheme = std::string(url.substr(0, colon));
    if (!std::all_of(endpoint.scheme.begin(), endpoint.scheme.end(), [](char c) {
            return isAlpha(c) || isDigit(c) || c == '+' || c == '-' || c == '.';
        })) {
        fail(Kind::invalidEndpoint);
    }
    std::string_view rest = url.substr(colon + 1);
    if (rest.substr(0, 2) != "//") {
        fail(Kind::invalidEndpoint); // no authority, so no host
    }
    rest.remove_prefix(2);

    const std::size_t authorityEnd = rest.find_first_of("/?#");
    const std::string_view authority = rest.substr(0, authorityEnd);
    const std::string_view afterAuthority =
        authorityEnd == std::string_view::npos ? std::string_view() : rest.substr(authorityEnd);
    if (!afterAuthority.empty() && afterAuthority != "/") {
        fail(Kind::invalidEndpoint); // a path other than "/", a query or a fragment
    }
    if (authority.find('@') != std::string_view::npos) {
        fail(Kind::invalidEndpoint); // user info
    }

    std::string_view portText;
    bool hasPort = false;
    // Brackets are needed for an IPv6 literal because its own colons would otherwise look like the
    // port separator. "[::1]:4317" gives the host "::1" and the port text "4317". Only the
    // characters are checked here, not whether they form a valid address.
    if (!authority.empty() && authority.front() == '[') {
        const std::size_t close = authority.find(']');
        if (close == std::string_view::npos) {
            fail(Kind::invalidEndpoint);
        }
        const std::string_view literal = authority.substr(1, close - 1);
        if (literal.empty() || !std::all_of(literal.begin(), literal.end(), [](char c) {
                return isHexDigit(c) || c == ':' || c == '.';
            })) {
            fail(Kind::invalidEndpoint);
        }
        endpoint.host = std::string(literal);
        const std::string_view tail = authority.substr(close + 1);
        if (!tail.empty()) {
            if (tail.front() != ':') {
                fail(Kind::invalidEndpoint);
            }
            hasPort = true;
            portText = tail.substr(1);
        }
    } else {
        // Without brackets the first colon starts the port, so a bare "::1" leaves an empty name
        // and is rejected below. A colon can therefore appear in the resulting host only if it
        // came from the bracketed form, which the gRPC exporter relies on when it puts brackets
        // back.
        const std::size_t portColon = authority.find(':');
        const std::string_view name = authority.substr(0, portColon);
        if (!std::all_of(name.begin(), name.end(), isUnreserved)) {
            fail(Kind::invalidEndpoint);
        }
        endpoint.host = std::string(name);
        if (portColon != std::string_view::npos) {
            hasPort = true;
            portText = authority.substr(portColon + 1);
        }
    }
    if (endpoint.host.empty()) {
        fail(Kind::invalidEndpoint);
    }

    // "host:" with nothing after the colon names no port.
    if (hasPort && !portText.empty()) {
        if (!std::all_of(portText.begin(), portText.end(), isDigit)) {
            fail(Kind::invalidEndpoint);
        }
        // The limit is tested after each digit, so the number cannot overflow however long the
        // text is: the largest value reached is 65535 * 10 + 9 = 655359. Leading zeros are
        // accepted, and zero itself passes here but is refused by read.
        std::int64_t port = 0;
        for (const char digit : portText) {
            port = port * 10 + (digit - '0');
            if (port > 65535) {
                fail(Kind::invalidEndpoint);
            }
        }
        endpoint.port = static_cast<int>(port);
    }
    return endpoint;
}

bool isLoopbackHost(std::string_view host) {
    return host == "localhost" || host == "::1" || host == "127.0.0.1";
}

// Returns nothing when a percent sign lacks two hex digits after it. "a%20b" becomes "a b", since
// 2 * 16 + 0 = 32 is the space; a plus sign stays a plus sign.
std::optional<std::string> percentDecoded(std::string_view text) {
    std::string decoded;
    decoded.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            decoded.push_back(text[i]);
            continue;
        }
        if (i + 2 >= text.size() || !isHexDigit(text[i + 1]) || !isHexDigit(text[i + 2])) {
            return std::nullopt;
        }
        const auto nibble = [](char c) { return isDigit(c) ? c - '0' : lowered(c) - 'a' + 10; };
        decoded.push_back(static_cast<char>(nibble(text[i + 1]) * 16 + nibble(text[i + 2])));
        // Skips the two digits just used; the loop's own increment steps past the percent sign.
        i += 2;
    }
    return decoded;
}

// Reads "key=value,key2=value2" and rejects the whole list if one entry is bad. Splitting comes
// before decoding, so a comma inside a value must be written as "%2C". A trailing comma leaves an
// empty last piece, which has no "=" and therefore fails.
std::map<std::string, std::string> parseHeaders(std::string_view text) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        pieces.push_back(text.substr(start, comma == std::string_view::npos ? std::string_view::npos
                                                                            : comma - start));
        if (comma == std::string_view::npos) {
            break;
        }
        start = comma + 1;
    }

    std::map<std::string, std::string> headers;
    for (const std::string_view piece : pieces) {
        // Only the first "=" separates key from value, so a value may contain more of them, as
        // padded base64 does.
        const std::size_t equals = piece.find('=');
        if (equals == std::string_view::npos) {
            fail(Kind::invalidHeaders);
        }
        const std::string key = lowercased(trimmedSpacesAndTabs(piece.substr(0, equals)));
        // gRPC treats metadata keys ending in "-bin" as binary values, while the values here are
        // plain text, so such keys are refused. Keys are not percent-decoded, so a "%" in one
        // fails the character check.
        const bool keyValid =
            !key.empty() && key.front() != ':' &&
            !(key.size() >= 4 && key.compare(key.size() - 4, 4, "-bin") == 0) &&
            std::all_of(key.begin(), key.end(), [](char c) {
                return (c >= 'a' && c <= 'z') || isDigit(c) || c == '-' || c == '_';
            });
        if (!keyValid) {
            fail(Kind::invalidHeaders);
        }
        // Trimming happens before decoding, so blanks written as "%20" at either end survive. The
        // printable ASCII check has to follow decoding, or "%0A" could bring a line break into a
        // header. An empty value is accepted.
        std::optional<std::string> value =
            percentDecoded(trimmedSpacesAndTabs(piece.substr(equals + 1)));
        if (!value || !std::all_of(value->begin(), value->end(), [](char c) {
                const auto byte = static_cast<unsigned char>(c);
                return byte >= 0x20 && byte <= 0x7E;
            })) {
            fail(Kind::invalidHeaders);
        }
        // Keys are already lower-case here, so "A=1,a=2" counts as a duplicate and is rejected
        // instead of one value silently winning.
        if (!headers.emplace(key, std::move(*value)).second) {
            fail(Kind::invalidHeaders);
        }
    }
    return headers;
}

} // namespace

const char* TelemetryConfiguration::ConfigurationError::what() const noexcept {
    return kind_ == Kind::invalidEndpoint ? "invalid telemetry endpoint"
                                          : "invalid telemetry headers";
}

// Refusal is decided before the build type, so a development build without consent gets no
// settings either. A release result holds just the endpoint, so read then finds neither headers
// nor a disabling switch.
TelemetrySettings
TelemetryConfiguration::consentedEnvironment(bool consented, bool isGallery, bool isRelease,
                                             std::string_view builtInEndpoint,
                                             const TelemetrySettings& environment) {
    if (!consented || isGallery) {
        return {};
    }
    if (!isRelease) {
        return environment;
    }
    return {{std::string(otlpEndpointSetting), std::string(builtInEndpoint)}};
}

// The reasons for not exporting are tested before any parsing, so a disabled setup with a
// malformed endpoint returns nothing instead of throwing. The switch ignores case but needs the
// exact word: "TRUE" disables export, "1" does not.
std::optional<TelemetryConfiguration>
TelemetryConfiguration::read(const TelemetrySettings& environment, bool isGallery) {
    if (isGallery || environment.empty()) {
        return std::nullopt;
    }
    if (const std::string* disabled = setting(environment, sdkDisabledSetting);
        disabled && lowercased(*disabled) == "true") {
        return std::nullopt;
    }
    const std::string* endpointText = setting(environment, otlpEndpointSetting);
    if (!endpointText || endpointText->empty()) {
        return std::nullopt;
    }

    const Endpoint endpoint = parseEndpoint(*endpointText);
    if (endpoint.scheme != "https" && endpoint.scheme != "http") {
        fail(Kind::invalidEndpoint);
    }
    const bool usesTLS = endpoint.scheme == "https";
    // Unencrypted export would expose the spans and the header credentials to
    // the network, so it is only allowed to this machine.
    if (!usesTLS && !isLoopbackHost(endpoint.host)) {
        fail(Kind::invalidEndpoint);
    }
    if (endpoint.port && *endpoint.port < 1) {
        fail(Kind::invalidEndpoint);
    }

    TelemetryConfiguration configuration;
    configuration.host = endpoint.host;
    // A port is filled in only when the URL named none: 443 for https and 4317 for http.
    configuration.port = endpoint.port.value_or(usesTLS ? 443 : 4317);
    configuration.usesTLS = usesTLS;
    if (const std::string* headers = setting(environment, otlpHeadersSetting);
        headers && !headers->empty()) {
        configuration.headers = parseHeaders(*headers);
    }
    return configuration;
}

} // namespace quibbet
