#include "output/canvas_export.h"

#include "output/canvas_save_failure.h"
#include "platform/local_paths.h"

#include <QCoreApplication>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace quibbet::CanvasExport {

namespace {

QString describePosixError(int code) {
    return QString::fromStdString(std::generic_category().message(code));
}

// lstat rather than stat: a dangling symbolic link still blocks the exclusive
// create, so it has to count as taken when choosing a name.
bool somethingExistsAt(const QString& path) {
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0;
}

// The base name may come from outside (a source file's name, a caller); it
// must stay one file name inside the export folder, and not an empty one,
// which would write the hidden files ".png" and ".txt".
bool isSingleFileName(const QString& baseName) {
    return !baseName.isEmpty() && !baseName.contains(QLatin1Char('/')) &&
           !baseName.contains(QChar(u'\0'));
}

// The UTF-8 bytes of the character starting at `text[i]` (the encoding of
// file names here), and in `units` its UTF-16 code units. A lone surrogate is
// written as the three-byte replacement character.
qsizetype utf8Width(QStringView text, qsizetype i, qsizetype& units) {
    const char16_t c = text[i].unicode();
    units = 1;
    if (QChar::isHighSurrogate(c) && i + 1 < text.size() &&
        QChar::isLowSurrogate(text[i + 1].unicode())) {
        units = 2;
        return 4;
    }
    return c < 0x80 ? 1 : c < 0x800 ? 2 : 3;
}

qsizetype utf8Length(QStringView text) {
    qsizetype bytes = 0;
    qsizetype units = 1;
    for (qsizetype i = 0; i < text.size(); i += units)
        bytes += utf8Width(text, i, units);
    return bytes;
}

// The longest prefix of `text` of at most `limit` UTF-8 bytes that ends at a
// character boundary.
QString truncatedToUtf8Bytes(const QString& text, qsizetype limit) {
    qsizetype bytes = 0;
    qsizetype units = 1;
    for (qsizetype i = 0; i < text.size(); i += units) {
        bytes += utf8Width(text, i, units);
        if (bytes > limit)
            return text.left(i);
    }
    return text;
}

// The date in `timeZone`, or in UTC when that zone is unknown (an unknown TZ
// gives an invalid system zone) or the conversion fails, as the C library
// does.
QDateTime dateInZone(const QDateTime& at, const QTimeZone& timeZone) {
    if (timeZone.isValid()) {
        const QDateTime local = at.toTimeZone(timeZone);
        if (local.isValid())
            return local;
    }
    const QDateTime utc = at.toUTC();
    return utc.isValid() ? utc : QDateTime::currentDateTimeUtc();
}

QString candidateName(const QString& baseName, int counter) {
    if (counter < 2)
        return baseName;
    return baseName + QStringLiteral(" (") + QString::number(counter) + QLatin1Char(')');
}

} // namespace

QString generatedBaseName(const std::optional<QString>& sourcePath, const QDateTime& at,
                          const QTimeZone& timeZone) {
    const QDateTime local = dateInZone(at, timeZone);
    const QDate date = local.date();
    const QTime time = local.time();
    const QString stamp = QString::asprintf("%04d-%02d-%02d--%02d-%02d", date.year(), date.month(),
                                            date.day(), time.hour(), time.minute());

    QString stem;
    if (sourcePath) {
        QString path = *sourcePath;
        while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
            path.chop(1);
        stem = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
        const qsizetype dot = stem.lastIndexOf(QLatin1Char('.'));
        if (dot >= 0)
            stem.truncate(dot);
    }
    if (stem.isEmpty())
        stem = QStringLiteral("canvas");
    const QString prefix = QStringLiteral("quibbet_") + stamp + QLatin1Char('_');
    return prefix + truncatedToUtf8Bytes(stem, maxGeneratedBaseNameBytes - utf8Length(prefix));
}

bool hasNote(QStringView note) {
    // QChar::isSpace covers the Unicode separators plus TAB..CR and NEL: the
    // white-space-and-newline set.
    for (QChar c : note) {
        if (!c.isSpace())
            return true;
    }
    return false;
}

QStringList save(const QByteArray& png, const QString& note, const QString& folder,
                 const QString& baseName) {
    return save(png, note, folder, baseName, writeWithoutOverwriting);
}

QStringList save(const QByteArray& png, const QString& note, const QString& folder,
                 const QString& baseName, const WriteOperation& write) {
    if (!isSingleFileName(baseName))
        throw CanvasSaveFailure(
            QCoreApplication::translate("CanvasExport", "The export file name is not valid."));

    QString pngPath;
    QString notePath;
    for (int counter = 1;; ++counter) {
        const QString candidate = candidateName(baseName, counter);
        pngPath = LocalPaths::inFolder(folder, candidate + QStringLiteral(".png"));
        notePath = LocalPaths::inFolder(folder, candidate + QStringLiteral(".txt"));
        // The note's name is reserved even when no note file is written, so
        // a later save with a note never pairs its text with another image.
        if (!somethingExistsAt(pngPath) && !somethingExistsAt(notePath))
            break;
    }

    QStringList written;
    QStringList remaining;
    QString reason;
    try {
        write(png, pngPath);
        written << pngPath;
        if (hasNote(note)) {
            write(note.toUtf8(), notePath);
            written << notePath;
        }
        return written;
    } catch (const CanvasSaveFailure& failure) {
        remaining = failure.remainingFiles();
        reason = failure.reason();
    } catch (const std::system_error& error) {
        reason = describePosixError(error.code().value());
    } catch (const std::exception& error) {
        reason = QString::fromUtf8(error.what());
    }
    for (const QString& path : written) {
        if (::unlink(QFile::encodeName(path).constData()) != 0 && somethingExistsAt(path))
            remaining << path;
    }
    throw CanvasSaveFailure(reason, remaining);
}

void writeWithoutOverwriting(const QByteArray& bytes, const QString& path) {
    const QByteArray nativePath = QFile::encodeName(path);
    const int fd = ::open(nativePath.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        const int code = errno != 0 ? errno : EIO;
        throw std::system_error(code, std::generic_category());
    }

    int failure = 0;
    const char* data = bytes.constData();
    qsizetype remainingBytes = bytes.size();
    while (remainingBytes > 0) {
        const ssize_t count = ::write(fd, data, static_cast<size_t>(remainingBytes));
        if (count < 0) {
            if (errno == EINTR)
                continue;
            failure = errno != 0 ? errno : EIO;
            break;
        }
        if (count == 0) {
            failure = EIO;
            break;
        }
        data += count;
        remainingBytes -= count;
    }
    if (failure != 0) {
        ::close(fd);
    } else if (::close(fd) != 0) {
        failure = errno != 0 ? errno : EIO;
    }
    if (failure == 0)
        return;

    QStringList remaining;
    if (::unlink(nativePath.constData()) != 0)
        remaining << path;
    throw CanvasSaveFailure(describePosixError(failure), remaining);
}

} // namespace quibbet::CanvasExport
