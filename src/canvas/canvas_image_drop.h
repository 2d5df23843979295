#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>
#include <vector>

class QMimeData;
class QThreadPool;

namespace quibbet {

// What a drag dropped onto the canvas carries, read the way the programs
// Linux users drag from put it into a drag:
//  - promised files: a picture dragged out of a web browser, as image bytes
//    under an image type next to the browser's name data (Firefox), image
//    bytes under any image type but PNG and TIFF, or application/octet-stream
//    bytes that look like an image (Chromium);
//  - file locations: file: URLs in text/uri-list (a file manager), any file;
//  - raw data: image/png, else image/tiff (a screenshot tool, an image editor).
// They are tried in that order, and only the types a kind needs are read:
// asking a drag for a type may mean a round trip to the source program (and
// on Wayland a pipe it may be slow to fill), so a drop never reads every type
// the source offers.
namespace CanvasImageDrop {

// Name of a dropped image whose drag names none.
inline constexpr const char* fallbackName = "Dropped Image";
inline constexpr const char* rawPNGName = "Screenshot.png";
inline constexpr const char* rawTIFFName = "Screenshot.tiff";
inline constexpr const char* promiseFolderPrefix = "Quibbet-Promise-";
// The longest file name the file systems we write to take, in bytes.
inline constexpr qsizetype longestFileNameBytes = 255;

struct PromisedFile {
    QString name; // a safe file name: one path component
    QByteArray bytes;
};

struct RawImage {
    QString name; // rawPNGName or rawTIFFName
    QByteArray bytes;
};

// The files a browser-style drag promises; empty when it promises none.
std::vector<PromisedFile> promisedFiles(const QMimeData& data);
// The local files of the drag's URLs, in order.
std::vector<QString> fileLocations(const QMimeData& data);
std::optional<RawImage> rawImage(const QMimeData& data);

// What a drop carries, read from the drag once: the first of the three
// sources that serves, and nothing of the others.
struct Payload {
    std::vector<PromisedFile> promised;
    std::optional<QString> file;
    std::optional<RawImage> raw;
};
std::optional<Payload> read(const QMimeData& data);

// Whether the canvas may take the drag: any of the three sources. Decided
// from the offered types, the file list and, for octet-stream data only, the
// bytes; meant to be asked once per drag.
bool acceptsImageDrop(const QMimeData& data);

// `name` reduced to one path component that names no folder and fits
// `maxBytes` of UTF-8 (shortened at a character boundary, keeping its
// extension); the fallback name when nothing usable is left.
QString safeFileName(const QString& name, qsizetype maxBytes = longestFileNameBytes);

// Whether the first bytes of `bytes` identify a raster image.
bool sniffsAsImage(const QByteArray& bytes);

// Delivers `files` on `worker` (a pool of one thread, so one file at a
// time, in order): writes each, readable by the user only, into the fresh
// folder `destination` and reads it back. On the main thread `deliver` is called
// with the file's name and bytes (nullopt when writing or reading failed),
// for the first file only, after which the folder is removed.
void receivePromisedFiles(
    QThreadPool& worker, std::vector<PromisedFile> files, const QString& destination,
    std::function<void(const QString& name, const std::optional<QByteArray>& bytes)> deliver);

// A fresh "Quibbet-Promise-<UUID>" path in the temporary folder.
QString newPromiseDestination();
// Makes `destination` as a folder only the user may enter; false on failure.
bool makePromiseFolder(const QString& destination);

} // namespace CanvasImageDrop

} // namespace quibbet
