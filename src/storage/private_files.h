#pragma once

#include <QByteArrayView>
#include <QString>

namespace quibbet::PrivateFiles {

// Makes `folder` and any missing parents; the folder itself is readable by
// its owner only (0700), also when it existed with wider permissions. False
// when it cannot be made.
bool makeFolder(const QString& folder);

// Replaces `path` with `bytes` so that a crash at any moment leaves either
// the old file or the new one: a temporary file beside it (0600), written
// and flushed to disk, renamed over the old one, then the folder flushed.
// Throws DocumentFormatError (unwritable).
void writeAtomically(const QString& path, QByteArrayView bytes);

} // namespace quibbet::PrivateFiles
