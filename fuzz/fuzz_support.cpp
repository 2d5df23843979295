/*
 * Splits raw fuzz input into fields and joins seed fields the same way, builds PNG chunks, escapes
 * text for reports, and manages the folders a target works in. A target calls initialize first,
 * which either returns so that fuzzing can begin or writes the seed corpus and ends the process.
 * Folders from scratchFolder stay owned here by a static list, while callers hold only their
 * paths. Unusable scratch folders end in fail, which aborts.
 */
#include "fuzz_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QtEndian>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace quibbet::fuzz {

quint32 pngCrc32(const char* data, qsizetype size) {
    quint32 crc = 0xFFFFFFFFu;
    for (qsizetype i = 0; i < size; ++i) {
        crc ^= static_cast<quint8>(data[i]);
        // Bit by bit, with no table: 0u - (crc & 1u) is all ones when the low bit is set and zero
        // otherwise, so the polynomial is mixed in only for a set bit.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xFFFFFFFFu;
}

QByteArray bigEndian32(quint32 value) {
    QByteArray bytes(4, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

// The length counts the body alone, but the CRC covers type and body. An empty body with a
// four-byte type gives 12 bytes.
QByteArray pngChunk(const QByteArray& type, const QByteArray& body) {
    const QByteArray typed = type + body;
    return bigEndian32(quint32(body.size())) + typed +
           bigEndian32(pngCrc32(typed.constData(), typed.size()));
}

// There is at least one field, even for empty input, so callers may read the first unchecked. With
// a count of 4, the bytes "a", 0xFF, 0xFF, "b" give "a", an empty field and "b".
std::vector<QByteArray> fields(const std::uint8_t* data, std::size_t size, int count) {
    std::vector<QByteArray> result;
    const auto* bytes = reinterpret_cast<const char*>(data);
    std::size_t start = 0;
    while (static_cast<int>(result.size()) + 1 < count) {
        std::size_t end = start;
        while (end < size && data[end] != 0xFF)
            ++end;
        if (end == size)
            break;
        result.emplace_back(bytes + start, static_cast<qsizetype>(end - start));
        start = end + 1;
    }
    result.emplace_back(bytes + start, static_cast<qsizetype>(size - start));
    return result;
}

QByteArray joinedFields(const std::vector<QByteArray>& parts) {
    QByteArray joined;
    // A flag rather than a test for empty output, so that an empty first part still gets its
    // separator.
    bool first = true;
    for (const QByteArray& part : parts) {
        if (!first)
            joined += '\xFF';
        joined += part;
        first = false;
    }
    return joined;
}

QString shown(const QString& text) {
    QString out;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= 0x20 && u < 0x7F && u != u'\\')
            out += c;
        else
            out += QString::asprintf("\\u%04X", unsigned(u));
    }
    return out;
}

QString shown(const QByteArray& bytes) {
    QString out;
    for (const char byte : bytes) {
        const auto b = static_cast<unsigned char>(byte);
        if (b >= 0x20 && b < 0x7F && b != '\\')
            out += QChar(b);
        else
            out += QString::asprintf("\\x%02X", unsigned(b));
    }
    return out;
}

void fail(const char* rule, const QString& detail) {
    std::fprintf(stderr, "\n== broken rule: %s\n== %s\n", rule, detail.toUtf8().constData());
    std::fflush(stderr);
    std::abort();
}

namespace {

// Destroying a QTemporaryDir deletes its folder, so the list keeps each one alive until static
// destruction.
std::vector<std::unique_ptr<QTemporaryDir>>& scratchFolders() {
    static std::vector<std::unique_ptr<QTemporaryDir>> folders;
    return folders;
}

void writeSeeds(const QString& folder, const std::vector<Seed>& seeds) {
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "cannot make the seed folder %s\n", folder.toUtf8().constData());
        std::exit(1);
    }
    for (const Seed& seed : seeds) {
        QFile file(folder + QLatin1Char('/') + seed.name);
        if (!file.open(QIODevice::WriteOnly) || file.write(seed.bytes) != seed.bytes.size()) {
            std::fprintf(stderr, "cannot write the seed %s\n", seed.name.toUtf8().constData());
            std::exit(1);
        }
    }
    std::exit(0);
}

} // namespace

void initialize(char* program, Application application, std::vector<Seed> (*seeds)()) {
    if (application == Application::gui) {
        // Must precede the constructor below, which picks the platform plugin.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // The application keeps a reference to the count for its whole life.
        static int applicationArgc = 1;
        static char* applicationArgv[] = {program, nullptr};
        static QGuiApplication app(applicationArgc, applicationArgv);
    }
    const QByteArray seedFolder = qgetenv("QUIBBET_FUZZ_WRITE_SEEDS");
    if (!seedFolder.isEmpty())
        writeSeeds(QString::fromLocal8Bit(seedFolder), seeds());
}

QString scratchFolder(const QString& name) {
    auto folder = std::make_unique<QTemporaryDir>(
        QDir::tempPath() + QStringLiteral("/quibbet-fuzz-") + name + QStringLiteral("-XXXXXX"));
    if (!folder->isValid())
        fail("scratch folder", folder->errorString());
    // Canonical, so that paths built inside it compare equal to what the
    // code under test resolves.
    const QString path = QDir(folder->path()).canonicalPath();
    scratchFolders().push_back(std::move(folder));
    return path;
}

QStringList folderEntries(const QString& folder) {
    // System also brings in broken symbolic links, sockets and FIFOs.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

void emptyFolder(const QString& folder) {
    // Joined by hand: QDir takes a name beginning with ":" for a resource.
    for (const QString& entry : folderEntries(folder)) {
        const QString path = folder + QLatin1Char('/') + entry;
        // isDir follows links, so a link to a folder is removed as a file and its target is left
        // alone.
        if (QFileInfo(path).isDir() && !QFileInfo(path).isSymLink())
            QDir(path).removeRecursively();
        else
            QFile::remove(path);
    }
}

} // namespace quibbet::fuzz
