/*
 * Checks that the library finds an editable document again from a saved picture's bytes, and that
 * it stays within its limits. Each test records a PNG, its path, a sample document and its base
 * image, then looks documents up by file path, so the file on disk must hold the very bytes that
 * were recorded. A lookup also counts as a use, which decides what a full library drops next.
 * Every library lives under a temporary directory that goes away with the test.
 */
#include "document_samples.h"

#include "storage/document_library.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace quibbet {
namespace {

QByteArray savedPng(int seed) {
    // The seed changes the width, so seeds 0 to 3 give pictures 40 to 43 pixels wide and no two
    // share their bytes.
    QImage image = test::sampleImage(40 + seed, 30);
    QByteArray bytes = DocumentFolder::encodeImage(image);
    return bytes;
}

// The QFile closes when the function returns, so the bytes are on disk before a caller hands the
// path to the library.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    QFile file(dir.filePath(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return file.fileName();
}

TEST(DocumentLibrary, ASavedFileFindsItsDocumentUntilItsBytesChange) {
    const QTemporaryDir root;
    DocumentLibrary library(root.filePath(QStringLiteral("documents")));
    const QByteArray png = savedPng(0);
    const QString saved = writeFile(root, QStringLiteral("saved.png"), png);
    const EditableDocument document = test::sampleDocuments().at(1).document;
    const QImage base = test::sampleImage();
    library.record(png, saved, document, base);

    const std::optional<DocumentFolder::Loaded> found = library.documentForFile(saved);
    ASSERT_TRUE(found.has_value());
    EXPECT_TRUE(found->document == document);
    EXPECT_TRUE(test::samePixels(found->image, base));

    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(library.folder()).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    // The same picture changed elsewhere, or another file, matches nothing.
    QByteArray changed = png;
    // A PNG ends with a 12-byte IEND chunk, so the byte 13 from the end is the last one of the
    // chunk before it, part of its CRC. Flipping one bit there keeps the length and nearly all the
    // content the same.
    changed[changed.size() - 13] = char(changed[changed.size() - 13] ^ 1);
    for (const QString& other : {writeFile(root, QStringLiteral("changed.png"), changed),
                                 writeFile(root, QStringLiteral("other.png"), savedPng(1)),
                                 root.filePath(QStringLiteral("absent.png"))}) {
        EXPECT_FALSE(library.documentForFile(other).has_value()) << other.toStdString();
    }

    const std::vector<DocumentLibrary::Entry> recent = library.recent();
    ASSERT_EQ(recent.size(), 1u);
    EXPECT_EQ(recent[0].key, DocumentLibrary::key(png));
    EXPECT_EQ(recent[0].savedPath, saved);
    EXPECT_FALSE(recent[0].thumbnail.isNull());
    EXPECT_LE(std::max(recent[0].thumbnail.width(), recent[0].thumbnail.height()),
              DocumentLibrary::thumbnailSize);

    library.removeAll();
    EXPECT_FALSE(QDir(library.folder()).exists());
    EXPECT_FALSE(library.documentForFile(saved).has_value());
}

TEST(DocumentLibrary, KeepsTheMostRecentlyUsedWithinItsLimits) {
    const QTemporaryDir root;
    DocumentLibrary library(root.filePath(QStringLiteral("documents")), 3,
                            DocumentLibrary::defaultMaximumBytes);
    const EditableDocument document = test::sampleDocuments().at(0).document;
    std::vector<QString> files;
    for (int i = 0; i < 3; ++i) {
        const QByteArray png = savedPng(i);
        files.push_back(writeFile(root, QStringLiteral("%1.png").arg(i), png));
        library.record(png, files.back(), document, test::sampleImage());
        QThread::msleep(20); // distinct use times
    }
    // Using the oldest keeps it; the next record drops the least recently used.
    ASSERT_TRUE(library.documentForFile(files[0]).has_value());
    QThread::msleep(20);
    const QByteArray png = savedPng(3);
    files.push_back(writeFile(root, QStringLiteral("3.png"), png));
    // By last use the order is now file 1, file 2, file 0. With a limit of three, this fourth
    // record pushes out file 1.
    library.record(png, files.back(), document, test::sampleImage());
    EXPECT_TRUE(library.documentForFile(files[0]).has_value());
    EXPECT_FALSE(library.documentForFile(files[1]).has_value());
    EXPECT_TRUE(library.documentForFile(files[2]).has_value());
    EXPECT_TRUE(library.documentForFile(files[3]).has_value());

    // A size limit below one document's keeps nothing.
    DocumentLibrary tiny(root.filePath(QStringLiteral("tiny")), 200, 100);
    tiny.record(png, files.back(), document, test::sampleImage());
    EXPECT_TRUE(tiny.recent().empty());
}

} // namespace
} // namespace quibbet
