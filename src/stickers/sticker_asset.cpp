/*
 * Measures which part of a sticker image is visible and maps between that part and the whole
 * image. Construction converts the image to one pixel format and scans it once; hit tests and
 * frame calculations then reuse the stored rectangle. All visibility decisions go through a single
 * alpha test, so the bounds and hit tests agree.
 */
#include "stickers/sticker_asset.h"

#include <algorithm>
#include <utility>

namespace quibbet {

namespace {

// Held in one 32-bit format so alpha reads are a fixed shift, whatever the
// file's own layout was.
QImage toPremultipliedArgb(const QImage& image) {
    // A null image passes through unchanged, and one already in this format is returned sharing
    // its pixels.
    if (image.isNull() || image.format() == QImage::Format_ARGB32_Premultiplied) {
        return image;
    }
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

bool isVisible(QRgb pixel) {
    return qAlpha(pixel) > StickerAsset::visibleAlphaThreshold;
}

} // namespace

// Members initialise in declaration order, so image_ must stay declared before visibleRect_, which
// is measured on the converted pixels. A null image gives an empty rect.
StickerAsset::StickerAsset(QString id, QString name, QString accessibilityDescription,
                           QString filename, int width, int height, const QImage& image)
    : id_(std::move(id)), name_(std::move(name)),
      accessibilityDescription_(std::move(accessibilityDescription)),
      filename_(std::move(filename)), width_(width), height_(height),
      image_(toPremultipliedArgb(image)), visibleRect_(alphaBounds(image_)) {}

double StickerAsset::visibleAspectRatio() const {
    return visibleRect_.height() / std::max(visibleRect_.width(), 1.0);
}

bool StickerAsset::containsVisibleAlpha(double x, double y) const {
    // Written as a negated range test so that NaN, which fails every comparison, is rejected too.
    if (!(x >= 0.0 && x <= 1.0 && y >= 0.0 && y <= 1.0) || image_.isNull()) {
        return false;
    }
    // x = 1 and y = 1 name the visible rect's last column and row, not the
    // pixel just past it, which lies outside the artwork for a visible part
    // that does not reach the image's edge.
    const int lastColumn = std::min(static_cast<int>(visibleRect_.right()) - 1, image_.width() - 1);
    const int lastRow = std::min(static_cast<int>(visibleRect_.bottom()) - 1, image_.height() - 1);
    // With a visible rect starting at column 10 and 20 wide, x = 0.5 gives column 20, while x = 1
    // gives 30 and is clamped to 29.
    const int column =
        std::clamp(static_cast<int>(visibleRect_.left() + x * visibleRect_.width()), 0, lastColumn);
    const int row =
        std::clamp(static_cast<int>(visibleRect_.top() + y * visibleRect_.height()), 0, lastRow);
    const auto* line = reinterpret_cast<const QRgb*>(image_.constScanLine(row));
    return isVisible(line[column]);
}

QRectF StickerAsset::fullImageFrame(const QRectF& visibleFrame) const {
    if (image_.isNull()) {
        return visibleFrame;
    }
    const double imageWidth = image_.width();
    const double imageHeight = image_.height();
    const double nx = visibleRect_.left() / imageWidth;
    const double ny = visibleRect_.top() / imageHeight;
    // A floor on the visible fraction keeps a degenerate visible rect from
    // producing an unbounded frame.
    const double nw = std::max(visibleRect_.width() / imageWidth, 0.001);
    const double nh = std::max(visibleRect_.height() / imageHeight, 0.001);
    const double fullWidth = visibleFrame.width() / nw;
    const double fullHeight = visibleFrame.height() / nh;
    // Example: a 100 by 100 image with visible rect (10, 20, 50, 40), shown in a frame (0, 0, 100,
    // 80), has fractions 0.5 and 0.4. The full image is then 200 by 200 at (-20, -40), which puts
    // the visible part back at the origin.
    return {visibleFrame.left() - fullWidth * nx, visibleFrame.top() - fullHeight * ny, fullWidth,
            fullHeight};
}

QRectF StickerAsset::alphaBounds(const QImage& image) {
    const QRectF whole(0, 0, image.width(), image.height());
    if (!image.hasAlphaChannel()) {
        return whole;
    }
    const QImage argb = toPremultipliedArgb(image);
    // Starting values lie outside the image on the opposite sides, so the first visible pixel
    // replaces them all; right stays -1 if none is found.
    int left = argb.width();
    int right = -1;
    int top = argb.height();
    int bottom = -1;
    for (int row = 0; row < argb.height(); ++row) {
        const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(row));
        int first = -1;
        int last = -1;
        for (int column = 0; column < argb.width(); ++column) {
            if (isVisible(line[column])) {
                if (first < 0) {
                    first = column;
                }
                last = column;
            }
        }
        if (first >= 0) {
            left = std::min(left, first);
            right = std::max(right, last);
            top = std::min(top, row);
            // Rows are visited downwards, so the latest visible row is the lowest.
            bottom = row;
        }
    }
    if (right < 0) {
        return whole;
    }
    // The edges are inclusive pixel indices, hence the + 1: columns 10 to 29 are 20 wide.
    return QRectF(left, top, right - left + 1, bottom - top + 1);
}

} // namespace quibbet
