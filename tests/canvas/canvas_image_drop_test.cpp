/*
 * Checks how a canvas judges, takes and opens pictures dragged in from other programs. The
 * builders in Drags make the QMimeData a given program would offer; a test hands it to the view
 * directly or inside synthetic Qt drag events, then reads the outcome from the model as an image
 * revision, a file name, a size or an error message. A picture may arrive after the drop call has
 * returned, so tests note the revision before dropping and spin the event loop until it changes.
 * TMPDIR points into a folder owned by the fixture, so the tests can see promise folders come and
 * go. Naming, permissions and delivery are also tested on CanvasImageDrop itself, without a drop.
 */
#include "canvas/canvas_image_drop.h"
#include "canvas_test_support.h"
#include "support/test_support.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QMimeData>
#include <QThreadPool>
#include <QtEndian>

namespace quibbet::test {
namespace {

// Drags as the programs Linux users drag images from build them: the MIME
// types each one offers, in its order, with data of the same form.
namespace Drags {

// QString::size() counts UTF-16 units of two bytes each, hence the doubling: "a.png" gives 10
// bytes. The bytes are in the machine's own order, with no byte order mark and no terminator.
QByteArray utf16(const QString& text) {
    return QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
}

// The default of 40 x 30 is the size the tests later expect from the model, so changing it means
// changing those checks too.
QByteArray imageBytes(const char* format, QSize size = {40, 30}) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(200, 80, 40));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// GNOME Files (and most file managers) dragging one file.
std::unique_ptr<QMimeData> fileManager(const QString& path) {
    auto data = std::make_unique<QMimeData>();
    // toEncoded() percent-encodes the path, as a URI list requires, while the text/plain entry
    // below keeps the path as it is. A space is therefore "%20" in one and a space in the other.
    const QByteArray url = QUrl::fromLocalFile(path).toEncoded();
    data->setData(QStringLiteral("x-special/gnome-icon-list"), url + "\r\n");
    data->setData(QStringLiteral("text/uri-list"), url + "\r\n");
    data->setData(QStringLiteral("text/plain"), path.toUtf8());
    return data;
}

// Firefox dragging a picture out of a page: its URL in several forms, the
// promised file's name, and the picture converted to PNG and JPEG.
std::unique_ptr<QMimeData> firefoxImage(const QString& fileName, const QByteArray& png,
                                        const QByteArray& jpeg) {
    // The name goes into the URL unescaped, so a name such as "../../../etc/evil.png" reaches the
    // drop code in both the URL and the promised file name.
    const QString url = QStringLiteral("https://example.org/pictures/") + fileName;
    auto data = std::make_unique<QMimeData>();
    data->setData(QStringLiteral("text/x-moz-url"), utf16(url + QStringLiteral("\nA cat")));
    data->setData(QStringLiteral("_NETSCAPE_URL"), (url + QStringLiteral("\nA cat")).toUtf8());
    data->setData(QStringLiteral("text/html"),
                  utf16(QStringLiteral("<img src=\"") + url + QStringLiteral("\">")));
    data->setData(QStringLiteral("text/uri-list"), url.toUtf8());
    data->setData(QStringLiteral("application/x-moz-file-promise-url"), utf16(url));
    data->setData(QStringLiteral("application/x-moz-file-promise-dest-filename"), utf16(fileName));
    // PNG is added before JPEG, and QMimeData lists its formats in the order they were added. The
    // tests rely on this: a picture named "cat.jpg" is expected to open as "cat.png".
    data->setData(QStringLiteral("image/png"), png);
    data->setData(QStringLiteral("image/jpeg"), jpeg);
    data->setData(QStringLiteral("text/plain"), url.toUtf8());
    return data;
}

// Chromium dragging a picture: the page URL and the file's bytes as
// octet-stream, named through DownloadURL-style data when it names them.
std::unique_ptr<QMimeData> chromiumImage(const QByteArray& bytes, const QString& downloadURL) {
    auto data = std::make_unique<QMimeData>();
    data->setData(QStringLiteral("text/uri-list"), "https://example.org/pictures/cat.webp");
    data->setData(QStringLiteral("text/plain"), "https://example.org/pictures/cat.webp");
    data->setData(QStringLiteral("text/html"), "<img src=\"https://example.org/cat.webp\">");
    data->setData(QStringLiteral("application/octet-stream"), bytes);
    // An empty downloadURL leaves the format out altogether, which is how a test gets a picture
    // that comes without a name. A filled one has the form type:name:URL.
    if (!downloadURL.isEmpty()) {
        data->setData(QStringLiteral("DownloadURL"), downloadURL.toUtf8());
    }
    return data;
}

// A screenshot tool or an image editor dragging the picture itself.
std::unique_ptr<QMimeData> rawImage(const QString& type, const QByteArray& bytes) {
    auto data = std::make_unique<QMimeData>();
    data->setData(type, bytes);
    return data;
}

std::unique_ptr<QMimeData> text(const QString& text) {
    auto data = std::make_unique<QMimeData>();
    data->setText(text);
    return data;
}

// The same drag served from another program: every type read is a round
// trip there, so the test keeps which ones were read.
class RemoteDrag : public QMimeData {
public:
    // QMimeData cannot be copied, so each format is carried over by hand, in the offered order.
    // The reads here go to the offered object, so the list of reads starts out empty.
    explicit RemoteDrag(const QMimeData& offered) {
        for (const QString& type : offered.formats()) {
            setData(type, offered.data(type));
        }
    }
    // Mutable because retrieveData is const and still has to record each read.
    mutable QStringList read;

protected:
    // QMimeData fetches content through this method, be it by data(), urls() or text(), whereas
    // asking for formats() or hasFormat() does not come here. So looking at what is on offer costs
    // nothing in the record, and fetching any of it does.
    QVariant retrieveData(const QString& type, QMetaType preferred) const override {
        read << type;
        return QMimeData::retrieveData(type, preferred);
    }
};

} // namespace Drags

// A small valid PNG whose header claims `width` x `height` pixels.
QByteArray pngClaiming(quint32 width, quint32 height) {
    QByteArray png = Drags::imageBytes("PNG", {4, 4});
    // Signature (8), IHDR length (4), "IHDR" (4), width, height, ...
    qToBigEndian(width, png.data() + 16);
    // The width sits at 8 + 4 + 4 = 16 and takes four bytes, which puts the height at 20. PNG
    // stores both big-endian.
    qToBigEndian(height, png.data() + 20);
    // The checksum covers the chunk type and its 13 data bytes, 17 in all from offset 12, and
    // follows them at 12 + 17 = 29. Without the new checksum a decoder could reject the header as
    // corrupt, and the claimed size would go untested.
    qToBigEndian(test::pngCrc32(png.mid(12, 17)), png.data() + 29);
    return png;
}

// Adds to the canvas fixture a temporary folder for promised files, ready-made PNG and JPEG bytes,
// and helpers that read what a drop has left behind. Files that stand for the user's own go into
// `files`, apart from `temp`, so they do not mix with the promise folders.
class CanvasImageDropTest : public CanvasTest {
protected:
    void SetUp() override {
        // Dropped and promised files go into a temporary folder of our own.
        previousTemp = qgetenv("TMPDIR");
        // Set before the base SetUp runs, so whatever that builds already sees this folder as the
        // temporary one.
        qputenv("TMPDIR", temp.path().toUtf8());
        CanvasTest::SetUp();
    }
    void TearDown() override {
        qputenv("TMPDIR", previousTemp);
        CanvasTest::TearDown();
    }

