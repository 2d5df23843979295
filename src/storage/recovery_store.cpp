/*
 * Keeps one recovery copy of the current work on disk and finds the copies other editors left
 * behind. save() and remove() put a job in a single slot, pending_, under the mutex and wake the
 * worker thread, which takes it out and runs perform() with the mutex released. The lock file in
 * each folder tells a living editor's copy from an abandoned one: ensureOwnFolder() takes it
 * before the first write, and orphans() tries it on the other folders.
 */
#include "storage/recovery_store.h"

#include "platform/local_paths.h"
#include "storage/document_folder.h"
#include "storage/private_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <algorithm>

namespace quibbet {

namespace {

const QString lockFileName = QStringLiteral("owner.lock");

QString documentPath(const QString& folder) {
    return LocalPaths::inFolder(folder, QString::fromUtf8(DocumentFolder::documentFileName));
}

} // namespace

QString RecoveryStore::defaultFolder() {
    return LocalPaths::xdgBaseFolder("XDG_STATE_HOME", QStringLiteral(".local/state")) +
           QStringLiteral("/quibbet/recovery");
}

// thread_ is declared last in the class, so the mutex, the conditions and the other fields run()
// uses exist before the worker starts.
RecoveryStore::RecoveryStore(QString folder)
    : folder_(LocalPaths::absolute(folder)),
      ownFolder_(LocalPaths::inFolder(folder_, QUuid::createUuid().toString(QUuid::WithoutBraces))),
      thread_([this] { run(); }) {}

RecoveryStore::~RecoveryStore() {
    {
        // The flag is set under the mutex so the worker cannot miss it between testing its
        // condition and going to sleep.
        std::unique_lock lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
    // After the join no other thread touches these fields. Unlocking deletes the lock file, which
    // must be gone first because rmdir removes only an empty folder.
    if (ownLock_ && !QFileInfo::exists(documentPath(ownFolder_))) {
        ownLock_->unlock();
        QDir().rmdir(ownFolder_);
    }
}

void RecoveryStore::save(EditableDocument document, QImage image) {
    {
        std::unique_lock lock(mutex_);
        pending_ = Job{false, std::move(document), std::move(image)};
    }
    wake_.notify_all();
}

void RecoveryStore::remove() {
    {
        std::unique_lock lock(mutex_);
        // Uses the same slot as save(), so a save still waiting is dropped, and one already
        // running finishes before the copy is removed.
        pending_ = Job{true, {}, {}};
    }
    wake_.notify_all();
}

void RecoveryStore::flush() {
    std::unique_lock lock(mutex_);
    // Both tests are needed: a job being written has already left pending_. A failed write also
    // ends the wait, and lastError() then tells of it.
    idle_.wait(lock, [this] { return !pending_ && !busy_; });
}

std::optional<QString> RecoveryStore::lastError() const {
    std::unique_lock lock(mutex_);
    return lastError_;
}

void RecoveryStore::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return pending_ || stopping_; });
        // Reached with an empty slot only when stopping, so a job handed over before the
        // destructor is still carried out.
        if (!pending_) {
            return;
        }
        Job job = std::move(*pending_);
        pending_.reset();
        // Set under the same lock that empties the slot, so flush() cannot find both clear while a
        // job is under way.
        busy_ = true;
        lock.unlock();
        std::optional<QString> error;
        try {
            perform(std::move(job));
        } catch (const DocumentFormatError& failure) {
            error = failure.message();
        }
        // The image's last reference may be this job's; it goes before the
        // flush returns, off the main thread.
        job = {};
        lock.lock();
        // A job that succeeds clears the error of an earlier one.
        lastError_ = error;
        busy_ = false;
        idle_.notify_all();
    }
}

