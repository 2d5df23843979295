// Arbitrary bytes dropped on the editor under an arbitrary name, opened
// through the model as a drop is. The input's fields (fuzz_support.h) are the
// dropped name and the bytes; an input without a separator is all bytes.
// The copy must stay in its own folder under the temporary folder, an image
// that opens must fit the pixel budget, and one that does not must leave
// nothing behind.

#include "fuzz_support.h"

#include "editor/editor_model.h"
#include "performance/performance_telemetry.h"
#include "rendering/picture_format.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>

#include <unistd.h>

namespace quibbet {
namespace {

// What rendering and export can still afford: a 16K x 8K panorama.
constexpr qint64 pixelBudget = qint64(16384) * 8192;

QString dropRoot;
QString workingFolder;
EditorModel* model = nullptr;

class AgreeingPrompts final : public EditorPrompts {
public:
    std::optional<QString> chooseImageFile() override { return std::nullopt; }
    bool confirmDiscard(const QString&) override { return true; }
};

void makeModel() {
    static PerformanceTelemetry telemetry{PerformanceTelemetry::Options{
        .fileURL = (fuzz::scratchFolder(QStringLiteral("log")) + QStringLiteral("/perf.jsonl"))
                       .toStdString()}};
    EditorServices services;
    services.prompts = std::make_shared<AgreeingPrompts>();
    services.telemetry = &telemetry;
    static EditorModel editor{std::move(services)};
    model = &editor;
}

// A dropped name keeps its last "/" component, every other character
// included; a name without one is replaced.
QString expectedFileName(const QString& name) {
    const QString last = name.mid(name.lastIndexOf(QLatin1Char('/')) + 1);
    if (last.isEmpty() || last == QStringLiteral(".") || last == QStringLiteral(".."))
        return QStringLiteral("Dropped Image");
    return last;
}

QString describe(const QString& name, const QByteArray& bytes) {
    return QStringLiteral("\"%1\" with %2 bytes").arg(fuzz::shown(name)).arg(bytes.size());
}

void checkOpened(const QString& name, const QByteArray& bytes) {
    const QImage& image = model->image();
    const QString about = describe(name, bytes);
    // Held as the editor holds every picture: three bytes a pixel when
    // opaque, premultiplied 32-bit otherwise.
    QUIBBET_FUZZ_CHECK(!image.isNull() && image.format() == PictureFormat::heldFormat(image),
                       about);
    QUIBBET_FUZZ_CHECK(
        qint64(image.width()) * image.height() <= pixelBudget,
        about + QStringLiteral(" opened at %1 x %2").arg(image.width()).arg(image.height()));
    const QString path = model->sourceURL().value_or(QString());
    const QString prefix = dropRoot + QStringLiteral("/Quibbet-Image-");
    QUIBBET_FUZZ_CHECK(path.startsWith(prefix),
                       about + QStringLiteral(" was kept at ") + fuzz::shown(path));
    const QString rest = path.mid(prefix.size());
    const qsizetype slash = rest.indexOf(QLatin1Char('/'));
    QUIBBET_FUZZ_CHECK(slash > 0 && rest.mid(slash + 1) == expectedFileName(name),
                       about + QStringLiteral(" was kept at ") + fuzz::shown(path));
    QFile copy(path);
    QUIBBET_FUZZ_CHECK(copy.open(QIODevice::ReadOnly) && copy.readAll() == bytes, about);
    // Vector formats could pull other files into the canvas.
    const QByteArray format = QImageReader(path).format();
    QUIBBET_FUZZ_CHECK(format != "svg" && format != "svgz",
                       about + QStringLiteral(" opened as ") + QString::fromLatin1(format));
}

void check(const std::vector<QByteArray>& fields) {
    const bool named = fields.size() > 1;
    const QString name = named ? QString::fromUtf8(fields[0]) : QStringLiteral("dropped");
    const QByteArray& bytes = fields.back();

    bool opened = false;
    model->openDroppedImage(bytes, name, [&opened](bool replaced) { opened = replaced; });
    model->settleImageOpens();
    if (opened) {
        checkOpened(name, bytes);
    } else {
        QUIBBET_FUZZ_CHECK(model->errorMessage() && model->showingError(), describe(name, bytes));
        QUIBBET_FUZZ_CHECK(fuzz::folderEntries(dropRoot).isEmpty(),
                           describe(name, bytes) + QStringLiteral(" left ") +
                               fuzz::shown(fuzz::folderEntries(dropRoot).join(QLatin1Char('|'))));
    }
    QUIBBET_FUZZ_CHECK(fuzz::folderEntries(workingFolder).isEmpty(),
                       describe(name, bytes) + QStringLiteral(" wrote to the working folder: ") +
                           fuzz::shown(fuzz::folderEntries(workingFolder).join(QLatin1Char('|'))));
    model->setShowingError(false);
    fuzz::emptyFolder(dropRoot);
}

// --- Seeds ---------------------------------------------------------------------

using fuzz::bigEndian32;
using fuzz::pngChunk;

// A valid PNG of zeros: a few kilobytes that decode to width x height pixels.
QByteArray pngBomb(quint32 width, quint32 height, quint8 bitDepth, quint8 colourType) {
    const int channels = colourType == 6 ? 4 : colourType == 2 ? 3 : 1;
    const qsizetype rowBytes = 1 + (qsizetype(width) * channels * bitDepth + 7) / 8;
    const QByteArray zeros(rowBytes * height, '\0');
    // qCompress puts the length in front of the zlib stream.
    const QByteArray stream = qCompress(zeros, 9).mid(4);
    QByteArray header = bigEndian32(width) + bigEndian32(height);
    header += char(bitDepth);
    header += char(colourType);
    header += QByteArray(3, '\0');
    return fuzz::literalBytes("\x89PNG\r\n\x1a\n") + pngChunk("IHDR", header) +
           pngChunk("IDAT", stream) + pngChunk("IEND", {});
}

// Only a header: what a bomb looks like to a decoder before it allocates.
QByteArray pngClaiming(quint32 width, quint32 height) {
    QByteArray header = bigEndian32(width) + bigEndian32(height);
    header += QByteArray::fromHex("0806000000");
    return fuzz::literalBytes("\x89PNG\r\n\x1a\n") + pngChunk("IHDR", header) +
           pngChunk("IEND", {});
}

QByteArray gifClaiming(quint16 width, quint16 height) {
    QByteArray gif("GIF89a");
    const auto little16 = [](quint16 v) {
        return QByteArray(1, char(v & 0xFF)) + QByteArray(1, char(v >> 8));
    };
    gif += little16(width) + little16(height) + QByteArray::fromHex("000000");
    gif += QByteArray(",") + little16(0) + little16(0) + little16(width) + little16(height);
    gif += QByteArray::fromHex("00"
                               "02"
                               "024c01"
                               "00"
                               "3b");
    return gif;
}

std::vector<fuzz::Seed> seeds() {
    std::vector<fuzz::Seed> result;
    const auto add = [&](const QString& seedName, const QByteArray& droppedName,
                         const QByteArray& bytes) {
        result.push_back({seedName, fuzz::joinedFields({droppedName, bytes})});
    };

    QImage small(5, 3, QImage::Format_ARGB32);
    small.fill(qRgba(200, 30, 40, 128));
    QByteArray smallPng;
    for (const QByteArray& format : QImageWriter::supportedImageFormats()) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        if (QImageWriter(&buffer, format).write(small)) {
            add(QStringLiteral("format-") + QString::fromLatin1(format), "small." + format,
                buffer.data());
            if (format == "png")
                smallPng = buffer.data();
        }
    }
    // Names Qt could take for resource paths, a home folder, an option or a
    // hidden file, and names with folders in them.
    const QByteArray names[] = {":res.png", "~res.png", "-res.png", ".res.png",    "..",
                                ".",        "",         "a\\b.png", "../../x.png", "dir/"};
    int n = 0;
    for (const QByteArray& name : names)
        add(QStringLiteral("name-%1").arg(++n), name, smallPng);

