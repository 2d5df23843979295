/*
 * Turns typed text and raw numbers into valid toolbar values, and converts between values and
 * slider positions. Typed stroke widths pass through readCLocaleNumber() and then rounded(), so
 * they obey the same limits as other widths.
 */
#include "document/value_scales.h"

#include <QByteArray>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdlib>

namespace quibbet {

std::optional<double> readCLocaleNumber(QStringView text) {
    // strtod skips leading white space by itself, so it has to be refused beforehand.
    if (text.isEmpty() || text.front().isSpace()) {
        return std::nullopt;
    }
    // strtod reads in the C locale only when the process locale is "C", so
    // read with a C locale of our own: a user's locale must not change what
    // "7.5" means.
    const QByteArray bytes = text.toUtf8();
    // Created on the first call and kept for later ones.
    static const locale_t cLocale = newlocale(LC_NUMERIC_MASK, "C", locale_t(nullptr));
    char* end = nullptr;
    const double number = strtod_l(bytes.constData(), &end, cLocale);
    // The first test catches text with no number at all, the second a number with something after
    // it, such as "7.5px".
    if (end == bytes.constData() || end != bytes.constData() + bytes.size()) {
        return std::nullopt;
    }
    return number;
}

namespace ToolbarStrokeValue {

double rounded(double value) {
    const double whole = std::round(value);
    // Written as a negation so that NaN, which fails every comparison, also ends at the lower
    // bound.
    if (!(whole > range.lower)) {
        return range.lower;
    }
    return std::min(whole, range.upper);
}

std::optional<double> parsed(QStringView text) {
    const QStringView trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        return std::nullopt;
    }
    const std::optional<double> number = readCLocaleNumber(trimmed);
    if (!number) {
        return std::nullopt;
    }
    // strtod accepts "inf" and "nan"; without this check rounded() would turn them into 24 and 1.
    if (!std::isfinite(*number)) {
        return std::nullopt;
    }
    return rounded(*number);
}

} // namespace ToolbarStrokeValue

namespace BlurStrengthValue {

double rounded(double value) {
    if (!std::isfinite(value)) {
        return defaultValue;
    }
    if (value <= range.lower) {
        return range.lower;
    }
    const double capped = std::min(value, range.upper);
    // Steps count from 1, not 0: 12 gives 11 / 3, which rounds to 4 steps, hence 13.
    const double stepped = std::round((capped - 1) / step) * step + 1;
    return std::clamp(stepped, range.lower, range.upper);
}

} // namespace BlurStrengthValue

namespace ToolbarSliderScale {

double position(double value, ClosedRange range, double center) {
    const double lo = range.lower;
    const double hi = range.upper;
    // An empty or reversed range has no scale to divide by, so the slider rests in the middle.
    if (!(lo < hi)) {
        return 0.5;
    }
    const double m = std::clamp(center, lo, hi);
    const double v = std::clamp(value, lo, hi);
    // Each side of the centre gets half the slider: for 1 to 24 with centre 6, the value 15 sits
    // at 0.5 + 9 / 18 * 0.5 = 0.75.
    if (m > lo && m < hi) {
        if (v <= m) {
            return (v - lo) / (m - lo) * 0.5;
        }
        return 0.5 + (v - m) / (hi - m) * 0.5;
    }
    // A centre at either end would leave one side with zero width, so the scale is plainly linear.
    return (v - lo) / (hi - lo);
}

// The inverse of position(): with the same range and centre, 0.75 gives 6 + 0.25 * 2 * 18 = 15.
double value(double position, ClosedRange range, double center) {
    const double lo = range.lower;
    const double hi = range.upper;
    if (!(hi > lo)) {
        return lo;
    }
    if (position <= 0) {
        return lo;
    }
    if (position > 1) {
        return hi;
    }
    const double m = std::clamp(center, lo, hi);
    if (m > lo && m < hi) {
        if (position <= 0.5) {
            return lo + 2 * position * (m - lo);
        }
        return m + (position - 0.5) * 2 * (hi - m);
    }
    return lo + (hi - lo) * position;
}

} // namespace ToolbarSliderScale

} // namespace quibbet
