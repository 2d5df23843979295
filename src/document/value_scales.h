#pragma once

#include <QStringView>

#include <array>
#include <optional>

namespace quibbet {

struct ClosedRange {
    double lower;
    double upper;
};

// The whole of `text` read as a C-locale floating-point number (as strtod
// reads it, whatever the user's locale); nothing when it is empty or anything
// is left over. No white space is skipped; the result may be infinite or NaN.
std::optional<double> readCLocaleNumber(QStringView text);

// Stroke widths set in the toolbar: whole canvas pixels from 1 to 24.
namespace ToolbarStrokeValue {

inline constexpr ClosedRange range{1, 24};
// Rounded halves away from zero and kept within the range.
double rounded(double value);
// A number typed by the user (C-locale floating point, surrounding white
// space allowed, nothing left over), rounded; nothing for anything else.
std::optional<double> parsed(QStringView text);

} // namespace ToolbarStrokeValue

// Blur strengths: 1 to 19 in steps of 3.
namespace BlurStrengthValue {

inline constexpr ClosedRange range{1, 19};
inline constexpr double step = 3;
inline constexpr std::array<double, 7> values{1, 4, 7, 10, 13, 16, 19};
inline constexpr double defaultValue = 10;
// The nearest of `values`; the default for a value that is not finite.
double rounded(double value);

} // namespace BlurStrengthValue

// Maps a value to a slider position in 0...1, linear on each side of a centre
// value so that the centre sits in the middle of the slider.
namespace ToolbarSliderScale {

double position(double value, ClosedRange range, double center);
double value(double position, ClosedRange range, double center);

} // namespace ToolbarSliderScale

} // namespace quibbet
