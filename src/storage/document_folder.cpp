/*
 * Keeps an editable document on disk as a folder of two files and loads it back. Encoding the base
 * image is separate from writing it, and writeDocument records the image's file name in the text.
 * read goes the other way: it parses the text first, then follows the name found there to the
 * image, so a text whose image cannot be opened fails as a whole. The functions share no state,
 * and failures here are reported by throwing DocumentFormatError.
 */
#include "storage/document_folder.h"

#include "platform/local_paths.h"
#include "rendering/picture_format.h"
#include "rendering/png_decoder.h"
#include "rendering/png_encoder.h"
#include "storage/document_format.h"
#include "storage/private_files.h"

#include <QFile>
#include <QImageReader>

namespace quibbet::DocumentFolder {

namespace {

[[noreturn]] void damaged() {
    throw DocumentFormatError(DocumentFormatError::Kind::damaged,
                              QString::fromUtf8(DocumentFormat::damagedMessage));
}

// The product is taken in 64 bits because two int sides can overflow an int. 16384 x 8192 is
// exactly 134217728 pixels and passes; one more row does not. An invalid size, which QImageReader
// reports when it cannot tell, fails too.
bool fitsBudget(QSize size) {
    return size.isValid() && std::int64_t(size.width()) * size.height() <= maximumImagePixels;
}

} // namespace

QByteArray encodeImage(const QImage& image) {
    std::optional<QByteArray> png = PngEncoder::encode(image);
    if (!png) {
        throw DocumentFormatError(DocumentFormatError::Kind::unwritable,
                                  QStringLiteral("Could not encode the image."));
    }
    return *std::move(png);
}

// The name is used as given, but fromJson only accepts names that pass isImageFileName, so pass
// one that does.
void writeImage(const QString& folder, const QString& imageFileName, const QByteArray& png) {
    PrivateFiles::writeAtomically(LocalPaths::inFolder(folder, imageFileName), png);
}

void writeDocument(const QString& folder, const EditableDocument& document,
                   const QString& imageFileName) {
    PrivateFiles::writeAtomically(LocalPaths::inFolder(folder, QString::fromUtf8(documentFileName)),
                                  DocumentFormat::toJson(document, imageFileName));
}

QImage readImage(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > maximumImageFileBytes) {
        damaged();
    }
    if (std::optional<QImage> image = PngDecoder::decodeFile(
            file, {.maxPixels = maximumImagePixels, .maxBytes = maximumImageFileBytes})) {
        return *std::move(image);
    }
    // Another kind of PNG than the ones this build writes: Qt's reader, told
    // the format so that nothing but PNG is ever decoded, and held to the
    // same budget before it allocates.
    file.seek(0);
    QImageReader reader(&file, "png");
    reader.setAutoTransform(false);
    // Qt counts this limit in MiB, so 1 GiB becomes 1024.
    reader.setAllocationLimit(int(maximumImageFileBytes / (1024 * 1024)));
    if (!reader.canRead() || !fitsBudget(reader.size())) {
        damaged();
    }
    QImage image = reader.read();
    // The size checked above came from the reader before decoding; the decoded image is measured
    // again.
    if (image.isNull() || !fitsBudget(image.size())) {
        damaged();
    }
    PictureFormat::hold(image);
    if (image.isNull()) {
        damaged();
    }
    return image;
}

Loaded read(const QString& folder) {
    QFile file(LocalPaths::inFolder(folder, QString::fromUtf8(documentFileName)));
    if (!file.open(QIODevice::ReadOnly) || file.size() > DocumentFormat::maximumDocumentBytes) {
        damaged();
    }
    // Asking for one byte over the limit bounds the read even if the file has grown since the size
    // check, and fromJson then refuses the text as too long.
    const QByteArray text = file.read(DocumentFormat::maximumDocumentBytes + 1);
    DocumentFormat::Parsed parsed = DocumentFormat::fromJson(text);
    Loaded loaded{std::move(parsed.document), {}, parsed.imageFileName};
    // fromJson has already refused names with a path separator, so this path stays inside the
    // folder.
    loaded.image = readImage(LocalPaths::inFolder(folder, parsed.imageFileName));
    return loaded;
}

} // namespace quibbet::DocumentFolder
