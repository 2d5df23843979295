#pragma once

#include "editor/editor_prompts.h"
#include "output/clipboard_writer.h"
#include "output/export_folder_store.h"

#include <memory>

namespace quibbet {

class PerformanceTelemetry;
class StickerCatalog;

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
};

} // namespace quibbet
