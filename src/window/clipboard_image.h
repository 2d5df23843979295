#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

class QMimeData;

namespace quibbet {

// An image on the clipboard, found the way it is put there: image data under
// image/png, then under the other raster types the decoders read, then one
// local image file named by a file manager's Copy (text/uri-list or
// x-special/gnome-copied-files). Only the first type that serves is read.
namespace ClipboardImage {

inline constexpr const char* pastedImageName = "Pasted Image.png";
inline constexpr const char* noImageMessage =
    QT_TRANSLATE_NOOP("ClipboardImage", "The clipboard holds no image.");

// What the clipboard holds: image bytes with the name they open under, or a
// local file.
struct Content {
    QString name;
    std::optional<QByteArray> bytes;
    std::optional<QString> file;
};

// Whether `formats` (the types a clipboard offers) may hold an image. Only
// the list of types is looked at, never a payload, so asking is cheap even
// when another program owns the clipboard.
bool offersImage(const QStringList& formats);

// The image the clipboard holds; nullopt when none qualifies.
std::optional<Content> read(const QMimeData& data);

// The first local file named in a URI list (one location a line, "#" lines
// are comments) or in GNOME's copied-files list (a "copy" or "cut" line,
// then locations). Anything but a local file: location is skipped.
std::optional<QString> firstLocalFile(const QByteArray& list);

} // namespace ClipboardImage
} // namespace quibbet
