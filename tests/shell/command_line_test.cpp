/*
 * Tests the reading of the command line in this process, through a table of cases, and then
 * through a helper process with a real pipe. A case gives arguments, input bytes and a byte limit,
 * and one parameterised test compares the outcome with it. The fixture fills a temporary folder
 * with images, makes it the current one so that relative paths resolve there, and puts the old one
 * back. Small builders supply a valid PNG and bare headers, so pixel limits can be tested without
 * large data.
 */
#include "shell/command_line.h"

#include "app_process.h"
#include "platform/build_info.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

namespace quibbet {
namespace {

// Gives the same bytes at each call, which the limit cases rely on: one call supplies the input
// and another the size it is measured against.
QByteArray pngBytes() {
    QImage image(12, 8, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A BMP header of `width` x `height` pixels.
QByteArray bmpHeader(qint32 width, qint32 height) {
    // A 14-byte file header and a 40-byte info header, with no pixels after them. A reader can
    // judge only by the size the header claims, and the test needs no memory for the image it
    // describes. Fields not set below stay zero.
    QByteArray header(54, '\0');
    auto* data = reinterpret_cast<uchar*>(header.data());
    header[0] = 'B';
    header[1] = 'M';
    // Written little-endian at fixed offsets whatever the byte order of the machine: the pixel
    // data would start at byte 54, then come the info header's own size, the width and height, one
    // plane and 24 bits a pixel.
    qToLittleEndian<quint32>(54, data + 10);
    qToLittleEndian<quint32>(40, data + 14);
    qToLittleEndian<qint32>(width, data + 18);
    qToLittleEndian<qint32>(height, data + 22);
    qToLittleEndian<quint16>(1, data + 26);
    qToLittleEndian<quint16>(24, data + 28);
    return header;
}

// A GIF whose logical screen is 65535 x 65535 pixels.
QByteArray oversizedGifHeader() {
    // The length is given because the text holds zero bytes, at which a plain C string would end:
    // 6 for the signature, 4 for the two sizes and 3 zeros make 13.
    return QByteArray("GIF89a\xff\xff\xff\xff\x00\x00\x00", 13);
}

// One row of the table. The defaults describe a start that opens the blank canvas, so a row names
// only what differs, in the order of the fields here, as designated initialisers require.
struct ParseCase {
    const char* name = "";
    // After the program name; "{dir}" stands for a folder holding shot.png,
    // other.png, -dash.png and the folder album/.
    QStringList arguments{};
    QByteArray input{};
    std::optional<int> exitStatus{};
    QString file{};          // "{dir}/..." when a file opens
    bool opensInput = false; // the input's bytes open as the image
    QString outputStart{};   // standard output begins with this
    QString errorContains{}; // standard error holds this
    qint64 byteLimit = CommandLine::standardInputByteLimit;
    bool clipboard = false;
    bool capture = false;
    bool hidden = false;
    QStringList notOpened{};
};

// Makes a failing case print as its name; without it GoogleTest would dump the raw bytes of the
// struct.
std::ostream& operator<<(std::ostream& out, const ParseCase& c) {
    return out << c.name;
}

class CommandLineParse : public ::testing::TestWithParam<ParseCase> {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        for (const char* name : {"shot.png", "other.png", "-dash.png"}) {
            QFile file(folder.filePath(QString::fromLatin1(name)));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(pngBytes());
        }
        ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("album")));
        // Remembered before the change below, so that TearDown can leave the temporary folder
        // before it is deleted with the fixture.
        previousFolder = QDir::currentPath();
        QDir::setCurrent(folder.path());
    }
    void TearDown() override { QDir::setCurrent(previousFolder); }

    // Takes its text by value because replace() changes it in place. The folder's path is known
    // only once a test runs, so the table holds the placeholder.
    QString expand(QString text) const {
        return text.replace(QStringLiteral("{dir}"), folder.path());
    }

