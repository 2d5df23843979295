#pragma once

#include "editor/editor_services.h"
#include "performance/serial_work_queue.h"
#include "storage/document_library.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace quibbet {

class EditorModel;

// Saved images that reopen editable: each save records the document it was
// made from in the library (on a worker thread: the base image's PNG takes a
// while), and opening a file whose bytes a save wrote finds it again.
class EditableSaves : public QObject {
    Q_OBJECT

public:
    static constexpr const char* goneMessage = QT_TR_NOOP("That document is no longer available.");

    struct Options {
        QString folder = DocumentLibrary::defaultFolder();
        // Whether saves are recorded ("Keep editable copies of saved
        // images"); default: the privacy preference.
        std::function<bool()> keepCopies;
    };

    explicit EditableSaves(Options options);
    ~EditableSaves() override;

    // The model's service that finds the document behind a file.
    std::function<std::optional<StoredCanvas>(const QString&)> lookup();
    // Records every save of `model` from now on.
    void follow(EditorModel& model);

    // The last saved documents for File > Open Recent, most recent first.
    std::vector<DocumentLibrary::Entry> recent(int count = 10);
    // Opens a recent entry in `model`, after the usual question about unsaved
    // work, off the main thread as every open (true when it began); an entry
    // whose document is gone is dropped with a status. The model must go
    // before this object.
    bool openRecent(EditorModel& model, const QString& key);
    // Removes the whole library (Settings > Privacy).
    void deleteAll();
    // Waits for the records handed to the worker.
    void flush();

    DocumentLibrary& library() { return library_; }

private:
    void record(EditorModel& model, const QByteArray& png, const QString& path);

    Options options_;
    // The library is reached from the main thread, the queue and the
    // workers that open images.
    std::mutex libraryMutex_;
    DocumentLibrary library_;
    SerialWorkQueue queue_{"quibbet-library"};
};

} // namespace quibbet
