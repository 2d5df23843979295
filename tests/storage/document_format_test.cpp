/*
 * Checks that a document survives the trip to JSON and back, both in memory and through a folder
 * on disk, and that the reader throws DocumentFormatError for input it must not accept. Good input
 * comes from the shared samples; to get bad fields, a test turns a sample into JSON, changes it,
 * dumps it to text and passes that to fromJson. Expectations inside the loops mostly record a
 * failure and go on, so one run can report several broken cases. Each test that touches the disk
 * works in its own QTemporaryDir, which removes the folder and its contents when it goes out of
 * scope.
 */
#include "document_samples.h"

#include "rendering/image_rendering.h"
#include "storage/document_folder.h"
#include "storage/document_format.h"
#include "storage/private_files.h"
#include "support/test_support.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>

namespace quibbet {
namespace {

using nlohmann::json;

// Used both as the name stored in the JSON and as the name of the file on disk.
// DocumentFolder::read is given only the folder, so the two have to agree for a round trip.
const QString imageName = QStringLiteral("image-1.png");

// A failed render is recorded as a test failure and yields a null image, so the caller can still
// compare without reading an empty optional.
QImage rendered(const QImage& image, const CanvasSnapshot& canvas) {
    std::optional<QImage> out =
        ImageRendering::render(image, canvas.imageSize, canvas.canvasOrigin, canvas.annotations);
    EXPECT_TRUE(out.has_value());
    return out.value_or(QImage());
}

// The mask keeps the nine read, write and execute bits and drops the file type that st_mode also
// holds. If stat fails, the zeroed struct gives 0, which matches neither 0700 nor 0600.
int permissions(const QString& path) {
    struct stat info {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0) << path.toStdString();
    return int(info.st_mode & 0777);
}

TEST(DocumentFormat, EveryKindAndStyleComesBackExactlyAndDrawsTheSame) {
    const QTemporaryDir root;
    const QImage base = test::sampleImage();
    for (const auto& [name, document] : test::sampleDocuments()) {
        SCOPED_TRACE(name);
        const DocumentFormat::Parsed parsed =
            DocumentFormat::fromJson(DocumentFormat::toJson(document, imageName));
        EXPECT_EQ(parsed.imageFileName, imageName);
        EXPECT_TRUE(parsed.document == document);
        // This one must stop the test: the loop below indexes the parsed list by the original's
        // size and would read past the end of a shorter one.
        ASSERT_EQ(parsed.document.canvas.annotations.size(), document.canvas.annotations.size());
        for (std::size_t i = 0; i < document.canvas.annotations.size(); ++i) {
            EXPECT_TRUE(parsed.document.canvas.annotations[i] == document.canvas.annotations[i])
                << "annotation " << i;
        }

        // Through files: the base image too, and the pictures both make.
        const QString folder = root.filePath(QString::fromUtf8(name));
        // The folder has to exist first, because writeDocument throws when it is missing.
        ASSERT_TRUE(QDir().mkpath(folder));
        DocumentFolder::writeImage(folder, imageName, DocumentFolder::encodeImage(base));
        DocumentFolder::writeDocument(folder, document, imageName);
        const DocumentFolder::Loaded loaded = DocumentFolder::read(folder);
        EXPECT_TRUE(loaded.document == document);
        // The sample is opaque: held three bytes a pixel.
        EXPECT_EQ(loaded.image.format(), QImage::Format_RGB888);
        // Pixels are compared rather than whole images, so a difference in storage format between
        // the loaded image and the sample does not matter here.
        EXPECT_TRUE(test::samePixels(loaded.image, base));
        EXPECT_TRUE(test::samePixels(rendered(loaded.image, loaded.document.canvas),
                                     rendered(base, document.canvas)));
    }
}

TEST(DocumentFormat, FilesArePrivateAndWritesLeaveNothingBehind) {
    const QTemporaryDir root;
    const QString folder = root.filePath(QStringLiteral("a/b"));
    // Neither "a" nor "b" exists yet, so makeFolder has to create the parent as well.
    ASSERT_TRUE(PrivateFiles::makeFolder(folder));
    EXPECT_EQ(permissions(folder), 0700);
    const EditableDocument document = test::sampleDocuments().front().document;
    for (int i = 0; i < 2; ++i) { // a second write replaces the first
        DocumentFolder::writeDocument(folder, document, imageName);
    }
    DocumentFolder::writeImage(folder, imageName, DocumentFolder::encodeImage(test::sampleImage()));
    // Hidden files are listed too, so a leftover temporary file with a leading dot would show up
    // as an extra entry. The lists are compared in order, which relies on QDir sorting by name and
    // on the document's file name coming before image-1.png.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden),
              QStringList({QString::fromUtf8(DocumentFolder::documentFileName), imageName}));
    for (const QString& file : QDir(folder).entryList(QDir::Files)) {
        EXPECT_EQ(permissions(folder + QLatin1Char('/') + file), 0600) << file.toStdString();
    }
    // Writing does not create the folder: a missing one is an error for the caller to handle.
    EXPECT_THROW(DocumentFolder::writeDocument(root.filePath(QStringLiteral("missing")), document,
                                               imageName),
                 DocumentFormatError);
}

// A valid document text to break one thing at a time.
json validDocument() {
    // The cases below count on the first sample holding at least two annotations, the first an
    // arrow. On a non-const array, nlohmann's operator[] fills a missing index with null, so with
    // a shorter sample a case would be refused for a reason other than the one it names.
    const EditableDocument document = test::sampleDocuments()[0].document;
    return json::parse(DocumentFormat::toJson(document, imageName).toStdString());
}

TEST(DocumentFormat, TheReaderRefusesAnythingOutsideWhatTheEditorWrites) {
    // One character past the limit, the shortest text that must be refused. The "long note" case
    // captures it by reference, so it has to outlive the loop.
    const std::string longText(DocumentFormat::maximumTextLength + 1, 'x');
    const struct {
        const char* what;
        std::function<void(json&)> change;
    } cases[] = {
        {"another format", [](json& d) { d["format"] = "something.else"; }},
        {"no version", [](json& d) { d.erase("version"); }},
        {"fractional version", [](json& d) { d["version"] = 1.5; }},
        {"version zero", [](json& d) { d["version"] = 0; }},
        {"image path", [](json& d) { d["image"] = "../elsewhere.png"; }},
        {"image absolute", [](json& d) { d["image"] = "/etc/passwd"; }},
        {"image hidden", [](json& d) { d["image"] = ".png"; }},
        {"image not png", [](json& d) { d["image"] = "image.svg"; }},
        {"negative size", [](json& d) { d["imageSize"]["width"] = -1; }},
        {"huge coordinate", [](json& d) { d["canvasOrigin"]["x"] = 1e300; }},
        {"text number", [](json& d) { d["canvasNote"] = 5; }},
        {"long note", [&](json& d) { d["canvasNote"] = longText; }},
        {"relative source", [](json& d) { d["sourceURL"] = "relative.png"; }},
        {"annotations object", [](json& d) { d["annotations"] = json::object(); }},
        {"annotation not object", [](json& d) { d["annotations"][0] = 1; }},
        {"unknown kind", [](json& d) { d["annotations"][0]["kind"] = "star"; }},
        {"kind in capitals", [](json& d) { d["annotations"][0]["kind"] = "Arrow"; }},
        {"unknown pattern", [](json& d) { d["annotations"][0]["linePattern"] = "wavy"; }},
        {"unknown head", [](json& d) { d["annotations"][0]["arrowHeadStyle"] = "barbed"; }},
        {"unknown path", [](json& d) { d["annotations"][0]["arrowPathStyle"] = "cubic"; }},
        {"unknown preset",
         [](json& d) { d["annotations"][0]["textAppearance"]["preset"] = "banner"; }},
        {"unknown weight",
         [](json& d) { d["annotations"][0]["textAppearance"]["fontWeight"] = "light"; }},
        {"missing field", [](json& d) { d["annotations"][0].erase("strokeWidth"); }},
        {"negative width", [](json& d) { d["annotations"][0]["strokeWidth"] = -3; }},
        {"width as text", [](json& d) { d["annotations"][0]["strokeWidth"] = "6"; }},
        {"bad id", [](json& d) { d["annotations"][0]["id"] = "not-an-id"; }},
        {"repeated id", [](json& d) { d["annotations"][1]["id"] = d["annotations"][0]["id"]; }},
        {"colour five digits", [](json& d) { d["annotations"][0]["color"] = "#F34D4"; }},
        {"colour component above one",
         [](json& d) {
             // A braced list whose elements are all pairs starting with a string becomes a JSON
             // object, here one with four keys. Only red, at 2, lies above one.
             d["annotations"][0]["color"] = {{"red", 2}, {"green", 0}, {"blue", 0}, {"alpha", 1}};
         }},
        {"colour missing alpha",
         [](json& d) {
             d["annotations"][0]["color"] = {{"red", 1}, {"green", 0}, {"blue", 0}};
         }},
        {"flag as number",
         [](json& d) { d["annotations"][0]["textAppearance"]["outlinesText"] = 1; }},
        {"points on an arrow",
         [](json& d) {
             // The outer json::array keeps this a list of one object, [{"x":1,"y":2}]. The point
             // has both coordinates, so what is wrong is its presence on an arrow.
             d["annotations"][0]["points"] = json::array({{{"x", 1}, {"y", 2}}});
         }},
        {"step number on an arrow", [](json& d) { d["annotations"][0]["stepNumber"] = 1; }},
        {"sticker on an arrow",
         [](json& d) {
             d["annotations"][0]["sticker"] = {{"assetID", "happy"}};
         }},
    };
    for (const auto& c : cases) {
        // Built afresh for each case, so that one change never carries over into the next.
        json document = validDocument();
        c.change(document);
        // The view passed to fromJson does not own its bytes, so the text is kept in a variable
        // that lives through the call.
        const std::string text = document.dump();
        // Only DocumentFormatError is caught. Any other exception, such as one from the JSON
        // library, leaves the loop and fails the test, so the reader has to translate such errors
        // itself.
        try {
            DocumentFormat::fromJson(QByteArrayView(text.data(), qsizetype(text.size())));
            ADD_FAILURE() << c.what << " was accepted";
        } catch (const DocumentFormatError& error) {
            EXPECT_EQ(error.kind(), DocumentFormatError::Kind::damaged) << c.what;
            EXPECT_EQ(error.message(), QString::fromUtf8(DocumentFormat::damagedMessage));
        }
    }
}

// The marks of a document whose first annotation is a step and whose second
// is a pen stroke, to break their own fields.
json marksDocument() {
    EditableDocument document;
    for (const auto& [name, sample] : test::sampleDocuments()) {
        // The string_view makes this compare characters, not addresses. If no sample has this
        // name, the document stays as default-built and the checks on the kinds below are there to
        // notice.
        if (std::string_view(name) == "marks") {
            document = sample;
        }
    }
    json d = json::parse(DocumentFormat::toJson(document, imageName).toStdString());
    // The cases in the next test reach for the step at index 0 and the pen stroke at index 3, so a
    // reordering of the sample is caught here.
    EXPECT_EQ(d["annotations"][0]["kind"], "step");
    EXPECT_EQ(d["annotations"][3]["kind"], "pen");
    return d;
}

TEST(DocumentFormat, TheReaderRefusesBrokenMarks) {
    const struct {
        const char* what;
        std::function<void(json&)> change;
    } cases[] = {
        {"fractional step number", [](json& d) { d["annotations"][0]["stepNumber"] = 1.5; }},
        {"negative step number", [](json& d) { d["annotations"][0]["stepNumber"] = -1; }},
        {"step number as text", [](json& d) { d["annotations"][0]["stepNumber"] = "1"; }},
        {"points as object", [](json& d) { d["annotations"][3]["points"] = json::object(); }},
        {"point without y", [](json& d) { d["annotations"][3]["points"][1].erase("y"); }},
        {"point as pair",
         [](json& d) {
             // The first element is not a string, so this becomes the array [1,2] and not an
             // object with x and y.
             d["annotations"][3]["points"][1] = {1, 2};
         }},
        {"huge point", [](json& d) { d["annotations"][3]["points"][0]["x"] = 1e300; }},
        {"too many points",
         [](json& d) {
             d["annotations"][3]["points"] = json::array();
             // The bound is inclusive, so this adds one point more than the limit: a limit of 3
             // would give i = 0 to 3, four points. Each point is well formed, which leaves the
             // count as the only thing wrong.
             for (std::size_t i = 0; i <= DocumentFormat::maximumPenPoints; ++i) {
                 d["annotations"][3]["points"].push_back({{"x", 1}, {"y", 2}});
             }
         }},
    };
    for (const auto& c : cases) {
        json document = marksDocument();
        c.change(document);
        const std::string text = document.dump();
        EXPECT_THROW(DocumentFormat::fromJson(QByteArrayView(text.data(), qsizetype(text.size()))),
                     DocumentFormatError)
            << c.what;
    }
}

TEST(DocumentFormat, AFileOfTheFirstVersionStillOpens) {
    json document = validDocument();
    // Only the number changes; the body stays as toJson writes it now. The reader must accept
    // version 1 and still return a document equal to the sample.
    document["version"] = 1;
    const std::string text = document.dump();
    const DocumentFormat::Parsed parsed =
        DocumentFormat::fromJson(QByteArrayView(text.data(), qsizetype(text.size())));
    EXPECT_TRUE(parsed.document == test::sampleDocuments()[0].document);
}

TEST(DocumentFormat, TheReaderRefusesBrokenTextAndBombs) {
    // The brackets balance, so this is valid JSON nested 100000 deep. A parser that recursed once
    // per level could run out of stack before it had a chance to throw.
    const QByteArray deep = QByteArray(100000, '[') + QByteArray(100000, ']');
    const QByteArray cases[] = {
        "",
        "null",
        "[]",
        "{",
        "{\"format\": \"quibbet.document\"",
        // Invalid UTF-8 inside a string.
        QByteArray("{\"format\": \"quibbet.document\", \"version\": 1, \"canvasNote\": \"\xff\"}"),
        deep,
        QByteArray(DocumentFormat::maximumDocumentBytes + 1, ' '),
    };
    for (const QByteArray& text : cases) {
        // Only the first 40 bytes go into the failure message, since some of these inputs are very
        // long.
        EXPECT_THROW(DocumentFormat::fromJson(text), DocumentFormatError) << text.left(40).data();
    }
}

TEST(DocumentFormat, ANewerVersionIsRefusedWithItsOwnMessage) {
    json document = validDocument();
    // Taken from currentVersion, so the test still asks for the next version after the format
    // moves on.
    document["version"] = DocumentFormat::currentVersion + 1;
    // A member the reader does not know, as a later format might carry. The result must still be
    // newerVersion and not damaged, so the user is told the right thing.
    document["somethingNew"] = {{"a", 1}};
    const std::string text = document.dump();
    try {
        DocumentFormat::fromJson(QByteArrayView(text.data(), qsizetype(text.size())));
        FAIL() << "a newer version was accepted";
    } catch (const DocumentFormatError& error) {
        EXPECT_EQ(error.kind(), DocumentFormatError::Kind::newerVersion);
        EXPECT_EQ(error.message(), QString::fromUtf8(DocumentFormat::newerVersionMessage));
    }
}

TEST(DocumentFormat, TheBaseImageMustBeAPngWithinTheBudget) {
    const QTemporaryDir root;
    const auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile file(root.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        // Returns the full path. The QFile is closed as the lambda ends, which flushes the bytes
        // before readImage opens the file.
        return file.fileName();
    };
    // An SVG under the name of a PNG is never decoded.
    const QString svg = write(QStringLiteral("svg.png"),
                              "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"4\">"
                              "<rect width=\"4\" height=\"4\" fill=\"red\"/></svg>");
    // A header that claims 65536 x 65536 pixels.
    const QString huge =
        write(QStringLiteral("huge.png"),
              QByteArray("\x89PNG\r\n\x1a\n", 8) +
                  test::pngChunk("IHDR", QByteArray::fromHex("00010000000100000806000000")) +
                  test::pngChunk("IEND", {}));
    // A real picture in another format, encoded in memory and stored under a .png name, so the
    // refusal has to come from the content and not the extension.
    const QString jpeg = write(QStringLiteral("jpeg.png"), [] {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        test::sampleImage().save(&buffer, "JPEG");
        return bytes;
    }());
    // The last path is never written, so a missing file must give the same exception type as bad
    // content. For the huge header, four bytes a pixel would mean 65536 x 65536 x 4 = 17179869184
    // bytes, so the size has to be refused before memory is set aside for the pixels.
    for (const QString& path : {svg, huge, jpeg, root.filePath(QStringLiteral("absent.png"))}) {
        EXPECT_THROW(DocumentFolder::readImage(path), DocumentFormatError) << path.toStdString();
    }
}

} // namespace
} // namespace quibbet
