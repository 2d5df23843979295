/*
 * Turns what a drag carries into image bytes, a file path or nothing, and passes a browser's
 * picture through a temporary folder. `read` tries promised files, then file URLs, then raw PNG or
 * TIFF, and stops at the first that serves, while `acceptsImageDrop` answers the earlier question
 * from the same tests. A browser's name goes through `dragText`, `safeFileName` and `withSuffixOf`
 * before it becomes a path. `receivePromisedFiles` then writes and reads on the worker and hands
 * the result to the main thread; its folder must already exist, so `makePromiseFolder` comes
 * first.
 */
#include "canvas/canvas_image_drop.h"

#include "editor/raster_image_formats.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QMimeDatabase>
#include <QSet>
#include <QTextBoundaryFinder>
#include <QThreadPool>
#include <QUuid>

#include <memory>

namespace quibbet::CanvasImageDrop {

namespace {

// PNG and TIFF are held apart from the other raster types because a screenshot tool offers them
// too: alone they count as raw data, and only next to a browser name as a promised file.
const QString pngType = QStringLiteral("image/png");
const QString tiffType = QStringLiteral("image/tiff");
const QString octetStreamType = QStringLiteral("application/octet-stream");
// Where browsers name the picture they drag.
const QString mozDestinationFileName =
    QStringLiteral("application/x-moz-file-promise-dest-filename");
const QString mozURL = QStringLiteral("text/x-moz-url");
const QString downloadURL = QStringLiteral("DownloadURL");
const QString directSave = QStringLiteral("XdndDirectSave0");

// The raster types the installed decoders read; vector images never open.
const QSet<QString>& rasterImageTypes() {
    // Built on the first call and kept for the life of the process, so later lookups cost one hash
    // probe.
    static const QSet<QString> types = [] {
        const QStringList openable = RasterImageFormats::openableMimeTypes();
        return QSet<QString>(openable.begin(), openable.end());
    }();
    return types;
}

// Browsers write their text types in UTF-16 (Firefox) or UTF-8.
QString dragText(const QByteArray& bytes) {
    QString text;
    // ASCII characters in UTF-16 each carry a zero byte, so "a.png" arrives as 10 bytes with 5
    // zeros. An odd size or no zero byte means UTF-8.
    if (bytes.size() >= 2 && bytes.size() % 2 == 0 && bytes.contains('\0')) {
        text = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()),
                                  bytes.size() / 2);
        // A byte order mark left in place would become the first character of the file name.
        if (text.startsWith(QChar(0xFEFF))) {
            text.remove(0, 1);
        }
    } else {
        text = QString::fromUtf8(bytes);
    }
    // Terminators go before trimming, since `trimmed` does not count NUL as white space and would
    // stop at it.
    while (text.endsWith(QChar(0))) {
        text.chop(1);
    }
    return text.trimmed();
}

QString lastURLComponent(const QString& url) {
    return QUrl(url).fileName(QUrl::FullyDecoded);
}

bool hasBrowserName(const QMimeData& data) {
    // Asks only which types are offered and reads none of their data.
    for (const QString& format : {mozDestinationFileName, mozURL, downloadURL, directSave}) {
        if (data.hasFormat(format)) {
            return true;
        }
    }
    return false;
}

// The name the browser gives the picture, unsanitised; empty when none.
QString browserName(const QMimeData& data) {
    // Sources that state a file name come first, and an empty one falls through to the next. The
    // page URL's last component is the last resort, as it is only derived from an address.
    if (data.hasFormat(mozDestinationFileName)) {
        const QString name = dragText(data.data(mozDestinationFileName));
        if (!name.isEmpty()) {
            return name;
        }
    }
    if (data.hasFormat(downloadURL)) {
        // "<type>:<name>:<url>"
        const QStringList parts = dragText(data.data(downloadURL)).split(QLatin1Char(':'));
        // The URL has colons of its own, so "image/png:cat.png:https:..." splits into more than
        // three parts; the name is still at index 1.
        if (parts.size() >= 3 && !parts[1].isEmpty()) {
            return parts[1];
        }
    }
    if (data.hasFormat(directSave)) {
        const QString name = dragText(data.data(directSave));
        if (!name.isEmpty()) {
            return name;
        }
    }
    if (data.hasFormat(mozURL)) {
        // "<url>\n<title>"
        const QString url = dragText(data.data(mozURL)).section(QLatin1Char('\n'), 0, 0);
        return lastURLComponent(url);
    }
    return {};
}

