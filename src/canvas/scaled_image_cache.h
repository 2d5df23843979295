#pragma once

#include <QImage>
#include <QObject>
#include <QSize>
#include <QThreadPool>

#include <cstdint>

namespace quibbet {

// A copy of the canvas image shrunk to the size it is shown at, in device
// pixels. Shrinking a 5K screenshot with a proper filter takes tens of
// milliseconds, far too long for every pass, while drawing a copy that is
// already the right size is a plain blit; the copy is made once per image and
// size and drawn until either changes. It is made on a worker thread, so the
// window keeps answering meanwhile; the canvas draws from the image until
// `ready` says the copy is there.
class ScaledImageCache : public QObject {
    Q_OBJECT

public:
    explicit ScaledImageCache(QObject* parent = nullptr);
    // Waits for a copy still being made.
    ~ScaledImageCache() override;

    // The copy of `image` (identified by `imageKey`) at `size` device
    // pixels; null when there is none yet.
    const QImage* find(qint64 imageKey, QSize size) const;
    // Starts making the copy unless it is there or on its way; false when
    // `size` is not a reduction worth keeping. A later request or clear()
    // makes a copy on its way stale: it is dropped when it arrives.
    bool request(const QImage& image, qint64 imageKey, QSize size);
    void clear();
    // Waits for the copy on its way and takes it in (tests, benchmarks).
    void settle();

    // Whether showing `image` at `size` device pixels is a reduction, the only
    // case a copy helps (enlargements are drawn from the visible part only).
    static bool isReduction(const QImage& image, QSize size);

Q_SIGNALS:
    // A requested copy arrived and find() now gives it.
    void ready();

private:
    QImage scaled_;
    qint64 imageKey_ = 0;
    // What is on its way, under this generation.
    qint64 pendingKey_ = 0;
    QSize pendingSize_;
    std::uint64_t generation_ = 0;
    QThreadPool pool_;
};

} // namespace quibbet
