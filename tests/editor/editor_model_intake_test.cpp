/*
 * Exercises how an editor model takes in pictures from files, drops, fetched bytes and a file
 * panel, and when it keeps or gives up the current document. A test typically writes its input
 * into a temporary folder, starts an open, lets it settle, and compares the model's image,
 * revisions, error state and telemetry with what that input calls for. Byte-level helpers build
 * files whose headers claim far more than the files hold, so refusals are reached without large
 * fixtures. Prompts and telemetry are fakes shared with the model, so the user's answer is set
 * before an open and the questions are read afterwards. Some tests change TMPDIR or the current
 * folder, which belong to the whole process and have to be put back.
 */
#include "fake_editor_services.h"

#include "editor/editor_model.h"
#include "editor/image_prefetch.h"
#include "editor/raster_image_formats.h"
#include "rendering/picture_format.h"
#include "support/test_support.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QMimeData>
#include <QSet>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

namespace quibbet {
namespace {

using test::bigEndian32;
using test::pngChunk;

// A PNG whose header claims `width` x `height` pixels but holds no pixel
// data: what a decompression bomb looks like to the decoder before it allocates.
QByteArray pngClaiming(quint32 width, quint32 height) {
    // The signature and header are well formed, so the size can be read, but with no IDAT chunk
    // between header and end there is nothing to decode. At four bytes a pixel, a 30000 x 30000
    // claim stands for 3.6 billion bytes.
    return QByteArray::fromHex("89504E470D0A1A0A") +
           pngChunk("IHDR", bigEndian32(width) + bigEndian32(height) +
                                QByteArray::fromHex("0806000000")) + // 8-bit RGBA, no interlace
           pngChunk("IEND", {});
}

// Returns the `size` low-order bytes of `value`, lowest first: 12000 is 0x2EE0, so two bytes give
// E0 2E. The conversion writes a full quint32, hence the four-byte buffer even for a two-byte
// result. A value above 65535 loses its upper part when `size` is 2.
QByteArray littleEndian(quint32 value, int size) {
    QByteArray bytes(4, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes.left(size);
}

// A complete 1-bit black PNG: a few kilobytes that decode to `width` x `height`.
// Truncated, it holds one row: its size can be read, but it does not decode.
QByteArray monoPng(quint32 width, quint32 height, bool complete = true) {
    QByteArray png = QByteArray::fromHex("89504E470D0A1A0A");
    png += pngChunk("IHDR",
                    bigEndian32(width) + bigEndian32(height) + QByteArray::fromHex("0100000000"));
    // Each PNG row is one filter byte, zero for no filter, followed by the pixels packed eight to
    // a byte and rounded up. For 16000 x 16000 that is 2001 bytes a row and 32,016,000 in all.
    // Widening the row count first keeps the product out of 32-bit arithmetic.
    const QByteArray rows(qsizetype(complete ? height : 1) * (1 + (width + 7) / 8), '\0');
    // What is left after the prefix is a plain zlib stream, the form that IDAT data takes. Level 9
    // squeezes the long run of zeros, which keeps the file small enough for the size check in the
    // pixel budget test.
    png += pngChunk("IDAT", qCompress(rows, 9).mid(4)); // qCompress prefixes the length
    return png + pngChunk("IEND", {});
}

// Encodes in memory through a QBuffer that appends to `bytes`. A negative `compression` leaves the
// writer at its default. A failed write is recorded as a test failure but does not stop the
// caller, which then gets whatever was written so far.
QByteArray encoded(const QImage& image, const char* format, int compression = -1) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (compression >= 0) {
        writer.setCompression(compression);
    }
    EXPECT_TRUE(writer.write(image)) << format << ": " << writer.errorString().toStdString();
    return bytes;
}

// The split lets tests tell left from right after a rotation or a scaling. Integer division gives
// the odd column to blue: a width of 5 has two red columns and three blue ones.
QImage halfRedImage(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::blue);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width / 2; ++x) {
            image.setPixel(x, y, qRgb(255, 0, 0));
        }
    }
    return image;
}

// GoogleTest builds a new fixture for every test, so each one starts with an untouched model, an
// empty folder and revision counters at zero. Members are initialized in declaration order, so
// `telemetry` and `prompts` must stay above `model`, whose initializer uses them; destruction runs
// the other way and ends the model first.
class EditorModelIntakeTest : public ::testing::Test {
protected:
    QTemporaryDir folder;
    test::TestTelemetry telemetry;
    // Shared with the model's services, so changing an answer here takes effect on a model that
    // already exists, and the questions it asked can be read back.
    std::shared_ptr<test::FakePrompts> prompts = std::make_shared<test::FakePrompts>();
    EditorModel model{test::fakeServices(prompts, telemetry)};

    QString path(const QString& name) const { return folder.path() + u'/' + name; }

    // The format is passed explicitly instead of being left to the file suffix. Writing to a name
    // that exists replaces the file, which the prefetch test uses to change a picture behind the
    // model's back.
    QString writeImage(const QString& name, const QImage& image, const QByteArray& format) {
        QImageWriter writer(path(name), format);
        EXPECT_TRUE(writer.write(image)) << writer.errorString().toStdString();
        return path(name);
    }

