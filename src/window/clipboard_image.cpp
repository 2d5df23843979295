#include "window/clipboard_image.h"

#include "desktop/x11_selection_reader.h"
#include "editor/raster_image_formats.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QFileInfo>
#include <QImageReader>
#include <QMimeData>
#include <QMimeDatabase>
#include <QUrl>

namespace quibbet::ClipboardImage {

namespace {

const QString pngType = QStringLiteral("image/png");
const QString uriListType = QStringLiteral("text/uri-list");
const QString gnomeFilesType = QStringLiteral("x-special/gnome-copied-files");

// The raster image types in the order they are tried: PNG first (lossless,
// and what every program that copies an image offers), then the others.
QStringList imageTypesInOrder(const QStringList& formats) {
    static const QStringList openable = RasterImageFormats::openableMimeTypes();
    QStringList types;
    if (formats.contains(pngType)) {
        types << pngType;
    }
    for (const QString& format : formats) {
        if (format != pngType && openable.contains(format)) {
            types << format;
        }
    }
    return types;
}

// "Pasted Image.png", or the same name with the suffix of a type other than
// PNG so the file is opened as what it holds.
QString nameFor(const QString& type) {
    if (type == pngType) {
        return QString::fromUtf8(pastedImageName);
    }
    const QMimeType mime = QMimeDatabase().mimeTypeForName(type);
    const QString suffix = mime.isValid() ? mime.preferredSuffix() : QString();
    if (suffix.isEmpty()) {
        return QString::fromUtf8(pastedImageName);
    }
    return QStringLiteral("Pasted Image.") + suffix;
}

// A file a file manager copied counts when its first bytes are a raster
// image; a copied text file or folder is not an image on the clipboard.
bool isImageFile(const QString& path) {
    if (!QFileInfo(path).isFile()) {
        return false;
    }
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    return RasterImageFormats::isRaster(reader.format());
}

} // namespace

bool offersImage(const QStringList& formats) {
    return !imageTypesInOrder(formats).isEmpty() || formats.contains(uriListType) ||
           formats.contains(gnomeFilesType);
}

std::optional<QString> firstLocalFile(const QByteArray& list) {
    for (QByteArray line : list.split('\n')) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith('#') || line == "copy" || line == "cut") {
            continue;
        }
        const QUrl url = QUrl::fromEncoded(line, QUrl::StrictMode);
        if (url.isValid() && url.scheme() == QStringLiteral("file") &&
            (url.host().isEmpty() || url.host() == QStringLiteral("localhost"))) {
            const QString path = url.toLocalFile();
            if (!path.isEmpty()) {
                return path;
            }
        }
    }
    return std::nullopt;
}

std::optional<Content> read(const QMimeData& data) {
    const QStringList formats = data.formats();
    for (const QString& type : imageTypesInOrder(formats)) {
        QByteArray bytes = data.data(type);
        if (!bytes.isEmpty()) {
            return Content{.name = nameFor(type), .bytes = std::move(bytes), .file = {}};
        }
    }
    for (const QString& type : {uriListType, gnomeFilesType}) {
        if (!formats.contains(type)) {
            continue;
        }
        const std::optional<QString> path = firstLocalFile(data.data(type));
        if (path && isImageFile(*path)) {
            return Content{.name = QFileInfo(*path).fileName(), .bytes = {}, .file = *path};
        }
    }
    return std::nullopt;
}

std::optional<Transfer> transfer(const QClipboard& clipboard) {
    const std::string display = X11SelectionReader::applicationDisplay();
    const QMimeData* data = clipboard.mimeData();
    // Our own copy is at hand in this process, with nothing to wait for.
    if (display.empty() || !data || clipboard.ownsClipboard()) {
        return std::nullopt;
    }
    // The list of types is small and Qt has it already.
    const QStringList types = imageTypesInOrder(data->formats());
    if (types.isEmpty()) {
        return std::nullopt;
    }
    return Transfer{
        .name = nameFor(types.front()),
        .fetch = [display, types](const std::atomic<bool>& stale) -> EditorModel::FetchedImage {
            const auto failure = [](const char* message) {
                return EditorModel::FetchedImage{
                    .bytes = {},
                    .name = {},
                    .error = QCoreApplication::translate("ClipboardImage", message)};
            };
            for (const QString& type : types) {
                X11SelectionReader::Result result = X11SelectionReader::read(
                    {.display = display,
                     .selection = "CLIPBOARD",
                     .target = type.toStdString(),
                     .idleTimeout = X11SelectionReader::defaultIdleTimeout},
                    stale);
                switch (result.outcome) {
                case X11SelectionReader::Outcome::read:
                    if (!result.bytes.isEmpty()) {
                        return {
                            .bytes = std::move(result.bytes), .name = nameFor(type), .error = {}};
                    }
                    break;
                case X11SelectionReader::Outcome::notOffered:
                    break;
                case X11SelectionReader::Outcome::timedOut:
                    return failure(ownerSilentMessage);
                case X11SelectionReader::Outcome::failed:
                    return failure(unreadableMessage);
                case X11SelectionReader::Outcome::cancelled:
                    // Nobody waits for it any more.
                    return {};
                }
            }
            return failure(noImageMessage);
        }};
}

} // namespace quibbet::ClipboardImage
