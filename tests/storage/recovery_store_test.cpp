/*
 * Exercises the copy that a running editor keeps for recovery, from its first write until a later
 * start finds it, sets it aside or discards it. Saves are requests that finish in the background,
 * so a test calls flush() before it looks at the disk or at lastError(). A store's lifetime stands
 * for an editor's: the inner scopes end one editor so that the next store can find what it left.
 * Files are read back with DocumentFolder and compared with the same samples.
 */
#include "document_samples.h"

#include "storage/document_folder.h"
#include "storage/recovery_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace quibbet {
namespace {

// Samples are the same on every call, ids included, so a fresh sample(1) can be compared with one
// that went through the disk. An index out of range throws.
EditableDocument sample(std::size_t index = 0) {
    return test::sampleDocuments().at(index).document;
}

// Hidden files are listed too, so a leftover temporary file would make the comparison fail.
// Sorting by name lets callers compare with a fixed list.
QStringList files(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// The mask drops the file type bits and keeps the permission bits. When stat fails, the zeroed
// struct makes this return 0 besides the reported failure.
int permissions(const QString& path) {
    struct stat info {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0) << path.toStdString();
    return int(info.st_mode & 0777);
}

TEST(RecoveryStore, WritesTheCopyPrivatelyAndTheImageOncePerPicture) {
    const QTemporaryDir root;
    const QString folder = root.filePath(QStringLiteral("state/quibbet/recovery"));
    RecoveryStore store(folder);
    const QImage image = test::sampleImage();
    store.save(sample(0), image);
    store.flush();
    ASSERT_FALSE(store.lastError().has_value()) << store.lastError()->toStdString();
    EXPECT_EQ(permissions(folder), 0700);
    EXPECT_EQ(permissions(store.ownFolder()), 0700);
    EXPECT_EQ(files(store.ownFolder()),
              QStringList({QStringLiteral("document.json"), QStringLiteral("image-1.png"),
                           QStringLiteral("owner.lock")}));
    EXPECT_EQ(permissions(store.ownFolder() + QStringLiteral("/document.json")), 0600);
    EXPECT_EQ(permissions(store.ownFolder() + QStringLiteral("/image-1.png")), 0600);

    // The same picture again: only the document is rewritten.
    store.save(sample(1), image);
    store.flush();
    DocumentFolder::Loaded loaded = DocumentFolder::read(store.ownFolder());
    EXPECT_TRUE(loaded.document == sample(1));
    EXPECT_EQ(loaded.imageFileName, QStringLiteral("image-1.png"));

    // Another picture replaces the old file.
    const QImage other = test::sampleImage(30, 20);
    // The new picture gets a new number instead of overwriting image-1.png, so the document has to
    // name the file it belongs to.
    store.save(sample(2), other);
    store.flush();
    loaded = DocumentFolder::read(store.ownFolder());
    EXPECT_EQ(loaded.imageFileName, QStringLiteral("image-2.png"));
    EXPECT_TRUE(test::samePixels(loaded.image, other));
    EXPECT_FALSE(files(store.ownFolder()).contains(QStringLiteral("image-1.png")));

    // Removed: nothing restorable is left.
    store.remove();
    // The lock file stays because the store, and with it the editor, is still running.
    store.flush();
    EXPECT_EQ(files(store.ownFolder()), QStringList({QStringLiteral("owner.lock")}));
}

TEST(RecoveryStore, OnlyTheLatestOfQuickRequestsCounts) {
    const QTemporaryDir root;
    RecoveryStore store(root.path());
    const QImage image = test::sampleImage();
    const std::vector<test::NamedDocument> samples = test::sampleDocuments();
    for (const auto& named : samples) {
        store.save(named.document, image);
    }
    // One flush after all the requests is enough: whatever was skipped in between, the last
    // document must be the one on disk.
    store.flush();
    EXPECT_TRUE(DocumentFolder::read(store.ownFolder()).document == samples.back().document);
}

TEST(RecoveryStore, ACopyIsOfferedOnlyOnceItsEditorIsGone) {
    const QTemporaryDir root;
    QString leftBehind;
    {
        RecoveryStore first(root.path());
        first.save(sample(3), test::sampleImage());
        first.flush();
        // The path is copied out because the store is gone by the time it is needed.
        leftBehind = first.ownFolder();
        // While the first editor runs, its copy is its own.
        RecoveryStore second(root.path());
        EXPECT_TRUE(second.orphans().empty());
    }
    {
        // An editor that wrote nothing leaves nothing behind.
        RecoveryStore idle(root.path());
    }
    // Three stores have come and gone, yet only the folder of the one that saved remains.
    EXPECT_EQ(QDir(root.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
              QStringList({QFileInfo(leftBehind).fileName()}));

    RecoveryStore next(root.path());
    std::vector<RecoveryStore::Orphan> orphans = next.orphans();
    ASSERT_EQ(orphans.size(), 1u);
    EXPECT_EQ(orphans[0].folder, leftBehind);
    EXPECT_TRUE(orphans[0].savedAt.isValid());
    EXPECT_TRUE(DocumentFolder::read(orphans[0].folder).document == sample(3));
    {
        // Held by the editor that looks at it: another start does not offer it.
        RecoveryStore another(root.path());
        EXPECT_TRUE(another.orphans().empty());
    }

    // Setting aside renames the folder by adding a suffix: the old path is gone, the document is
    // still there under the new one, and it is no longer offered.
    RecoveryStore::setAside(orphans[0]);
    EXPECT_FALSE(QFileInfo::exists(leftBehind));
    EXPECT_TRUE(QFileInfo::exists(leftBehind + RecoveryStore::damagedSuffix +
                                  QStringLiteral("/document.json")));
    EXPECT_TRUE(next.orphans().empty());
}

TEST(RecoveryStore, DiscardingRemovesTheCopy) {
    const QTemporaryDir root;
    {
        RecoveryStore first(root.path());
        first.save(sample(), test::sampleImage());
    } // the pending write still happens
    RecoveryStore next(root.path());
    std::vector<RecoveryStore::Orphan> orphans = next.orphans();
    ASSERT_EQ(orphans.size(), 1u);
    // Unlike setting aside, this leaves no folder at the old path.
    RecoveryStore::discard(orphans[0]);
    EXPECT_FALSE(QFileInfo::exists(orphans[0].folder));
}

TEST(RecoveryStore, AFailedWriteIsReported) {
    const QTemporaryDir root;
    QFile blocker(root.filePath(QStringLiteral("file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // A regular file sits where a parent directory is needed, so the folder cannot be created,
    // whichever user runs the test.
    RecoveryStore store(root.filePath(QStringLiteral("file/recovery")));
    store.save(sample(), test::sampleImage());
    store.flush();
    EXPECT_TRUE(store.lastError().has_value());
}

} // namespace
} // namespace quibbet