// `name` with a suffix of `type`, so it is opened as what it holds.
QString withSuffixOf(const QString& name, const QString& type) {
    const QMimeType mime = QMimeDatabase().mimeTypeForName(type);
    // A type without known suffixes leaves the name alone, and so does any suffix the type allows:
    // "cat.JPEG" stays as it is for image/jpeg.
    if (!mime.isValid() || mime.suffixes().isEmpty() ||
        mime.suffixes().contains(QFileInfo(name).suffix(), Qt::CaseInsensitive)) {
        return name;
    }
    const QString suffix = QFileInfo(name).suffix();
    // The extra 1 is the dot: "photo.jpg" holding PNG data gives the base "photo" and the result
    // "photo.png". For ".jpg" the base is empty and the fallback name steps in.
    const QString base = suffix.isEmpty() ? name : name.left(name.size() - suffix.size() - 1);
    return (base.isEmpty() ? QString::fromUtf8(fallbackName) : base) + QLatin1Char('.') +
           mime.preferredSuffix();
}

// `name` shortened to `maxBytes` of UTF-8: the part before the extension
// loses whole characters (never half of one, nor a letter's accent) from its
// end; an extension too long to keep is shortened with it.
QString fitFileName(const QString& name, qsizetype maxBytes) {
    if (name.toUtf8().size() <= maxBytes) {
        return name;
    }
    const QString suffix = QFileInfo(name).suffix();
    QString extension = suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix;
    QString base = name.left(name.size() - extension.size());
    // An extension may take at most half the limit, 127 of 255 bytes. Beyond that, or when the
    // name is nothing but a suffix, the whole name is cut as one piece.
    if (base.isEmpty() || extension.toUtf8().size() > maxBytes / 2) {
        base = name;
        extension.clear();
    }
    // With 300 letters and ".png" at a limit of 255, room is 251, so 251 letters stay and the
    // result is exactly 255 bytes.
    const qsizetype room = maxBytes - extension.toUtf8().size();
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, base);
    qsizetype end = 0;
    qsizetype bytes = 0;
    // `toNextBoundary` returns -1 past the end, which ends the loop. Sizes are counted in UTF-8
    // while `end` is an index in UTF-16 units, so the two are tracked separately.
    for (qsizetype next = graphemes.toNextBoundary(); next > 0; next = graphemes.toNextBoundary()) {
        const qsizetype grapheme = base.mid(end, next - end).toUtf8().size();
        if (bytes + grapheme > room) {
            break;
        }
        bytes += grapheme;
        end = next;
    }
    base.truncate(end);
    // The cut can fall just after a space, which would otherwise stand before the extension.
    base = base.trimmed();
    if (base.isEmpty()) {
        base = QString::fromUtf8(fallbackName);
    }
    return base + extension;
}

} // namespace

QString safeFileName(const QString& name, qsizetype maxBytes) {
    QString last = name;
    // Backslashes count as separators too, so "C:\pics\cat.png" becomes "cat.png".
    last.replace(QLatin1Char('\\'), QLatin1Char('/'));
    last = last.section(QLatin1Char('/'), -1).trimmed();
    last.remove(QChar(0));
    // "." and ".." name folders, and a name ending in a slash leaves nothing; none of them can be
    // a file to write.
    if (last.isEmpty() || last == QStringLiteral(".") || last == QStringLiteral("..")) {
        return QString::fromUtf8(fallbackName);
    }
    return fitFileName(last, maxBytes);
}

bool sniffsAsImage(const QByteArray& bytes) {
    if (bytes.isEmpty()) {
        return false;
    }
    return rasterImageTypes().contains(QMimeDatabase().mimeTypeForData(bytes).name());
}

std::vector<PromisedFile> promisedFiles(const QMimeData& data) {
    const bool named = hasBrowserName(data);
    QString type;
    // The first suitable type in the source's own order wins, and only that one is fetched.
    for (const QString& format : data.formats()) {
        if (rasterImageTypes().contains(format) &&
            (named || (format != pngType && format != tiffType))) {
            type = format;
            break;
        }
    }
    QByteArray bytes;
    if (!type.isEmpty()) {
        bytes = data.data(type);
    } else if (data.hasFormat(octetStreamType)) {
        bytes = data.data(octetStreamType);
        // Browsers use this type for any download, so the bytes decide, and they also supply the
        // type that sets the suffix.
        if (!sniffsAsImage(bytes)) {
            return {};
        }
        type = QMimeDatabase().mimeTypeForData(bytes).name();
    } else {
        return {};
    }
    // Cleaning comes first so that the suffix is judged on a single path component. Adding a
    // suffix can push the name over the limit again, hence the second pass below.
    const QString name = withSuffixOf(safeFileName(browserName(data)), type);
    return {PromisedFile{.name = safeFileName(name), .bytes = bytes}};
}