    // An empty list means that no promise folder has been made or that all have been removed.
    // Removal can come after the image has opened, so tests that expect it poll this.
    QStringList promiseFolders() const {
        return QDir(temp.path())
            .entryList({QStringLiteral("Quibbet-Promise-*")}, QDir::Dirs | QDir::NoDotAndDotDot);
    }
    // Gives an empty name when the model has no source, so a drop that opened nothing fails the
    // comparison and does not dereference an empty optional.
    QString openedName() const {
        return model.sourceURL() ? QFileInfo(*model.sourceURL()).fileName() : QString();
    }
    // The QFile closes as the function returns, so the bytes are flushed before the caller uses
    // the path. EXPECT stands here because gtest's ASSERT macros need a function that returns
    // void.
    QString writeFile(const QString& name, const QByteArray& bytes) {
        const QString path = files.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    // The revision has to be read before the drop. Read afterwards, it might already count the new
    // image, and the wait would run out although the drop worked.
    bool waitForImage(int revision) {
        return spinUntil([&] { return model.imageRevision() != revision; });
    }

    QTemporaryDir temp;
    QByteArray previousTemp;
    const QByteArray png = Drags::imageBytes("PNG");
    const QByteArray jpeg = Drags::imageBytes("JPEG");
};

// Acceptance is a first judgement, not a promise that the image opens: a text file from a file
// manager is accepted, and so are PNG bytes labelled image/tiff. The two Chromium drags differ in
// their octet-stream bytes alone, so there the content has to decide.
TEST_F(CanvasImageDropTest, WhatEachProgramDragsIsAcceptedOrNot) {
    struct Case {
        const char* source;
        std::unique_ptr<QMimeData> data;
        bool accepted;
    };
    // A plain array, because the cases hold unique_ptrs: a std::vector filled from a braced list
    // would have to copy them.
    Case cases[] = {
        {"file manager, an image", Drags::fileManager(imagePath), true},
        {"file manager, any file", Drags::fileManager(writeFile("notes.txt", "hello")), true},
        {"Firefox picture", Drags::firefoxImage("cat.jpg", png, jpeg), true},
        {"Chromium picture", Drags::chromiumImage(png, QString()), true},
        {"Chromium, not an image", Drags::chromiumImage("just some text", QString()), false},
        {"screenshot tool PNG", Drags::rawImage(QStringLiteral("image/png"), png), true},
        {"image editor TIFF", Drags::rawImage(QStringLiteral("image/tiff"), png), true},
        {"a web link", Drags::text(QStringLiteral("https://example.org/cat.png")), false},
        {"SVG", Drags::rawImage(QStringLiteral("image/svg+xml"), "<svg/>"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        EXPECT_EQ(view->acceptsImageDrop(*c.data), c.accepted);
    }
    // Web URLs are not file locations.
    auto web = std::make_unique<QMimeData>();
    // Unlike the "a web link" case, which is plain text, this drag offers text/uri-list, the same
    // format a file manager uses. The answer therefore has to come from the URL's scheme and not
    // from the format being there.
    web->setUrls({QUrl(QStringLiteral("https://example.org/cat.png"))});
    EXPECT_FALSE(view->acceptsImageDrop(*web));
}

TEST_F(CanvasImageDropTest, DragFeedbackFollowsTheDrag) {
    std::vector<bool> told;
    view->setDropTargetChanged([&](bool target) { told.push_back(target); });
    // The local `png` is the whole drag and hides the fixture's member of that name, so the bytes
    // are reached through `this`.
    const auto png = Drags::rawImage(QStringLiteral("image/png"), this->png);
    const auto link = Drags::text(QStringLiteral("hello"));
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, png.get(), Qt::LeftButton,
                          Qt::NoModifier);
    QApplication::sendEvent(view.get(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    EXPECT_EQ(enter.dropAction(), Qt::CopyAction);
    QDragMoveEvent move(QPoint(20, 20), Qt::CopyAction, png.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view.get(), &move);
    EXPECT_TRUE(move.isAccepted());
    QDragLeaveEvent leave;
    QApplication::sendEvent(view.get(), &leave);
    QDragEnterEvent refused(QPoint(10, 10), Qt::CopyAction, link.get(), Qt::LeftButton,
                            Qt::NoModifier);
    QApplication::sendEvent(view.get(), &refused);
    EXPECT_FALSE(refused.isAccepted());
    // The first enter reports true, the leave false and the refused enter false again. The
    // accepted move adds no entry, so the callback is not repeated while the pointer travels.
    EXPECT_EQ(told, (std::vector<bool>{true, false, false}));

    // A drop ends the feedback and opens the image once the drag is over.
    const int revision = model.imageRevision();
    QDragEnterEvent again(QPoint(10, 10), Qt::CopyAction, png.get(), Qt::LeftButton,
                          Qt::NoModifier);
    QApplication::sendEvent(view.get(), &again);
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, png.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view.get(), &drop);
    EXPECT_TRUE(drop.isAccepted());
    // The second enter adds true and the drop adds false, with no leave event in between: the drop
    // itself has to end the highlight.
    EXPECT_EQ(told, (std::vector<bool>{true, false, false, true, false}));
    ASSERT_TRUE(waitForImage(revision));
    EXPECT_EQ(openedName(), QStringLiteral("Screenshot.png"));
}

// The drag offers both a file location and image data. The sizes tell which was used: 64 x 48 is
// the file, while 40 x 30 would be the PNG data.
TEST_F(CanvasImageDropTest, FileLocationsOpenTheFirstFileBeforeAnyData) {
    QImage other(64, 48, QImage::Format_RGB32);
    other.fill(Qt::green);
    const QString path = files.filePath(QStringLiteral("other.png"));
    ASSERT_TRUE(other.save(path));
    auto data = Drags::fileManager(path);
    data->setData(QStringLiteral("image/png"), png);
    EXPECT_TRUE(view->receiveImageDrop(*data));
    model.settleImageOpens();
    EXPECT_EQ(model.imageSize(), QSizeF(64, 48));
    EXPECT_EQ(openedName(), QStringLiteral("other.png"));
}

TEST_F(CanvasImageDropTest, RawDataOpensUnderAScreenshotName) {
    struct Case {
        QString type;
        const char* format;
        const char* name;
    };
    for (const Case& c : {Case{QStringLiteral("image/png"), "PNG", "Screenshot.png"},
                          Case{QStringLiteral("image/tiff"), "TIFF", "Screenshot.tiff"}}) {
        SCOPED_TRACE(c.name);
        // The QMimeData is a temporary that is gone when this statement ends, before the open is
        // settled. The drop code must therefore have taken whatever it needs by the time it
        // returns.
        EXPECT_TRUE(view->receiveImageDrop(*Drags::rawImage(c.type, Drags::imageBytes(c.format))));
        model.settleImageOpens();
        EXPECT_EQ(openedName(), QString::fromUtf8(c.name));
        EXPECT_EQ(model.imageSize(), QSizeF(40, 30));
    }
}

// The opened name joins the stem the browser gave with an extension that fits the bytes: "cat.jpg"
// with PNG data becomes "cat.png". A path is cut down to its last part, and ".." leaves no usable
// stem, so the stock name "Dropped Image" takes its place.
TEST_F(CanvasImageDropTest, BrowserPicturesArriveThroughAPromiseFolder) {
    struct Case {
        const char* source;
        std::unique_ptr<QMimeData> data;
        const char* name;
    };
    Case cases[] = {
        // Firefox's PNG comes first; the name follows what the bytes are.
        {"Firefox", Drags::firefoxImage(QStringLiteral("cat.jpg"), png, jpeg), "cat.png"},
        {"Chromium, named",
         Drags::chromiumImage(jpeg,
                              QStringLiteral("image/jpeg:dog.jpg:https://example.org/dog.jpg")),
         "dog.jpg"},
        {"Chromium, unnamed", Drags::chromiumImage(png, QString()), "Dropped Image.png"},
        {"a name reaching out of its folder",
         Drags::firefoxImage(QStringLiteral("../../../etc/evil.png"), png, jpeg), "evil.png"},
        {"a name of dots", Drags::firefoxImage(QStringLiteral(".."), png, jpeg),
         "Dropped Image.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        const int revision = model.imageRevision();
        // Taken at once; the image arrives later.
        EXPECT_TRUE(view->receiveImageDrop(*c.data));
        ASSERT_TRUE(waitForImage(revision));
        EXPECT_EQ(openedName(), QString::fromUtf8(c.name));
        EXPECT_EQ(model.imageSize(), QSizeF(40, 30));
        EXPECT_TRUE(spinUntil([&] { return promiseFolders().isEmpty(); }));
        // The temporary folder is the direct parent of the promise folders, so a file written one
        // level too high would turn up here.
        EXPECT_FALSE(QFileInfo::exists(QDir(temp.path()).filePath(QStringLiteral("evil.png"))));
    }
}

// Fixes which formats are fetched at each stage, in which order and how often. Firefox's types
// alone are enough to accept its drag, so nothing is read on entering. Chromium's web URL settles
// nothing, so its bytes are read as well; the drop then reads the bytes again but not the URL.
TEST_F(CanvasImageDropTest, ADragReadsOnlyWhatItsDropNeedsAndDecidesOnceOnEntering) {
    const QString uris = QStringLiteral("text/uri-list");
    const QString octets = QStringLiteral("application/octet-stream");
    struct Case {
        const char* source;
        std::unique_ptr<QMimeData> data;
        QStringList readOnEnter;
        QStringList readOnDrop;
    };
    Case cases[] = {
        {"file manager", Drags::fileManager(imagePath), {uris}, {uris}},
        {"Firefox picture",
         Drags::firefoxImage(QStringLiteral("cat.png"), png, jpeg),
         {},
         {QStringLiteral("image/png"),
          QStringLiteral("application/x-moz-file-promise-dest-filename")}},
        {"Chromium picture", Drags::chromiumImage(png, QString()), {uris, octets}, {octets}},
        {"screenshot tool PNG",
         Drags::rawImage(QStringLiteral("image/png"), png),
         {},
         {QStringLiteral("image/png")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        Drags::RemoteDrag drag(*c.data);
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &drag, Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(view.get(), &enter);
        ASSERT_TRUE(enter.isAccepted());
        // Nine moves, from x = 11 to 19, come before the reads are compared, so a single fetch by
        // any of them would make the list longer than readOnEnter.
        for (int x = 11; x < 20; ++x) {
            QDragMoveEvent move(QPoint(x, 10), Qt::CopyAction, &drag, Qt::LeftButton,
                                Qt::NoModifier);
            QApplication::sendEvent(view.get(), &move);
            EXPECT_TRUE(move.isAccepted());
        }
        EXPECT_EQ(drag.read, c.readOnEnter);
        // Clearing the record here keeps the reads of the drop apart from those made on entering.
        drag.read.clear();
        const int revision = model.imageRevision();
        QDropEvent drop(QPointF(20, 10), Qt::CopyAction, &drag, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view.get(), &drop);
        EXPECT_TRUE(drop.isAccepted());
        EXPECT_EQ(drag.read, c.readOnDrop);
        ASSERT_TRUE(waitForImage(revision));
        EXPECT_TRUE(spinUntil([&] { return promiseFolders().isEmpty(); }));
    }
}

// The limit is in UTF-8 bytes, not characters. The 200 accented letters with ".jpeg" are 205
// UTF-16 units but 405 bytes; an "e" with its combining accent takes 3 bytes, so 120 of them take
// 360; 80 emoji of 4 bytes take 320. The stem is cut and the extension kept, unless the extension
// is itself too long, as with the 400 letters "b".
TEST(CanvasImageDropNames, LongNamesAreShortenedAtACharacterKeepingTheExtension) {
    const qsizetype limit = CanvasImageDrop::longestFileNameBytes;
    const QString accent = QStringLiteral("e\u0301");       // one letter, two code points
    const QString smiley = QString::fromUtf8("\U0001F600"); // a surrogate pair
    struct Case {
        const char* name;
        QString given;
        QString suffix; // the name ends with this
        qsizetype unit; // the shortened stem is whole units of this many UTF-16 units
        bool shortened;
    };
    const Case cases[] = {
        {"short", QStringLiteral("cat.png"), QStringLiteral("cat.png"), 1, false},
        {"exactly the limit", QString(limit - 4, QLatin1Char('a')) + QStringLiteral(".png"),
         QStringLiteral(".png"), 1, false},
        {"ASCII", QString(300, QLatin1Char('a')) + QStringLiteral(".png"), QStringLiteral(".png"),
         1, true},
        {"two-byte letters", QString(200, QChar(0xE9)) + QStringLiteral(".jpeg"),
         QStringLiteral(".jpeg"), 1, true},
        {"accents on letters", accent.repeated(120) + QStringLiteral(".webp"),
         QStringLiteral(".webp"), 2, true},
        {"emoji", smiley.repeated(80) + QStringLiteral(".png"), QStringLiteral(".png"), 2, true},
        {"an extension too long to keep", QStringLiteral("a.") + QString(400, QLatin1Char('b')),
         QStringLiteral("bbb"), 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString fitted = CanvasImageDrop::safeFileName(c.given);
        EXPECT_LE(fitted.toUtf8().size(), limit);
        EXPECT_TRUE(fitted.endsWith(c.suffix)) << fitted.toStdString();
        // A name that fits must come back unchanged. The case at exactly the limit guards the
        // boundary: limit - 4 letters and the 4 bytes of ".png".
        EXPECT_EQ(fitted != c.given, c.shortened);
        if (c.shortened) {
            // Within a few bytes of the limit: only what had to go went.
            EXPECT_GT(fitted.toUtf8().size(), limit - 8);
            // Takes the extension and its dot off the length. For accents and emoji the unit is 2,
            // so an odd stem would mean an "e" without its accent or half of a surrogate pair.
            const qsizetype stem = fitted.size() - QFileInfo(fitted).suffix().size() - 1;
            EXPECT_EQ(stem % c.unit, 0) << "a character was cut in half";
            // Half a surrogate pair has no UTF-8 form and would come back as a replacement
            // character, so this round trip shows up a broken one.
            EXPECT_EQ(QString::fromUtf8(fitted.toUtf8()), fitted);
        }
    }
}

// The same shortening through a whole drop, where the name is used for a real file. The given name
// is 404 bytes, and common Linux file systems take at most 255 for one name.
TEST_F(CanvasImageDropTest, AnOverlongBrowserNameStillOpens) {
    const QString name = QString(400, QLatin1Char('x')) + QStringLiteral(".png");
    const int revision = model.imageRevision();
    EXPECT_TRUE(view->receiveImageDrop(*Drags::firefoxImage(name, png, jpeg)));
    ASSERT_TRUE(waitForImage(revision));
    EXPECT_TRUE(openedName().endsWith(QStringLiteral("xxx.png")));
    EXPECT_LE(openedName().toUtf8().size(), CanvasImageDrop::longestFileNameBytes);
}

TEST_F(CanvasImageDropTest, PromisedFilesAreOnlyTheUsers) {
    QThreadPool worker;
    worker.setMaxThreadCount(1);
    const QString destination = CanvasImageDrop::newPromiseDestination();
    ASSERT_TRUE(CanvasImageDrop::makePromiseFolder(destination));
    const auto owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    // Owner, group and others; Qt's ...User flags only repeat the owner's.
    const auto everyone = QFileDevice::Permissions(0x7077);
    // Filled in inside the callback, while the promised file is still there to be looked at. They
    // start empty, so `file` having a value also tells that the callback has run.
    std::optional<QFileDevice::Permissions> folder;
    std::optional<QFileDevice::Permissions> file;
    CanvasImageDrop::receivePromisedFiles(
        worker, {{QStringLiteral("cat.png"), png}}, destination,
        [&](const QString& name, const std::optional<QByteArray>&) {
            folder = QFileInfo(destination).permissions() & everyone;
            file = QFileInfo(QDir(destination).filePath(name)).permissions() & everyone;
        });
    // Waiting for the pool ends the background work, and the spin after it lets a callback queued
    // for this thread run. Both come before the locals captured by reference go out of scope.
    worker.waitForDone();
    ASSERT_TRUE(spinUntil([&] { return file.has_value(); }));
    // The folder needs the execute bit as well, since a folder cannot be entered without it. Exact
    // equality means that one bit for the group or for others fails the test.
    EXPECT_EQ(*folder, owner | QFileDevice::ExeOwner);
    EXPECT_EQ(*file, owner);
}

TEST_F(CanvasImageDropTest, OnlyTheFirstPromisedFileIsOpened) {
    QThreadPool worker;
    worker.setMaxThreadCount(1);
    const QString destination = CanvasImageDrop::newPromiseDestination();
    ASSERT_TRUE(QDir().mkpath(destination));
    std::vector<QString> delivered;
    CanvasImageDrop::receivePromisedFiles(
        worker, {{QStringLiteral("first.png"), png}, {QStringLiteral("second.png"), png}},
        destination, [&](const QString& name, const std::optional<QByteArray>& bytes) {
            EXPECT_TRUE(bytes);
            delivered.push_back(name);
        });
    worker.waitForDone();
    // The folder's removal marks the end of the work. Processing events once more gives a second
    // delivery, had one been queued, the chance to show up in the list before it is compared.
    ASSERT_TRUE(spinUntil([&] { return !QDir(destination).exists(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(delivered, std::vector<QString>{QStringLiteral("first.png")});
}

// Each failed drop must leave the old image and its annotations as they were. The message depends
// on how far the drop got: a browser picture with no bytes at all is a failed drop, while bytes
// that arrive but cannot be decoded are a failed open.
TEST_F(CanvasImageDropTest, BadDropsReportAnErrorAndLeaveTheDocument) {
    place(Annotation{.kind = AnnotationKind::square, .rect = QRectF(10, 10, 50, 50)});
    model.restoreUnsavedChanges(false);
    const std::vector<Annotation> annotations = model.annotations();
    const QString openFailed = QString::fromUtf8(EditorModel::openFailedMessage);
    const QString dropFailed = QString::fromUtf8(EditorModel::dropFailedMessage);
    struct Case {
        const char* drop;
        std::unique_ptr<QMimeData> data;
        QString error;
    };
    // The 30000 x 30000 header claims 900 million pixels, about 3.6 GB at four bytes each,
    // although the data behind it is that of a 4 x 4 image.
    Case cases[] = {
        {"a text file", Drags::fileManager(writeFile("notes.txt", "hello")), openFailed},
        {"zero bytes of PNG", Drags::rawImage(QStringLiteral("image/png"), {}), openFailed},
        {"a truncated PNG", Drags::rawImage(QStringLiteral("image/png"), png.left(png.size() / 2)),
         openFailed},
        {"a 30000 x 30000 PNG",
         Drags::rawImage(QStringLiteral("image/png"), pngClaiming(30000, 30000)), openFailed},
        {"a browser picture of zero bytes", Drags::firefoxImage(QStringLiteral("cat.png"), {}, {}),
         dropFailed},
        {"a truncated browser picture",
         Drags::firefoxImage(QStringLiteral("cat.png"), png.left(40), jpeg.left(40)), openFailed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.drop);
        // The flag is still set from the case before. Without this reset the wait below would end
        // at once and check the old error.
        model.setShowingError(false);
        const int revision = model.imageRevision();
        view->receiveImageDrop(*c.data);
        ASSERT_TRUE(spinUntil([&] { return model.showingError(); }));
        EXPECT_EQ(model.errorMessage(), c.error);
        EXPECT_EQ(model.imageRevision(), revision);
        EXPECT_EQ(model.annotations(), annotations);
    }
    // Failed browser drops have to clear away their promise folders as well as successful ones.
    EXPECT_TRUE(spinUntil([&] { return promiseFolders().isEmpty(); }));
}

TEST_F(CanvasImageDropTest, DropsWithoutAModelAreRefused) {
    AnnotationCanvasView orphan(nullptr);
    EXPECT_FALSE(orphan.receiveImageDrop(*Drags::rawImage(QStringLiteral("image/png"), png)));
    EXPECT_FALSE(orphan.receiveImageDrop(*Drags::firefoxImage(QStringLiteral("a.png"), png, jpeg)));
    // Checked at once, without spinning: a refused drop must not have made a folder in the first
    // place.
    EXPECT_TRUE(promiseFolders().isEmpty());

    // The model goes away while a promised picture is on its way.
    auto gone = std::make_unique<EditorModel>(fakeServices(prompts, telemetry));
    // The canvas gets a plain pointer and `gone` stays the owner, so the model can be destroyed
    // while the canvas lives on.
    AnnotationCanvasView canvas(gone.get());
    EXPECT_TRUE(canvas.receiveImageDrop(*Drags::firefoxImage(QStringLiteral("a.png"), png, jpeg)));
    // The drop was accepted while the model still existed. Whatever arrives from now on has no
    // model to go to, yet the promise folder must still be removed.
    gone.reset();
    EXPECT_TRUE(spinUntil([&] { return promiseFolders().isEmpty(); }));
}

} // namespace
} // namespace quibbet::test