    // QFile buffers its writes; the destructor closes the file on return, so the bytes are on disk
    // by the time a caller opens the path. Empty `bytes` still create a file, of length zero.
    QString writeBytes(const QString& name, const QByteArray& bytes) {
        QFile file(path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path(name);
    }

    // Makes one undoable, unsaved change on top of the annotations already there. The snapshot has
    // to be taken before the list is set, because the commit is given the state that the edit
    // started from.
    void addEdit() {
        const CanvasSnapshot before = model.snapshot();
        auto list = model.annotations();
        list.push_back(Annotation{.kind = AnnotationKind::square, .rect = QRectF(1, 1, 30, 30)});
        model.setAnnotations(list);
        model.commitTransaction(before);
    }
};

TEST_F(EditorModelIntakeTest, OpeningReplacesTheDocumentWithoutAskingOnAPristineCanvas) {
    const QString file = writeImage(QStringLiteral("photo.png"), halfRedImage(64, 32), "png");
    // Moves the tool away from arrow first, so that finding arrow after the open shows that
    // opening a file resets it.
    model.setActiveTool(AnnotationTool::text);
    ASSERT_TRUE(test::openAndWait(model, file));
    EXPECT_TRUE(prompts->discardQuestions.empty());
    EXPECT_EQ(model.image().size(), QSize(64, 32));
    // Opaque, so held three bytes a pixel.
    EXPECT_EQ(model.image().format(), QImage::Format_RGB888);
    EXPECT_EQ(model.imageSize(), QSizeF(64, 32));
    EXPECT_EQ(model.sourceURL(), file);
    EXPECT_EQ(model.activeTool(), AnnotationTool::arrow);
    EXPECT_FALSE(model.hasUnsavedChanges());
    // The counters start at zero, so a value of one means that the open advanced each of them in a
    // single step.
    EXPECT_EQ(model.imageRevision(), 1);
    EXPECT_EQ(model.canvasRevision(), 1);
    EXPECT_EQ(model.historyRevision(), 1);
    // Opening a file does not change the size of the next blank canvas.
    EXPECT_EQ(model.blankCanvasSize(), QSizeF(1024, 1024));

    const auto opened = telemetry.sink->records(TelemetryEvent::imageOpened);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_FALSE(opened[0].failure().has_value());
    // Taken after the open, so the record has to describe the document that came in and not the
    // blank canvas it replaced.
    auto expected = model.telemetrySnapshot().telemetryAttributes();
    // Two values are checked against literals because the loop below compares the record with the
    // model itself, and would not notice if both were wrong in the same way.
    EXPECT_EQ(expected.at(TelemetryAttribute::imageWidth), TelemetryValue::integer(64));
    EXPECT_EQ(expected.at(TelemetryAttribute::tool), TelemetryValue::string("arrow"));
    for (const auto& [key, value] : expected) {
        ASSERT_NE(test::attribute(opened[0], key), nullptr);
        EXPECT_EQ(*test::attribute(opened[0], key), value);
    }
    // The elapsed time differs from run to run, so its presence is all that can be checked.
    EXPECT_NE(test::attribute(opened[0], TelemetryAttribute::duration), nullptr);
}

TEST_F(EditorModelIntakeTest, EveryInstalledFormatOpens) {
    // Qt reads GIF but cannot write it: a one-pixel GIF, byte by byte.
    EXPECT_TRUE(test::openAndWait(
        model, writeBytes(QStringLiteral("pixel.gif"),
                          QByteArray::fromHex(
                              "47494638396101000100800000ffffff00000021f90401000000002c00000000"
                              "010001000002024401003b"))));
    EXPECT_EQ(model.image().size(), QSize(1, 1));
    for (const char* format : {"png", "jpg", "bmp", "tiff", "webp"}) {
        // A missing writer is reported as a failure, not passed over, since the format would
        // otherwise go untested unnoticed. The loop goes on so that the remaining formats are
        // still tried.
        if (!QImageWriter::supportedImageFormats().contains(format)) {
            ADD_FAILURE() << "no writer for " << format;
            continue;
        }
        const QString file = writeImage(QStringLiteral("image.") + QString::fromLatin1(format),
                                        halfRedImage(20, 10), format);
        EXPECT_TRUE(test::openAndWait(model, file)) << format;
        // Size is compared and not pixels, because JPEG and WebP may alter the colours when they
        // encode.
        EXPECT_EQ(model.image().size(), QSize(20, 10)) << format;
    }
}

TEST_F(EditorModelIntakeTest, PngsOpenWithTheReadersPixelsWhicheverDecoderTakesThem) {
    // Opaque and translucent truecolour go through the screenshot decoder;
    // palette, grey and 16-bit PNGs, and one with a damaged text chunk that
    // the screenshot decoder declines, through Qt's reader.
    QImage translucent(23, 7, QImage::Format_ARGB32);
    // Every channel follows its own gradient, so swapped channels or a wrong alpha treatment
    // change the pixels. The colours stay in range without wrapping, while alpha wraps: at x = 22,
    // y = 6 the pixel is (242, 180, 134) with alpha 844 % 256 = 76.
    for (int y = 0; y < translucent.height(); ++y) {
        for (int x = 0; x < translucent.width(); ++x) {
            translucent.setPixel(x, y, qRgba(x * 11, y * 30, 200 - x * 3, (x * 37 + y * 5) % 256));
        }
    }
    // Converting to RGB32 drops the alpha channel. The text entry makes the PNG writer emit the
    // tEXt chunk that is damaged below.
    QImage opaque = translucent.convertToFormat(QImage::Format_RGB32);
    opaque.setText(QStringLiteral("Title"), QStringLiteral("shot"));
    QByteArray damagedText = encoded(opaque, "png");
    // indexOf gives -1 when the chunk is absent, and the write below would then land inside the
    // PNG signature; the assertion stops the test before that.
    const qsizetype text = damagedText.indexOf("tEXt");
    ASSERT_GT(text, 0);
    // The chunk type is four bytes long, so offset 4 is the first letter of the keyword. The
    // checksum is left as it was and no longer matches.
    damagedText[text + 4] = 'X'; // the keyword, under the chunk's checksum

    // Grey stays one byte a pixel, other opaque pictures take three, and
    // the rest four.
    const struct {
        const char* what;
        QByteArray bytes;
        QImage::Format held;
    } cases[] = {
        {"rgb", encoded(opaque, "png"), QImage::Format_RGB888},
        {"rgba", encoded(translucent, "png"), QImage::Format_ARGB32_Premultiplied},
        {"palette", encoded(translucent.convertToFormat(QImage::Format_Indexed8), "png"),
         QImage::Format_ARGB32_Premultiplied},
        {"grey", encoded(translucent.convertToFormat(QImage::Format_Grayscale8), "png"),
         QImage::Format_Grayscale8},
        {"16-bit grey", encoded(translucent.convertToFormat(QImage::Format_Grayscale16), "png"),
         QImage::Format_Grayscale8},
        {"16 bits", encoded(translucent.convertToFormat(QImage::Format_RGBA64), "png"),
         QImage::Format_ARGB32_Premultiplied},
        {"damaged text", damagedText, QImage::Format_RGB888},
    };
    // The same file name is rewritten for each case, so every open must also notice new content
    // under a path it has opened before.
    for (const auto& c : cases) {
        const QString file = writeBytes(QStringLiteral("image.png"), c.bytes);
        ASSERT_TRUE(test::openAndWait(model, file)) << c.what;
        // What Qt's reader gives, held as the editor holds pictures.
        QImage expected = QImageReader(file).read();
        // `hold` converts the picture in place. Without it the reader's own format, such as 16-bit
        // grey, would be compared with the reduced one that the model keeps.
        PictureFormat::hold(expected);
        ASSERT_EQ(model.image().size(), expected.size()) << c.what;
        ASSERT_EQ(model.image().format(), expected.format()) << c.what;
        EXPECT_EQ(model.image().format(), c.held) << c.what;
        for (int y = 0; y < expected.height(); ++y) {
            // Compares just the pixel bytes of a row, because QImage pads scan lines to four bytes
            // and the padding has no defined content: 23 RGB888 pixels take 69 bytes of a 72-byte
            // line. The size and format assertions above keep both reads inside their rows.
            EXPECT_EQ(0, std::memcmp(model.image().constScanLine(y), expected.constScanLine(y),
                                     std::size_t(expected.width()) * (expected.depth() / 8)))
                << c.what << " row " << y;
        }
    }
}

TEST_F(EditorModelIntakeTest, ARotatedPhotoOpensUpright) {
    QImageWriter writer(path(QStringLiteral("rotated.jpg")), "jpeg");
    // The pixels handed to the writer are 40 x 20 and the turn goes with them as a transformation,
    // so a 20 x 40 result means that it was applied when the file was opened.
    writer.setTransformation(QImageIOHandler::TransformationRotate90);
    ASSERT_TRUE(writer.write(halfRedImage(40, 20)));
    ASSERT_TRUE(test::openAndWait(model, path(QStringLiteral("rotated.jpg"))));
    EXPECT_EQ(model.image().size(), QSize(20, 40));
    // Turned clockwise, the red left half is now on top.
    const QColor top = model.image().pixelColor(10, 5);
    const QColor bottom = model.image().pixelColor(10, 35);
    // JPEG is lossy, so the colours are tested against thresholds. The sampled rows 5 and 35 each
    // lie 15 rows from the red and blue border at row 20, away from any bleeding between the
    // halves.
    EXPECT_GT(top.red(), 200);
    EXPECT_LT(top.blue(), 60);
    EXPECT_GT(bottom.blue(), 200);
}

TEST_F(EditorModelIntakeTest, BadFilesGiveTheOpenErrorAndLeaveTheDocumentAlone) {
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        halfRedImage(300, 300).save(&buffer, "png");
    }
    // An existing entry with an image suffix that is not a file, so neither the name nor a check
    // for existence is enough to accept it.
    QDir(folder.path()).mkdir(QStringLiteral("folder.png"));
    struct Case {
        const char* name;
        QString file;
        TelemetryFailure failure;
    };
    const auto unsupported = TelemetryFailure::unsupportedImage;
    const auto decode = TelemetryFailure::decodeFailed;
    // A file whose header can be read but whose pixels cannot is expected as decodeFailed; one not
    // recognized as an image at all is expected as unsupportedImage. The corrupt case keeps 40
    // bytes, more than the 33 that signature and header chunk take, then overwrites 200 bytes and
    // resumes at offset 240, so later data keeps its position.
    const Case cases[] = {
        {"zero bytes", writeBytes(QStringLiteral("empty.png"), {}), unsupported},
        {"truncated", writeBytes(QStringLiteral("truncated.png"), png.left(png.size() / 2)),
         decode},
        {"corrupt",
         writeBytes(QStringLiteral("corrupt.png"),
                    png.left(40) + QByteArray(200, '\x5a') + png.mid(240)),
         decode},
        {"text named png", writeBytes(QStringLiteral("notes.png"), "just some text\n"),
         unsupported},
        {"directory", path(QStringLiteral("folder.png")), unsupported},
        {"missing", path(QStringLiteral("nowhere.png")), unsupported},
        // No pixel data, so the decoder cannot tell the size in advance:
        // the allocation limit refuses it.
        {"beyond the allocation limit",
         writeBytes(QStringLiteral("bomb.png"), pngClaiming(30000, 30000)), decode},
    };
    // Gives the document something to lose: an annotation that the snapshot comparison covers and
    // an undo step that has to survive each failure.
    addEdit();
    // Answering yes rules out the question as the reason why the document survives; the failed
    // open itself must leave it alone.
    prompts->discard = true;
    for (const Case& c : cases) {
        const CanvasSnapshot before = model.snapshot();
        // The cache key identifies the pixel data and not its content, so replacing the image by
        // an equal copy would be noticed as well.
        const qint64 imageKey = model.image().cacheKey();
        const int imageRevision = model.imageRevision();
        // Cleared for every case, since the error shown by the previous one would otherwise
        // satisfy the check below. The status message is set for the opposite reason: a failed
        // open is expected to remove it.
        model.setShowingError(false);
        model.setStatusMessage(QStringLiteral("Copied to Clipboard"));

        EXPECT_FALSE(test::openAndWait(model, c.file)) << c.name;
        EXPECT_TRUE(model.showingError()) << c.name;
        EXPECT_EQ(
            model.errorMessage(),
            QStringLiteral("Could not open this image. It may be damaged or use a format this "
                           "version of Quibbet cannot decode."))
            << c.name;
        EXPECT_FALSE(model.statusMessage().has_value()) << c.name;
        EXPECT_EQ(model.snapshot(), before) << c.name;
        EXPECT_EQ(model.image().cacheKey(), imageKey) << c.name;
        EXPECT_EQ(model.imageRevision(), imageRevision) << c.name;
        EXPECT_TRUE(model.canUndo()) << c.name;
        const auto opened = telemetry.sink->records(TelemetryEvent::imageOpened);
        ASSERT_FALSE(opened.empty());
        // Records pile up over the cases, so the last one belongs to the open just made.
        EXPECT_EQ(opened.back().failure(), c.failure) << c.name;
        // A failed open must not report the dimensions of a picture, because none came in.
        EXPECT_EQ(test::attribute(opened.back(), TelemetryAttribute::imageWidth), nullptr);
    }
}

