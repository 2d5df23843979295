#pragma once

#include "editor/raster_image_formats.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

class QIODevice;

namespace quibbet {

// `quibbet [FILE]`, `quibbet -` (an image piped in on standard input),
// `--clipboard` (the clipboard's image), `--capture` (a new screenshot),
// `--hidden` (start without a window where a tray icon exists, as at login),
// `--help` and `--version`. Parsing never exits the process and needs no
// application object; main() prints the texts and exits when asked to.
namespace CommandLine {

// The name an image read from standard input opens under, as a dropped image.
inline constexpr const char* standardInputImageName = "Screenshot.png";

// The most bytes read from standard input: as many as the largest decoded
// bitmap the editor accepts (32-bit pixels), which no encoded image of an
// allowed size comes near.
inline constexpr qint64 standardInputByteLimit = RasterImageFormats::pixelBudget * 4;

// Exit status for a command line that cannot be carried out.
inline constexpr int usageErrorStatus = 2;

struct Result {
    // Set when the process ends without a window: 0 after --help or
    // --version, usageErrorStatus when the command line cannot be carried out.
    std::optional<int> exitStatus;
    // Printed to standard output before exiting (help, version).
    QString output;
    // Printed to standard error before exiting (what went wrong).
    QString error;
    // The image file to open: an absolute path to an existing file.
    std::optional<QString> file;
    // Image bytes read from standard input, to open as a dropped image named
    // standardInputImageName.
    std::optional<QByteArray> standardInputImage;
    // Open the clipboard's image, or take a screenshot and open it.
    bool clipboard = false;
    bool capture = false;
    // Start without a window (launch at login); only with nothing to open.
    bool hidden = false;
    // The names of further files on the command line, which do not open.
    QStringList notOpened;
};

// `arguments` starts with the program, as QCoreApplication::arguments() does.
// Only the first FILE opens; the names of the rest are kept for the status. `standardInput` is read
// (up to `byteLimit`) only for "-".
Result parse(const QStringList& arguments, QIODevice& standardInput,
             qint64 byteLimit = standardInputByteLimit);
// The same with the process's standard input.
Result parse(const QStringList& arguments);

// Writes the result's output and error texts to the process's streams.
void print(const Result& result);

} // namespace CommandLine
} // namespace quibbet
