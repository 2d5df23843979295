#pragma once

#include <QByteArray>
#include <QImage>

// PNG files with chunks Qt's writer does not write, made by hand so that the
// benchmarks need no image tool.
namespace quibbet::bench {

// One chunk: length, type, body and CRC.
QByteArray pngChunk(const char* type, const QByteArray& body);
QByteArray bigEndian32(quint32 v);

// Qt's writer's file of `image` with `chunks` put straight after the header.
QByteArray pngWithChunks(const QImage& image, const QByteArray& chunks);

// gAMA 1/2.2 and the sRGB chromaticities, as image tools write them.
QByteArray gammaAndChromaticities();

// `image` as ImageMagick writes an RGB PNG: gamma and chromaticities, a
// background colour, a time and its date text chunks.
QByteArray imageMagickStylePng(const QImage& image);

} // namespace quibbet::bench
