/*
 * Checks how a canvas picture and its note become file names, HTML, RTF and clipboard items. A
 * base name is built from an instant, a zone and the source path and then handed to the save step,
 * so its length has to leave room for a counter and an extension. The HTML and RTF builders are
 * tested on their own first; the clipboard tests then compare an item's data with what those
 * builders return. A note of white space alone takes the path without text.
 */
#include "output/canvas_export.h"
#include "output/clipboard_failure.h"
#include "output_test_support.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QMimeData>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quibbet {
namespace {

using test::smallPng;

// The name shows hour and minute only. Seconds are dropped, not rounded, so 14:07:59 gives 14-07.
TEST(GeneratedBaseName, NamesFromDateZoneAndSourceStem) {
    const QDateTime at(QDate(2026, 3, 5), QTime(14, 7, 59), QTimeZone::utc());
    struct Case {
        std::optional<QString> source;
        QTimeZone zone;
        QDateTime at;
        QString expected;
    };
    // Zone offsets are in seconds east of UTC: +36000 moves 14:07 to 00:07 on the next day, and
    // -12600 moves it to 10:37 on the same day.
    const Case cases[] = {
        {QStringLiteral("/tmp/Shot.final.png"), QTimeZone::utc(), at,
         QStringLiteral("quibbet_2026-03-05--14-07_Shot.final")},
        {std::nullopt, QTimeZone::utc(), at, QStringLiteral("quibbet_2026-03-05--14-07_canvas")},
        // The instant is shown in the zone given, crossing midnight.
        {QStringLiteral("/x/a.png"), QTimeZone(10 * 3600), at,
         QStringLiteral("quibbet_2026-03-06--00-07_a")},
        {QStringLiteral("/x/a.png"), QTimeZone(-(3 * 3600 + 30 * 60)), at,
         QStringLiteral("quibbet_2026-03-05--10-37_a")},
        // Only the last suffix goes; a name that is all suffix leaves "canvas".
        {QStringLiteral("/x/archive.tar.gz"), QTimeZone::utc(), at,
         QStringLiteral("quibbet_2026-03-05--14-07_archive.tar")},
        {QStringLiteral("/x/no-suffix"), QTimeZone::utc(), at,
         QStringLiteral("quibbet_2026-03-05--14-07_no-suffix")},
        {QStringLiteral("/x/.png"), QTimeZone::utc(), at,
         QStringLiteral("quibbet_2026-03-05--14-07_canvas")},
        {QStringLiteral("/x/folder/"), QTimeZone::utc(), at,
         QStringLiteral("quibbet_2026-03-05--14-07_folder")},
        // Characters of the stem stay as they are.
        {QStringLiteral("/x/Ünï cödé (1).jpeg"), QTimeZone::utc(), at,
         QStringLiteral("quibbet_2026-03-05--14-07_Ünï cödé (1)")},
        // Four-digit years and 24-hour clock regardless of the value.
        {std::nullopt, QTimeZone::utc(), QDateTime(QDate(987, 1, 2), QTime(3, 4), QTimeZone::utc()),
         QStringLiteral("quibbet_0987-01-02--03-04_canvas")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CanvasExport::generatedBaseName(c.source, c.at, c.zone), c.expected)
            << c.source.value_or(QStringLiteral("<none>")).toStdString();
    }
}

TEST(GeneratedBaseName, StemCannotLeaveTheFolder) {
    const QDateTime at(QDate(2026, 1, 1), QTime(0, 0), QTimeZone::utc());
    // These stems are made of dots, or their folders climb upwards. The fixed prefix already keeps
    // the result from being "." or "..", so a name without a slash stays a single entry in the
    // export folder.
    for (const char* source : {"/x/..png", "/x/...png", "/x/..", "../../etc/passwd.png"}) {
        const QString name =
            CanvasExport::generatedBaseName(QString::fromUtf8(source), at, QTimeZone::utc());
        EXPECT_FALSE(name.contains(QLatin1Char('/'))) << source;
        EXPECT_TRUE(name.startsWith(QStringLiteral("quibbet_2026-01-01--00-00_"))) << source;
    }
}

// An unknown zone (what TZ=Foo/Bar gives as the system zone) names the date
// in UTC rather than with zero fields.
TEST(GeneratedBaseName, AnUnknownTimeZoneFallsBackToUtc) {
    const QDateTime at(QDate(2026, 3, 5), QTime(14, 7, 59), QTimeZone::utc());
    const QString expected = QStringLiteral("quibbet_2026-03-05--14-07_a");
    EXPECT_EQ(CanvasExport::generatedBaseName(QStringLiteral("/x/a.png"), at,
                                              QTimeZone(QByteArrayLiteral("Foo/Bar"))),
              expected);
    EXPECT_EQ(CanvasExport::generatedBaseName(QStringLiteral("/x/a.png"), at, QTimeZone()),
              expected);

    // qgetenv gives an empty array for an unset TZ as well as for an empty one, so whether it was
    // set is kept separately for the restore.
    const QByteArray previous = qgetenv("TZ");
    const bool hadTz = qEnvironmentVariableIsSet("TZ");
    qputenv("TZ", "Foo/Bar");
    // Without a zone argument the system zone is used. The result is kept and compared only after
    // TZ is restored, so the changed variable does not reach later tests.
    const QString underUnknownTz = CanvasExport::generatedBaseName(QStringLiteral("/x/a.png"), at);
    if (hadTz)
        qputenv("TZ", previous);
    else
        qunsetenv("TZ");
    EXPECT_EQ(underUnknownTz, expected);
}

// Every name the free-name search can make from a generated base, up to the
// largest counter and with either extension, fits the 255-byte name limit:
// the stem is cut, never in the middle of a character.
TEST(GeneratedBaseName, ALongStemIsCutSoEverySaveNameFitsTheFileSystem) {
    const QDateTime at(QDate(2026, 3, 5), QTime(14, 7), QTimeZone::utc());
    const QString prefix = QStringLiteral("quibbet_2026-03-05--14-07_");
    // This suffix is 17 bytes and the prefix 26, so 255 - 17 = 238 bytes remain for the base name
    // and 238 - 26 = 212 for the stem.
    const QString longestSuffix = QStringLiteral(" (2147483647).png");
    // The limit counts UTF-8 bytes, the expectation UTF-16 units. In 212 bytes, 106 two-byte
    // characters fit exactly; 70 three-byte ones take 210, and a 71st would need 213. In the last
    // case the letter takes 1 byte and 52 emoji take 208; at two units each that makes 105 units.
    const struct {
        QString stem;
        qsizetype expectedStemUnits; // UTF-16 units kept
    } cases[] = {
        {QString(230, u'a'), 212},
        {QString(212, u'a'), 212},
        {QString(211, u'a'), 211},
        {QString(150, QChar(u'\u00e9')), 106},       // two bytes each
        {QString(100, QChar(u'\u20ac')), 70},        // three bytes each
        {QString(100, QChar(u'\u20ac')) + u'x', 70}, // cut inside the run
        {QStringLiteral("a") + QString(60, u'x').replace(u'x', QStringLiteral("\U0001F600")),
         1 + 2 * 52}, // four bytes, never split
    };
    for (const auto& c : cases) {
        const QString name = CanvasExport::generatedBaseName(
            QStringLiteral("/x/") + c.stem + QStringLiteral(".png"), at, QTimeZone::utc());
        ASSERT_TRUE(name.startsWith(prefix));
        EXPECT_EQ(name.mid(prefix.size()), c.stem.left(c.expectedStemUnits)) << c.stem.size();
        EXPECT_LE(name.toUtf8().size(), CanvasExport::maxGeneratedBaseNameBytes);
        EXPECT_LE((name + longestSuffix).toUtf8().size(), CanvasExport::fileNameByteLimit);
        // A cut never leaves half a surrogate pair behind.
        EXPECT_EQ(QString::fromUtf8(name.toUtf8()), name);
    }

    // The file system agrees: the longest candidate can be created, and saves
    // of the same long name keep succeeding.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString base = CanvasExport::generatedBaseName(
        QStringLiteral("/x/") + QString(230, u'a') + QStringLiteral(".png"), at, QTimeZone::utc());
    for (const QString& extension : {QStringLiteral(".png"), QStringLiteral(".txt")}) {
        QFile longest(folder.filePath(base + QStringLiteral(" (2147483647)") + extension));
        EXPECT_TRUE(longest.open(QIODevice::WriteOnly)) << longest.errorString().toStdString();
    }
    const QByteArray png = smallPng();
    // A save with a note answers two entries, picture and note. The second call meets the names
    // taken by the first, so a counter has to fit behind a stem already cut to the limit.
    EXPECT_EQ(CanvasExport::save(png, QStringLiteral("n"), folder.path(), base).size(), 2);
    EXPECT_EQ(CanvasExport::save(png, QStringLiteral("n"), folder.path(), base).size(), 2);
}