// Small files that decode into huge images, one or more for every raster
// format the installed decoders read. Each is refused with the open error,
// by the size its header states where the decoder or the header tells it
// before decoding, else right after decoding, before the 32-bit copy.
TEST_F(EditorModelIntakeTest, ImagesBeyondThePixelBudgetAreRefused) {
    // 12000 squared is 144,000,000, against a budget of 134,217,728. The value also fits the
    // narrowest size field patched below, WebP's 14 bits with a maximum of 16383, as well as the
    // 16-bit fields of JPEG, GIF and TGA.
    constexpr quint32 n = 12000; // 144 Mi pixels, over the 128 Mi budget
    const QByteArray hugeEmbeddedPng = monoPng(n, n);
    QImage gray(8, 8, QImage::Format_Grayscale8);
    gray.fill(128);
    // The TIFF case encodes a picture that really has this size instead of patching a header. One
    // bit a pixel keeps it at 1500 bytes a row, about 18 MB in memory, and the uniform content
    // compresses well.
    QImage mono(n, n, QImage::Format_Mono);
    mono.fill(0);
    QImage small(8, 8, QImage::Format_RGB32);
    small.fill(Qt::gray);

    QByteArray jpeg = encoded(gray, "jpeg"); // start of frame: height, then width
    // FF C0 marks the frame header. Two marker bytes, two length bytes and one precision byte come
    // before the height, hence offset 5. Shifting n into the upper half writes height and width in
    // one go as 2E E0 2E E0.
    const qsizetype frame = jpeg.indexOf("\xff\xc0");
    jpeg.replace(frame + 5, 4, bigEndian32((n << 16) | n));
    QByteArray bmp = encoded(small, "bmp");
    // A BMP starts with a 14-byte file header and the 4-byte size of the info header, so width is
    // at offset 18 and height at 22, four bytes each.
    bmp.replace(18, 8, littleEndian(n, 4) + littleEndian(n, 4));
    QByteArray webp = encoded(small, "webp"); // the lossy frame header's 14-bit sizes
    // The RIFF header takes 12 bytes, the chunk header 8, the frame tag 3 and the start code 3,
    // which puts the sizes at offset 26. The top two bits of each 16-bit field hold a scale, and
    // 12000 leaves them zero.
    webp.replace(26, 4, littleEndian(n, 2) + littleEndian(n, 2));
    // In an icon entry a width and height of zero mean 256. The image offset of 22 is the 6-byte
    // directory plus this one 16-byte entry, so the embedded PNG must follow directly.
    const QByteArray icoEntry = QByteArray::fromHex("0000000001002000") +
                                littleEndian(hugeEmbeddedPng.size(), 4) + littleEndian(22, 4);
    // An icns length counts its own 8 bytes of type and length, here and again for the file header
    // that wraps this entry.
    const QByteArray icnsEntry =
        QByteArray("ic10") + bigEndian32(8 + hugeEmbeddedPng.size()) + hugeEmbeddedPng;

    struct Case {
        QString file;
        QByteArray bytes;
        // When absent, the loop still demands a failed open and the open error, but leaves the
        // telemetry reason unchecked.
        std::optional<TelemetryFailure> failure; // absent: the decoder itself refuses
    };
    const auto unsupported = TelemetryFailure::unsupportedImage;
    const Case cases[] = {
        {"bomb.png", monoPng(16000, 16000), unsupported}, // 31 KB, 1 GB once decoded
        {"bomb.jpeg", jpeg, unsupported},
        {"bomb.bmp", bmp, unsupported},
        {"bomb.tiff", encoded(mono, "tiff", 1), unsupported},
        {"bomb.webp", webp, unsupported},
        {"bomb.xbm", "#define b_width 12000\n#define b_height 12000\nstatic char b_bits[] = {0};\n",
         unsupported},
        {"bomb.xpm", "/* XPM */\nstatic char *b[] = {\"12000 12000 1 1\", \"a c #000000\"};\n",
         unsupported},
        {"bomb.pbm", "P4\n12000 12000\n", unsupported},
        {"bomb.pgm", "P5\n12000 12000\n255\n", unsupported},
        {"bomb.ppm", "P3\n12000 12000\n255\n0 0 0\n", unsupported},
        // The decoder reports the first frame's size but paints the whole
        // logical screen, so the header's screen size counts.
        {"bomb.gif",
         "GIF89a" + littleEndian(n, 2) + littleEndian(n, 2) +
             QByteArray::fromHex("800000ffffff0000002c00000000010001000002024401003b"),
         unsupported},
        // The decoder tells no size in advance; the header's frame size counts.
        {"bomb.mng",
         QByteArray::fromHex("8A4D4E470D0A1A0A") +
             pngChunk("MHDR", bigEndian32(n) + bigEndian32(n) + bigEndian32(1) +
                                  QByteArray(12, '\0') + bigEndian32(1)) +
             pngChunk("MEND", {}),
         unsupported},
        // Icon directories state at most 256 x 256 but may embed a PNG of any
        // size: refused once decoded, before the 32-bit copy.
        {"bomb.ico", QByteArray::fromHex("000001000100") + icoEntry + hugeEmbeddedPng, unsupported},
        {"bomb.cur", QByteArray::fromHex("000002000100") + icoEntry + hugeEmbeddedPng, unsupported},
        {"bomb.icns", QByteArray("icns") + bigEndian32(8 + icnsEntry.size()) + icnsEntry,
         unsupported},
        // Qt's TGA reader has a size limit of its own.
        {"bomb.tga",
         QByteArray::fromHex("000002000000000000000000") + littleEndian(n, 2) + littleEndian(n, 2) +
             QByteArray::fromHex("1820") + QByteArray(30, '\0'),
         std::nullopt},
    };

    // Every raster format offered here has a case; WBMP cannot carry a small
    // bomb (its reader wants exactly the pixel data the header implies).
    QSet<QByteArray> covered = {"jpg", "tif", "wbmp"};
    // The file suffix doubles as the format name. The set starts with jpg and tif because Qt lists
    // them as separate formats, while the cases use the jpeg and tiff spellings.
    for (const Case& c : cases) {
        covered.insert(c.file.section(u'.', -1).toLatin1());
    }
    // Makes the list keep pace with the installation: a newly added plugin that reads another
    // raster format fails here until it gets a case.
    for (const QByteArray& format : QImageReader::supportedImageFormats()) {
        if (RasterImageFormats::isRaster(format)) {
            EXPECT_TRUE(covered.contains(format)) << "no bomb for " << format.constData();
        }
    }

    for (const Case& c : cases) {
        const QByteArray format = c.file.section(u'.', -1).toLatin1();
        // The other way round, a case for a format that this installation cannot read is skipped,
        // so the test does not depend on optional plugins.
        if (!QImageReader::supportedImageFormats().contains(format)) {
            continue;
        }
        // Holds each case to its purpose: the input has to stay small, so that a refusal cannot be
        // put down to the size of the file.
        EXPECT_LT(c.bytes.size(), 64 * 1024) << c.file.toStdString();
        model.setShowingError(false);
        EXPECT_FALSE(test::openAndWait(model, writeBytes(c.file, c.bytes))) << c.file.toStdString();
        EXPECT_TRUE(model.showingError()) << c.file.toStdString();
        EXPECT_EQ(model.errorMessage(), QString::fromUtf8(EditorModel::openFailedMessage));
        // The blank canvas keeps its starting size, so nothing of the refused picture reached the
        // document.
        EXPECT_EQ(model.imageSize(), QSizeF(1024, 1024)) << c.file.toStdString();
        if (c.failure) {
            EXPECT_EQ(telemetry.sink->records(TelemetryEvent::imageOpened).back().failure(),
                      c.failure)
                << c.file.toStdString();
        }
    }
}

