/*
 * Connects the editor's saves to the library of editable documents. A save arrives by signal in
 * record(), which takes a snapshot and leaves the writing to queue_. Readers and deleteAll() first
 * wait for that queue and then lock libraryMutex_, in this order: the queued work needs the mutex
 * too, so waiting with it held would never end.
 */
#include "shell/editable_saves.h"

#include "editor/editor_model.h"
#include "settings/privacy_preferences.h"
#include "shell/app_logging.h"

#include <QFileInfo>

namespace quibbet {

EditableSaves::EditableSaves(Options options)
    : options_(std::move(options)), library_(options_.folder) {
    // The default asks the preference again at each save, so a change counts from the next save
    // on.
    if (!options_.keepCopies) {
        options_.keepCopies = [] { return PrivacyPreferences::shared().keepsEditableCopies(); };
    }
}

EditableSaves::~EditableSaves() {
    // Queued records use the library and its mutex through `this`, so they must finish before the
    // members go.
    queue_.sync();
}

// The returned function keeps `this` and must not be called once this object is gone.
std::function<std::optional<StoredCanvas>(const QString&)> EditableSaves::lookup() {
    return [this](const QString& path) -> std::optional<StoredCanvas> {
        // A save a moment ago may still be on its way into the library.
        // Called on an open's worker thread, beside the main thread and the queue.
        queue_.sync();
        const std::lock_guard lock(libraryMutex_);
        std::optional<DocumentFolder::Loaded> loaded = library_.documentForFile(path);
        if (!loaded) {
            return std::nullopt;
        }
        return StoredCanvas{std::move(loaded->image), std::move(loaded->document.canvas),
                            std::move(loaded->document.sourceURL)};
    };
}

void EditableSaves::follow(EditorModel& model) {
    connect(
        &model, &EditorModel::canvasSaved, this,
        [this, &model](const QByteArray& png, const QString& path) { record(model, png, path); });
}

void EditableSaves::record(EditorModel& model, const QByteArray& png, const QString& path) {
    if (!options_.keepCopies()) {
        return;
    }
    // The records are snapshotted here; the image is shared, never copied.
    EditableDocument document{model.snapshot(), model.sourceURL()};
    QImage image = model.image();
    // Everything is held by value, because the model may have changed by the time the job runs.
    queue_.async([this, png, path, document = std::move(document), image = std::move(image)] {
        try {
            const std::lock_guard lock(libraryMutex_);
            library_.record(png, path, document, image);
        } catch (const DocumentFormatError& error) {
            // A format error ends here as a warning instead of leaving the job as an exception.
            qCWarning(appLoggingCategory) << "Could not keep an editable copy:" << error.message();
        }
    });
}

std::vector<DocumentLibrary::Entry> EditableSaves::recent(int count) {
    queue_.sync();
    const std::lock_guard lock(libraryMutex_);
    return library_.recent(count);
}

bool EditableSaves::openRecent(EditorModel& model, const QString& key) {
    queue_.sync();
    QString savedPath;
    {
        // The lock ends with this block: the loader below takes the same mutex, which one thread
        // cannot lock twice.
        const std::lock_guard lock(libraryMutex_);
        for (const DocumentLibrary::Entry& entry : library_.recent(-1)) {
            if (entry.key == key) {
                savedPath = entry.savedPath;
            }
        }
    }
    // Read on the open's worker; the model waits for it before this goes.
    return model.openKeptDocument(
        savedPath,
        [this, key]() -> std::optional<StoredCanvas> {
            const std::lock_guard lock(libraryMutex_);
            std::optional<DocumentFolder::Loaded> loaded = library_.document(key);
            if (!loaded) {
                // The entry is removed along with the refusal, so a document that is gone is not
                // offered again.
                library_.remove(key);
                return std::nullopt;
            }
            return StoredCanvas{std::move(loaded->image), std::move(loaded->document.canvas),
                                std::move(loaded->document.sourceURL)};
        },
        tr(goneMessage));
}

void EditableSaves::deleteAll() {
    // Without this wait, a save still queued could be written into the library just after it was
    // emptied.
    queue_.sync();
    const std::lock_guard lock(libraryMutex_);
    library_.removeAll();
}

void EditableSaves::flush() {
    queue_.sync();
}

} // namespace quibbet
