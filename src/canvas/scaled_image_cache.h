#pragma once

#include <QImage>
#include <QSize>

namespace quibbet {

// A copy of the canvas image shrunk to the size it is shown at, in device
// pixels. Shrinking a 5K screenshot with a proper filter takes tens of
// milliseconds, far too long for every pass, while drawing a copy that is
// already the right size is a plain blit; the copy is made once per image and
// size and drawn until either changes.
class ScaledImageCache {
public:
    // The copy of `image` (identified by `imageRevision`) at `size` device
    // pixels; null when there is none yet.
    const QImage* find(qint64 imageKey, QSize size) const;
    // Makes the copy; false when `size` is not a reduction worth keeping.
    bool build(const QImage& image, qint64 imageKey, QSize size);
    void clear();

    // Whether showing `image` at `size` device pixels is a reduction, the only
    // case a copy helps (enlargements are drawn from the visible part only).
    static bool isReduction(const QImage& image, QSize size);

private:
    QImage scaled_;
    qint64 imageKey_ = 0;
};

} // namespace quibbet
