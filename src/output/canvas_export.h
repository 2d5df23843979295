#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTimeZone>

#include <functional>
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

// "quibbet_<yyyy-MM-dd--HH-mm>_<stem>", the date in `timeZone` with fixed
// (locale-independent) digits; the stem is the source file's last component
// without its last suffix, or "canvas".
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
QByteArray rtfDocument(const QByteArray& png, const QString& note); // throws ClipboardFailure

// Writes B.png and, when there is a note, B.txt under the first free base name
// B of `baseName`, "baseName (2)", "baseName (3)", ...; returns the written
// paths, PNG first. Throws CanvasSaveFailure and then leaves no file of this
// save behind except those the failure names.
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
