#pragma once

#include "editor/editor_model.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

class QClipboard;
class QMimeData;

namespace quibbet {

// An image on the clipboard, found the way it is put there: image data under
// image/png, then under the other raster types the decoders read, then one
// local image file named by a file manager's Copy (text/uri-list or
// x-special/gnome-copied-files). Only the first type that serves is read.
// Image data from another program is read on the open's worker (over a
// connection of its own on X11, through a pipe on Wayland), so that a large
// picture does not hold the window while it arrives.
namespace ClipboardImage {

inline constexpr const char* pastedImageName = "Pasted Image.png";
inline constexpr const char* noImageMessage =
    QT_TRANSLATE_NOOP("ClipboardImage", "The clipboard holds no image.");
inline constexpr const char* ownerSilentMessage =
    QT_TRANSLATE_NOOP("ClipboardImage", "The program holding the clipboard did not answer.");
inline constexpr const char* unreadableMessage =
    QT_TRANSLATE_NOOP("ClipboardImage", "The clipboard could not be read.");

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

// Image data to be read on the open's worker: when another program owns
// the clipboard and offers an image type, on X11 or Wayland. `name` is what
// the first type opens under; `fetch` gives the bytes (on X11 of the first
// type that serves, on Wayland of the first type, already asked for), or the
// message to show ("The clipboard holds no image." when none served).
// Nullopt where read() serves: other platforms, our own copy, a clipboard
// that offers only files.
struct Transfer {
    QString name;
    EditorModel::ImageFetch fetch;
};
std::optional<Transfer> transfer(const QClipboard& clipboard);

// The first local file named in a URI list (one location a line, "#" lines
// are comments) or in GNOME's copied-files list (a "copy" or "cut" line,
// then locations). Anything but a local file: location is skipped.
std::optional<QString> firstLocalFile(const QByteArray& list);

} // namespace ClipboardImage
} // namespace quibbet
