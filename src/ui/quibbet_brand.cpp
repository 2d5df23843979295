#include "ui/quibbet_brand.h"

#include "geometry/annotation_font.h"

#include <QFontDatabase>

#include <algorithm>

namespace quibbet::QuibbetBrand {

namespace {
Appearance appearanceNow = Appearance::light;

// Pinned like the interface family: DejaVu Sans Mono comes with
// fonts-dejavu-core, which the build installs.
constexpr const char* pinnedMonospacedFamily = "DejaVu Sans Mono";

// The platform's "fixed" font is only what fontconfig matches for monospace,
// and on many desktops that is a family whose glyphs are not all one width
// (Noto Sans Mono, say), so the family is checked before it is used.
QString chooseMonospacedFamily() {
    if (QFontDatabase::isFixedPitch(QString::fromLatin1(pinnedMonospacedFamily))) {
        return QString::fromLatin1(pinnedMonospacedFamily);
    }
    const QString system = QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
    if (QFontDatabase::isFixedPitch(system)) {
        return system;
    }
    const QStringList families = QFontDatabase::families();
    const auto fixed = std::find_if(families.begin(), families.end(), [](const QString& family) {
        return QFontDatabase::isFixedPitch(family);
    });
    return fixed != families.end() ? *fixed : system;
}
} // namespace

QString monospacedFontFamily() {
    static const QString family = chooseMonospacedFamily();
    return family;
}

Appearance currentAppearance() {
    return appearanceNow;
}

void setCurrentAppearance(Appearance appearance) {
    // Only stores the choice; widgets already on screen have to be repainted by the caller.
    appearanceNow = appearance;
}

QFont TypeStyle::font() const {
    return interfaceFont(size, weight, design);
}

QFont interfaceFont(double size, QFont::Weight weight, TypeStyle::Design design) {
    QFont font;
    if (design == TypeStyle::Design::monospaced) {
        font = QFont(monospacedFontFamily());
        font.setStyleHint(QFont::Monospace);
    } else {
        // No rounded face ships with the pinned family; the rounded design
        // falls back to the same face, which keeps titles consistent.
        font = QFont(annotationFontFamily());
    }
    font.setPixelSize(std::max(1, static_cast<int>(size + 0.5)));
    font.setWeight(weight);
    return font;
}

QColor controlBackgroundColor(Appearance appearance) {
    return appearance == Appearance::dark ? QColor::fromRgb(0x1E, 0x1E, 0x1E)
                                          : QColor::fromRgb(0xFF, 0xFF, 0xFF);
}

namespace {
// Labels are the opposite of the ground at decreasing opacity.
QColor label(Appearance appearance, float lightOpacity, float darkOpacity) {
    return appearance == Appearance::dark ? QColor::fromRgbF(1, 1, 1, darkOpacity)
                                          : QColor::fromRgbF(0, 0, 0, lightOpacity);
}
} // namespace

QColor labelColor(Appearance appearance) {
    return label(appearance, 0.85f, 0.85f);
}

QColor secondaryLabelColor(Appearance appearance) {
    return label(appearance, 0.5f, 0.55f);
}

QColor tertiaryLabelColor(Appearance appearance) {
    return label(appearance, 0.26f, 0.25f);
}

QColor blended(const QColor& from, const QColor& to, double fraction) {
    const double f = std::clamp(fraction, 0.0, 1.0);
    // Linear per component: from 0.2 to 0.6 at 0.25 gives 0.3. Both colours are converted to RGB
    // first, so one held as HSV mixes correctly.
    const auto mix = [f](float a, float b) { return static_cast<float>(a + (b - a) * f); };
    const QColor a = from.toRgb();
    const QColor b = to.toRgb();
    return QColor::fromRgbF(mix(a.redF(), b.redF()), mix(a.greenF(), b.greenF()),
                            mix(a.blueF(), b.blueF()), mix(a.alphaF(), b.alphaF()));
}

QColor withOpacity(QColor colour, double opacity) {
    colour.setAlphaF(static_cast<float>(colour.alphaF() * std::clamp(opacity, 0.0, 1.0)));
    return colour;
}

} // namespace quibbet::QuibbetBrand