    QTemporaryDir folder;
    QString previousFolder;
};

TEST_P(CommandLineParse, GivesWhatTheShellActsOn) {
    const ParseCase& c = GetParam();
    QStringList arguments{QStringLiteral("/usr/local/bin/quibbet")};
    for (const QString& argument : c.arguments) {
        arguments << expand(argument);
    }
    QByteArray input = c.input;
    QBuffer standardInput(&input);
    ASSERT_TRUE(standardInput.open(QIODevice::ReadOnly));

    const CommandLine::Result result = CommandLine::parse(arguments, standardInput, c.byteLimit);

    EXPECT_EQ(result.exitStatus, c.exitStatus);
    EXPECT_EQ(result.file, c.file.isEmpty() ? std::nullopt : std::optional(expand(c.file)));
    EXPECT_EQ(result.standardInputImage, c.opensInput ? std::optional(c.input) : std::nullopt);
    EXPECT_EQ(result.clipboard, c.clipboard);
    EXPECT_EQ(result.capture, c.capture);
    EXPECT_EQ(result.hidden, c.hidden);
    EXPECT_EQ(result.notOpened, c.notOpened);
    EXPECT_TRUE(result.output.startsWith(c.outputStart)) << result.output.toStdString();
    // Any text starts with an empty one, so this line is what catches output that a case did not
    // expect.
    EXPECT_EQ(result.output.isEmpty(), c.outputStart.isEmpty());
    if (c.errorContains.isEmpty()) {
        EXPECT_EQ(result.error, QString());
    } else {
        // An error is a whole line led by the program's name. Its middle is matched loosely, so
        // the wording around the expected part may change.
        EXPECT_TRUE(result.error.startsWith(QStringLiteral("quibbet: ")));
        EXPECT_TRUE(result.error.contains(expand(c.errorContains))) << result.error.toStdString();
        EXPECT_TRUE(result.error.endsWith(QLatin1Char('\n')));
    }
    // Standard input is read for "-" only.
    if (!c.arguments.contains(QStringLiteral("-"))) {
        // Reading a single byte would move the position; the case AbsoluteFile supplies input just
        // to show that it does not.
        EXPECT_EQ(standardInput.pos(), 0);
    }
}

const QString version = QStringLiteral("Quibbet %1 (%2)\n")
                            .arg(QLatin1String(build::version), QLatin1String(build::buildNumber));

// The limit rows form a pair: input of exactly the limit opens, and one byte over is refused. The
// 12000 x 12000 header claims 144 million pixels, too many to open. With shot.png, missing.png and
// {dir}/album/ only the first is checked, and the folder with its closing slash adds no name to
// notOpened. The lambda at the end turns the names into test names, so they must be unique and
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, CommandLineParse,
    ::testing::Values(
        ParseCase{.name = "NoArgumentsOpensTheBlankCanvas", .arguments = {}},
        ParseCase{.name = "AbsoluteFile",
                  .arguments = {"{dir}/shot.png"},
                  .input = "not read",
                  .file = "{dir}/shot.png"},
        ParseCase{.name = "RelativeFile", .arguments = {"shot.png"}, .file = "{dir}/shot.png"},
        ParseCase{
            .name = "PathIsCleaned", .arguments = {"album/../shot.png"}, .file = "{dir}/shot.png"},
        ParseCase{.name = "TwoFilesOpenTheFirst",
                  .arguments = {"shot.png", "other.png"},
                  .file = "{dir}/shot.png",
                  .notOpened = {"other.png"}},
        ParseCase{.name = "OnlyTheFirstIsChecked",
                  .arguments = {"shot.png", "missing.png", "{dir}/album/"},
                  .file = "{dir}/shot.png",
                  .notOpened = {"missing.png"}},
        ParseCase{.name = "FileNamedLikeAnOptionAfterDoubleDash",
                  .arguments = {"--", "-dash.png"},
                  .file = "{dir}/-dash.png"},
        ParseCase{.name = "MissingFile",
                  .arguments = {"{dir}/missing.png"},
                  .exitStatus = 2,
                  .errorContains = "'{dir}/missing.png': no such file"},
        ParseCase{.name = "EmptyPath",
                  .arguments = {""},
                  .exitStatus = 2,
                  .errorContains = "no such file"},
        ParseCase{.name = "Folder",
                  .arguments = {"album"},
                  .exitStatus = 2,
                  .errorContains = "'album': it is a folder"},
        ParseCase{.name = "Help",
                  .arguments = {"--help"},
                  .exitStatus = 0,
                  .outputStart = "Usage: quibbet [options] [FILE]\n"},
        ParseCase{.name = "ShortHelpWinsOverAMissingFile",
                  .arguments = {"missing.png", "-h"},
                  .exitStatus = 0,
                  .outputStart = "Usage: quibbet [options] [FILE]\n"},
        ParseCase{
            .name = "Version", .arguments = {"--version"}, .exitStatus = 0, .outputStart = version},
        ParseCase{.name = "UnknownOption",
                  .arguments = {"--frobnicate", "shot.png"},
                  .exitStatus = 2,
                  .errorContains = "Unknown option 'frobnicate'"},
        ParseCase{.name = "PngOnStandardInput",
                  .arguments = {"-"},
                  .input = pngBytes(),
                  .opensInput = true},
        ParseCase{.name = "DashBeforeAFile",
                  .arguments = {"-", "shot.png"},
                  .input = pngBytes(),
                  .opensInput = true,
                  .notOpened = {"shot.png"}},
        ParseCase{.name = "InputOfExactlyTheLimit",
                  .arguments = {"-"},
                  .input = pngBytes(),
                  .opensInput = true,
                  .byteLimit = pngBytes().size()},
        ParseCase{.name = "InputOverTheLimit",
                  .arguments = {"-"},
                  .input = pngBytes(),
                  .exitStatus = 2,
                  .errorContains = "larger than",
                  .byteLimit = pngBytes().size() - 1},
        ParseCase{.name = "EmptyInput",
                  .arguments = {"-"},
                  .exitStatus = 2,
                  .errorContains = "no image arrived"},
        ParseCase{.name = "GarbageInput",
                  .arguments = {"-"},
                  .input = "certainly not an image\n",
                  .exitStatus = 2,
                  .errorContains = "not an image Quibbet can open"},
        ParseCase{.name = "VectorInput",
                  .arguments = {"-"},
                  .input = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\" height=\"8\"/>",
                  .exitStatus = 2,
                  .errorContains = "not an image Quibbet can open"},
        ParseCase{.name = "TooManyPixelsInTheHeader",
                  .arguments = {"-"},
                  .input = bmpHeader(12000, 12000), // over the budget, within BMP's own
                  .exitStatus = 2,
                  .errorContains = "more pixels"},
        ParseCase{.name = "DamagedHeader",
                  .arguments = {"-"},
                  .input = bmpHeader(0, 100),
                  .exitStatus = 2,
                  .errorContains = "not an image Quibbet can open"},
        ParseCase{.name = "TooLargeAGifScreen",
                  .arguments = {"-"},
                  .input = oversizedGifHeader(),
                  .exitStatus = 2,
                  .errorContains = "more pixels"},
        ParseCase{.name = "Clipboard", .arguments = {"--clipboard"}, .clipboard = true},
        ParseCase{.name = "Capture", .arguments = {"--capture"}, .capture = true},
        ParseCase{.name = "Hidden", .arguments = {"--hidden"}, .hidden = true},
        // Something to open shows the window whatever the login entry says.
        ParseCase{.name = "HiddenWithAFileShows",
                  .arguments = {"--hidden", "shot.png"},
                  .file = "{dir}/shot.png"},
        ParseCase{.name = "HiddenWithCaptureShows",
                  .arguments = {"--hidden", "--capture"},
                  .capture = true},
        ParseCase{.name = "ClipboardAndAFile",
                  .arguments = {"--clipboard", "shot.png"},
                  .exitStatus = 2,
                  .errorContains = "one image at a time"},
        ParseCase{.name = "ClipboardAndCapture",
                  .arguments = {"--capture", "--clipboard"},
                  .exitStatus = 2,
                  .errorContains = "one image at a time"}),
    [](const ::testing::TestParamInfo<ParseCase>& info) { return std::string(info.param.name); });

