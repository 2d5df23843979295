// How an image gets into the editor: the open panel, files, dropped data and
// the blank canvas fitted to the window; every replacement asks first when
// unsaved work would be lost.

#include "editor/editor_error.h"
#include "editor/editor_model.h"
#include "editor/image_prefetch.h"
#include "editor/raster_image_formats.h"
#include "geometry/editor_layout.h"
#include "performance/performance_telemetry.h"
#include "performance/startup_trace.h"
#include "platform/local_paths.h"
#include "rendering/picture_format.h"
#include "rendering/png_decoder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QSaveFile>
#include <QUuid>

#include <utility>

namespace quibbet {

namespace {

// A dropped name may carry folders ("a/b/c.png") or be nothing at all; only
// its last component is used so the copy stays inside its own folder. A
// backslash is an ordinary character in a Linux file name.
QString droppedFileName(const QString& name) {
    QString last = name;
    const qsizetype slash = last.lastIndexOf(u'/');
    if (slash >= 0) {
        last = last.mid(slash + 1);
    }
    if (last.isEmpty() || last == QStringLiteral(".") || last == QStringLiteral("..")) {
        return QStringLiteral("Dropped Image");
    }
    return last;
}

// Screenshots are PNGs of one plain kind, and opening them is all decoding:
// those go through our own decoder. Any other file, and any PNG it does not
// take, is left to QImageReader. The file is read rather than mapped, so a
// file cut short while it is read is a short read, not a crash.
std::optional<QImage> decodeScreenshotPng(QFile& file) {
    static constexpr char signature[] = "\x89PNG\r\n\x1a\n";
    if (file.peek(8) != QByteArrayView(signature, 8)) {
        return std::nullopt;
    }
    std::optional<QImage> image = PngDecoder::decodeFile(
        file, {.maxPixels = RasterImageFormats::pixelBudget,
               .maxBytes = qint64(EditorModel::imageAllocationLimitMegabytes) * 1024 * 1024});
    if (!image) {
        file.seek(0);
    }
    return image;
}

} // namespace

void EditorModel::prefetchImage(const QString& path) {
    // Only our own decoder runs this early: Qt's readers and their plugins
    // wait for the application object.
    ImagePrefetch::start(path, decodeScreenshotPng);
}

void EditorModel::openPanel() {
    if (const std::optional<QString> path = services_.prompts->chooseImageFile()) {
        openImage(*path);
    }
}

QImage EditorModel::decodeImage(const QString& path) {
    // Through a QFile on the absolute path: a path starting with ":" would
    // otherwise name one of Qt's embedded resources.
    QFile file(LocalPaths::absolute(path));
    if (!QFileInfo(file.fileName()).isFile() || !file.open(QIODevice::ReadOnly)) {
        throw EditorError(EditorError::Kind::unsupportedImage);
    }
    if (std::optional<QImage> screenshot = decodeScreenshotPng(file)) {
        return *std::move(screenshot);
    }
    const QByteArray header = file.peek(RasterImageFormats::headerBytes);
    QImageReader reader(&file);
    reader.setAutoTransform(true);
    reader.setAllocationLimit(imageAllocationLimitMegabytes);
    // format() names the decoder that was chosen, by suffix or by content, so
    // an SVG named "x.png" is still seen as SVG.
    if (!reader.canRead() || !RasterImageFormats::isRaster(reader.format()) ||
        reader.imageCount() == 0) {
        throw EditorError(EditorError::Kind::unsupportedImage);
    }
    // A small file may claim a huge image (a 1-bit PNG of 16000 x 16000 is
    // 31 KB); the header's size is refused before anything is decoded.
    const QSize claimed = reader.size();
    if ((claimed.isValid() && !RasterImageFormats::fitsPixelBudget(claimed)) ||
        !RasterImageFormats::headerFitsPixelBudget(reader.format(), header)) {
        throw EditorError(EditorError::Kind::unsupportedImage);
    }
    QImage decoded = reader.read();
    if (decoded.isNull()) {
        throw EditorError(EditorError::Kind::decodeFailed);
    }
    // A reader that cannot tell the size in advance (or whose header and
    // data disagree) was held to the allocation limit while decoding; the
    // budget still applies before the held copy is made.
    if (!RasterImageFormats::fitsPixelBudget(decoded.size())) {
        throw EditorError(EditorError::Kind::unsupportedImage);
    }
    PictureFormat::hold(decoded);
    if (decoded.isNull()) {
        throw EditorError(EditorError::Kind::decodeFailed);
    }
    return decoded;
}

// What the worker of an open brings back: the editable document a saved
// file came from, or the decoded picture, or why neither.
struct EditorModel::OpenedImage {
    std::optional<StoredCanvas> editable;
    QImage image;
    QString sourceURL;
    // Absent when the open worked.
    std::optional<TelemetryFailure> failure;
    // The open could not even store dropped bytes.
    bool storeFailed = false;
    // The folder a dropped image was stored in, removed when the open does
    // not go through.
    std::optional<QString> droppedFolder;
    // A kept document that was not there any more, with what to say then.
    std::optional<QString> goneStatus;
    // Why fetched bytes never came, as the error shows it.
    std::optional<QString> fetchError;
};

void EditorModel::readImageFile(OpenedImage& opened, const StoredCanvasLookup& lookup) {
    // Taken first, so that a picture prefetched for nothing is not kept.
    std::optional<QImage> prefetched = ImagePrefetch::take(opened.sourceURL);
    if (lookup) {
        if (std::optional<StoredCanvas> stored = lookup(opened.sourceURL)) {
            opened.editable = std::move(stored);
            return;
        }
    }
    if (prefetched) {
        opened.image = *std::move(prefetched);
        return;
    }
    try {
        opened.image = decodeImage(opened.sourceURL);
    } catch (const std::exception& error) {
        opened.failure = telemetryFailure(error, TelemetryFailure::openFailed);
    }
}

bool EditorModel::openImage(const QString& path, OpenFinished finished) {
    finishInlineTextEditing();
    if (!confirmDiscardIfNeeded(tr(openAnotherImageMessage))) {
        ImagePrefetch::forget();
        return false;
    }
    const QString absolute = LocalPaths::absolute(path);
    beginOpen(
        QFileInfo(path).fileName(),
        [absolute, lookup = services_.storedCanvasForFile](const std::atomic<bool>&) {
            OpenedImage opened;
            opened.sourceURL = absolute;
            readImageFile(opened, lookup);
            return opened;
        },
        std::move(finished));
    return true;
}

void EditorModel::beginOpen(const QString& name,
                            std::function<OpenedImage(const std::atomic<bool>& stale)> read,
                            OpenFinished finished) {
    std::optional<RunningOpen> replaced = std::exchange(
        runningOpen_, RunningOpen{name, std::move(finished),
                                  services_.telemetry->beginOperation(TelemetryEvent::imageOpened),
                                  canvasRevision_});
    StartupTrace::mark("open began");
    opening_.start(
        [this, read = std::move(read)](const std::atomic<bool>& stale) -> ImageOpening::Finish {
            StartupTrace::mark("reading the file");
            auto opened = std::make_shared<OpenedImage>(read(stale));
            StartupTrace::mark("file read and decoded");
            return [this, opened](bool current) { finishOpen(std::move(*opened), current); };
        });
    // Progress already shown goes on with the new name.
    if (openingImageName_) {
        setOpeningImageName(name);
    } else {
        openingProgressTimer_.start();
    }
    if (replaced && replaced->finished) {
        replaced->finished(false);
    }
}

void EditorModel::finishOpen(OpenedImage opened, bool current) {
    const auto forgetDroppedCopy = [&opened] {
        if (opened.droppedFolder) {
            QDir(*opened.droppedFolder).removeRecursively();
        }
    };
    if (!current || !runningOpen_) {
        forgetDroppedCopy();
        return;
    }
    const RunningOpen open = *std::exchange(runningOpen_, std::nullopt);
    openingProgressTimer_.stop();
    setOpeningImageName(std::nullopt);
    const auto tell = [&open](bool opened) {
        if (open.finished) {
            open.finished(opened);
        }
    };
    if (opened.goneStatus) {
        setStatusMessage(*opened.goneStatus);
        tell(false);
        return;
    }
    if (opened.fetchError) {
        presentError(*opened.fetchError);
        tell(false);
        return;
    }
    if (opened.storeFailed || opened.failure) {
        forgetDroppedCopy();
        if (opened.failure) {
            open.operation->end({}, opened.failure);
        }
        setErrorMessage(tr(opened.storeFailed ? dropFailedMessage : openFailedMessage));
        setShowingError(true);
        setStatusMessage(std::nullopt);
        tell(false);
        return;
    }
    // The window stayed usable while the file was read: work done since the
    // question was asked is asked about again.
    if (canvasRevision_ != open.canvasRevision &&
        !confirmDiscardIfNeeded(tr(openAnotherImageMessage))) {
        forgetDroppedCopy();
        tell(false);
        return;
    }
    if (opened.editable) {
        loadDocument(std::move(opened.editable->image), opened.editable->canvas,
                     std::move(opened.editable->sourceURL), false);
        openedEditable_ = true;
        setStatusMessage(tr("Opened · %1 (editable)").arg(QFileInfo(opened.sourceURL).fileName()));
    } else {
        const QSizeF size(opened.image.width(), opened.image.height());
        startDocument(std::move(opened.image), size, opened.sourceURL);
    }
    open.operation->end(telemetrySnapshot().telemetryAttributes());
    StartupTrace::mark("picture in the document");
    tell(true);
}

void EditorModel::cancelImageOpen() {
    if (!runningOpen_) {
        return;
    }
    const RunningOpen open = *std::exchange(runningOpen_, std::nullopt);
    opening_.cancel();
    openingProgressTimer_.stop();
    setOpeningImageName(std::nullopt);
    if (open.finished) {
        open.finished(false);
    }
}

void EditorModel::setOpeningImageName(std::optional<QString> name) {
    if (openingImageName_ != name) {
        openingImageName_ = std::move(name);
        Q_EMIT openingImageNameChanged();
    }
}

void EditorModel::loadDocument(QImage image, const CanvasSnapshot& canvas,
                               std::optional<QString> sourceURL, bool unsaved) {
    finishInlineTextEditing();
    startDocument(std::move(image), canvas.imageSize, std::move(sourceURL));
    restore(canvas);
    setHasUnsavedChanges(unsaved);
    bumpCanvasRevision();
}

bool EditorModel::openKeptDocument(const QString& savedPath,
                                   std::function<std::optional<StoredCanvas>()> read,
                                   const QString& goneStatus, OpenFinished finished) {
    finishInlineTextEditing();
    if (!confirmDiscardIfNeeded(tr(openAnotherImageMessage))) {
        return false;
    }
    beginOpen(
        QFileInfo(savedPath).fileName(),
        [savedPath, read = std::move(read), goneStatus](const std::atomic<bool>&) {
            OpenedImage opened;
            // Only its name is used: the status names the saved file.
            opened.sourceURL = savedPath;
            opened.editable = read();
            if (!opened.editable) {
                opened.goneStatus = goneStatus;
            }
            return opened;
        },
        std::move(finished));
    return true;
}

void EditorModel::readDroppedBytes(OpenedImage& opened, const QByteArray& data, const QString& name,
                                   const StoredCanvasLookup& lookup) {
    const QString folder = LocalPaths::inFolder(
        QDir::tempPath(), QStringLiteral("Quibbet-Image-") +
                              QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper());
    const QString file = LocalPaths::inFolder(folder, droppedFileName(name));
    opened.sourceURL = file;
    opened.droppedFolder = folder;
    QSaveFile out(file);
    if (!QDir().mkpath(folder) || !out.open(QIODevice::WriteOnly) ||
        out.write(data) != data.size() || !out.commit()) {
        opened.storeFailed = true;
        return;
    }
    // The copy stays once opened: sourceURL points at it and export names
    // come from it.
    readImageFile(opened, lookup);
}

bool EditorModel::openDroppedImage(const QByteArray& data, const QString& name,
                                   OpenFinished finished) {
    finishInlineTextEditing();
    if (!confirmDiscardIfNeeded(tr(openAnotherImageMessage))) {
        return false;
    }
    beginOpen(
        droppedFileName(name),
        [data, name, lookup = services_.storedCanvasForFile](const std::atomic<bool>&) {
            OpenedImage opened;
            readDroppedBytes(opened, data, name, lookup);
            return opened;
        },
        std::move(finished));
    return true;
}

bool EditorModel::openFetchedImage(const QString& name, ImageFetch fetch, OpenFinished finished) {
    finishInlineTextEditing();
    if (!confirmDiscardIfNeeded(tr(openAnotherImageMessage))) {
        return false;
    }
    beginOpen(
        droppedFileName(name),
        [fetch = std::move(fetch),
         lookup = services_.storedCanvasForFile](const std::atomic<bool>& stale) {
            OpenedImage opened;
            FetchedImage fetched = fetch(stale);
            StartupTrace::mark("bytes fetched");
            if (fetched.error) {
                opened.fetchError = std::move(fetched.error);
            } else if (!stale) {
                readDroppedBytes(opened, fetched.bytes, fetched.name, lookup);
            }
            return opened;
        },
        std::move(finished));
    return true;
}

bool EditorModel::confirmDiscardIfNeeded(const QString& message) {
    finishInlineTextEditing();
    if (!hasUnsavedChanges_ || !hasCanvasContentToDiscard()) {
        return true;
    }
    return services_.prompts->confirmDiscard(message);
}

void EditorModel::fitPristineBlankCanvas(QSizeF size) {
    const bool pristine = !sourceURL_ && annotations_.empty() && canvasNote_.isEmpty() &&
                          !isCanvasNoteExpanded_ && !hasUnsavedChanges_ && undoStack_.empty() &&
                          redoStack_.empty() && !isInlineTextEditing_;
    if (!pristine) {
        return;
    }
    const std::optional<QSizeF> fitted = EditorLayout::blankCanvasSize(size);
    if (!fitted ||
        (fitted->width() == imageSize_.width() && fitted->height() == imageSize_.height())) {
        return;
    }
    QImage blank = blankImage(*fitted);
    if (blank.isNull()) {
        return;
    }
    blankCanvasSize_ = *fitted;
    setImage(std::move(blank));
    setImageSize(*fitted);
    setCanvasOrigin(QPointF(0, 0));
    bumpImageRevision();
    bumpCanvasRevision();
}

} // namespace quibbet
