/*
 * Describes the scale, texts and size of each kind of toolbar slider, and converts between numbers
 * and their text. The factory functions return complete configurations, which callers may keep or
 * rebuild at will. Typed text runs through parsedValue() into snapped(), which fits a number to
 * the range and the step grid. For output, toolbarNumber() keeps the full precision while
 * knobLabel() rounds to two decimals.
 */
#include "ui/toolbar_slider_configuration.h"

#include "rendering/blur_strength_preview_images.h"

#include <QCoreApplication>
#include <QLocale>

#include <algorithm>
#include <cmath>

// The preview artwork is compiled into quibbet_resources, which this library
// links; naming its initialiser keeps it in every program using the slider.
static void registerBlurPreviewResources() {
    // The macro declares a function at global scope, so it cannot be used inside namespace
    // quibbet; hence this helper stands outside it.
    Q_INIT_RESOURCE(blur_preview);
}

namespace quibbet {

ToolbarSliderConfiguration ToolbarSliderConfiguration::stroke(double centerValue) {
    ToolbarSliderConfiguration c;
    c.label = QCoreApplication::translate("ToolbarSliderConfiguration", "Stroke");
    c.range = ToolbarStrokeValue::range;
    c.centerValue = centerValue;
    c.spokenUnit = QCoreApplication::translate("ToolbarSliderConfiguration", "pixels");
    c.valueIdentifier = QStringLiteral("stroke-slider");
    c.exactValueLabel = QCoreApplication::translate("ToolbarSliderConfiguration",
                                                    "Exact stroke width in whole pixels");
    c.exactValueHelp =
        QCoreApplication::translate("ToolbarSliderConfiguration",
                                    "Adjust in whole pixels. Drag, or click then scroll. Enter or "
                                    "double-click the handle to type a value.");
    c.size = {144, 42};
    c.step = 1;
    c.snapsToStep = true;
    c.isCompact = false;
    return c;
}

ToolbarSliderConfiguration ToolbarSliderConfiguration::pixels(const QString& label,
                                                              ClosedRange range, double centerValue,
                                                              const QString& identifier,
                                                              const QString& exactValueLabel) {
    // What is not replaced below stays as in stroke(): the unit, the help text, the 144 x 42 size
    // and snapping to a step of 1. A change there reaches these sliders too.
    ToolbarSliderConfiguration c = stroke(centerValue);
    c.label = label;
    c.range = range;
    c.valueIdentifier = identifier;
    c.exactValueLabel = exactValueLabel;
    return c;
}

ToolbarSliderConfiguration ToolbarSliderConfiguration::blurStrength() {
    ToolbarSliderConfiguration c;
    c.label = QCoreApplication::translate("ToolbarSliderConfiguration", "Strength");
    c.range = BlurStrengthValue::range;
    c.centerValue = BlurStrengthValue::defaultValue;
    c.spokenUnit = QCoreApplication::translate("ToolbarSliderConfiguration", "of 19");
    c.valueIdentifier = QStringLiteral("slider-strength");
    c.exactValueLabel = QCoreApplication::translate("ToolbarSliderConfiguration",
                                                    "Blur strength in steps of 3 from 1 to 19");
    c.exactValueHelp = QCoreApplication::translate(
        "ToolbarSliderConfiguration", "Adjust blur strength in steps of 3: 1, 4, 7, 10, 13, 16 or "
                                      "19. Drag, or click then scroll. "
                                      "Typed values snap to the nearest step. Press Return or "
                                      "double-click the handle to type a value.");
    c.size = {280, 60};
    c.step = BlurStrengthValue::step;
    c.snapsToStep = true;
    // QImage shares its pixels, so a configuration can be copied without copying the artwork.
    c.previewSource = blurStrengthArtworkSource();
    c.isCompact = false;
    return c;
}

ToolbarSliderConfiguration
ToolbarSliderConfiguration::numeric(const QString& title, ClosedRange range, double centerValue,
                                    const QString& unit, const QString& identifier) {
    ToolbarSliderConfiguration c;
    c.label = title;
    c.range = range;
    c.centerValue = centerValue;
    c.spokenUnit = unit;
    // ToolbarNumericControl names its field "value-" plus the same identifier, so the two prefixes
    // keep the object names apart.
    c.valueIdentifier = QStringLiteral("slider-") + identifier;
    c.exactValueLabel = QCoreApplication::translate("ToolbarSliderConfiguration", "Exact %1 value")
                            .arg(title.toLower());
    c.exactValueHelp = QCoreApplication::translate(
        "ToolbarSliderConfiguration",
        "Adjust with the arrow keys. Press Return or double-click to edit the exact value.");
    c.size = {120, 22};
    c.step = 1;
    // Fractions survive: 10.5 stays 10.5, and snapped() only clamps, ignoring the step.
    c.snapsToStep = false;
    c.isCompact = true;
    return c;
}

double ToolbarSliderConfiguration::snapped(double value) const {
    double v = std::clamp(value, range.lower, range.upper);
    if (snapsToStep && step > 0) {
        // The grid starts at the lower bound, not at zero. With a range of 1 to 19 and a step of
        // 3, 9 gives 8 / 3 = 2.67, rounded to 3 steps, so 10. The test for a positive step also
        // avoids a division by zero.
        v = range.lower + step * std::round((v - range.lower) / step);
        // Rounding can pass the upper bound when the range is not a whole number of steps: from 1
        // to 12 with a step of 4, 12 rounds to 13 and is brought back to 12.
        v = std::clamp(v, range.lower, range.upper);
    }
    return v;
}

std::optional<double> ToolbarSliderConfiguration::parsedValue(QStringView text) const {
    const std::optional<double> number = readCLocaleNumber(text.trimmed());
    // Without the finite test an infinity would be clamped to a bound and accepted, and NaN would
    // pass through the clamping unchanged.
    if (!number || !std::isfinite(*number)) {
        return std::nullopt;
    }
    return snapped(*number);
}

QString toolbarNumber(double value) {
    // The limit of 1e15 keeps the cast well inside the range of long long; larger values and
    // non-finite ones take the general form below.
    if (std::isfinite(value) && value == std::trunc(value) && std::abs(value) < 1e15) {
        return QString::number(static_cast<long long>(value));
    }
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

QString knobLabel(double value) {
    if (std::isfinite(value) && value == std::trunc(value) && std::abs(value) < 1e15) {
        return QString::number(static_cast<long long>(value));
    }
    QString text = QString::number(value, 'f', 2);
    // 2.5 arrives as "2.50" and loses one zero; 3.999 arrives as "4.00", loses both zeros and then
    // the point. Text without a point is left alone, so no zero of a whole number is cut.
    if (text.contains(u'.')) {
        while (text.endsWith(u'0')) {
            text.chop(1);
        }
        if (text.endsWith(u'.')) {
            text.chop(1);
        }
    }
    // A small negative such as -0.001 is rounded to "-0.00" and trimmed to "-0", which would look
    // odd on the knob.
    return text == QStringLiteral("-0") ? QStringLiteral("0") : text;
}

const QImage& blurStrengthArtworkSource() {
    // The static runs its initialiser once, even with several threads calling, and the resource is
    // registered before the image is read. A null result is kept as well, so a failed load is not
    // tried again.
    static const QImage source = [] {
        registerBlurPreviewResources();
        return BlurStrengthPreviewImages::previewSource();
    }();
    return source;
}

} // namespace quibbet
