// How an image gets into the editor: the open panel, files, dropped data and
// the blank canvas fitted to the window; every replacement asks first when
// unsaved work would be lost.

#include "editor/editor_error.h"
#include "editor/editor_model.h"
#include "geometry/editor_layout.h"
#include "performance/performance_telemetry.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QSaveFile>
#include <QUuid>

namespace quibbet {

namespace {

// A dropped name may carry folders ("a/b/c.png") or be nothing at all; only
// its last component is used so the copy stays inside its own folder.
QString droppedFileName(const QString& name) {
    QString last = name;
    last.replace(u'\\', u'/');
    const qsizetype slash = last.lastIndexOf(u'/');
    if (slash >= 0) {
        last = last.mid(slash + 1);
    }
    if (last.isEmpty() || last == QStringLiteral(".") || last == QStringLiteral("..")) {
        return QStringLiteral("Dropped Image");
    }
    return last;
}

} // namespace

void EditorModel::openPanel() {
    if (const std::optional<QString> path = services_.prompts->chooseImageFile()) {
        openImage(*path);
    }
}

QImage EditorModel::decodeImage(const QString& path) {
    QImageReader reader(path);
    reader.setAutoTransform(true);
    reader.setAllocationLimit(imageAllocationLimitMegabytes);
    if (!QFileInfo(path).isFile() || !reader.canRead() || reader.imageCount() == 0) {
        throw EditorError(EditorError::Kind::unsupportedImage);
    }
    QImage decoded = reader.read();
    if (decoded.isNull()) {
        throw EditorError(EditorError::Kind::decodeFailed);
    }
    if (decoded.format() != QImage::Format_ARGB32_Premultiplied) {
        decoded.convertTo(QImage::Format_ARGB32_Premultiplied);
        if (decoded.isNull()) {
            throw EditorError(EditorError::Kind::decodeFailed);
        }
    }
    return decoded;
}

bool EditorModel::openImage(const QString& path) {
    finishInlineTextEditing();
    if (!confirmDiscardIfNeeded(QString::fromUtf8(openAnotherImageMessage))) {
        return false;
    }
    const auto operation = services_.telemetry->beginOperation(TelemetryEvent::imageOpened);
    QImage decoded;
    try {
        decoded = decodeImage(path);
    } catch (const std::exception& error) {
        operation->end({}, telemetryFailure(error, TelemetryFailure::openFailed));
        setErrorMessage(QString::fromUtf8(openFailedMessage));
        setShowingError(true);
        setStatusMessage(std::nullopt);
        return false;
    }
    const QSizeF size(decoded.width(), decoded.height());
    startDocument(std::move(decoded), size, QFileInfo(path).absoluteFilePath());
    operation->end(telemetrySnapshot().telemetryAttributes());
    return true;
}

bool EditorModel::openDroppedImage(const QByteArray& data, const QString& name) {
    const QString folder =
        QDir(QDir::tempPath())
            .filePath(QStringLiteral("Quibbet-Image-") +
                      QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper());
    const QString file = QDir(folder).filePath(droppedFileName(name));
    QSaveFile out(file);
    const bool stored = QDir().mkpath(folder) && out.open(QIODevice::WriteOnly) &&
                        out.write(data) == data.size() && out.commit();
    if (!stored) {
        QDir(folder).removeRecursively();
        setErrorMessage(QString::fromUtf8(dropFailedMessage));
        setShowingError(true);
        setStatusMessage(std::nullopt);
        return false;
    }
    if (!openImage(file)) {
        QDir(folder).removeRecursively();
        return false;
    }
    // The copy stays: sourceURL points at it and export names come from it.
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
