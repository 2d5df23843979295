#pragma once

#include "document/canvas_snapshot.h"
#include "editor/editor_prompts.h"
#include "output/clipboard_writer.h"
#include "output/export_folder_store.h"

#include <QImage>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace quibbet {

class PerformanceTelemetry;
class StickerCatalog;

// A document kept for editing again, as the editor opens it.
struct StoredCanvas {
    QImage image; // as PictureFormat holds it
    CanvasSnapshot canvas;
    std::optional<QString> sourceURL;
};

// The services an EditorModel works through. Tests pass fakes; whatever is
// left empty gets the application's default when the model is made.
struct EditorServices {
    // Where operations are timed and recorded; default: PerformanceTelemetry::shared().
    // Must outlive the model.
    PerformanceTelemetry* telemetry = nullptr;

    // Modal questions; default: DialogEditorPrompts.
    std::shared_ptr<EditorPrompts> prompts;

    // Sticker artwork; default: StickerCatalog::shared(). Must outlive the model.
    const StickerCatalog* stickers = nullptr;

    // Puts copies on the clipboard; default: SystemClipboardWriter.
    std::shared_ptr<ClipboardWriter> clipboardWriter;
    // The remembered export folder; default: a store over the application's settings.
    std::shared_ptr<ExportFolderStore> exportFolder;

    // The document a file was saved from, when it opens editable; empty:
    // every file opens as a flat picture.
    std::function<std::optional<StoredCanvas>(const QString& path)> storedCanvasForFile;
};

} // namespace quibbet
