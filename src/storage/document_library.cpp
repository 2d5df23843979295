/*
 * Keeps editable documents in folders named by the SHA-256 of the PNG bytes they belong to, and
 * finds one again by hashing a file. record() writes the image, the document, a thumbnail and last
 * a small JSON file, which marks the entry complete and whose modification time stands for the
 * last use. document() renews that time, complete() sorts by it, and prune() follows that order to
 * drop what exceeds the limits. Apart from the folder path and the limits nothing is held in
 * memory, so a listing reads the disk afresh.
 */
#include "storage/document_library.h"

#include "platform/local_paths.h"
#include "storage/private_files.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>

namespace quibbet {

namespace {

const QString imageFileName = QStringLiteral("image.png");
const QString thumbnailFileName = QStringLiteral("thumbnail.png");
const QString entryFileName = QStringLiteral("entry.json");
constexpr qint64 maximumEntryBytes = 64 * 1024;
// A file larger than this was not written by a save of ours worth hashing.
constexpr qint64 maximumHashedFileBytes = qint64(1024) * 1024 * 1024;

// Accepts exactly 64 lower-case hexadecimal digits, the form key() returns, so a name with "/" or
// ".." fails. document() and remove() test a key with it before the key becomes part of a path.
bool isKey(const QString& name) {
    if (name.size() != 64) {
        return false;
    }
    return std::all_of(name.begin(), name.end(), [](QChar c) {
        return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f');
    });
}

// Counts the files directly in the folder, hidden ones included, without going into subfolders; an
// entry is written flat, so that covers it.
std::int64_t folderBytes(const QString& folder) {
    std::int64_t total = 0;
    QDirIterator files(folder, QDir::Files | QDir::Hidden);
    while (files.hasNext()) {
        files.next();
        total += files.fileInfo().size();
    }
    return total;
}

// The result fits a square of thumbnailSize with its proportions kept: 1280 x 640 becomes 64 x 32,
// and a smaller 32 x 16 is scaled up to 64 x 32 as well.
QByteArray pngOf(const QImage& image) {
    QImage small = image.scaled(DocumentLibrary::thumbnailSize, DocumentLibrary::thumbnailSize,
                                Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return DocumentFolder::encodeImage(small);
}

} // namespace

QString DocumentLibrary::defaultFolder() {
    return LocalPaths::xdgBaseFolder("XDG_DATA_HOME", QStringLiteral(".local/share")) +
           QStringLiteral("/quibbet/documents");
}

QString DocumentLibrary::key(const QByteArray& pngBytes) {
    return QString::fromLatin1(
        QCryptographicHash::hash(pngBytes, QCryptographicHash::Sha256).toHex());
}

DocumentLibrary::DocumentLibrary(QString folder, int maximumDocuments, std::int64_t maximumBytes)
    : folder_(LocalPaths::absolute(folder)), maximumDocuments_(maximumDocuments),
      maximumBytes_(maximumBytes) {}

QString DocumentLibrary::entryFolder(const QString& key) const {
    return LocalPaths::inFolder(folder_, key);
}

void DocumentLibrary::record(const QByteArray& png, const QString& savedPath,
                             const EditableDocument& document, const QImage& image) {
    // Saving the same bytes again gives the same key, so the files of the earlier record are
    // replaced and savedPath becomes that of the latest save.
    const QString entry = entryFolder(key(png));
    if (!PrivateFiles::makeFolder(folder_) || !PrivateFiles::makeFolder(entry)) {
        throw DocumentFormatError(DocumentFormatError::Kind::unwritable,
                                  QStringLiteral("Could not make %1.").arg(entry));
    }
    // The image goes before the document that names it, so a new document file does not refer to
    // an image still to be written.
    DocumentFolder::writeImage(entry, imageFileName, DocumentFolder::encodeImage(image));
    DocumentFolder::writeDocument(entry, document, imageFileName);
    // The thumbnail shows the PNG as it was saved, not the base image passed in `image`.
    PrivateFiles::writeAtomically(LocalPaths::inFolder(entry, thumbnailFileName),
                                  pngOf(QImage::fromData(png, "PNG")));
    const std::string text = nlohmann::json{{"savedPath", savedPath.toStdString()}}.dump();
    // Written last: an entry without it is incomplete and never listed.
    PrivateFiles::writeAtomically(LocalPaths::inFolder(entry, entryFileName),
                                  QByteArrayView(text.data(), qsizetype(text.size())));
    // Runs after the entry file is in place; earlier, the new folder would count as incomplete and
    // be deleted.
    prune();
}

std::optional<DocumentFolder::Loaded> DocumentLibrary::documentForFile(const QString& path) {
    QFile file(LocalPaths::absolute(path));
    // The cheap tests come first: without a library folder there is nothing to match, and the size
    // limit is checked before the bytes are read.
    if (!QDir(folder_).exists() || !file.open(QIODevice::ReadOnly) ||
        file.size() > maximumHashedFileBytes) {
        return std::nullopt;
    }
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // Hashes straight from the open file, so it need not be held in memory whole. A read error
    // gives false, and no lookup is made with a partial hash.
    if (!hash.addData(&file)) {
        return std::nullopt;
    }
    return document(QString::fromLatin1(hash.result().toHex()));
}

std::optional<DocumentFolder::Loaded> DocumentLibrary::document(const QString& key) {
    if (!isKey(key)) {
        return std::nullopt;
    }
    const QString entry = entryFolder(key);
    const QString entryFile = LocalPaths::inFolder(entry, entryFileName);
    if (!QFileInfo::exists(entryFile)) {
        return std::nullopt;
    }
    try {
        // Reading comes before the time stamp, so an entry that fails to read does not count as
        // used. The null times in the call below set the entry file to the current time, which
        // complete() later reads as usedAt.
        DocumentFolder::Loaded loaded = DocumentFolder::read(entry);
        // The use keeps it among the most recent.
        ::utimensat(AT_FDCWD, QFile::encodeName(entryFile).constData(), nullptr, 0);
        return loaded;
    } catch (const DocumentFormatError&) {
        return std::nullopt;
    }
}

std::vector<DocumentLibrary::Entry> DocumentLibrary::recent(int count) const {
    std::vector<Entry> entries = complete();
    // A negative count means no limit. Cutting the list before the loop below means thumbnails are
    // loaded just for the entries returned.
    if (count >= 0 && entries.size() > std::size_t(count)) {
        entries.resize(std::size_t(count));
    }
    for (Entry& item : entries) {
        // A thumbnail that cannot be loaded leaves a null image; the entry is still listed.
        item.thumbnail =
            QImage(LocalPaths::inFolder(entryFolder(item.key), thumbnailFileName), "PNG");
    }
    return entries;
}

std::vector<DocumentLibrary::Entry> DocumentLibrary::complete() const {
    std::vector<Entry> entries;
    const QStringList names = QDir(folder_).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        if (!isKey(name)) {
            continue;
        }
        const QString entry = entryFolder(name);
        QFile file(LocalPaths::inFolder(entry, entryFileName));
        if (!file.open(QIODevice::ReadOnly) || file.size() > maximumEntryBytes) {
            continue;
        }
        const QByteArray text = file.readAll();
        // With exceptions turned off, text that does not parse gives a discarded value, which
        // is_object() rejects, so one bad entry file does not stop the listing.
        const nlohmann::json parsed =
            nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
        if (!parsed.is_object() || !parsed.contains("savedPath") ||
            !parsed["savedPath"].is_string()) {
            continue;
        }
        Entry item{name,
                   QString::fromStdString(parsed["savedPath"].get<std::string>()),
                   QFileInfo(file).lastModified(),
                   {}};
        entries.push_back(std::move(item));
    }
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return a.usedAt > b.usedAt; });
    return entries;
}

