/*
 * Turns the arguments into a Result that either carries an exit status with a text to print or
 * says what to open. parse() settles parser errors first, then help, version and the rule of one
 * image source, and only then looks at the named file or reads standard input. Failures come back
 * as a Result from failure(), and nothing is written to the streams until print() is called.
 */
#include "shell/command_line.h"

#include "platform/build_info.h"
#include "platform/local_paths.h"

#include <QBuffer>
#include <QCommandLineParser>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <algorithm>
#include <cstdio>

#include <unistd.h>

namespace quibbet::CommandLine {

namespace {

constexpr const char* programName = "quibbet";
// The most asked for in one read, so memory grows with the data that arrives and not with the
// limit.
constexpr qint64 readChunkBytes = 64 * 1024;

Result failure(const QString& message) {
    Result result;
    result.exitStatus = usageErrorStatus;
    result.error = QStringLiteral("%1: %2\n").arg(QLatin1String(programName), message);
    return result;
}

QString versionText() {
    return QStringLiteral("%1 %2 (%3)\n")
        .arg(QLatin1String(build::applicationName), QLatin1String(build::version),
             QLatin1String(build::buildNumber));
}

// Qt names the program after argv[0], which is a full path when a launcher
// starts us; the usage line always says "quibbet".
QString helpText(const QCommandLineParser& parser) {
    QString text = parser.helpText();
    const qsizetype lineEnd = text.indexOf(QLatin1Char('\n'));
    const QString usage = QStringLiteral("Usage: ");
    // Only a first line of the expected shape is changed: "Usage: /usr/bin/quibbet [options]"
    // becomes "Usage: quibbet [options]". Any other text is returned as it is.
    if (text.startsWith(usage) && lineEnd > 0) {
        const qsizetype programEnd = text.indexOf(QLatin1Char(' '), usage.size());
        // The space must lie on the usage line itself; otherwise the replacement would swallow the
        // line break and part of the next line.
        if (programEnd > 0 && programEnd < lineEnd) {
            text.replace(usage.size(), programEnd - usage.size(), QLatin1String(programName));
        }
    }
    return text;
}

// Reads at most `limit` bytes; absent when more arrive.
std::optional<QByteArray> readBounded(QIODevice& device, qint64 limit) {
    QByteArray data;
    // A device that was never opened is not readable, so the loop is skipped and the result is
    // empty data, not an absent value.
    while (device.isReadable()) {
        // Asks for up to one byte past the limit, which tells data that just fits from data that
        // is too long. With a limit of 100 and 100 bytes held, one more byte is wanted: if it
        // arrives, the size is 101 and the input is refused. The size never exceeds the limit
        // here, so at least one byte is wanted.
        const qint64 wanted = std::min(readChunkBytes, limit + 1 - data.size());
        const QByteArray chunk = device.read(wanted);
        if (chunk.isEmpty()) {
            return data;
        }
        data += chunk;
        if (data.size() > limit) {
            return std::nullopt;
        }
    }
    return data;
}

// Tests the size in bytes first, then the format, the pixel count and the header's soundness, so
// that each refusal has its own message. The bytes are handed on still encoded.
Result readStandardInput(QIODevice& input, qint64 byteLimit) {
    const QString notAnImage =
        QStringLiteral("the data on standard input is not an image Quibbet can open.");
    const std::optional<QByteArray> data = readBounded(input, byteLimit);
    if (!data) {
        return failure(QStringLiteral("the data on standard input is larger than %1 MiB, more "
                                      "than any image Quibbet opens.")
                           .arg(byteLimit / (1024 * 1024)));
    }
    if (data->isEmpty()) {
        return failure(QStringLiteral("no image arrived on standard input."));
    }
    // Only a look at the header: the editor decodes the image itself, under
    // its allocation limit, once the window is up.
    QBuffer buffer;
    // The reader works on this buffer through a pointer, so the buffer is declared first and
    // outlives it.
    buffer.setData(*data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The buffer has no file name to go by, so the format comes from the content alone.
    const QByteArray format = reader.format();
    if (format.isEmpty() || !RasterImageFormats::isRaster(format)) {
        return failure(notAnImage);
    }
    // Data shorter than headerBytes is taken whole, since first() must not be asked for more than
    // there is.
    const QByteArrayView header =
        QByteArrayView(*data).first(std::min(data->size(), RasterImageFormats::headerBytes));
    const QSize size = reader.size();
    // The pixel budget is tested twice: on the raw header bytes, and on the reader's size where it
    // can tell one. An invalid size passes this test and is dealt with below.
    if (!RasterImageFormats::headerFitsPixelBudget(format, header) ||
        (size.isValid() && !RasterImageFormats::fitsPixelBudget(size))) {
        return failure(QStringLiteral("the image on standard input has more pixels than "
                                      "Quibbet opens."));
    }
    // A decoder that tells sizes but cannot tell this one found the header
    // damaged.
    if (!size.isValid() && reader.supportsOption(QImageIOHandler::Size)) {
        return failure(notAnImage);
    }
    Result result;
    result.standardInputImage = *data;
    return result;
}

// Messages quote the argument as it was typed, while the result carries the absolute path. Whether
// the file holds an image is not tested here. A symbolic link whose target is gone counts as
// missing, because exists() follows links.
Result openFile(const QString& argument) {
    const QString path = LocalPaths::absolute(argument);
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists()) {
        return failure(QStringLiteral("cannot open '%1': no such file.").arg(argument));
    }
    if (info.isDir()) {
        return failure(
            QStringLiteral("cannot open '%1': it is a folder, not an image file.").arg(argument));
    }
    Result result;
    result.file = path;
    return result;
}

} // namespace

Result parse(const QStringList& arguments, QIODevice& standardInput, qint64 byteLimit) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Annotate an image with arrows, text, blur "
                                                    "and stickers."));
    // Not addHelpOption(): its --help-all lists Qt's own options, which this
    // parser does not take.
    const QCommandLineOption helpOption({QStringLiteral("h"), QStringLiteral("help")},
                                        QStringLiteral("Displays this help."));
    parser.addOption(helpOption);
    const QCommandLineOption versionOption = parser.addVersionOption();
    const QCommandLineOption clipboardOption(QStringLiteral("clipboard"),
                                             QStringLiteral("Opens the image on the clipboard."));
    parser.addOption(clipboardOption);
    const QCommandLineOption captureOption(QStringLiteral("capture"),
                                           QStringLiteral("Takes a screenshot and opens it."));
    parser.addOption(captureOption);
    const QCommandLineOption hiddenOption(
        QStringLiteral("hidden"),
        QStringLiteral("Starts without a window when a tray icon can be shown, as at login."));
    parser.addOption(hiddenOption);
    parser.addPositionalArgument(QStringLiteral("file"),
                                 QStringLiteral("The image to open, or - to read an image from "
                                                "standard input."),
                                 QStringLiteral("[FILE]"));
    // parse() only reports an error, whereas the parser's process() would print it and end the
    // process itself.
    if (!parser.parse(arguments)) {
        return failure(QStringLiteral("%1\nTry 'quibbet --help' for more information.")
                           .arg(parser.errorText()));
    }
    // Help and version are answered before the image sources are counted, so `quibbet --help a.png
    // --capture` prints the help instead of an error.
    if (parser.isSet(helpOption)) {
        Result result;
        result.exitStatus = 0;
        result.output = helpText(parser);
        return result;
    }
    if (parser.isSet(versionOption)) {
        Result result;
        result.exitStatus = 0;
        result.output = versionText();
        return result;
    }
    const QStringList files = parser.positionalArguments();
    const bool clipboard = parser.isSet(clipboardOption);
    const bool capture = parser.isSet(captureOption);
    // All FILE arguments together count as one source: "a.png b.png" adds up to 1 and passes,
    // while "a.png --clipboard" adds up to 2 and is refused.
    if (int(clipboard) + int(capture) + int(!files.isEmpty()) > 1) {
        return failure(QStringLiteral("open one image at a time: a FILE, --clipboard or "
                                      "--capture.\nTry 'quibbet --help' for more information."));
    }
    if (files.isEmpty()) {
        Result result;
        result.clipboard = clipboard;
        result.capture = capture;
        // A request that needs a window overrides --hidden without an error. The FILE branch below
        // leaves `hidden` at false for the same effect.
        result.hidden = parser.isSet(hiddenOption) && !clipboard && !capture;
        return result;
    }
    // Like a launcher handing over several files: the first one opens, and
    // the status names the others.
    Result result = files.first() == QStringLiteral("-")
                        ? readStandardInput(standardInput, byteLimit)
                        : openFile(files.first());
    // After a failure the other names do not matter, since the process ends with the error.
    if (!result.exitStatus) {
        for (const QString& other : files.mid(1)) {
            // An argument with a trailing slash, such as "pics/", has an empty file name and is
            // left out.
            const QString name = QFileInfo(other).fileName();
            if (!name.isEmpty()) {
                result.notOpened << name;
            }
        }
    }
    return result;
}

Result parse(const QStringList& arguments) {
    QFile input;
    // A terminal, or a standard input that cannot be opened, reads as empty:
    // `quibbet -` typed without a pipe reports that no image arrived instead
    // of waiting for the keyboard.
    if (!::isatty(STDIN_FILENO)) {
        // QFile does not own a descriptor opened this way, so standard input stays open when
        // `input` goes.
        static_cast<void>(input.open(STDIN_FILENO, QIODevice::ReadOnly | QIODevice::Unbuffered));
    }
    return parse(arguments, input);
}

// Texts are written as they stand, in the locale's encoding; failure() and versionText() have
// already added the final newline. A result that opens something has both texts empty and prints
// nothing.
void print(const Result& result) {
    if (!result.output.isEmpty()) {
        std::fputs(result.output.toLocal8Bit().constData(), stdout);
        std::fflush(stdout);
    }
    if (!result.error.isEmpty()) {
        std::fputs(result.error.toLocal8Bit().constData(), stderr);
        std::fflush(stderr);
    }
}

} // namespace quibbet::CommandLine
