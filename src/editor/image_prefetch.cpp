/*
 * Decodes one picture on a worker thread and keeps its future in a single process-wide slot behind
 * a mutex. Starting fills the slot along with the file's size and modification time, which taking
 * compares with the file on disk before handing the picture out. Taking and forgetting move the
 * future out under the lock and do their waiting after it is released.
 */
#include "editor/image_prefetch.h"

#include "performance/startup_trace.h"

#include <QDateTime>
#include <QFileInfo>

#include <chrono>
#include <future>
#include <mutex>
#include <thread>
#include <utility>

namespace quibbet::ImagePrefetch {

namespace {

struct Prefetched {
    std::mutex mutex;
    QString path;
    qint64 size = -1;
    QDateTime modified;
    std::shared_future<std::optional<QImage>> picture;
};

Prefetched& prefetched() {
    static Prefetched instance;
    return instance;
}

} // namespace

void start(const QString& path, Decode decode) {
    Prefetched& p = prefetched();
    const std::lock_guard lock(p.mutex);
    // The size and time are read before the decode begins, so a file rewritten during it no longer
    // matches in take.
    const QFileInfo info(path);
    p.path = path;
    p.size = info.size();
    p.modified = info.lastModified();
    p.picture = std::async(std::launch::async,
                           [path, decode = std::move(decode)]() -> std::optional<QImage> {
                               StartupTrace::mark("prefetch decoding");
                               QFile file(path);
                               std::optional<QImage> picture;
                               if (file.open(QIODevice::ReadOnly)) {
                                   picture = decode(file);
                               }
                               StartupTrace::mark("prefetch decoded");
                               return picture;
                           })
                    .share();
}

std::optional<QImage> take(const QString& path) {
    Prefetched& p = prefetched();
    std::shared_future<std::optional<QImage>> picture;
    QString from;
    qint64 size = -1;
    QDateTime modified;
    {
        const std::lock_guard lock(p.mutex);
        if (!p.picture.valid()) {
            return std::nullopt;
        }
        // The slot is emptied whatever path was asked for, so a second take finds nothing.
        picture = std::exchange(p.picture, {});
        from = std::exchange(p.path, {});
        size = p.size;
        modified = p.modified;
    }
    // Blocks until the decode ends and rethrows what it threw.
    std::optional<QImage> result = picture.get();
    const QFileInfo info(path);
    if (from != path || info.size() != size || info.lastModified() != modified) {
        return std::nullopt;
    }
    return result;
}

void forget() {
    Prefetched& p = prefetched();
    std::shared_future<std::optional<QImage>> picture;
    {
        const std::lock_guard lock(p.mutex);
        picture = std::exchange(p.picture, {});
        p.path.clear();
    }
    // A zero wait only polls; a finished decode is simply dropped here.
    if (picture.valid() &&
        picture.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
        // The last reference to a running decode waits for it when it goes:
        // a thread of its own waits instead of the caller.
        std::thread([picture = std::move(picture)] { picture.wait(); }).detach();
    }
}

} // namespace quibbet::ImagePrefetch
