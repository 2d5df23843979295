#pragma once

#include <QByteArray>
#include <QColor>
#include <QString>
#include <QTemporaryDir>

#include <functional>

namespace quibbet::test {

// Runs the Qt event loop until `done` holds or `timeoutMs` passes; returns
// whether `done` held.
bool spinUntil(const std::function<bool()>& done, int timeoutMs = 5000);

// The source tree's root, for tests that read committed files.
QString sourceDir();

// PNG building blocks for fixtures: a big-endian 32-bit value, the CRC-32 of
// PNG chunks, and a whole chunk (length, type, body, CRC; MNG shares it).
QByteArray bigEndian32(quint32 value);
quint32 pngCrc32(const QByteArray& bytes);
QByteArray pngChunk(const QByteArray& type, const QByteArray& body);
// A real PNG of the given size, so readers that decode it have something to
// decode.
QByteArray smallPng(int width = 3, int height = 2, QColor colour = Qt::red);

} // namespace quibbet::test
