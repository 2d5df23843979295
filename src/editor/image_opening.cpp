#include "editor/image_opening.h"

#include <QCoreApplication>

namespace quibbet {

ImageOpening::ImageOpening(QObject* parent) : QObject(parent) {
    // A replaced open keeps its thread busy until its decoder is done; the
    // second thread lets the open that replaced it start at once.
    pool_.setMaxThreadCount(2);
    pool_.setObjectName(QStringLiteral("quibbet.open"));
}

ImageOpening::~ImageOpening() {
    markStale();
    pool_.waitForDone();
}

void ImageOpening::start(Work work) {
    const std::uint64_t generation = ++generation_;
    markStale();
    auto stale = std::make_shared<std::atomic<bool>>(false);
    stale_ = stale;
    pool_.start([this, generation, stale, work = std::move(work)] {
        // The pool outlives every task (the destructor waits), so this object
        // is still there to post to; an event left unsent when it goes is
        // dropped with it.
        Finish finish = work(*stale);
        QMetaObject::invokeMethod(
            this,
            [this, generation, finish = std::move(finish)] {
                const bool current = generation == generation_ && running_;
                if (current) {
                    setRunning(false);
                }
                finish(current);
            },
            Qt::QueuedConnection);
    });
    setRunning(true);
}

void ImageOpening::cancel() {
    ++generation_;
    markStale();
    setRunning(false);
}

void ImageOpening::markStale() {
    if (stale_) {
        *stale_ = true;
        stale_.reset();
    }
}

void ImageOpening::settle() {
    pool_.waitForDone();
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

void ImageOpening::setRunning(bool running) {
    if (running_ != running) {
        running_ = running;
        Q_EMIT runningChanged();
    }
}

} // namespace quibbet
