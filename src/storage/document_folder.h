#pragma once

#include "storage/editable_document.h"

#include <QImage>
#include <QString>

#include <cstdint>

namespace quibbet::DocumentFolder {

// A stored document is a folder: the document text under this name and its
// base image, a PNG file the text names, beside it.
inline constexpr const char* documentFileName = "document.json";

// The largest base image read back, as for every image the editor opens:
// 128 Mi pixels, and the file no larger than 1 GiB.
inline constexpr std::int64_t maximumImagePixels = std::int64_t(128) * 1024 * 1024;
inline constexpr std::int64_t maximumImageFileBytes = std::int64_t(1024) * 1024 * 1024;

// The PNG bytes of a base image; throws DocumentFormatError (unwritable)
// when it cannot be encoded.
QByteArray encodeImage(const QImage& image);

// Writes the base image as `imageFileName` in `folder`, atomically.
void writeImage(const QString& folder, const QString& imageFileName, const QByteArray& png);

// Writes the document text naming `imageFileName`, atomically.
void writeDocument(const QString& folder, const EditableDocument& document,
                   const QString& imageFileName);

struct Loaded {
    EditableDocument document;
    QImage image; // as PictureFormat holds it
    QString imageFileName;
};

// Reads a folder written by the two above; throws DocumentFormatError.
Loaded read(const QString& folder);

// Decodes a base image file: a raster PNG within the limits above.
// Throws DocumentFormatError (damaged).
QImage readImage(const QString& path);

} // namespace quibbet::DocumentFolder
