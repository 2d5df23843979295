#pragma once

#include <QColor>
#include <QString>
#include <QStringView>

#include <optional>

namespace quibbet {

// A colour with components in 0...1, taken as sRGB wherever it is drawn.
struct RGBA {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 1;

    static RGBA coral() { return {0.953, 0.302, 0.263, 1}; }
    // The named colour "blue"; the field `blue` takes the plain name.
    static RGBA namedBlue() { return {0.1, 0.4, 0.95, 1}; }
    static RGBA black() { return {0.08, 0.1, 0.14, 1}; }
    static RGBA white() { return {1, 1, 1, 1}; }
    // "#FFD84D", the highlighter's first colour and factory default.
    static RGBA highlighterYellow() { return {255 / 255.0, 0xD8 / 255.0, 0x4D / 255.0, 1}; }

    // "#2C1B17", "2c1b17", with surrounding white space; nothing otherwise.
    static std::optional<RGBA> fromHex(QStringView text);
    // "#RRGGBB", alpha not written.
    QString hexString() const;

    QColor toQColor() const;
    static RGBA fromQColor(const QColor& colour);

    friend bool operator==(const RGBA&, const RGBA&) = default;
};

} // namespace quibbet
