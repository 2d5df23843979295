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
    pool_.waitForDone();
}

void ImageOpening::start(Work work) {
    const std::uint64_t generation = ++generation_;
    pool_.start([this, generation, work = std::move(work)] {
        // The pool outlives every task (the destructor waits), so this object
        // is still there to post to; an event left unsent when it goes is
        // dropped with it.
        Finish finish = work();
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
    setRunning(false);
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
