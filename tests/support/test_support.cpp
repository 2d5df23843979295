/*
 * Gives the tests an event-loop wait, the source tree's path and hand-made PNG data. pngChunk()
 * joins the length and checksum helpers into one chunk, while smallPng() lets Qt encode a whole
 * picture.
 */
#include "support/test_support.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QImage>
#include <QThread>
#include <QtEndian>

namespace quibbet::test {

bool spinUntil(const std::function<bool()>& done, int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        // The condition is checked before the deadline, so it is tested at least once even with a
        // timeout of 0.
        if (deadline.hasExpired()) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}

QString sourceDir() {
    const QByteArray fromEnv = qgetenv("QUIBBET_SOURCE_DIR");
    return fromEnv.isEmpty() ? QStringLiteral(QUIBBET_SOURCE_DIR_DEFAULT)
                             : QString::fromLocal8Bit(fromEnv);
}

QByteArray bigEndian32(quint32 value) {
    QByteArray bytes(4, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

quint32 pngCrc32(const QByteArray& bytes) {
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        crc ^= static_cast<quint8>(byte);
        for (int bit = 0; bit < 8; ++bit) {
            // The subtraction gives all ones when the low bit is set and 0 otherwise, so the
            // polynomial is applied only for a set bit.
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    return crc ^ 0xFFFFFFFFu;
}

QByteArray pngChunk(const QByteArray& type, const QByteArray& body) {
    // The length counts the body alone, but the CRC covers type and body. An empty body therefore
    // gives 12 bytes.
    return bigEndian32(quint32(body.size())) + type + body + bigEndian32(pngCrc32(type + body));
}

QByteArray smallPng(int width, int height, QColor colour) {
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace quibbet::test
