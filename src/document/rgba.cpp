#include "document/rgba.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace quibbet {

namespace {

// A component as a whole byte for "#%02X": rounded halves away from zero and
// kept in 0...255 so that values outside 0...1 or not finite never fail.
int hexByte(double component) {
    const double scaled = component * 255.0;
    if (!std::isfinite(scaled)) {
        return 0;
    }
    const double rounded = std::round(scaled);
    if (rounded < 0) {
        return 0;
    }
    if (rounded > 255) {
        return 255;
    }
    return static_cast<int>(rounded);
}

bool isHexDigitOrSign(QChar c) {
    return c.isDigit() || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F') || c == u'+' ||
           c == u'-';
}

} // namespace

std::optional<RGBA> RGBA::fromHex(QStringView text) {
    QStringView rest = text.trimmed();
    if (rest.startsWith(u'#')) {
        rest = rest.mid(1);
    }
    if (rest.size() != 6) {
        return std::nullopt;
    }
    // The base-16 parse reads like strtoul: one leading sign is accepted and
    // every remaining character must be a hexadecimal digit.
    for (QChar c : rest) {
        if (!isHexDigitOrSign(c)) {
            return std::nullopt;
        }
    }
    const QByteArray latin = rest.toLatin1();
    const char* begin = latin.constData();
    if (*begin == '+' || *begin == '-') {
        // A sign followed by another sign is not a number.
        if (begin[1] == '+' || begin[1] == '-') {
            return std::nullopt;
        }
    }
    if (*begin == '-') {
        // An unsigned read would wrap a negative number around; only a minus
        // before zero names a colour (black), any other negative value none.
        for (const char* digit = begin + 1; *digit != '\0'; ++digit) {
            if (*digit != '0') {
                return std::nullopt;
            }
        }
    }
    char* end = nullptr;
    errno = 0;
    const unsigned long parsed = std::strtoul(begin, &end, 16);
    if (end != begin + latin.size() || errno == ERANGE) {
        return std::nullopt;
    }
    const auto value = static_cast<quint32>(parsed);
    return RGBA{((value >> 16) & 0xFF) / 255.0, ((value >> 8) & 0xFF) / 255.0, (value & 0xFF) / 255.0,
                1};
}

QString RGBA::hexString() const {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X", hexByte(red), hexByte(green),
                  hexByte(blue));
    return QString::fromLatin1(buffer);
}

QColor RGBA::toQColor() const {
    return QColor::fromRgbF(static_cast<float>(red), static_cast<float>(green),
                            static_cast<float>(blue), static_cast<float>(alpha));
}

RGBA RGBA::fromQColor(const QColor& colour) {
    const QColor rgb = colour.isValid() ? colour.toRgb() : QColor();
    if (!rgb.isValid()) {
        return RGBA::namedBlue();
    }
    return RGBA{rgb.redF(), rgb.greenF(), rgb.blueF(), rgb.alphaF()};
}

} // namespace quibbet
