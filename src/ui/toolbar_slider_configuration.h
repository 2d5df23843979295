#pragma once

#include "document/value_scales.h"

#include <QImage>
#include <QSize>
#include <QString>
#include <QStringView>

#include <optional>

namespace quibbet {

// Everything a toolbar slider needs to know about its scale and its texts.
struct ToolbarSliderConfiguration {
    QString label; // accessible name of the slider
    ClosedRange range{1, 24};
    double centerValue = 9;  // value placed in the middle of the track
    QString spokenUnit;      // follows the number in the spoken value
    QString valueIdentifier; // the slider's object name
    QString exactValueLabel; // accessible name of the exact-value field
    QString exactValueHelp;  // the slider's tooltip
    QSize size{144, 42};
    double step = 1;
    bool snapsToStep = true;
    QImage previewSource;   // null: no blur preview strip
    bool isCompact = false; // small knob, thin track, exact entry left to the owner

    static ToolbarSliderConfiguration stroke(double centerValue);
    static ToolbarSliderConfiguration blurStrength();
    // A stroke-like slider of whole pixels over another range: the step's
    // size, the highlighter's width.
    static ToolbarSliderConfiguration pixels(const QString& label, ClosedRange range,
                                             double centerValue, const QString& identifier,
                                             const QString& exactValueLabel);
    static ToolbarSliderConfiguration numeric(const QString& title, ClosedRange range,
                                              double centerValue, const QString& unit,
                                              const QString& identifier);

    bool hasPreview() const { return !previewSource.isNull(); }

    // Clamped into the range and, when the slider snaps, to the step grid
    // counted from the lower bound (halves away from zero), clamped again.
    double snapped(double value) const;
    // A typed value: trimmed, read whole as a C-locale number, finite, then
    // snapped; nothing otherwise.
    std::optional<double> parsedValue(QStringView text) const;
};

// A value as the toolbar writes it: whole numbers as integers (9, -3), others
// in the shortest decimal form that reads back the same (10.5, 0.1).
QString toolbarNumber(double value);

// The value printed on a regular slider's knob: two decimals at most, with
// trailing zeros and a trailing point removed (2.5, 4 for 3.999).
QString knobLabel(double value);

// The blur strength slider's preview artwork, loaded once; null when the
// resource is missing.
const QImage& blurStrengthArtworkSource();

} // namespace quibbet
