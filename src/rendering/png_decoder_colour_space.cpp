#include "rendering/png_decoder_colour_space.h"

#include <libdeflate.h>

#include <QByteArray>
#include <QPointF>

#include <array>
#include <cmath>
#include <memory>

namespace quibbet::PngDecoder {
namespace {

using Bytes = std::span<const std::uint8_t>;

std::uint32_t bigEndian32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 |
           std::uint32_t(p[3]);
}

// PNG stores gamma and chromaticities as fixed point with five decimals.
constexpr std::int64_t kUnit = 100000;

// libpng refuses a gamma outside this range and then ignores every colour
// chunk of the file.
constexpr std::uint32_t kLowestGamma = 16;
constexpr std::uint32_t kHighestGamma = 625000000;

// Larger profiles are left to Qt's reader (libpng caps them too).
constexpr std::size_t kMaxProfileBytes = 1 << 20;

struct Chromaticities {
    // white, red, green, blue; x then y, in units of 1/100000
    std::array<std::int64_t, 8> values{};
    QPointF point(int i) const {
        // libpng hands the values on as doubles scaled by 0.00001.
        return {0.00001 * double(values[std::size_t(2 * i)]),
                0.00001 * double(values[std::size_t(2 * i + 1)])};
    }
};

std::optional<Chromaticities> readChromaticities(Bytes body) {
    if (body.size() != 32) {
        return std::nullopt;
    }
    Chromaticities c;
    for (std::size_t i = 0; i < 8; ++i) {
        c.values[i] = bigEndian32(body.data() + 4 * i);
    }
    return c;
}

// True for chromaticities well inside what libpng and Qt accept: every point
// a real colour with some distance from the axis, the primaries spanning a
// triangle of some size, and the white point well inside it (each primary
// contributing to white). Values near those edges are judged by fixed-point
// arithmetic in libpng whose rounding is not worth copying; they are
// declined.
bool plainlyValid(const Chromaticities& c) {
    constexpr std::int64_t kMinimumY = kUnit / 100;
    for (int i = 0; i < 4; ++i) {
        const std::int64_t x = c.values[std::size_t(2 * i)];
        const std::int64_t y = c.values[std::size_t(2 * i + 1)];
        if (x < 0 || y < kMinimumY || x + y > kUnit) {
            return false;
        }
    }
    // Each colour's XYZ with Y = 1; the white point as a sum of the three
    // primaries scaled by s (Cramer's rule).
    std::array<std::array<double, 3>, 4> xyz{};
    for (int i = 0; i < 4; ++i) {
        const QPointF p = c.point(i);
        xyz[std::size_t(i)] = {p.x() / p.y(), 1.0, (1.0 - p.x() - p.y()) / p.y()};
    }
    const auto& w = xyz[0];
    const auto det = [](const std::array<double, 3>& a, const std::array<double, 3>& b,
                        const std::array<double, 3>& d) {
        return a[0] * (b[1] * d[2] - b[2] * d[1]) - b[0] * (a[1] * d[2] - a[2] * d[1]) +
               d[0] * (a[1] * b[2] - a[2] * b[1]);
    };
    const double whole = det(xyz[1], xyz[2], xyz[3]);
    if (!(std::abs(whole) > 1e-3)) {
        return false;
    }
    const std::array<double, 3> scale = {det(w, xyz[2], xyz[3]) / whole,
                                         det(xyz[1], w, xyz[3]) / whole,
                                         det(xyz[1], xyz[2], w) / whole};
    // Y of white is 1 = sum of the scales; each primary must give a fair part.
    for (const double s : scale) {
        if (!(s > 0.02)) {
            return false;
        }
    }
    // The triangle in the xy plane must not be thin.
    const QPointF r = c.point(1);
    const QPointF g = c.point(2);
    const QPointF b = c.point(3);
    const double area = (g.x() - r.x()) * (b.y() - r.y()) - (b.x() - r.x()) * (g.y() - r.y());
    return std::abs(area) > 0.01;
}

bool matchesSrgb(const Chromaticities& c) {
    // sRGB's white, red, green and blue; libpng lets a file differ by 0.001
    // and calls anything further a contradiction, so this stays at half that.
    constexpr std::array<std::int64_t, 8> srgb = {31270, 32900, 64000, 33000,
                                                  30000, 60000, 15000, 6000};
    for (std::size_t i = 0; i < 8; ++i) {
        if (std::abs(c.values[i] - srgb[i]) > 50) {
            return false;
        }
    }
    return true;
}

struct DecompressorDeleter {
    void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
};

constexpr std::uint32_t tag(const char (&name)[5]) {
    return std::uint32_t(std::uint8_t(name[0])) << 24 | std::uint32_t(std::uint8_t(name[1])) << 16 |
           std::uint32_t(std::uint8_t(name[2])) << 8 | std::uint32_t(std::uint8_t(name[3]));
}

// The checks libpng makes of an embedded profile before it passes it on,
// and a few of its warnings besides: a profile failing any is declined.
bool profileLooksSound(const QByteArray& profile) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(profile.constData());
    const std::size_t length = std::size_t(profile.size());
    // Version 4 profiles must come in whole words, older ones need not.
    if (length < 132 || bigEndian32(p) != length || (p[8] > 3 && length % 4 != 0)) {
        return false;
    }
    const std::uint32_t deviceClass = bigEndian32(p + 12);
    const bool knownClass = deviceClass == tag("scnr") || deviceClass == tag("mntr") ||
                            deviceClass == tag("prtr") || deviceClass == tag("spac");
    const std::uint32_t connection = bigEndian32(p + 20);
    if (!knownClass || bigEndian32(p + 16) != tag("RGB ") ||
        (connection != tag("XYZ ") && connection != tag("Lab ")) ||
        bigEndian32(p + 36) != tag("acsp") || bigEndian32(p + 64) > 3) {
        return false;
    }
    const std::uint64_t tags = bigEndian32(p + 128);
    if (132 + 12 * tags > length) {
        return false;
    }
    for (std::uint64_t i = 0; i < tags; ++i) {
        const std::uint8_t* entry = p + 132 + 12 * i;
        const std::uint64_t start = bigEndian32(entry + 4);
        const std::uint64_t size = bigEndian32(entry + 8);
        if (start % 4 != 0 || start > length || size > length - start) {
            return false;
        }
    }
    return true;
}