// The budget is 128 Mi pixels: a 16384 x 8192 panorama gets as far as the
// decoder (this one has no pixel data), one more row does not.
TEST_F(EditorModelIntakeTest, ThePixelBudgetAdmitsA16KBy8KPanorama) {
    // 16384 x 8192 is exactly 134,217,728, so the limit is inclusive. One more row adds 16,384
    // pixels and goes over, and swapping the sides makes no difference.
    EXPECT_TRUE(RasterImageFormats::fitsPixelBudget(QSize(16384, 8192)));
    EXPECT_TRUE(RasterImageFormats::fitsPixelBudget(QSize(8192, 16384)));
    EXPECT_FALSE(RasterImageFormats::fitsPixelBudget(QSize(16384, 8193)));
    // The product is 2 to the power of 32, which wraps to zero in 32-bit arithmetic and would then
    // seem to fit. This case requires a wider calculation.
    EXPECT_FALSE(RasterImageFormats::fitsPixelBudget(QSize(65536, 65536)));
    const struct {
        quint32 width, height;
        TelemetryFailure failure;
    } cases[] = {
        {16384, 8192, TelemetryFailure::decodeFailed},
        {16384, 8193, TelemetryFailure::unsupportedImage},
    };
    // Both opens fail, so the recorded reason is what separates them: decodeFailed means that the
    // size was admitted and the missing rows stopped it, unsupportedImage that the size was
    // refused.
    for (const auto& c : cases) {
        EXPECT_FALSE(test::openAndWait(
            model, writeBytes(QStringLiteral("panorama.png"), monoPng(c.width, c.height, false))));
        EXPECT_EQ(telemetry.sink->records(TelemetryEvent::imageOpened).back().failure(), c.failure)
            << c.width << " x " << c.height;
    }
}