void RecoveryStore::ensureOwnFolder() {
    if (ownLock_) {
        return;
    }
    if (!PrivateFiles::makeFolder(folder_) || !PrivateFiles::makeFolder(ownFolder_)) {
        throw DocumentFormatError(DocumentFormatError::Kind::unwritable,
                                  QStringLiteral("Could not make %1.").arg(ownFolder_));
    }
    auto lock = std::make_unique<QLockFile>(LocalPaths::inFolder(ownFolder_, lockFileName));
    // With 0 a lock does not go stale by age, so an editor open for hours keeps its copy; the lock
    // of a process that has ended can still be taken over.
    lock->setStaleLockTime(0);
    lock->tryLock(0);
    ownLock_ = std::move(lock);
}

void RecoveryStore::perform(Job job) {
    if (job.remove) {
        // Without the lock object nothing has been written yet, so there is nothing to delete.
        if (!ownLock_) {
            return;
        }
        // The document first: without it nothing here looks restorable.
        QFile::remove(documentPath(ownFolder_));
        if (!writtenImageName_.isEmpty()) {
            QFile::remove(LocalPaths::inFolder(ownFolder_, writtenImageName_));
        }
        writtenImageName_.clear();
        writtenImageKey_ = 0;
        return;
    }
    ensureOwnFolder();
    const qint64 key = job.image.cacheKey();
    QString imageName = writtenImageName_;
    // The cache key stays the same while the picture is unchanged, so moving an annotation
    // rewrites just the document. A changed picture gets a new number: image-2.png is written, the
    // document switches to it, and then image-1.png is deleted. Until that switch the old document
    // still has its image.
    if (imageName.isEmpty() || key != writtenImageKey_) {
        imageName = QStringLiteral("image-%1.png").arg(++imageCounter_);
        DocumentFolder::writeImage(ownFolder_, imageName, DocumentFolder::encodeImage(job.image));
    }
    DocumentFolder::writeDocument(ownFolder_, job.document, imageName);
    if (imageName != writtenImageName_ && !writtenImageName_.isEmpty()) {
        QFile::remove(LocalPaths::inFolder(ownFolder_, writtenImageName_));
    }
    // Updated after both writes succeeded; if one throws, the fields still name the image of the
    // last completed save.
    writtenImageName_ = imageName;
    writtenImageKey_ = key;
}

std::vector<RecoveryStore::Orphan> RecoveryStore::orphans() const {
    std::vector<Orphan> found;
    const QStringList names =
        QDir(folder_).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QString& name : names) {
        const QString sub = LocalPaths::inFolder(folder_, name);
        if (sub == ownFolder_ || name.endsWith(damagedSuffix) || QUuid::fromString(name).isNull()) {
            continue;
        }
        // The lock is held from this test on and travels with the Orphan; when the last copy of
        // that pointer goes, the folder is unlocked.
        auto lock = std::make_shared<QLockFile>(LocalPaths::inFolder(sub, lockFileName));
        lock->setStaleLockTime(0);
        if (!lock->tryLock(0)) {
            continue; // a running editor's own copy
        }
        const QFileInfo document(documentPath(sub));
        if (!document.exists()) {
            lock->unlock();
            QDir(sub).removeRecursively();
            continue;
        }
        found.push_back({sub, document.lastModified(), std::move(lock)});
    }
    std::sort(found.begin(), found.end(),
              [](const Orphan& a, const Orphan& b) { return a.savedAt > b.savedAt; });
    return found;
}

void RecoveryStore::setAside(const Orphan& orphan) {
    // The lock file lies inside the folder, so it is released while its path is still valid.
    if (orphan.lock) {
        orphan.lock->unlock();
    }
    QString target = orphan.folder + damagedSuffix;
    // Finds a free name, as a rename onto an existing folder could fail: if "x.damaged" is taken,
    // "x.damaged2" is tried next.
    for (int n = 2; QFileInfo::exists(target); ++n) {
        target = orphan.folder + damagedSuffix + QString::number(n);
    }
    QDir().rename(orphan.folder, target);
}

void RecoveryStore::discard(const Orphan& orphan) {
    if (orphan.lock) {
        orphan.lock->unlock();
    }
    QDir(orphan.folder).removeRecursively();
}

} // namespace quibbet
