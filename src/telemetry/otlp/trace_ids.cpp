/*
 * Produces random trace ids, span ids and UUID text from a per-thread engine. Trace and span ids
 * are redrawn until they contain a nonzero byte; the UUID needs no such loop because its fixed
 * bits already rule out all zeros.
 */
#include "telemetry/otlp/trace_ids.h"

#include <algorithm>
#include <cstdio>
#include <random>

namespace quibbet::tracing {
namespace {

// One engine per thread, seeded from the operating system, so spans begun on
// different threads neither contend for a lock nor repeat each other's ids.
std::mt19937_64& engine() {
    thread_local std::mt19937_64 generator = [] {
        std::random_device device;
        std::seed_seq seed{device(), device(), device(), device(),
                           device(), device(), device(), device()};
        return std::mt19937_64(seed);
    }();
    return generator;
}

// Each 64-bit word fills up to eight bytes, lowest byte first, so 16 bytes take two words. The
// second bound stops the inner loop at N when N is not a multiple of eight.
template <std::size_t N> std::array<std::uint8_t, N> randomBytes() {
    std::array<std::uint8_t, N> bytes{};
    for (std::size_t i = 0; i < N; i += 8) {
        const std::uint64_t word = engine()();
        for (std::size_t j = 0; j < 8 && i + j < N; ++j) {
            bytes[i + j] = static_cast<std::uint8_t>(word >> (8 * j));
        }
    }
    return bytes;
}

template <std::size_t N> std::array<std::uint8_t, N> randomNonZeroBytes() {
    while (true) {
        const auto bytes = randomBytes<N>();
        if (std::any_of(bytes.begin(), bytes.end(), [](std::uint8_t byte) { return byte != 0; })) {
            return bytes;
        }
    }
}

} // namespace

TraceId randomTraceId() {
    return randomNonZeroBytes<16>();
}

SpanId randomSpanId() {
    return randomNonZeroBytes<8>();
}

std::string randomUuidText() {
    auto bytes = randomBytes<16>();
    // Keeps the low four bits and sets the high four: 0xAB becomes 0x4B.
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40); // version 4
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80); // RFC 4122 variant
    std::string text;
    text.reserve(36);
    // Room for two digits and the terminating zero, which is not appended.
    char digits[3];
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Hyphens before these bytes give groups of 8, 4, 4, 4 and 12 digits.
        if (i == 4 || i == 6 || i == 8 || i == 10) {
            text.push_back('-');
        }
        std::snprintf(digits, sizeof digits, "%02X", bytes[i]);
        text.append(digits, 2);
    }
    return text;
}

} // namespace quibbet::tracing
