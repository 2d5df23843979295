// Export names: the base name made from a source file's name and a time zone,
// a base name handed in by a caller, and the free-name search among files
// already in the export folder. Every file a save writes must be a new file
// directly inside the folder. The input's fields (fuzz_support.h) are the
// source path, the time zone's id, the explicit base name and the names
// already taken in the folder, separated by "/".

#include "fuzz_support.h"

#include "output/canvas_export.h"
#include "output/canvas_save_failure.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <fcntl.h>
#include <unistd.h>

namespace quibbet {
namespace {

// Linux's limit on one file name, in bytes.
constexpr qsizetype nameMax = 255;

QString exportFolder;
QString workingFolder;
const QByteArray png = fuzz::literalBytes("\x89PNG\r\n\x1a\n") + QByteArray("fuzz image");
const QDateTime instant(QDate(2026, 3, 5), QTime(14, 7, 59), QTimeZone::utc());

bool isSingleName(const QString& name) {
    return !name.isEmpty() && name != QStringLiteral(".") && name != QStringLiteral("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QChar(u'\0'));
}

// Makes the files a save has to step around, joining the path by hand.
QStringList takeNames(const QString& names) {
    QStringList taken;
    for (const QString& name : names.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (taken.size() == 8 || !isSingleName(name) || name.toUtf8().size() > nameMax)
            continue;
        const QByteArray path = QFile::encodeName(exportFolder + QLatin1Char('/') + name);
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0) {
            ::close(fd);
            taken << name;
        }
    }
    return taken;
}

// The file name a save may use for `baseName`: the name itself or the name
// with " (N)", then the extension.
bool isCandidateFile(const QString& fileName, const QString& baseName) {
    static const QRegularExpression tail(
        QStringLiteral("\\A(?: \\([2-9][0-9]*\\))?\\.(?:png|txt)\\z"));
    return fileName.startsWith(baseName) && tail.match(fileName.mid(baseName.size())).hasMatch();
}

void checkInside(const QString& path, const QString& baseName) {
    const QString prefix = exportFolder + QLatin1Char('/');
    QUIBBET_FUZZ_CHECK(path.startsWith(prefix),
                       fuzz::shown(path) + QStringLiteral(" is not inside ") + exportFolder);
    const QString fileName = path.mid(prefix.size());
    QUIBBET_FUZZ_CHECK(isSingleName(fileName) && isCandidateFile(fileName, baseName),
                       fuzz::shown(path) + QStringLiteral(" for the base name ") +
                           fuzz::shown(baseName));
}

// Saves under `baseName`; the written paths, or nothing when the save failed.
std::optional<QStringList> save(const QString& baseName) {
    const auto write = [&](const QByteArray& bytes, const QString& path) {
        checkInside(path, baseName);
        CanvasExport::writeWithoutOverwriting(bytes, path);
    };
    try {
        return CanvasExport::save(png, QStringLiteral("note"), exportFolder, baseName, write);
    } catch (const CanvasSaveFailure& failure) {
        QUIBBET_FUZZ_CHECK(failure.remainingFiles().isEmpty(), failure.errorDescription());
        return std::nullopt;
    }
}

void checkSaved(const QStringList& written, const QString& baseName, const QStringList& taken) {
    QUIBBET_FUZZ_CHECK(written.size() == 2 && written[0].endsWith(QStringLiteral(".png")) &&
                           written[1].endsWith(QStringLiteral(".txt")) &&
                           written[0].chopped(4) == written[1].chopped(4),
                       fuzz::shown(written.join(QLatin1Char('|'))));
    for (const QString& path : written) {
        checkInside(path, baseName);
        QUIBBET_FUZZ_CHECK(!taken.contains(QFileInfo(path).fileName()),
                           fuzz::shown(path) + QStringLiteral(" was taken"));
    }
    QFile image(written[0]);
    QUIBBET_FUZZ_CHECK(image.open(QIODevice::ReadOnly) && image.readAll() == png,
                       fuzz::shown(written[0]));
    for (const QString& name : taken)
        QUIBBET_FUZZ_CHECK(QFileInfo(exportFolder + QLatin1Char('/') + name).size() == 0,
                           fuzz::shown(name) + QStringLiteral(" was overwritten"));
}

void checkGeneratedName(const QString& baseName, const QString& source, const QTimeZone& zone) {
    static const QRegularExpression shape(
        QStringLiteral("\\Aquibbet_(\\d{4})-(\\d\\d)-(\\d\\d)--(\\d\\d)-(\\d\\d)_(.+)\\z"),
        QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = shape.match(baseName);
    QUIBBET_FUZZ_CHECK(match.hasMatch(), fuzz::shown(baseName));
    const QDate date(match.captured(1).toInt(), match.captured(2).toInt(),
                     match.captured(3).toInt());
    QUIBBET_FUZZ_CHECK(date.isValid() && match.captured(4).toInt() < 24 &&
                           match.captured(5).toInt() < 60,
                       fuzz::shown(baseName));
    // A zone the system does not know falls back to UTC.
    if (!zone.isValid())
        QUIBBET_FUZZ_CHECK(baseName.startsWith(QStringLiteral("quibbet_2026-03-05--14-07_")),
                           fuzz::shown(baseName));
    // The name, its extension included, must fit the file system; the stem
    // gives way, never the date.
    QUIBBET_FUZZ_CHECK(baseName.toUtf8().size() + 4 <= nameMax,
                       fuzz::shown(source) + QStringLiteral(" gave a name of ") +
                           QString::number(baseName.toUtf8().size()) + QStringLiteral(" bytes"));
}

void check(const std::vector<QByteArray>& fields) {
    const QString source = QString::fromUtf8(fields[0]);
    const QByteArray zoneID = fields.size() > 1 ? fields[1] : QByteArray();
    const QTimeZone zone = zoneID.isEmpty() ? QTimeZone::utc() : QTimeZone(zoneID);
    const QStringList taken =
        takeNames(fields.size() > 3 ? QString::fromUtf8(fields[3]) : QString());

    const QString generated = CanvasExport::generatedBaseName(source, instant, zone);
    checkGeneratedName(generated, source, zone);
    // A source path read from the disk holds no NUL; any other generated name
    // must save.
    if (!source.contains(QChar(u'\0'))) {
        const std::optional<QStringList> written = save(generated);
        QUIBBET_FUZZ_CHECK(written, fuzz::shown(generated) + QStringLiteral(" did not save"));
        checkSaved(*written, generated, taken);
    }

    if (fields.size() > 2) {
        const QString baseName = QString::fromUtf8(fields[2]);
        const bool valid = !baseName.isEmpty() && !baseName.contains(QLatin1Char('/')) &&
                           !baseName.contains(QChar(u'\0'));
        const std::optional<QStringList> written = save(baseName);
        if (!valid)
            QUIBBET_FUZZ_CHECK(!written, fuzz::shown(baseName) + QStringLiteral(" was saved"));
        else if (baseName.toUtf8().size() <= 200)
            QUIBBET_FUZZ_CHECK(written, fuzz::shown(baseName) + QStringLiteral(" did not save"));
        if (written)
            checkSaved(*written, baseName, taken);
    }

    QUIBBET_FUZZ_CHECK(fuzz::folderEntries(workingFolder).isEmpty(),
                       QStringLiteral("files were written to the working folder: ") +
                           fuzz::shown(fuzz::folderEntries(workingFolder).join(QLatin1Char('|'))));
    fuzz::emptyFolder(exportFolder);
}

std::vector<fuzz::Seed> seeds() {
    const QByteArray longStem = QByteArray(230, 'x');
    const QByteArray longWideStem = QString(120, QChar(0x00E9)).toUtf8();
    const std::vector<QByteArray> inputs[] = {
        {"/home/me/Shot.png", "", "", ""},
        {"/home/me/Shot.png", "Europe/Berlin", "Report", "Report.png/Report (2).txt"},
        {"/x/a.png", "Foo/Bar", ":secret", ""},
        {"/x/:res.png", "", ":res", ":res.png"},
        {"/x/~home.png", "", "~", ""},
        {"/x/-rf.png", "", "-rf", ""},
        {"/x/.hidden.png", "", ".", ""},
        {"/x/..png", "", "..", ".png"},
        {"/x/" + longStem + ".png", "", longStem, ""},
        {"/x/" + longWideStem + ".png", "", longWideStem, ""},
        {"/x/a.png", "UTC+05:30", "", ""},
        {"/x/a.png", "", "a/b", ""},
        {"/x/a.png", "", fuzz::literalBytes("a\0b"), ""},
        {"/x/a\\b.png", "", "a\\b", ""},
    };
    std::vector<fuzz::Seed> result;
    int n = 0;
    for (const auto& input : inputs)
        result.push_back({QStringLiteral("names-%1").arg(++n), fuzz::joinedFields(input)});
    return result;
}

} // namespace
} // namespace quibbet

extern "C" int LLVMFuzzerInitialize(int*, char*** argv) {
    quibbet::fuzz::initialize((*argv)[0], quibbet::fuzz::Application::none, quibbet::seeds);
    quibbet::exportFolder = quibbet::fuzz::scratchFolder(QStringLiteral("exports"));
    // Anything written relative to the working folder lands here and shows.
    quibbet::workingFolder = quibbet::fuzz::scratchFolder(QStringLiteral("cwd"));
    if (::chdir(QFile::encodeName(quibbet::workingFolder).constData()) != 0)
        quibbet::fuzz::fail("cannot enter the working folder", quibbet::workingFolder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    quibbet::check(quibbet::fuzz::fields(data, size, 4));
    return 0;
}
