#pragma once

#include <QImage>
#include <QRectF>
#include <QString>

namespace quibbet {

// One piece of sticker artwork with what its users need to place, draw and hit
// test it. Annotations store the frame of the visible part only, so everything
// here speaks in terms of `visibleRect`: the smallest rectangle of the image
// (pixels, origin top-left, y down) that holds visible pixels.
//
// A value: copies share the decoded pixels, so passing assets around is cheap.
class StickerAsset {
public:
    // Alpha at or below this (0-255 scale) counts as transparent, so faint
    // anti-aliasing fringes and stray near-zero pixels do not widen the bounds.
    static constexpr int visibleAlphaThreshold = 8;

    // `width` and `height` are the manifest's nominal size and are kept as
    // given; the visible rect is measured on `image` itself.
    StickerAsset(QString id, QString name, QString accessibilityDescription, QString filename,
                 int width, int height, const QImage& image);

    const QString& id() const { return id_; }
    const QString& name() const { return name_; }
    const QString& accessibilityDescription() const { return accessibilityDescription_; }
    const QString& filename() const { return filename_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // The decoded artwork, held as Format_ARGB32_Premultiplied.
    const QImage& image() const { return image_; }
    // Never empty for a non-null image: artwork without visible pixels (or
    // without alpha) has the whole image as its visible rect.
    const QRectF& visibleRect() const { return visibleRect_; }

    // Height over width of the visible part (width taken as at least 1).
    double visibleAspectRatio() const;

    // Whether the pixel at fractions `x`, `y` (0 to 1, inclusive) of the visible
    // rect is visible. Outside 0 to 1 is always false.
    bool containsVisibleAlpha(double x, double y) const;

    // The rectangle the whole image occupies when its visible part is shown in
    // `visibleFrame` (same coordinate space, y down).
    QRectF fullImageFrame(const QRectF& visibleFrame) const;

    // The visible rect of any image by the rule above.
    static QRectF alphaBounds(const QImage& image);

private:
    QString id_;
    QString name_;
    QString accessibilityDescription_;
    QString filename_;
    int width_ = 0;
    int height_ = 0;
    QImage image_;
    QRectF visibleRect_;
};

} // namespace quibbet
