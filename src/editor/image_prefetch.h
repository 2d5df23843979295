#pragma once

#include <QFile>
#include <QImage>
#include <QString>

#include <functional>
#include <optional>

namespace quibbet::ImagePrefetch {

// One picture decoded ahead of its open, on a thread of its own: a launch
// with a file starts it before the window exists, and the open takes it.
using Decode = std::function<std::optional<QImage>(QFile&)>;

// Starts decoding `path` with `decode`, replacing what was prefetched before.
void start(const QString& path, Decode decode);
// The picture of `path` once decoded, if it was prefetched from the file as
// it still is (same size and modification time); whatever was prefetched is
// given up either way. Waits for a decode still running.
std::optional<QImage> take(const QString& path);
// Gives up what was prefetched without waiting for it (the user kept the
// document the launch's file would have replaced).
void forget();

} // namespace quibbet::ImagePrefetch
