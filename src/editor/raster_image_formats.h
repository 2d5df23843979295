#pragma once

#include <QByteArrayView>
#include <QSize>
#include <QStringList>

namespace quibbet {

// Which images the editor opens: raster formats only, within a pixel budget.
namespace RasterImageFormats {

// The largest image opened, in pixels: 128 Mi, so a 16384 x 8192 panorama
// still opens. The decoded bitmap (32-bit pixels) then takes 512 MiB, and
// rendering and export need a few such buffers at most.
inline constexpr qint64 pixelBudget = qint64(128) * 1024 * 1024;

bool fitsPixelBudget(QSize size);

// How many leading bytes of a file headerFitsPixelBudget reads.
inline constexpr qsizetype headerBytes = 24;

// False when the file's first bytes, for a decoder of `format`, state a
// canvas larger than the budget that the decoder's size() does not report:
// a GIF's logical screen (size() gives the first frame, yet the whole screen
// is decoded) and an MNG's frame (size() gives nothing). True otherwise.
bool headerFitsPixelBudget(QByteArrayView format, QByteArrayView header);

// True for a decoder format name (as QImageReader::format() gives it) that
// holds only pixels. Vector and document formats (SVG, PDF, PostScript, ...)
// can pull other local files into the canvas and draw at any size, so they
// never count, even when a plugin for them is installed; so does any format
// not known to be raster, which keeps a newly installed plugin from widening
// what opens.
bool isRaster(QByteArrayView format);

// The MIME types of the installed decoders that are raster formats, for the
// open panel.
QStringList openableMimeTypes();

} // namespace RasterImageFormats
} // namespace quibbet