void DocumentLibrary::remove(const QString& key) {
    if (isKey(key)) {
        QDir(entryFolder(key)).removeRecursively();
    }
}

void DocumentLibrary::removeAll() {
    QDir(folder_).removeRecursively();
}

void DocumentLibrary::prune() {
    std::vector<Entry> entries = complete();
    // Incomplete entries (a record cut short) go as well.
    const QStringList names = QDir(folder_).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        // complete() also leaves out entries whose entry file is too large or does not parse. The
        // exists test spares those, so this loop deletes key-named folders with no entry file at
        // all.
        if (std::none_of(entries.begin(), entries.end(),
                         [&](const Entry& item) { return item.key == name; }) &&
            isKey(name) &&
            !QFileInfo::exists(LocalPaths::inFolder(entryFolder(name), entryFileName))) {
            QDir(entryFolder(name)).removeRecursively();
        }
    }
    std::int64_t total = 0;
    int kept = 0;
    for (const Entry& item : entries) {
        const std::int64_t bytes = folderBytes(entryFolder(item.key));
        // An entry that does not fit is dropped and the loop goes on, so an older, smaller one may
        // still stay: with a limit of 100 bytes and sizes 60, 50 and 30, newest first, the first
        // and third are kept, 90 in total.
        if (kept < maximumDocuments_ && total + bytes <= maximumBytes_) {
            total += bytes;
            ++kept;
        } else {
            remove(item.key);
        }
    }
}

} // namespace quibbet
