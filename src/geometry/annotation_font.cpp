/*
 * Builds the fonts that annotation text is measured and drawn with: annotationFont combines the
 * family chosen by annotationFontFamily with a size resolved against a tiny 72 dpi image, and
 * lineHeight reads its metrics from such a font.
 */
#include "geometry/annotation_font.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QImage>

#include <algorithm>

namespace quibbet {

namespace {

constexpr const char* pinnedFamily = "Inter";

// A device of exactly 72 dpi (2835 dots per metre rounds to 72), on which a
// point is a pixel.
const QImage& pointEqualsPixelDevice() {
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
        image.setDotsPerMeterX(2835);
        image.setDotsPerMeterY(2835);
        return image;
    }();
    return device;
}

} // namespace

QString annotationFontFamily() {
    // Looked up once, on the first call; a font installed or registered after that does not change
    // the answer.
    static const QString family =
        QFontDatabase::hasFamily(pinnedFamily)
            ? QString::fromLatin1(pinnedFamily)
            : QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    return family;
}

QFont annotationFont(double pixelSize, AnnotationFontWeight weight) {
    QFont font(annotationFontFamily());
    // Qt rejects point sizes that are not positive, so zero, negative and NaN sizes become 1.
    font.setPointSizeF(pixelSize > 0 ? pixelSize : 1);
    font.setWeight(weight == AnnotationFontWeight::bold ? QFont::Bold : QFont::Normal);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(true);
    return QFont(font, &pointEqualsPixelDevice());
}

double lineHeight(const QFont& font) {
    const QFontMetricsF metrics(font);
    // A font may report negative leading, which would make lines overlap, so it counts as zero.
    return metrics.ascent() + metrics.descent() + std::max(0.0, metrics.leading());
}

} // namespace quibbet