// An iCCP body: a name of 1 to 79 printable characters, a zero, the
// compression method (0) and the zlib stream of the profile, which must
// fill the rest of the chunk exactly.
std::optional<QByteArray> inflateProfile(Bytes body) {
    std::size_t nameLength = 0;
    while (nameLength < body.size() && body[nameLength] != 0) {
        const std::uint8_t c = body[nameLength];
        if (c < 32 || (c > 126 && c < 161)) {
            return std::nullopt;
        }
        ++nameLength;
    }
    if (nameLength < 1 || nameLength > 79 || body.size() < nameLength + 2 ||
        body[nameLength + 1] != 0) {
        return std::nullopt;
    }
    const Bytes stream = body.subspan(nameLength + 2);
    const std::unique_ptr<libdeflate_decompressor, DecompressorDeleter> inflater(
        libdeflate_alloc_decompressor());
    if (!inflater) {
        return std::nullopt;
    }
    QByteArray profile(qsizetype(kMaxProfileBytes), Qt::Uninitialized);
    std::size_t consumed = 0;
    std::size_t produced = 0;
    if (libdeflate_zlib_decompress_ex(inflater.get(), stream.data(), stream.size(), profile.data(),
                                      kMaxProfileBytes, &consumed,
                                      &produced) != LIBDEFLATE_SUCCESS ||
        consumed != stream.size()) {
        return std::nullopt;
    }
    profile.truncate(qsizetype(produced));
    return profile;
}

} // namespace

std::optional<QColorSpace> colourSpaceOf(const ColourChunks& chunks) {
    if (chunks.iccProfile) {
        // With other colour chunks beside it libpng weighs one against the
        // other; such files are rare and left to Qt's reader.
        if (chunks.sRGB || chunks.gamma || chunks.chromaticities) {
            return std::nullopt;
        }
        const std::optional<QByteArray> profile = inflateProfile(*chunks.iccProfile);
        if (!profile || !profileLooksSound(*profile)) {
            return std::nullopt;
        }
        QColorSpace space = QColorSpace::fromIccProfile(*profile);
        // Qt's reader names a profile without a description after the
        // chunk, which only its private API can do without dropping the
        // profile: those are declined.
        if (!space.isValid() || space.description().isEmpty()) {
            return std::nullopt;
        }
        return space;
    }

    std::optional<std::uint32_t> gamma;
    if (chunks.gamma) {
        if (chunks.gamma->size() != 4) {
            return std::nullopt;
        }
        gamma = bigEndian32(chunks.gamma->data());
        if (*gamma < kLowestGamma || *gamma > kHighestGamma) {
            return std::nullopt;
        }
    }
    std::optional<Chromaticities> primaries;
    if (chunks.chromaticities) {
        primaries = readChromaticities(*chunks.chromaticities);
        if (!primaries || !plainlyValid(*primaries)) {
            return std::nullopt;
        }
    }

    if (chunks.sRGB) {
        // sRGB wins over a gamma that disagrees, but chromaticities that
        // disagree make libpng drop every colour chunk.
        if (primaries && !matchesSrgb(*primaries)) {
            return std::nullopt;
        }
        return QColorSpace(QColorSpace::SRgb);
    }
    if (!gamma) {
        return QColorSpace(); // chromaticities alone say nothing to Qt's reader
    }
    // The file stores the encoding exponent; the colour space takes the
    // decoding one, worked out in float as Qt's reader does.
    const float fileGamma = float(0.00001 * double(*gamma));
    const float decodingGamma = 1.0f / fileGamma;
    if (primaries) {
        return QColorSpace(primaries->point(0), primaries->point(1), primaries->point(2),
                           primaries->point(3), QColorSpace::TransferFunction::Gamma,
                           decodingGamma);
    }
    return QColorSpace(QColorSpace::Primaries::SRgb, QColorSpace::TransferFunction::Gamma,
                       decodingGamma);
}

} // namespace quibbet::PngDecoder