// The same through a real process and a pipe, as `grim - | quibbet -` runs.
TEST(CommandLineProcess, ReadsAnImageFromAPipe) {
    // Varied pixels and the quality of 100 below keep the file large: 1500 x 1100 pixels of 3
    // bytes are about 5 MB.
    QImage large(1500, 1100, QImage::Format_RGB32);
    for (int y = 0; y < large.height(); ++y) {
        for (int x = 0; x < large.width(); ++x) {
            large.setPixel(x, y, qRgb(x * 7 + y, y * 13, x ^ y));
        }
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(large.save(&buffer, "PNG", 100)); // stored, not compressed
    ASSERT_GT(png.size(), 1024 * 1024) << "the image should take several reads from the pipe";

    // run() closes the pipe after writing, which is how the helper learns that the input has
    // ended.
    const test::Finished piped =
        test::run(test::appProcessHelper(), {QStringLiteral("parse"), QStringLiteral("-")}, png);
    EXPECT_EQ(piped.exitCode, 0) << piped.error.toStdString();
    // The helper prints the number of bytes it kept, so a read that stopped early shows as a
    // smaller number.
    EXPECT_EQ(piped.output, QStringLiteral("image %1 bytes\n").arg(png.size()));

    const test::Finished garbage = test::run(
        test::appProcessHelper(), {QStringLiteral("parse"), QStringLiteral("-")}, "garbage");
    EXPECT_EQ(garbage.exitCode, 2);
    // The helper returns at once on an exit status, so no image line may appear. The error is
    // compared whole here, which pins its exact words.
    EXPECT_EQ(garbage.output, QString());
    EXPECT_EQ(garbage.error,
              QStringLiteral("quibbet: the data on standard input is not an image Quibbet can "
                             "open.\n"));
}

} // namespace
} // namespace quibbet
