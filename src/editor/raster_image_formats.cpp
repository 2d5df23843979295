/*
 * Decides what may be opened, by two independent tests: the format name must be on a fixed list,
 * and the pixel count must stay within pixelBudget. The count comes from a given size or, for GIF
 * and MNG, from the file's first bytes.
 */
#include "editor/raster_image_formats.h"

#include <QImageReader>
#include <QtEndian>

#include <algorithm>
#include <array>

namespace quibbet::RasterImageFormats {

namespace {

// Format names of raster decoders: Qt's own and its image-formats plugins,
// and the usual third-party raster plugins. Absent on purpose: svg, svgz,
// pdf, eps, epsf, epsi, ps, ai, wmf, emf and other vector or page formats.
constexpr std::array rasterFormats = {
    "avif", "bmp", "bw",  "cur",  "dds",  "dib",  "exr",  "gif", "hdr", "heic", "heif",
    "icns", "ico", "j2k", "jfif", "jp2",  "jpe",  "jpeg", "jpg", "jxl", "mng",  "pbm",
    "pcx",  "pgm", "pic", "png",  "pnm",  "ppm",  "psd",  "qoi", "ras", "rgb",  "rgba",
    "sgi",  "tga", "tif", "tiff", "wbmp", "webp", "xbm",  "xpm",
};

} // namespace

// Refuses an invalid QSize, which is -1 x -1. Widening to 64 bits before multiplying matters:
// 65536 x 65536 would overflow int.
bool fitsPixelBudget(QSize size) {
    return size.width() >= 0 && size.height() >= 0 &&
           qint64(size.width()) * size.height() <= pixelBudget;
}

bool headerFitsPixelBudget(QByteArrayView format, QByteArrayView header) {
    const QByteArray name = format.toByteArray().toLower();
    const auto* bytes = reinterpret_cast<const uchar*>(header.data());
    // Stays 0 for other formats and for short or unrecognised headers, which therefore pass.
    qint64 width = 0;
    qint64 height = 0;
    if (name == "gif" && header.size() >= 10 && header.startsWith("GIF")) {
        // A 20000 x 10000 screen gives 200,000,000 pixels, above the budget of 134,217,728, and is
        // refused.
        width = qFromLittleEndian<quint16>(bytes + 6);
        height = qFromLittleEndian<quint16>(bytes + 8);
    } else if (name == "mng" && header.size() >= 24 &&
               header.sliced(0, 8) == QByteArrayView("\x8aMNG\r\n\x1a\n", 8) &&
               header.sliced(12, 4) == QByteArrayView("MHDR")) {
        width = qFromBigEndian<quint32>(bytes + 16);
        height = qFromBigEndian<quint32>(bytes + 20);
    }
    return width * height <= pixelBudget;
}

bool isRaster(QByteArrayView format) {
    const QByteArray name = format.toByteArray().toLower();
    return std::any_of(rasterFormats.begin(), rasterFormats.end(),
                       [&](const char* raster) { return name == raster; });
}

QStringList openableMimeTypes() {
    QStringList types;
    for (const QByteArray& type : QImageReader::supportedMimeTypes()) {
        const QList<QByteArray> formats = QImageReader::imageFormatsForMimeType(type);
        // The empty check is needed because all_of is true for an empty list. One non-raster
        // format excludes the whole type.
        if (!formats.isEmpty() && std::all_of(formats.begin(), formats.end(),
                                              [](const QByteArray& f) { return isRaster(f); }))
            types << QString::fromLatin1(type);
    }
    return types;
}

} // namespace quibbet::RasterImageFormats