TEST(HasNote, OnlyNonWhiteSpaceCounts) {
    const struct {
        const char16_t* note;
        bool expected;
    } cases[] = {
        {u"", false},
        {u"   ", false},
        {u" \t\n\r\v\f", false},
        {u"\u00a0\u0085\u2028\u2029\u3000\u2003", false},
        {u" word ", true},
        {u"\n\n.", true},
        {u"\u200b", true}, // zero-width space is a format character, not white space
        {u"\U0001F600", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CanvasExport::hasNote(QString::fromUtf16(c.note)), c.expected)
            << QString::fromUtf16(c.note).toStdString();
    }
}

// CR LF counts as one break, so "\r\r\n\n" is CR, CR LF, LF and gives three. Text that already
// looks escaped is escaped again, so that the reader sees what was typed and not markup.
TEST(HtmlEscaping, EscapesMarkupAndTurnsEveryLineBreakIntoBr) {
    const struct {
        QString note;
        QString expected;
    } cases[] = {
        {QStringLiteral("a<b & \"c\" 'd'"),
         QStringLiteral("a&lt;b &amp; &quot;c&quot; &#39;d&#39;")},
        {QStringLiteral("x\r\ny\rz\nw"), QStringLiteral("x<br>y<br>z<br>w")},
        {QStringLiteral("&lt;"), QStringLiteral("&amp;lt;")},
        {QStringLiteral("\r\r\n\n"), QStringLiteral("<br><br><br>")},
        {QStringLiteral("<br>"), QStringLiteral("&lt;br&gt;")},
        {QStringLiteral("  é\t"), QStringLiteral("  é\t")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CanvasExport::htmlEscaped(c.note), c.expected) << c.note.toStdString();
}

TEST(HtmlDocument, IsTheFixedDocumentByteForByte) {
    // Nine bytes encode to twelve base64 characters without padding. They are not a real PNG: the
    // HTML builder embeds what it gets, while the RTF builder has to read a size from it.
    const QByteArray png("\x89PNG fake", 9);
    const QByteArray expected =
        "<!doctype html><html><head><meta charset=\"utf-8\"></head><body>"
        "<div><img alt=\"Annotated canvas\" src=\"data:image/png;base64,iVBORyBmYWtl\"></div>"
        "<br><br>"
        "<div style=\"margin-top:16px;white-space:pre-wrap;font-family:sans-serif;font-size:14px\">"
        " x&lt;y<br>caf\xc3\xa9 </div></body></html>";
    EXPECT_EQ(CanvasExport::htmlDocument(png, QStringLiteral(" x<y\ncafé ")), expected);
}

TEST(RtfDocument, EmbedsThePngWithItsSizeThenThreeBreaksAndTheEscapedNote) {
    const QByteArray png = smallPng(3, 2);
    // RTF writes a UTF-16 unit as a signed 16-bit number followed by a fallback character. The
    // emoji is the pair D83D DE00: 55357 - 65536 = -10179 and 56832 - 65536 = -8704.
    const QByteArray rtf =
        CanvasExport::rtfDocument(png, QStringLiteral("a{b}\\c\tcafé \U0001F600\r\nx\ry\nz"));
    EXPECT_TRUE(rtf.startsWith("{\\rtf1")) << rtf.constData();
    EXPECT_TRUE(rtf.endsWith("}"));
    // At 96 dpi one pixel is 1440 / 96 = 15 twips, so 3 by 2 pixels are shown at 45 by 30.
    EXPECT_TRUE(rtf.contains("{\\pict\\pngblip\\picw3\\pich2\\picwgoal45\\pichgoal30\n"));
    EXPECT_TRUE(rtf.contains(png.toHex().left(128)));
    // The line feed after \par ends that control word; without a delimiter the x that follows
    // would be read as part of it. The space after \tab does the same and is not shown.
    EXPECT_TRUE(rtf.contains("\\f0\\fs28\\cf1\\par\n\\par\n\\par\n"
                             "a\\{b\\}\\\\c\\tab caf\\u233? \\u-10179?\\u-8704?"
                             "\\par\nx\\par\ny\\par\nz}"))
        << rtf.constData();
    EXPECT_TRUE(rtf.contains("{\\colortbl;\\red0\\green0\\blue0;}"));
    for (char c : rtf)
        ASSERT_LT(static_cast<unsigned char>(c), 0x80) << "RTF must be 7-bit";
}

// Only the IHDR of the PNG is read for the picture's size.
QByteArray pngHeaderClaiming(quint32 width, quint32 height) {
    // Signature, chunk length 13 and chunk type make 16 bytes. The count is passed explicitly
    // because the literal holds zero bytes, where a C string would end.
    QByteArray bytes("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    for (quint32 value : {width, height}) {
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes += char((value >> shift) & 0xff);
    }
    // Two 4-byte sizes and these five bytes make up the 13 announced. No checksum or image data
    // follows, so the size has to be readable without them.
    return bytes + QByteArray("\x08\x06\0\0\0", 5);
}

// The picture keeps its pixel size; it is shown at 96 dpi unless wider than a
// 6.5-inch text width (9360 twips), then scaled down to it, keeping the ratio.
TEST(RtfDocument, ShowsAWidePictureWithinTheTextWidth) {
    // At 15 twips a pixel, 624 pixels are exactly 9360. 625 would be 9375, so the height is scaled
    // to 100 * 9360 / 625 = 1497.6. For 100000 by 1 it would be 0.09 and is held at 1. The last
    // row needs more than 32 bits, since 4000000000 * 15 is 60000000000.
    const struct {
        quint32 width, height;
        const char* goal;
    } cases[] = {
        {3, 2, "\\picwgoal45\\pichgoal30\n"},
        {624, 2000, "\\picwgoal9360\\pichgoal30000\n"}, // exactly the width: unchanged
        {625, 100, "\\picwgoal9360\\pichgoal1498\n"},   // 1497.6 rounds to 1498
        {2560, 1600, "\\picwgoal9360\\pichgoal5850\n"},
        {100000, 1, "\\picwgoal9360\\pichgoal1\n"}, // never shrinks to nothing
        {4000000000u, 4000000000u, "\\picwgoal9360\\pichgoal9360\n"},
    };
    for (const auto& c : cases) {
        const QByteArray rtf =
            CanvasExport::rtfDocument(pngHeaderClaiming(c.width, c.height), QStringLiteral("n"));
        const QByteArray picture = "{\\pict\\pngblip\\picw" + QByteArray::number(c.width) +
                                   "\\pich" + QByteArray::number(c.height) + c.goal;
        EXPECT_TRUE(rtf.contains(picture)) << c.width << "x" << c.height << "\n"
                                           << rtf.left(300).constData();
    }
}

// The note's font is the desktop's text family, named in the font table with
// the generic sans-serif class and escaped so it cannot end the entry early.
TEST(RtfDocument, NamesTheDesktopTextFontEscaped) {
    const QByteArray png = smallPng();
    const QString desktop = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    ASSERT_FALSE(desktop.isEmpty());
    EXPECT_EQ(CanvasExport::rtfDocument(png, QStringLiteral("n")),
              CanvasExport::rtfDocument(png, QStringLiteral("n"), desktop));
    EXPECT_FALSE(CanvasExport::rtfDocument(png, QStringLiteral("n")).contains(" Inter;"));

    // A semicolon ends a font table entry, so it is dropped, as are tabs and line breaks; braces
    // and backslashes are escaped. " ; " has only spaces left after that and falls back to
    // sans-serif, like an empty family.
    const struct {
        QString family;
        const char* entry;
    } cases[] = {
        {QStringLiteral("DejaVu Sans"), "DejaVu Sans"},
        {QStringLiteral("We{ir}d\\Fam;ily"), "We\\{ir\\}d\\\\Family"},
        {QStringLiteral("\u00dcn\u00efc\u00f6de \u6587"), "\\u220?n\\u239?c\\u246?de \\u25991?"},
        {QStringLiteral("Tab\tLine\nEnd}"), "TabLineEnd\\}"},
        {QString(), "sans-serif"},
        {QStringLiteral(" ; "), "sans-serif"},
    };
    for (const auto& c : cases) {
        const QByteArray rtf = CanvasExport::rtfDocument(png, QStringLiteral("n"), c.family);
        EXPECT_TRUE(
            rtf.contains("{\\fonttbl{\\f0\\fswiss\\fcharset0 " + QByteArray(c.entry) + ";}}\n"))
            << c.family.toStdString() << "\n"
            << rtf.left(120).constData();
    }
}

TEST(RtfDocument, RefusesBytesThatAreNotAPng) {
    EXPECT_THROW(CanvasExport::rtfDocument(QByteArray("not a png"), QStringLiteral("n")),
                 ClipboardFailure);
}

// An RTF reader that is not ours must find the picture, byte for byte, and the
// note after it.
TEST(RtfDocument, AnIndependentReaderFindsPictureAndNote) {
    const QString unrtf = QStandardPaths::findExecutable(QStringLiteral("unrtf"));
    if (unrtf.isEmpty())
        GTEST_SKIP() << "unrtf is not installed (scripts/install-deps.sh installs it)";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray png = smallPng(5, 4, Qt::blue);
    QFile file(dir.filePath(QStringLiteral("item.rtf")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(CanvasExport::rtfDocument(png, QStringLiteral("Look {here} \\ café")));
    // Closing first puts the buffered bytes on disk before the other program reads the file.
    file.close();

    QProcess reader;
    // The reader writes the pictures it extracts to its working directory, which is why
    // pict001.png is looked for there.
    reader.setWorkingDirectory(dir.path());
    reader.start(unrtf, {QStringLiteral("--html"), file.fileName()});
    ASSERT_TRUE(reader.waitForFinished(20000));
    const QString html = QString::fromUtf8(reader.readAllStandardOutput());
    EXPECT_TRUE(html.contains(QStringLiteral("picture dimensions are 5 by 4")))
        << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("<font color=\"#000000\"><br>\n<br>\n<br>\n"
                                             "Look {here} \\ caf&eacute;")))
        << html.toStdString();
    QFile picture(dir.filePath(QStringLiteral("pict001.png")));
    ASSERT_TRUE(picture.open(QIODevice::ReadOnly));
    EXPECT_EQ(picture.readAll(), png);
}

// Formats are listed in the order they were set, so this puts the richest first for a target that
// takes the first one it understands. The spaces around the note must survive.
TEST(ClipboardItem, WithANoteCarriesRtfHtmlTextAndPngInThatOrder) {
    const QByteArray png = smallPng();
    const QString note = QStringLiteral(" word ");
    const std::unique_ptr<QMimeData> item = CanvasExport::clipboardItem(png, note);
    EXPECT_EQ(item->formats(), (QStringList{"text/rtf", "text/html", "text/plain;charset=utf-8",
                                            "text/plain", "image/png"}));
    EXPECT_EQ(item->data("text/rtf"), CanvasExport::rtfDocument(png, note));
    EXPECT_EQ(item->data("text/html"), CanvasExport::htmlDocument(png, note));
    EXPECT_EQ(item->data("text/plain;charset=utf-8"), QByteArray(" word "));
    EXPECT_EQ(item->text(), note);
    EXPECT_EQ(item->data("image/png"), png);
}

// A null note and a blank one take the same path. No text format is offered that a paste target
// could pick over the picture, and a decoded image is added, which the item with a note does not
// list.
TEST(ClipboardItem, WithoutANoteCarriesThePngAndAnImage) {
    const QByteArray png = smallPng(4, 3);
    for (const QString& note : {QString(), QStringLiteral(" \n\t \r\n")}) {
        const std::unique_ptr<QMimeData> item = CanvasExport::clipboardItem(png, note);
        EXPECT_EQ(item->data("image/png"), png);
        EXPECT_FALSE(item->hasText());
        EXPECT_FALSE(item->hasHtml());
        EXPECT_FALSE(item->hasFormat("text/rtf"));
        ASSERT_TRUE(item->hasImage());
        EXPECT_EQ(qvariant_cast<QImage>(item->imageData()).size(), QSize(4, 3));
    }
}

// Outer spaces and the CR LF stay as they are: the note is neither trimmed nor given other line
// ends.
TEST(ClipboardItem, NoteOnlyHoldsTheNoteExactly) {
    const QString note = QStringLiteral("  two\r\nlines é \n");
    const std::unique_ptr<QMimeData> item = CanvasExport::noteClipboardItem(note);
    EXPECT_EQ(item->text(), note);
    EXPECT_EQ(item->data("text/plain;charset=utf-8"), note.toUtf8());
    EXPECT_FALSE(item->hasImage());
    EXPECT_FALSE(item->hasHtml());
}

} // namespace
} // namespace quibbet