// The SVG plugin (installed for icons) would read a document that pulls a
// local file into the canvas; vector and document formats never open,
// whatever the file is called and however it arrives.
TEST_F(EditorModelIntakeTest, SvgIsRefusedEvenWhenAPluginReadsIt) {
    const QString secret = writeImage(QStringLiteral("secret.png"), halfRedImage(4, 4), "png");
    const QByteArray svg =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
        "width=\"40\" height=\"40\"><image xlink:href=\"" +
        secret.toUtf8() + "\" width=\"40\" height=\"40\"/></svg>";
    const QString asSvg = writeBytes(QStringLiteral("pulls.svg"), svg);
    {
        // Establishes first that the plugin does render this document and pulls in the picture;
        // otherwise the refusals below would prove nothing. The 4 x 4 picture is drawn at 40 x 40,
        // so its red half covers x below 20 and includes the pixel at (5, 5).
        QImageReader reader(asSvg);
        if (!reader.canRead() || reader.format() != "svg") {
            GTEST_SKIP() << "the Qt SVG image plugin is not installed";
        }
        const QImage rendered = reader.read();
        ASSERT_EQ(rendered.size(), QSize(40, 40));
        ASSERT_EQ(rendered.pixelColor(5, 5), QColor(Qt::red)) << "the plugin reads the local file";
    }
    // The same bytes under a fitting suffix, a misleading one and none, so the refusal has to come
    // from the content.
    for (const QString& file : {asSvg, writeBytes(QStringLiteral("pulls.png"), svg),
                                writeBytes(QStringLiteral("pulls"), svg)}) {
        model.setShowingError(false);
        EXPECT_FALSE(test::openAndWait(model, file)) << file.toStdString();
        EXPECT_TRUE(model.showingError());
        EXPECT_EQ(model.errorMessage(), QString::fromUtf8(EditorModel::openFailedMessage));
        EXPECT_EQ(telemetry.sink->records(TelemetryEvent::imageOpened).back().failure(),
                  TelemetryFailure::unsupportedImage);
    }
    // A drop stores its bytes in the temporary folder first. An otherwise empty folder shows
    // whether anything stays behind after the refusal. The check between the two qputenv calls is
    // an EXPECT, so a failure there still reaches the line that restores the variable.
    QTemporaryDir temp;
    const QByteArray previousTmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", temp.path().toUtf8());
    EXPECT_FALSE(test::openDroppedAndWait(model, svg, QStringLiteral("drawing.svg")));
    qputenv("TMPDIR", previousTmp);
    EXPECT_TRUE(QDir(temp.path()).isEmpty());
    EXPECT_FALSE(model.sourceURL().has_value());
}

// A relative path is taken from the current folder even when it starts
// with ":", which Qt would otherwise read as one of its embedded resources.
TEST_F(EditorModelIntakeTest, ARelativePathStartingWithAColonIsAFileInTheCurrentFolder) {
    // Written through the full folder path, where the colon is not the first character and has no
    // special meaning. The open below uses the bare name.
    writeImage(QStringLiteral(":shot.png"), halfRedImage(6, 3), "png");
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(folder.path()));
    const bool opened = test::openAndWait(model, QStringLiteral(":shot.png"));
    QDir::setCurrent(previous);
    // Asserted after the current folder is back in place. Returning earlier would leave the
    // process inside a folder that the fixture deletes.
    ASSERT_TRUE(opened);
    // The model is expected to keep the absolute path, which stays valid when the current folder
    // changes.
    EXPECT_EQ(model.sourceURL(), path(QStringLiteral(":shot.png")));
    EXPECT_EQ(model.image().size(), QSize(6, 3));
}

TEST_F(EditorModelIntakeTest, DiscardQuestionGuardsUnsavedContent) {
    const QString file = writeImage(QStringLiteral("next.png"), halfRedImage(8, 8), "png");
    addEdit();
    prompts->discard = false;
    const CanvasSnapshot before = model.snapshot();
    EXPECT_FALSE(test::openAndWait(model, file));
    ASSERT_EQ(prompts->discardQuestions.size(), 1u);
    EXPECT_EQ(prompts->discardQuestions[0],
              QStringLiteral(
                  "Open another image? Your unsaved annotations and canvas note will be lost."));
    EXPECT_EQ(model.snapshot(), before);
    EXPECT_FALSE(model.showingError());
    // Declining the question is not a failed open: no error is shown and no telemetry record is
    // made.
    EXPECT_TRUE(telemetry.sink->records(TelemetryEvent::imageOpened).empty());

    prompts->discard = true;
    EXPECT_TRUE(test::openAndWait(model, file));
    EXPECT_TRUE(model.annotations().empty());
    EXPECT_FALSE(model.canUndo());
}

// Opens read and decode their file on a worker; the question about unsaved
// work is asked first, before anything of the file is read.
TEST_F(EditorModelIntakeTest, TheDiscardQuestionComesBeforeTheFileIsRead) {
    const QString file = writeImage(QStringLiteral("next.png"), halfRedImage(8, 8), "png");
    // Atomic because the lookup may run on the worker while the test reads the count, and shared
    // because the callback is moved into the model together with the services.
    auto reads = std::make_shared<std::atomic<int>>(0);
    EditorServices services = test::fakeServices(prompts, telemetry);
    // Counting this lookup shows when work on the file begins. Returning no stored canvas lets the
    // file open as an ordinary picture.
    services.storedCanvasForFile = [reads](const QString&) -> std::optional<StoredCanvas> {
        ++*reads;
        return std::nullopt;
    };
    EditorModel watched(std::move(services));
    // This first open accounts for one read, which is why the counts below start at one and not at
    // zero. The edit that follows gives the question something to ask about.
    ASSERT_TRUE(test::openAndWait(watched, file));
    const CanvasSnapshot before = watched.snapshot();
    watched.setAnnotations(
        {Annotation{.kind = AnnotationKind::square, .rect = QRectF(1, 1, 3, 3)}});
    watched.commitTransaction(before);
    std::vector<std::pair<int, bool>> atTheQuestion; // reads so far, open running
    // Samples the state at the moment of asking. The callback refers to locals of this test, so no
    // question may be asked through these prompts once the test body has ended.
    prompts->onDiscardQuestion = [&] {
        atTheQuestion.emplace_back(*reads, watched.isOpeningImage());
    };

    // Declining comes first because it leaves the edit in place, so the second pass asks from the
    // same state. At the question the count is 1 both times; it then stays at 1 after a no and
    // becomes 2 after a yes.
    for (const bool discard : {false, true}) {
        SCOPED_TRACE(discard);
        prompts->discard = discard;
        atTheQuestion.clear();
        EXPECT_EQ(test::openAndWait(watched, file), discard);
        EXPECT_EQ(atTheQuestion, (std::vector<std::pair<int, bool>>{{1, false}}));
        EXPECT_EQ(*reads, discard ? 2 : 1);
    }
}

