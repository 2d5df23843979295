#pragma once

#include "storage/recovery_store.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

namespace quibbet {

class EditorModel;

// Keeps the editor's unsaved work in the recovery store: at most a second
// after each edit while there is something unsaved, removed once the work is
// saved or thrown away. The main thread only snapshots the records; the
// store writes on its own thread.
class RecoverySession : public QObject {
    Q_OBJECT

public:
    static constexpr const char* restoreButton = QT_TR_NOOP("Restore");
    static constexpr const char* discardButton = QT_TR_NOOP("Discard");
    static QString restoreQuestion(const QDateTime& savedAt);
    static QString damagedMessage(const QDateTime& savedAt);

    struct Options {
        QString folder = RecoveryStore::defaultFolder();
        int delayMs = 1000;
        // Asks "Restore unsaved work from <time>?"; true for Restore. The
        // default asks with a message box over the active window.
        std::function<bool(const QString& question)> askRestore;
    };

    RecoverySession(EditorModel& model, Options options);
    ~RecoverySession() override;

    // At start: when an editor that no longer runs left unsaved work, offers
    // the newest such copy. True when it was restored.
    bool offerRestore();
    // The same, over `window`: at once when it is up, else once it is first
    // shown and placed (a start at login waits in the tray, and the question
    // is for the person who opens the window, not for a screen without it).
    void offerRestoreWhenShown(QWidget* window);

    // Writes the copy now and waits until it is on disk; it goes on following
    // the editor afterwards (the session manager's request, which a cancelled
    // logout may follow).
    void writeNow();
    // Writes the copy now and waits until it is on disk, then stops following
    // the editor, so whatever the ending process still does to the document
    // (closing its window clears it) does not touch the copy. For the end of
    // the session and termination signals.
    void writeFinalCopy();
    // A quit the user agreed to: the copy goes.
    void endWithoutCopy();

    // Hands the current document to the store's thread (what the timer
    // does); the main thread's whole share of a recovery write.
    void writeCopy();

    RecoveryStore& store() { return store_; }
    bool isWritePending() const { return timer_.isActive(); }

private:
    struct Copy {
        EditableDocument document;
        QImage image;
    };
    // What the copy should hold now: the unsaved document, or unsaved work
    // the bin cleared while the clear can be undone; nothing otherwise.
    std::optional<Copy> currentCopy() const;
    void documentChanged();
    void unsavedChanged();
    bool restore(const RecoveryStore::Orphan& orphan);
    bool eventFilter(QObject* watched, QEvent* event) override;

    EditorModel& model_;
    Options options_;
    RecoveryStore store_;
    QTimer timer_;
    bool sealed_ = false;
    // The window whose first showing offers the copy.
    QPointer<QWidget> offerOnShow_;
    // The window the default question is asked over.
    QPointer<QWidget> questionParent_;
};

} // namespace quibbet
