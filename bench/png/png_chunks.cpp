/*
 * Encodes an image with Qt's writer in memory, then splices hand-built chunks into the result.
 * Chunk bodies are assembled as byte strings, and pngChunk frames each one with its length and
 * CRC. pngWithChunks inserts the joined run as given, so its order is the caller's.
 */
#include "png_chunks.h"

#include <QBuffer>
#include <QImageWriter>

#include <array>

namespace quibbet::bench {

namespace {

quint32 crc32(const QByteArray& bytes) {
    static const auto table = [] {
        std::array<quint32, 256> t{};
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            for (int k = 0; k < 8; ++k) {
                c = c & 1 ? 0xedb88320u ^ (c >> 1) : c >> 1;
            }
            t[n] = c;
        }
        return t;
    }();
    quint32 c = 0xffffffffu;
    for (const char byte : bytes) {
        c = table[(c ^ quint8(byte)) & 0xff] ^ (c >> 8);
    }
    return c ^ 0xffffffffu;
}

} // namespace

// Shifting gives the same bytes whatever the host's byte order.
QByteArray bigEndian32(quint32 v) {
    const char bytes[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    return {bytes, 4};
}

QByteArray pngChunk(const char* type, const QByteArray& body) {
    // The CRC covers type and body but not the length, so these two are joined first.
    const QByteArray typed = QByteArray(type) + body;
    return bigEndian32(quint32(body.size())) + typed + bigEndian32(crc32(typed));
}

QByteArray pngWithChunks(const QImage& image, const QByteArray& chunks) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "png").write(image);
    // The signature takes 8 bytes and IHDR 25 (length 4, type 4, body 13, CRC 4), so the chunks
    // start at offset 33.
    return bytes.insert(8 + 25, chunks);
}

QByteArray gammaAndChromaticities() {
    QByteArray points;
    for (const quint32 v : {31270u, 32900u, 64000u, 33000u, 30000u, 60000u, 15000u, 6000u}) {
        points += bigEndian32(v);
    }
    return pngChunk("gAMA", bigEndian32(45455)) + pngChunk("cHRM", points);
}

QByteArray imageMagickStylePng(const QImage& image) {
    QByteArray time;
    // The year needs two bytes, high one first: 2027 gives 7 and 235.
    for (const int v : {2027 >> 8, 2027 & 0xff, 1, 4, 9, 30, 0}) {
        time += char(v);
    }
    // The bKGD body starts with a zero byte, so its length of 6 is passed explicitly; otherwise
    // the string would end there.
    const QByteArray chunks =
        gammaAndChromaticities() + pngChunk("bKGD", QByteArray("\0\xff\0\xff\0\xff", 6)) +
        pngChunk("tIME", time) +
        pngChunk("tEXt", QByteArray("date:create") + '\0' + "2027-01-04T09:30:00+00:00") +
        pngChunk("tEXt", QByteArray("date:modify") + '\0' + "2027-01-04T09:30:00+00:00");
    return pngWithChunks(image, chunks);
}

} // namespace quibbet::bench
