/*
 * Feeds hand-built clipboard contents to ClipboardImage and checks which image, if any, comes
 * back. The first test fills fresh mime data for each case, calls read, and compares the name, the
 * bytes or file, and the order in which types were fetched. The second asks offersImage about
 * lists of type names with no data behind them. The fixture supplies encoded pictures and a
 * temporary folder, so that file addresses can point at something on disk.
 */
#include "window/clipboard_image.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

namespace quibbet {
namespace {

// The format must be named because a buffer has no file suffix from which QImage could pick an
// encoder.
QByteArray encoded(const char* format) {
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// Counts which types were read, to show that only what serves is.
class CountingMimeData : public QMimeData {
public:
    mutable QStringList read;

protected:
    // QMimeData fetches its contents through this virtual, while listing formats does not, so
    // looking at the names leaves the record empty. The method is const, hence the mutable list.
    QVariant retrieveData(const QString& type, QMetaType preferred) const override {
        read << type;
        return QMimeData::retrieveData(type, preferred);
    }
};

class ClipboardImageTest : public ::testing::Test {
protected:
    QTemporaryDir folder;
    const QByteArray png = encoded("PNG");
    const QByteArray jpeg = encoded("JPEG");

    // The file closes when it goes out of scope on return, so the bytes are on disk before a case
    // reads them.
    QString write(const QString& name, const QByteArray& bytes) {
        const QString path = folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    // Encoding turns the space in "Holiday photo.jpg" into %20, so a case passes only if the
    // reader decodes the name again.
    QByteArray location(const QString& path) const { return QUrl::fromLocalFile(path).toEncoded(); }
};

TEST_F(ClipboardImageTest, FindsTheImageInTheOrderOfTheTypes) {
    const QString photo = write(QStringLiteral("Holiday photo.jpg"), jpeg);
    const QString notes = write(QStringLiteral("notes.txt"), "hello");
    struct Case {
        const char* clipboard;
        std::vector<std::pair<QString, QByteArray>> offered;
        std::optional<QString> name; // nullopt: no image
        QByteArray bytes{};          // empty: a file opens
        QStringList read{};          // the types read, in order
    };
    const QString png = QStringLiteral("image/png");
    const QString jpegType = QStringLiteral("image/jpeg");
    const QString uris = QStringLiteral("text/uri-list");
    const QString gnome = QStringLiteral("x-special/gnome-copied-files");
    // In the first row JPEG is offered before PNG, yet PNG must win: the reader's own preference
    // decides, not the clipboard's order. The row for another host uses the path of a photo that
    // does exist here, so only the host can rule it out.
    const Case cases[] = {
        {"a copied image (PNG and JPEG)",
         {{jpegType, jpeg}, {png, this->png}, {QStringLiteral("text/html"), "<img>"}},
         QStringLiteral("Pasted Image.png"),
         this->png,
         {png}},
        {"JPEG only", {{jpegType, jpeg}}, QStringLiteral("Pasted Image.jpg"), jpeg, {jpegType}},
        {"an image and a file: the image wins",
         {{uris, location(photo)}, {png, this->png}},
         QStringLiteral("Pasted Image.png"),
         this->png,
         {png}},
        {"a file manager's copy",
         {{gnome, "copy\n" + location(photo)}},
         QStringLiteral("Holiday photo.jpg"),
         {},
         {gnome}},
        {"a URI list with a comment and a web address first",
         {{uris, "# from the browser\r\nhttps://example.org/a.png\r\n" + location(photo) + "\r\n"}},
         QStringLiteral("Holiday photo.jpg"),
         {},
         {uris}},
        {"a file on another host", {{uris, "file://elsewhere" + photo.toUtf8()}}, std::nullopt},
        {"a copied text file", {{uris, location(notes)}}, std::nullopt},
        {"a copied folder", {{uris, location(folder.path())}}, std::nullopt},
        {"a missing file",
         {{uris, location(folder.filePath(QStringLiteral("gone.png")))}},
         std::nullopt},
        {"an SVG", {{QStringLiteral("image/svg+xml"), "<svg/>"}}, std::nullopt},
        {"text", {{QStringLiteral("text/plain"), "hello"}}, std::nullopt},
        {"empty image data", {{png, QByteArray()}}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clipboard);
        CountingMimeData data;
        QStringList types;
        for (const auto& [type, bytes] : c.offered) {
            data.setData(type, bytes);
            types << type;
        }
        data.read.clear();
        const std::optional<ClipboardImage::Content> content = ClipboardImage::read(data);
        ASSERT_EQ(content.has_value(), c.name.has_value());
        // Cases without an image stop here. A copied text file still offers text/uri-list, which
        // offersImage accepts, so the check at the end of the loop would not hold for them.
        if (!content) {
            continue;
        }
        EXPECT_EQ(content->name, *c.name);
        if (c.bytes.isEmpty()) {
            ASSERT_TRUE(content->file);
            EXPECT_EQ(QFileInfo(*content->file).fileName(), *c.name);
            EXPECT_FALSE(content->bytes);
        } else {
            EXPECT_EQ(content->bytes, c.bytes);
            EXPECT_FALSE(content->file);
        }
        // Lists compare by order and length, so fetching JPEG before settling on PNG, or fetching
        // PNG twice, would fail.
        EXPECT_EQ(data.read, c.read);
        // Whatever qualifies is offered by its types alone.
        EXPECT_TRUE(ClipboardImage::offersImage(types));
    }
}

// A yes means only that reading is worth trying: text/uri-list passes here even though the list
// may turn out to name a folder or a missing file.
TEST(ClipboardImageTypes, AreJudgedByTheirNamesAlone) {
    struct Case {
        QStringList formats;
        bool offers;
    };
    const Case cases[] = {
        {{}, false},
        {{QStringLiteral("text/plain"), QStringLiteral("text/html")}, false},
        {{QStringLiteral("image/svg+xml")}, false},
        {{QStringLiteral("application/x-qt-image")}, false},
        {{QStringLiteral("text/plain"), QStringLiteral("image/png")}, true},
        {{QStringLiteral("image/bmp")}, true},
        {{QStringLiteral("text/uri-list")}, true},
        {{QStringLiteral("x-special/gnome-copied-files")}, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ClipboardImage::offersImage(c.formats), c.offers)
            << c.formats.join(QLatin1Char(',')).toStdString();
    }
}

} // namespace
} // namespace quibbet