    add(QStringLiteral("bomb-png-1bit"), "bomb.png", pngBomb(16000, 16000, 1, 0));
    add(QStringLiteral("bomb-png-over-budget"), "bomb.png", pngBomb(16385, 8192, 1, 0));
    add(QStringLiteral("bomb-png-header"), "bomb.png", pngClaiming(100000, 100000));
    add(QStringLiteral("bomb-gif-header"), "bomb.gif", gifClaiming(65535, 65535));
    add(QStringLiteral("svg-image"), "drawing.svg",
        "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
        "width=\"8\" height=\"8\"><image href=\"/etc/hostname\" width=\"8\" height=\"8\"/></svg>");
    return result;
}

} // namespace
} // namespace quibbet

extern "C" int LLVMFuzzerInitialize(int*, char*** argv) {
    quibbet::fuzz::initialize((*argv)[0], quibbet::fuzz::Application::gui, quibbet::seeds);
    quibbet::makeModel();
    quibbet::workingFolder = quibbet::fuzz::scratchFolder(QStringLiteral("cwd"));
    if (::chdir(QFile::encodeName(quibbet::workingFolder).constData()) != 0)
        quibbet::fuzz::fail("cannot enter the working folder", quibbet::workingFolder);
    // Drops are copied under the temporary folder; this one is watched.
    quibbet::dropRoot = quibbet::fuzz::scratchFolder(QStringLiteral("drops"));
    qputenv("TMPDIR", QFile::encodeName(quibbet::dropRoot));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    quibbet::check(quibbet::fuzz::fields(data, size, 2));
    return 0;
}
