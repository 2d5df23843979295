#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTimeZone>

#include <functional>
#include <limits>
#include <memory>
#include <optional>

class QMimeData;

namespace quibbet {

// How an export is named, what the clipboard receives and how files are
// written into the export folder without ever replacing an existing file.
// File locations are absolute local paths.
namespace CanvasExport {

// Writes bytes to a new file at a path; throws on failure. `save` takes one so
// callers can put another writer in place of the exclusive-create default.
using WriteOperation = std::function<void(const QByteArray& bytes, const QString& path)>;

// Names of files in the export folder are at most this many bytes (the limit
// of the usual Linux file systems).
inline constexpr qsizetype fileNameByteLimit = 255;

// The longest generated base name in UTF-8 bytes: room is left for the
// longest name a save can derive from it, the counter " (2147483647)" and the
// extension ".png" or ".txt", so every candidate of the free-name search fits
// fileNameByteLimit.
inline constexpr qsizetype maxGeneratedBaseNameBytes =
    fileNameByteLimit - qsizetype(sizeof(" ()") - 1) -
    qsizetype(std::numeric_limits<int>::digits10 + 1) - qsizetype(sizeof(".png") - 1);

// "quibbet_<yyyy-MM-dd--HH-mm>_<stem>", the date in `timeZone` (UTC when the
// zone is unknown) with fixed (locale-independent) digits; the stem is the
// source file's last component without its last suffix, or "canvas", cut at a
// character boundary so the whole name fits maxGeneratedBaseNameBytes.
QString generatedBaseName(const std::optional<QString>& sourcePath,
                          const QDateTime& at = QDateTime::currentDateTimeUtc(),
                          const QTimeZone& timeZone = QTimeZone::systemTimeZone());

// True when the note holds anything besides Unicode white space and line breaks.
bool hasNote(QStringView note);

// The clipboard item of a copy. With a note: text/rtf, text/html, the note as
// plain text and image/png; without one: image/png plus Qt's image data so
// consumers asking for other image types get one. Throws ClipboardFailure.
std::unique_ptr<QMimeData> clipboardItem(const QByteArray& png, const QString& note);

// The note alone as plain text, exactly as stored.
std::unique_ptr<QMimeData> noteClipboardItem(const QString& note);

// The representations of the rich item, exposed for their consumers' tests.
QString htmlEscaped(const QString& note);
QByteArray htmlDocument(const QByteArray& png, const QString& note);
// The RTF names the desktop's text font family (rtfDocument with a family
// names that one); the picture keeps its pixel size in \picw/\pich and is
// shown at 96 dpi, scaled down to a 6.5-inch text width when wider.
QByteArray rtfDocument(const QByteArray& png, const QString& note); // throws ClipboardFailure
QByteArray rtfDocument(const QByteArray& png, const QString& note, const QString& fontFamily);

// Writes B.png and, when there is a note, B.txt under the first free base name
// B of `baseName`, "baseName (2)", "baseName (3)", ...; returns the written
// paths, PNG first, each the absolute folder, "/" and the file's name. An
// empty base name or one holding "/" or NUL is refused. Throws CanvasSaveFailure and then leaves no
// file of this save behind except those the failure names.
QStringList save(const QByteArray& png, const QString& note, const QString& folder,
                 const QString& baseName, const WriteOperation& write);
QStringList save(const QByteArray& png, const QString& note, const QString& folder,
                 const QString& baseName);

// Creates the file exclusively (mode 0644) and fills it. Throws
// std::system_error when the file cannot be created (nothing was created),
// CanvasSaveFailure when it was created but could not be filled.
void writeWithoutOverwriting(const QByteArray& bytes, const QString& path);

} // namespace CanvasExport
} // namespace quibbet
