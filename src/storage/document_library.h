#pragma once

#include "storage/document_folder.h"

#include <QByteArray>
#include <QDateTime>
#include <QImage>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace quibbet {

// Quibbet's own library of the documents behind saved images, so that a
// saved PNG opens editable again. Each document is a folder named by the
// SHA-256 of the PNG bytes the save wrote; a file whose bytes changed no
// longer matches anything. The library is private to the user (folders 0700,
// files 0600) and keeps the most recently used documents within a count and
// a size.
class DocumentLibrary {
public:
    static constexpr int defaultMaximumDocuments = 200;
    static constexpr std::int64_t defaultMaximumBytes = std::int64_t(2) * 1024 * 1024 * 1024;
    static constexpr int thumbnailSize = 64;

    // $XDG_DATA_HOME/quibbet/documents, or ~/.local/share/quibbet/documents.
    static QString defaultFolder();
    // The key of a saved file's bytes: SHA-256, lower-case hexadecimal.
    static QString key(const QByteArray& pngBytes);

    explicit DocumentLibrary(QString folder = defaultFolder(),
                             int maximumDocuments = defaultMaximumDocuments,
                             std::int64_t maximumBytes = defaultMaximumBytes);

    const QString& folder() const { return folder_; }

    // Records `document` on `image` as the source of the saved file
    // `savedPath` whose bytes are `png`, then drops the least recently used
    // documents beyond the limits. Throws DocumentFormatError (unwritable).
    void record(const QByteArray& png, const QString& savedPath, const EditableDocument& document,
                const QImage& image);

    // The document a file's bytes were saved from, if the library has it and
    // it reads; counts as a use.
    std::optional<DocumentFolder::Loaded> documentForFile(const QString& path);
    std::optional<DocumentFolder::Loaded> document(const QString& key);

    struct Entry {
        QString key;
        QString savedPath; // where the save wrote the PNG
        QDateTime usedAt;
        QImage thumbnail;
    };
    // The most recently used first.
    std::vector<Entry> recent(int count = 10) const;

    void remove(const QString& key);
    // Removes the whole library.
    void removeAll();

private:
    void prune();
    // Every complete entry, without thumbnails, the most recently used first.
    std::vector<Entry> complete() const;
    QString entryFolder(const QString& key) const;

    QString folder_;
    int maximumDocuments_;
    std::int64_t maximumBytes_;
};

} // namespace quibbet