TEST_F(EditorModelIntakeTest, ASecondOpenReplacesTheFirstAndACancelKeepsTheDocument) {
    const QString first = writeImage(QStringLiteral("first.png"), halfRedImage(8, 6), "png");
    const QString second = writeImage(QStringLiteral("second.png"), halfRedImage(5, 4), "png");
    std::vector<std::pair<QString, bool>> ended;
    // Labels each callback with its open, so `ended` records which opens finished, in what order
    // and with what result.
    const auto endOf = [&ended](const QString& name) {
        return [&ended, name](bool opened) { ended.emplace_back(name, opened); };
    };
    // No event is handled between the two: the first can only have been replaced.
    EXPECT_TRUE(model.openImage(first, endOf(QStringLiteral("first"))));
    EXPECT_TRUE(model.openImage(second, endOf(QStringLiteral("second"))));
    EXPECT_TRUE(model.isOpeningImage());
    // Runs the outstanding opens to their end and delivers their callbacks, so the checks that
    // follow can be written as plain sequential code.
    model.settleImageOpens();
    EXPECT_FALSE(model.isOpeningImage());
    EXPECT_EQ(ended, (std::vector<std::pair<QString, bool>>{{QStringLiteral("first"), false},
                                                            {QStringLiteral("second"), true}}));
    EXPECT_EQ(model.sourceURL(), std::optional<QString>(second));
    EXPECT_EQ(model.image().size(), QSize(5, 4));
    EXPECT_EQ(model.imageRevision(), 1);
    // The replaced open leaves no record, though its callback was told false.
    EXPECT_EQ(telemetry.sink->records(TelemetryEvent::imageOpened).size(), 1u);

    ended.clear();
    EXPECT_TRUE(model.openImage(first, endOf(QStringLiteral("cancelled"))));
    model.cancelImageOpen();
    EXPECT_FALSE(model.isOpeningImage());
    // Cancelling reports to the callback at once, before anything settles. The settle that follows
    // must not report a second time, so the count stays at one.
    EXPECT_EQ(ended, (std::vector<std::pair<QString, bool>>{{QStringLiteral("cancelled"), false}}));
    model.settleImageOpens();
    EXPECT_EQ(ended.size(), 1u);
    EXPECT_EQ(model.sourceURL(), std::optional<QString>(second));
    EXPECT_EQ(model.imageRevision(), 1);
    EXPECT_FALSE(model.showingError());
}

// A launch decodes its file while the window is built; the open takes that
// picture only for the same file, unchanged since.
TEST_F(EditorModelIntakeTest, APrefetchedPictureIsTakenOnlyForTheSameUnchangedFile) {
    enum class Change { nothing, modified, rewritten, otherFile };
    struct Case {
        const char* what;
        Change change;
        bool taken;
    };
    const Case cases[] = {
        {"the same file", Change::nothing, true},
        {"touched since", Change::modified, false},
        {"rewritten with other bytes", Change::rewritten, false},
        {"another file", Change::otherFile, false},
    };
    // At 3 x 2 it matches the size of none of the files below, so a prefetched picture can be told
    // from a decoded one by its size.
    const QImage marker = halfRedImage(3, 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString file = writeImage(QStringLiteral("launch.png"), halfRedImage(8, 6), "png");
        // A decoder that tells its picture apart from the file's.
        ImagePrefetch::start(file, [marker](QFile&) { return std::optional<QImage>(marker); });
        QString opened = file;
        // The content stays the same here and only the modification time moves. A full minute
        // ahead differs even where a file system stores coarse times.
        if (c.change == Change::modified) {
            QFile touched(file);
            ASSERT_TRUE(touched.open(QIODevice::ReadWrite));
            ASSERT_TRUE(touched.setFileTime(QDateTime::currentDateTime().addSecs(60),
                                            QFileDevice::FileModificationTime));
        } else if (c.change == Change::rewritten) {
            writeImage(QStringLiteral("launch.png"), halfRedImage(50, 40), "png");
        } else if (c.change == Change::otherFile) {
            opened = writeImage(QStringLiteral("other.png"), halfRedImage(8, 6), "png");
        }
        // The change lies between the start and the take, the gap in which a launch could find its
        // file altered.
        const std::optional<QImage> taken = ImagePrefetch::take(opened);
        EXPECT_EQ(taken.has_value(), c.taken);
        // A refused take uses the prefetch up as well: after asking for the other file, the
        // original path gets nothing either.
        EXPECT_FALSE(ImagePrefetch::take(file)) << "a prefetch is taken once";
    }
    // Kept by the user's answer: nothing is left to take.
    const QString kept = writeImage(QStringLiteral("kept.png"), halfRedImage(8, 6), "png");
    ImagePrefetch::start(kept, [marker](QFile&) { return std::optional<QImage>(marker); });
    ImagePrefetch::forget();
    EXPECT_FALSE(ImagePrefetch::take(kept));

    // Through the model: the file's own pixels once the file has changed.
    const QString file = writeImage(QStringLiteral("launch.png"), halfRedImage(8, 6), "png");
    ImagePrefetch::start(file, [marker](QFile&) { return std::optional<QImage>(marker); });
    writeImage(QStringLiteral("launch.png"), halfRedImage(5, 4), "png");
    ASSERT_TRUE(test::openAndWait(model, file));
    // 5 x 4 is the rewritten file. The prefetched marker would have given 3 x 2, and the file as
    // it was at the start 8 x 6.
    EXPECT_EQ(model.image().size(), QSize(5, 4));
}

// The window stays usable during an open; what the user did meanwhile is
// asked about again before the document goes.
TEST_F(EditorModelIntakeTest, EditsMadeWhileAFileIsReadAreAskedAboutAgain) {
    const QString file = writeImage(QStringLiteral("next.png"), halfRedImage(8, 8), "png");
    for (const bool discard : {false, true}) {
        SCOPED_TRACE(discard);
        prompts->discardQuestions.clear();
        prompts->discard = discard;
        // A new model for each answer, so that the document replaced or kept in one pass does not
        // carry over into the next.
        EditorModel fresh(test::fakeServices(prompts, telemetry));
        // Empty until the callback runs, so a callback that never came is distinct from one that
        // reported false.
        std::optional<bool> opened;
        // Nothing to lose yet: no question.
        ASSERT_TRUE(fresh.openImage(file, [&opened](bool replaced) { opened = replaced; }));
        // The edit falls between starting the open and settling it. The document was pristine when
        // the open began, so the one question counted below can only have come afterwards.
        const CanvasSnapshot before = fresh.snapshot();
        fresh.setAnnotations(
            {Annotation{.kind = AnnotationKind::square, .rect = QRectF(1, 1, 30, 30)}});
        fresh.commitTransaction(before);
        fresh.settleImageOpens();
        EXPECT_EQ(prompts->discardQuestions.size(), 1u);
        EXPECT_EQ(opened, std::optional<bool>(discard));
        EXPECT_EQ(fresh.annotations().empty(), discard);
    }
}

TEST_F(EditorModelIntakeTest, CopyingKeepsTheQuestionSavingAnswersIt) {
    // Drops the data it is given, so the test neither touches the system clipboard nor depends on
    // one. The copy still reports success through the status message.
    struct IgnoringClipboard : ClipboardWriter {
        void write(std::unique_ptr<QMimeData>, QClipboard::Mode) override {}
    };
    EditorServices services = test::fakeServices(prompts, telemetry);
    services.clipboardWriter = std::make_shared<IgnoringClipboard>();
    EditorModel edited(std::move(services));
    const CanvasSnapshot before = edited.snapshot();
    edited.setAnnotations(
        {Annotation{.kind = AnnotationKind::square, .rect = QRectF(1, 1, 30, 30)}});
    edited.commitTransaction(before);
    const QString next = writeImage(QStringLiteral("next.png"), halfRedImage(8, 8), "png");
    prompts->discard = false;

    edited.copyImageOnly();
    ASSERT_EQ(edited.statusMessage(), QStringLiteral("Copied image only"));
    // A copy does not count as saving: the edit is still unsaved and the question is asked.
    EXPECT_FALSE(test::openAndWait(edited, next));
    EXPECT_EQ(prompts->discardQuestions.size(), 1u);

    QTemporaryDir exportFolder;
    edited.saveCanvas(exportFolder.path());
    // The prepared answer is still no, so this open can succeed only if no question is asked. The
    // unchanged count below confirms it.
    EXPECT_TRUE(test::openAndWait(edited, next));
    EXPECT_EQ(prompts->discardQuestions.size(), 1u);
}

