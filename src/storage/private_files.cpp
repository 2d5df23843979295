/*
 * Writes files that only their owner can read and replaces them in one step. writeAtomically()
 * fills a temporary file, flushes it and renames it over the target; failures up to the rename
 * remove the temporary file and end in a DocumentFormatError, while makeFolder() reports failure
 * by its result.
 */
#include "storage/private_files.h"

#include "storage/editable_document.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QUuid>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quibbet::PrivateFiles {

namespace {

[[noreturn]] void unwritable(const QString& path) {
    throw DocumentFormatError(DocumentFormatError::Kind::unwritable,
                              QStringLiteral("Could not write %1.").arg(path));
}

// One write may take fewer bytes than asked: if 4096 of 10000 are taken, the loop goes on with the
// other 5904. An interrupted call is repeated.
bool writeAll(int fd, const char* data, qsizetype size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, static_cast<size_t>(size));
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        data += written;
        size -= written;
    }
    return true;
}

// The rename is a change to the folder, so the folder is flushed too. The new file is already in
// place by then, so a failure here is ignored.
void syncFolder(const QString& folder) {
    const int fd =
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

bool makeFolder(const QString& folder) {
    if (!QDir().mkpath(folder)) {
        return false;
    }
    return ::chmod(QFile::encodeName(folder).constData(), 0700) == 0;
}

void writeAtomically(const QString& path, QByteArrayView bytes) {
    const qsizetype slash = path.lastIndexOf(u'/');
    if (slash < 0) {
        unwritable(path);
    }
    const QString folder = slash == 0 ? QStringLiteral("/") : path.left(slash);
    // Being in the same folder keeps the rename within one file system. The random part, with
    // O_EXCL below, keeps two writers from sharing a temporary file.
    const QString temporary = path + QStringLiteral(".") +
                              QUuid::createUuid().toString(QUuid::Id128).left(12) +
                              QStringLiteral(".tmp");
    const QByteArray temporaryName = QFile::encodeName(temporary);
    const int fd = ::open(temporaryName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        unwritable(path);
    }
    // The flush must come before the rename, or a crash could leave the new name on incomplete
    // data.
    const bool written = writeAll(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed ||
        ::rename(temporaryName.constData(), QFile::encodeName(path).constData()) != 0) {
        ::unlink(temporaryName.constData());
        unwritable(path);
    }
    syncFolder(folder);
}

} // namespace quibbet::PrivateFiles
