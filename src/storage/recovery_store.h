#pragma once

#include "storage/editable_document.h"

#include <QDateTime>
#include <QImage>
#include <QLockFile>
#include <QString>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace quibbet {

// The copy of unsaved work that survives a crash, a kill or a logout.
//
// Every running editor keeps its copy in a folder of its own under the
// recovery folder, locked while it runs. A copy whose lock nobody holds was
// left behind by an editor that ended without saving, and may be restored.
//
// Writes run on a worker thread; the caller only hands over a snapshot of
// the records and the (shared, never copied) image. Only the latest request
// matters: one still waiting is replaced by the next.
class RecoveryStore {
public:
    // $XDG_STATE_HOME/quibbet/recovery, or ~/.local/state/quibbet/recovery.
    static QString defaultFolder();
    static inline const QString damagedSuffix = QStringLiteral(".damaged");

    explicit RecoveryStore(QString folder = defaultFolder());
    // Finishes what was handed over, then lets go of the copy's lock; an
    // unsaved copy stays for the next start.
    ~RecoveryStore();

    RecoveryStore(const RecoveryStore&) = delete;
    RecoveryStore& operator=(const RecoveryStore&) = delete;

    const QString& folder() const { return folder_; }
    // The folder of this editor's own copy (made on the first write).
    const QString& ownFolder() const { return ownFolder_; }

    // Replaces the copy by `document` on `image`. The image is written only
    // when it is another picture than the one written last.
    void save(EditableDocument document, QImage image);
    // Removes the copy (the work was saved or thrown away).
    void remove();
    // Blocks until everything handed over is on disk.
    void flush();
    // The last write failed; the message says why.
    std::optional<QString> lastError() const;

    // A copy left behind by an editor that no longer runs. Holding it keeps
    // other starting editors from offering it too.
    struct Orphan {
        QString folder;
        QDateTime savedAt;
        std::shared_ptr<QLockFile> lock;
    };
    // Such copies, newest first. Folders without a document are left-overs
    // of an editor that never wrote one, and are removed.
    std::vector<Orphan> orphans() const;
    // Moves a copy that could not be read aside (the folder renamed with
    // damagedSuffix), so it is never offered again but not lost either.
    static void setAside(const Orphan& orphan);
    // Deletes a copy.
    static void discard(const Orphan& orphan);

private:
    struct Job {
        bool remove = false;
        EditableDocument document;
        QImage image;
    };
    void run();
    void perform(Job job);
    void ensureOwnFolder();

    QString folder_;
    QString ownFolder_;
    std::unique_ptr<QLockFile> ownLock_;

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::optional<Job> pending_;
    bool busy_ = false;
    bool stopping_ = false;
    std::optional<QString> lastError_;

    // Worker-side state: what the folder holds now.
    qint64 writtenImageKey_ = 0;
    QString writtenImageName_;
    int imageCounter_ = 0;

    std::thread thread_;
};

} // namespace quibbet