TEST_F(EditorModelIntakeTest, NothingToDiscardMeansNoQuestion) {
    addEdit();
    // Everything deleted again: still unsaved, but nothing would be lost.
    const CanvasSnapshot before = model.snapshot();
    model.setAnnotations({});
    model.commitTransaction(before);
    ASSERT_TRUE(model.hasUnsavedChanges());
    EXPECT_TRUE(model.confirmDiscardIfNeeded());
    EXPECT_TRUE(prompts->discardQuestions.empty());

    // A note of nothing but spaces counts as content that could be lost, even while it is merely
    // previewed.
    model.previewCanvasNote(QStringLiteral("   "));
    // Fails only if the model agrees to discard without having asked, so it holds for either
    // answer. The call comes first in the condition because it is what adds the question.
    EXPECT_FALSE(model.confirmDiscardIfNeeded() && prompts->discardQuestions.empty());
    ASSERT_EQ(prompts->discardQuestions.size(), 1u);
    EXPECT_EQ(
        prompts->discardQuestions[0],
        QStringLiteral("You have unsaved annotations or a canvas note. Close without saving?"));
}

TEST_F(EditorModelIntakeTest, OpenPanelOpensTheChosenFileAndIgnoresACancel) {
    // No file is prepared yet, so the prompt acts as a cancelled panel and the document must stay
    // as it is. The final count of two includes this question.
    model.openPanel();
    EXPECT_EQ(model.imageRevision(), 0);
    prompts->fileToChoose = writeImage(QStringLiteral("chosen.png"), halfRedImage(8, 6), "png");
    model.openPanel();
    model.settleImageOpens();
    EXPECT_EQ(model.image().size(), QSize(8, 6));
    EXPECT_EQ(prompts->fileQuestions, 2);
}

// Sends the stored copies of drops into a folder of the test's own, where they can be counted. The
// old TMPDIR is read by a member initializer, so it is captured before SetUp overwrites it, and
// TearDown restores it even when an assertion ends the test early.
class DroppedImageTest : public EditorModelIntakeTest {
protected:
    QTemporaryDir temp;
    QByteArray previousTmp = qgetenv("TMPDIR");

    void SetUp() override { qputenv("TMPDIR", temp.path().toUtf8()); }
    void TearDown() override { qputenv("TMPDIR", previousTmp); }

    // Lists the folders and not their files, so a folder left behind empty still counts as a
    // leftover.
    QStringList dropFolders() const {
        return QDir(temp.path()).entryList({QStringLiteral("Quibbet-Image-*")}, QDir::Dirs);
    }
    static QByteArray pngBytes() {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        halfRedImage(12, 6).save(&buffer, "png");
        return bytes;
    }
};

