#pragma once

// What the fuzz targets share: how an input splits into fields, how a broken
// rule stops the run, the Qt application some targets need, and the seed
// corpus every target writes for scripts/fuzz.sh.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace quibbet::fuzz {

// Fields of one input are separated by 0xFF, a byte that never occurs in
// UTF-8, so a text field can still hold every character; the last of `count`
// fields takes the rest of the input, separators included. Fewer separators
// give fewer fields.
std::vector<QByteArray> fields(const std::uint8_t* data, std::size_t size, int count);
QByteArray joinedFields(const std::vector<QByteArray>& parts);

// A string literal's bytes, NULs included.
template <std::size_t N> QByteArray literalBytes(const char (&text)[N]) {
    return QByteArray(text, static_cast<qsizetype>(N - 1));
}

// Reports the broken rule with the details and aborts, so libFuzzer keeps the
// input that broke it.
[[noreturn]] void fail(const char* rule, const QString& detail = {});

#define QUIBBET_FUZZ_CHECK(condition, detail)                                                      \
    do {                                                                                           \
        if (!(condition))                                                                          \
            ::quibbet::fuzz::fail(#condition, (detail));                                           \
    } while (false)

// Text for a failure report: printable ASCII as it is, everything else
// escaped, so a report never carries control characters to the terminal.
QString shown(const QString& text);
QString shown(const QByteArray& bytes);

// PNG building blocks for seeds and for inputs made valid: the CRC-32 of
// PNG chunks, a big-endian 32-bit value, and a whole chunk (length, type,
// body, CRC).
quint32 pngCrc32(const char* data, qsizetype size);
QByteArray bigEndian32(quint32 value);
QByteArray pngChunk(const QByteArray& type, const QByteArray& body);

struct Seed {
    QString name;
    QByteArray bytes;
};

enum class Application { none, gui };

// Called from each target's LLVMFuzzerInitialize with argv[0]. Makes a
// QGuiApplication on the offscreen platform when asked; then, when
// QUIBBET_FUZZ_WRITE_SEEDS names a folder, writes `seeds()` there and ends the
// process.
void initialize(char* program, Application application, std::vector<Seed> (*seeds)());

// A folder of the system's temporary folder, removed when the process ends.
QString scratchFolder(const QString& name);

// Every entry of a folder (hidden ones included), for checks that nothing was
// written where it should not be.
QStringList folderEntries(const QString& folder);
// Removes every entry of a folder, keeping the folder.
void emptyFolder(const QString& folder);

} // namespace quibbet::fuzz