std::vector<QString> fileLocations(const QMimeData& data) {
    std::vector<QString> paths;
    // urls() asks the source even for a type it does not offer.
    if (!data.hasFormat(QStringLiteral("text/uri-list"))) {
        return paths;
    }
    for (const QUrl& url : data.urls()) {
        if (url.isLocalFile() && !url.toLocalFile().isEmpty()) {
            paths.push_back(url.toLocalFile());
        }
    }
    return paths;
}

std::optional<RawImage> rawImage(const QMimeData& data) {
    if (data.hasFormat(pngType)) {
        return RawImage{.name = QString::fromUtf8(rawPNGName), .bytes = data.data(pngType)};
    }
    if (data.hasFormat(tiffType)) {
        return RawImage{.name = QString::fromUtf8(rawTIFFName), .bytes = data.data(tiffType)};
    }
    return std::nullopt;
}

std::optional<Payload> read(const QMimeData& data) {
    Payload payload;
    payload.promised = promisedFiles(data);
    if (!payload.promised.empty()) {
        return payload;
    }
    std::vector<QString> files = fileLocations(data);
    if (!files.empty()) {
        // Only the first of several dropped files is used.
        payload.file = files.front();
        return payload;
    }
    payload.raw = rawImage(data);
    if (payload.raw) {
        return payload;
    }
    return std::nullopt;
}

bool acceptsImageDrop(const QMimeData& data) {
    const QStringList formats = data.formats();
    for (const QString& format : formats) {
        // PNG and TIFF pass here without a browser name, because `read` can still take them as raw
        // data.
        if (rasterImageTypes().contains(format)) {
            return true;
        }
    }
    if (!fileLocations(data).empty()) {
        return true;
    }
    // Browsers give octet-stream for pictures and for anything else; only a
    // look at the bytes tells.
    return formats.contains(octetStreamType) && sniffsAsImage(data.data(octetStreamType));
}

bool makePromiseFolder(const QString& destination) {
    // `mkdir` fails when the folder exists already, so success means it is new and holds nothing
    // of anyone else's.
    return QDir().mkdir(destination,
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

QString newPromiseDestination() {
    return QDir(QDir::tempPath())
        .filePath(QString::fromUtf8(promiseFolderPrefix) +
                  QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper());
}

void receivePromisedFiles(
    QThreadPool& worker, std::vector<PromisedFile> files, const QString& destination,
    std::function<void(const QString& name, const std::optional<QByteArray>& bytes)> deliver) {
    // Read and set on the main thread only.
    auto handled = std::make_shared<bool>(false);
    for (PromisedFile& file : files) {
        worker.start([file = std::move(file), destination, deliver, handled] {
            const QString path = QDir(destination).filePath(file.name);
            std::optional<QByteArray> bytes;
            QFile out(path);
            // `NewOnly` refuses a path that exists instead of overwriting it. A failed open, a
            // short write or a failed flush leaves `bytes` empty, and `deliver` then gets nullopt.
            if (out.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                         QFileDevice::ReadOwner | QFileDevice::WriteOwner) &&
                out.write(file.bytes) == file.bytes.size() && out.flush()) {
                out.close();
                QFile in(path);
                if (in.open(QIODevice::ReadOnly)) {
                    const QByteArray read = in.readAll();
                    // Nothing arrived: there is no image to open.
                    if (!read.isEmpty()) {
                        bytes = read;
                    }
                }
            }
            // Queued to the application object, so `deliver` runs in the main thread's event loop,
            // not on the worker.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [name = file.name, bytes, destination, deliver, handled] {
                    if (*handled) {
                        return;
                    }
                    *handled = true;
                    // The folder is still there during this call and goes right after it, so a
                    // receiver should use the bytes and not keep the path.
                    deliver(name, bytes);
                    QDir(destination).removeRecursively();
                },
                Qt::QueuedConnection);
        });
    }
}

} // namespace quibbet::CanvasImageDrop