TEST_F(DroppedImageTest, StoresTheCopyUnderTheLastComponentOfItsName) {
    struct Case {
        QString name;
        QString stored;
    };
    // Names that Qt or a shell would interpret are plain names here, and a
    // backslash is an ordinary character in a Linux file name.
    QTemporaryDir elsewhere;
    const QString previous = QDir::currentPath();
    // Names such as `~` or `:res.png` would land here if they were taken as relative paths, so
    // this folder is empty at the start and is checked again at the end, hidden entries included.
    ASSERT_TRUE(QDir::setCurrent(elsewhere.path()));
    for (const Case& c : {Case{QStringLiteral("a/b/c.png"), QStringLiteral("c.png")},
                          Case{QStringLiteral("../../escape.png"), QStringLiteral("escape.png")},
                          Case{QString(), QStringLiteral("Dropped Image")},
                          Case{QStringLiteral("shots/.."), QStringLiteral("Dropped Image")},
                          Case{QStringLiteral("a\\b.png"), QStringLiteral("a\\b.png")},
                          Case{QStringLiteral("..\\x.png"), QStringLiteral("..\\x.png")},
                          Case{QStringLiteral(":res.png"), QStringLiteral(":res.png")},
                          Case{QStringLiteral("dir/:res.png"), QStringLiteral(":res.png")},
                          Case{QStringLiteral("~"), QStringLiteral("~")},
                          Case{QStringLiteral("~root/x.png"), QStringLiteral("x.png")},
                          Case{QStringLiteral("-rf.png"), QStringLiteral("-rf.png")},
                          Case{QStringLiteral(".hidden.png"), QStringLiteral(".hidden.png")}}) {
        ASSERT_TRUE(test::openDroppedAndWait(model, pngBytes(), c.name)) << c.name.toStdString();
        const QString source = *model.sourceURL();
        const QFileInfo stored(source);
        EXPECT_TRUE(source.startsWith(temp.path() + QStringLiteral("/Quibbet-Image-")))
            << source.toStdString();
        // Splits at forward slashes alone, so a backslash stays part of the name. For `shots/..`
        // the last component is no usable file name, and the fixed name is expected, as it is for
        // an empty one.
        EXPECT_EQ(source.section(u'/', -1), c.stored);
        EXPECT_TRUE(stored.isFile()) << source.toStdString();
        EXPECT_EQ(stored.dir().dirName().left(14), QStringLiteral("Quibbet-Image-"));
        // The folder of the copy must lie directly inside the temporary folder, so a name with
        // `..` in it cannot move it elsewhere.
        EXPECT_EQ(QFileInfo(stored.dir().path()).dir().path(), QDir(temp.path()).path());
        // The prefix `Quibbet-Image-` is 14 characters long; the rest is the identifier.
        // fromString gives a null value for text it cannot parse and accepts both letter cases, so
        // upper case needs a check of its own.
        const QString uuid = stored.dir().dirName().mid(14);
        EXPECT_FALSE(QUuid::fromString(uuid).isNull());
        EXPECT_EQ(uuid, uuid.toUpper());
    }
    QDir::setCurrent(previous);
    EXPECT_TRUE(
        QDir(elsewhere.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
}

TEST_F(DroppedImageTest, RemovesItsCopyWhenTheDataDoesNotOpen) {
    EXPECT_FALSE(test::openDroppedAndWait(model, "not an image", QStringLiteral("x.png")));
    EXPECT_TRUE(dropFolders().isEmpty());
    EXPECT_TRUE(model.showingError());

    // The second way for a drop to end without opening: the bytes are a valid picture, but the
    // user declines, and again no copy may stay behind.
    addEdit();
    prompts->discard = false; // the user keeps the current document
    EXPECT_FALSE(test::openDroppedAndWait(model, pngBytes(), QStringLiteral("x.png")));
    EXPECT_TRUE(dropFolders().isEmpty());
}

TEST_F(DroppedImageTest, UnwritableTemporaryFolderReportsTheDropError) {
    // An ordinary file takes the place of the temporary folder, so nothing can be created beneath
    // it. Unlike withdrawn permissions, this also stops a process that runs as root.
    const QString blocker = temp.filePath(QStringLiteral("file"));
    QFile(blocker).open(QIODevice::WriteOnly);
    qputenv("TMPDIR", blocker.toUtf8());
    EXPECT_FALSE(test::openDroppedAndWait(model, pngBytes(), QStringLiteral("x.png")));
    EXPECT_EQ(model.errorMessage(),
              QStringLiteral("Could not receive the dropped image. Please try again."));
    EXPECT_TRUE(model.showingError());
}

// Bytes that the worker fetches first (the clipboard read off the main
// thread) open as a drop opens, after the question; a fetch that fails
// shows its message, and a cancelled one sees its flag raised.
TEST_F(DroppedImageTest, FetchedBytesOpenAsADropAfterTheQuestion) {
    std::atomic<int> fetches{0};
    // Builds a fetch that ignores its cancel flag and returns a prepared result. The counter is
    // atomic because the fetch runs on the worker, and it is captured by reference, so it must
    // outlive every open started here.
    const auto fetching = [&fetches](EditorModel::FetchedImage fetched) {
        return [&fetches, fetched](const std::atomic<bool>&) {
            ++fetches;
            return fetched;
        };
    };
    std::optional<bool> opened;
    const auto finished = [&opened](bool replaced) { opened = replaced; };
    ASSERT_TRUE(model.openFetchedImage(
        QStringLiteral("Pasted Image.png"),
        fetching({.bytes = pngBytes(), .name = QStringLiteral("Pasted Image.png"), .error = {}}),
        finished));
    model.settleImageOpens();
    EXPECT_EQ(opened, std::optional<bool>(true));
    const std::optional<QString> pasted = model.sourceURL();
    ASSERT_TRUE(pasted);
    EXPECT_TRUE(pasted->startsWith(temp.path() + QStringLiteral("/Quibbet-Image-")));
    EXPECT_EQ(QFileInfo(*pasted).fileName(), QStringLiteral("Pasted Image.png"));
    EXPECT_EQ(model.image().size(), QSize(12, 6));

    const QString message = QStringLiteral("The clipboard holds no image.");
    ASSERT_TRUE(model.openFetchedImage(QStringLiteral("Pasted Image.png"),
                                       fetching({.bytes = {}, .name = {}, .error = message}),
                                       finished));
    model.settleImageOpens();
    EXPECT_EQ(opened, std::optional<bool>(false));
    EXPECT_EQ(model.errorMessage(), message);
    EXPECT_TRUE(model.showingError());
    EXPECT_EQ(model.sourceURL(), pasted);
    // The one folder is that of the successful paste. The failed fetch had no bytes to store and
    // adds none.
    EXPECT_EQ(dropFolders().size(), 1);

    addEdit();
    prompts->discard = false;
    // Declining makes the call itself return false. The count stays at two, one for the paste and
    // one for the failed fetch.
    EXPECT_FALSE(model.openFetchedImage(
        QStringLiteral("Pasted Image.png"),
        fetching({.bytes = pngBytes(), .name = QStringLiteral("Pasted Image.png"), .error = {}}),
        finished));
    EXPECT_EQ(fetches, 2) << "the question comes before the clipboard is read";

    prompts->discard = true;
    std::atomic<bool> sawStale{false};
    ASSERT_TRUE(model.openFetchedImage(
        QStringLiteral("Pasted Image.png"),
        [&sawStale](const std::atomic<bool>& stale) {
            // Ends only once the flag is raised, so the cancel below has to reach a fetch that is
            // already running; otherwise settling would wait for ever. The short sleep keeps the
            // loop from taking up a processor.
            while (!stale) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            sawStale = true;
            return EditorModel::FetchedImage{};
        },
        finished));
    EXPECT_TRUE(model.isOpeningImage());
    model.cancelImageOpen();
    // Settling after the cancel waits for the worker, which sets `sawStale`, a local captured by
    // reference. Leaving the test before the fetch has ended would leave that reference dangling.
    model.settleImageOpens();
    EXPECT_TRUE(sawStale);
    EXPECT_EQ(model.sourceURL(), pasted);
    EXPECT_EQ(dropFolders().size(), 1);
}

TEST_F(EditorModelIntakeTest, BlankCanvasFitsTheViewOnlyWhilePristine) {
    // The fit takes 40 off each side and drops the fraction: 800.7 becomes 760.7 and then 760, and
    // 600 becomes 560.
    model.fitPristineBlankCanvas(QSizeF(800.7, 600));
    EXPECT_EQ(model.imageSize(), QSizeF(760, 560));
    EXPECT_EQ(model.image().size(), QSize(760, 560));
    EXPECT_EQ(model.blankCanvasSize(), QSizeF(760, 560));
    EXPECT_EQ(model.imageRevision(), 1);
    EXPECT_EQ(model.canvasRevision(), 1);
    // Fitting the blank canvas is not an edit, so it leaves no step in the history.
    EXPECT_EQ(model.historyRevision(), 0);

    model.fitPristineBlankCanvas(QSizeF(800, 600)); // same answer: nothing moves
    model.fitPristineBlankCanvas(QSizeF(40, 600));  // nothing left inside the margins
    EXPECT_EQ(model.imageRevision(), 1);

    // Adding and then deleting an annotation leaves the canvas looking empty but no longer
    // pristine, so the 500 x 500 view, which would give 460 x 460, must not resize it.
    addEdit();
    const CanvasSnapshot before = model.snapshot();
    model.setAnnotations({});
    model.commitTransaction(before);
    model.fitPristineBlankCanvas(QSizeF(500, 500));
    EXPECT_EQ(model.imageSize(), QSizeF(760, 560));

    model.purgeCanvas(); // starts over at the last fitted size
    EXPECT_EQ(model.image().size(), QSize(760, 560));
}

TEST_F(EditorModelIntakeTest, CanvasGrowsAroundAnnotationsOutsideTheImageAndShrinksBack) {
    // The box reaches from x = -100 to 100 and from y = 100 to 200, so it leaves the 1024 x 1024
    // image on the left side alone. A zero stroke width keeps the line from adding to its extent.
    Annotation box{
        .kind = AnnotationKind::square, .rect = QRectF(-100, 100, 200, 100), .strokeWidth = 0};
    model.setAnnotations({box});
    EXPECT_TRUE(model.recalculateCanvasExtent());
    // Strictly below -100, because the canvas also gets a margin beyond the box. The width
    // therefore exceeds 1124, the 1024 of the image plus the 100 that stick out.
    EXPECT_LT(model.canvasOrigin().x(), -100);
    EXPECT_EQ(model.canvasOrigin().y(), 0);
    EXPECT_GT(model.imageSize().width(), 1124);
    // The result tells whether the extent changed. A second call with the same annotations must
    // settle on the same answer and not keep adding margins.
    EXPECT_FALSE(model.recalculateCanvasExtent());

    model.setAnnotations({});
    EXPECT_TRUE(model.recalculateCanvasExtent());
    EXPECT_EQ(model.canvasOrigin(), QPointF(0, 0));
    EXPECT_EQ(model.imageSize(), QSizeF(1024, 1024));
}

} // namespace
} // namespace quibbet
