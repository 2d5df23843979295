#include "window/clipboard_image.h"

#include "desktop/clipboard_transfer.h"
#include "desktop/wayland_clipboard_reader.h"
#include "desktop/x11_selection_reader.h"
#include "editor/raster_image_formats.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QFileInfo>
#include <QImageReader>
#include <QMimeData>
#include <QMimeDatabase>
#include <QUrl>

#include <unistd.h>

#include <memory>
#include <utility>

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

namespace {

EditorModel::FetchedImage failure(const char* message) {
    return {
        .bytes = {}, .name = {}, .error = QCoreApplication::translate("ClipboardImage", message)};
}

// What one type's read comes to; nullopt when the next type is to be tried.
std::optional<EditorModel::FetchedImage> fetched(ClipboardTransfer::Result result,
                                                 const QString& type) {
    switch (result.outcome) {
    case ClipboardTransfer::Outcome::read:
        if (result.bytes.isEmpty()) {
            return std::nullopt;
        }
        return EditorModel::FetchedImage{
            .bytes = std::move(result.bytes), .name = nameFor(type), .error = {}};
    case ClipboardTransfer::Outcome::notOffered:
        return std::nullopt;
    case ClipboardTransfer::Outcome::timedOut:
        return failure(ownerSilentMessage);
    case ClipboardTransfer::Outcome::failed:
        return failure(unreadableMessage);
    case ClipboardTransfer::Outcome::cancelled:
        // Nobody waits for it any more.
        return EditorModel::FetchedImage{};
    }
    return std::nullopt;
}

// On Wayland the owner is asked here, on the main thread, for the first
// image type, and writes it into a pipe that the worker reads.
std::optional<Transfer> waylandTransfer(WaylandClipboardReader& reader) {
    const QStringList types = imageTypesInOrder(reader.types());
    if (types.isEmpty()) {
        return std::nullopt;
    }
    const int fd = reader.receive(types.front());
    if (fd < 0) {
        return std::nullopt;
    }
    // Closed unread when the open never starts (the person kept the document).
    const std::shared_ptr<int> pipe(new int(fd), [](int* held) {
        if (*held >= 0) {
            ::close(*held);
        }
        delete held;
    });
    const QString type = types.front();
    return Transfer{
        .name = nameFor(type),
        .fetch = [pipe, type](const std::atomic<bool>& stale) -> EditorModel::FetchedImage {
            const int fd = std::exchange(*pipe, -1);
            if (fd < 0) {
                return failure(unreadableMessage);
            }
            return fetched(ClipboardTransfer::readPipe(fd, ClipboardTransfer::defaultIdleTimeout,
                                                       stale),
                           type)
                .value_or(failure(noImageMessage));
        }};
}

// On X11 the worker asks for each image type in turn over a connection of
// its own.
std::optional<Transfer> x11Transfer(const QClipboard& clipboard, const std::string& display) {
    const QMimeData* data = clipboard.mimeData();
    if (!data) {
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
            for (const QString& type : types) {
                std::optional<EditorModel::FetchedImage> result = fetched(
                    X11SelectionReader::read({.display = display,
                                              .selection = "CLIPBOARD",
                                              .target = type.toStdString(),
                                              .idleTimeout = ClipboardTransfer::defaultIdleTimeout},
                                             stale),
                    type);
                if (result) {
                    return *std::move(result);
                }
            }
            return failure(noImageMessage);
        }};
}

} // namespace

std::optional<Transfer> transfer(const QClipboard& clipboard) {
    // Our own copy is at hand in this process, with nothing to wait for.
    if (clipboard.ownsClipboard()) {
        return std::nullopt;
    }
    if (WaylandClipboardReader* reader = WaylandClipboardReader::instance()) {
        return waylandTransfer(*reader);
    }
    const std::string display = X11SelectionReader::applicationDisplay();
    if (!display.empty()) {
        return x11Transfer(clipboard, display);
    }
    return std::nullopt;
}

} // namespace quibbet::ClipboardImage
