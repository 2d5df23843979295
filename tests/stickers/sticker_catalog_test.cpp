/*
 * Builds sticker folders on disk, loads them through StickerCatalog and checks which assets come
 * out, in what order, and which of two error texts is given when none do. StickerFolder owns the
 * temporary directory, while entry and manifest produce the JSON text. A manifest that cannot be
 * accepted gives one error; a valid one without a usable image gives the other. The tests at the
 * end turn to the process-wide catalogue from shared(), first for its creation under concurrent
 * use and then for its contents.
 */
#include "stickers/sticker_catalog.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstdlib>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

namespace quibbet {
namespace {

// A sticker folder made in the test: a manifest and whatever images it needs.
class StickerFolder {
public:
    // A fatal ASSERT returns from its function without a value and cannot be used in a
    // constructor, hence EXPECT.
    StickerFolder() { EXPECT_TRUE(dir_.isValid()); }

    QString path() const { return dir_.path(); }

    void write(const QString& name, const QByteArray& bytes) const {
        // The destructor closes and flushes the file, so the bytes are on disk once this method
        // returns. A failed ASSERT leaves only this method; the calling test goes on.
        QFile file(dir_.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // A 16 x 16 image whose only visible part is a 4 x 6 block at (3, 5).
    void writeImage(const QString& name) const {
        QImage image(16, 16, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        // The upper limits are exclusive: rows 5 to 10 and columns 3 to 6 are painted, which the
        // loading test expects back as QRectF(3, 5, 4, 6).
        for (int y = 5; y < 11; ++y) {
            for (int x = 3; x < 7; ++x) {
                image.setPixel(x, y, qRgba(255, 0, 0, 255));
            }
        }
        ASSERT_TRUE(image.save(dir_.filePath(name), "PNG"));
    }

private:
    // Deletes the directory and its files on destruction, so the folder has to stay alive while a
    // catalogue is loading from it.
    QTemporaryDir dir_;
};

// Makes one manifest entry as JSON text. The arguments are pasted in without escaping, so they
// must not contain quotes or backslashes, and extra has to begin with its own comma because it
// follows the height. The size 40 x 30 differs from the 16 x 16 images, which lets a test tell the
// declared size from the decoded one.
QByteArray entry(const char* id, const char* filename, const char* extra = "") {
    return QByteArray(R"({"id": ")") + id + R"(", "name": "Name )" + id +
           R"(", "accessibilityDescription": "About )" + id + R"(", "filename": ")" +
           filename + R"(", "width": 40, "height": 30)" + extra + "}";
}

// Joins ready-made JSON texts, so a test can also pass something that is not an object. An empty
// list gives a valid manifest with an empty array.
QByteArray manifest(const QList<QByteArray>& entries) {
    return "{\"stickers\": [" + entries.join(", ") + "]}";
}

TEST(StickerCatalogTest, LoadsEntriesInOrderAndSkipsUnusableImages) {
    StickerFolder folder;
    folder.writeImage(QStringLiteral("star.png"));
    folder.writeImage(QStringLiteral("moon.png"));
    folder.write(QStringLiteral("broken.png"), "not an image");
    // Only the last part of a file name is looked up: "art/star.png" finds star.png, and
    // "pictures/moon.png/" finds moon.png despite its trailing slash. The unknown key "colour" is
    // ignored. Of the five entries, "missing" and "broken" drop out and the others keep their
    // order.
    folder.write(QStringLiteral("manifest.json"),
                 manifest({entry("star", "art/star.png", R"(, "colour": "red")"),
                           entry("missing", "missing.png"), entry("broken", "broken.png"),
                           entry("moon", "moon.png"), entry("star", "pictures/moon.png/")}));

    const StickerCatalog catalog(folder.path());

    // Skipped images are not reported as an error as long as something was loaded.
    EXPECT_FALSE(catalog.error().has_value());
    ASSERT_EQ(catalog.assets().size(), 3u);
    const StickerAsset& star = catalog.assets()[0];
    EXPECT_EQ(star.id(), QStringLiteral("star"));
    EXPECT_EQ(star.name(), QStringLiteral("Name star"));
    EXPECT_EQ(star.accessibilityDescription(), QStringLiteral("About star"));
    // The asset keeps the name as the manifest wrote it, folder part included, although the image
    // was found without it.
    EXPECT_EQ(star.filename(), QStringLiteral("art/star.png"));
    EXPECT_EQ(star.width(), 40);
    EXPECT_EQ(star.height(), 30);
    EXPECT_EQ(star.image().size(), QSize(16, 16));
    EXPECT_EQ(star.visibleRect(), QRectF(3, 5, 4, 6));
    EXPECT_EQ(catalog.assets()[1].id(), QStringLiteral("moon"));
    EXPECT_EQ(catalog.assets()[2].id(), QStringLiteral("star"));

    // The first of two equal ids wins; ids compare exactly.
    ASSERT_TRUE(catalog.asset(QStringLiteral("star")).has_value());
    EXPECT_EQ(catalog.asset(QStringLiteral("star"))->filename(), QStringLiteral("art/star.png"));
    EXPECT_FALSE(catalog.asset(QStringLiteral("Star")).has_value());
    // A skipped entry cannot be looked up by id either.
    EXPECT_FALSE(catalog.asset(QStringLiteral("missing")).has_value());
}

TEST(StickerCatalogTest, ReportsWhyNothingLoaded) {
    const QString catalogFailure = QString::fromUtf8(StickerCatalog::catalogFailureText);
    const QString noStickers = QString::fromUtf8(StickerCatalog::noStickersText);
    const QByteArray good = entry("star", "star.png");
    const struct {
        const char* name;
        // nullopt means that no manifest file is written at all, as opposed to a file with bad
        // content.
        std::optional<QByteArray> manifest;
        QString expected;
    } cases[] = {
        {"no manifest", std::nullopt, catalogFailure},
        {"malformed JSON", QByteArray("{\"stickers\": ["), catalogFailure},
        {"not an object", QByteArray("[]"), catalogFailure},
        {"no stickers key", QByteArray(R"({"items": []})"), catalogFailure},
        {"stickers not an array", QByteArray(R"({"stickers": {}})"), catalogFailure},
        {"entry not an object", manifest({good, "\"star.png\""}), catalogFailure},
        // One incomplete entry spoils the whole manifest, good entries included.
        {"entry lacking height",
         manifest({good, R"({"id": "a", "name": "A", "accessibilityDescription": "A",
                            "filename": "star.png", "width": 1})"}),
         catalogFailure},
        {"width as text",
         manifest({R"({"id": "a", "name": "A", "accessibilityDescription": "A",
                      "filename": "star.png", "width": "1", "height": 1})"}),
         catalogFailure},
        {"fractional height",
         manifest({R"({"id": "a", "name": "A", "accessibilityDescription": "A",
                      "filename": "star.png", "width": 1, "height": 1.5})"}),
         catalogFailure},
        {"id as number",
         manifest({R"({"id": 7, "name": "A", "accessibilityDescription": "A",
                      "filename": "star.png", "width": 1, "height": 1})"}),
         catalogFailure},
        {"empty list", manifest({}), noStickers},
        {"no image found", manifest({entry("a", "a.png"), entry("b", "star")}), noStickers},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StickerFolder folder;
        // The image is present in each case, so a row expecting the catalogue failure cannot be
        // explained by a missing picture. The entry naming "star" shows that no extension is added
        // in the search.
        folder.writeImage(QStringLiteral("star.png"));
        if (c.manifest) {
            folder.write(QStringLiteral("manifest.json"), *c.manifest);
        }
        const StickerCatalog catalog(folder.path());
        // value_or turns a missing error into an empty text, so the comparison fails with a
        // message instead of reading an empty optional.
        EXPECT_EQ(catalog.error().value_or(QString()).toStdString(), c.expected.toStdString());
        EXPECT_TRUE(catalog.assets().empty());
    }
}

TEST(StickerCatalogTest, FileNamesCannotLeaveTheStickerFolder) {
    StickerFolder outside;
    outside.writeImage(QStringLiteral("secret.png"));
    // Both temporary directories are made side by side, so this path leads from the sticker folder
    // to a real, readable image. If it were followed, the image would load and the test would
    // fail.
    const QString relative =
        QStringLiteral("../") + QFileInfo(outside.path()).fileName() + QStringLiteral("/secret.png");
    StickerFolder folder;
    // The temporary byte arrays live until the end of this full statement, long enough for entry
    // to copy their text.
    folder.write(QStringLiteral("manifest.json"),
                 manifest({entry("a", relative.toUtf8().constData()),
                           entry("b", (outside.path() + QStringLiteral("/secret.png")).toUtf8().constData())}));

    const StickerCatalog catalog(folder.path());

    EXPECT_TRUE(catalog.assets().empty());
    // The manifest itself is well formed, so the refused names count as unusable images, not as a
    // catalogue failure.
    EXPECT_EQ(catalog.error().value_or(QString()).toStdString(), StickerCatalog::noStickersText);
}

// Reaches the shared catalogue from several threads at once and exits with 0
// when they all got the same, fully loaded catalogue.
[[noreturn]] void reachSharedFromManyThreads() {
    // Each thread writes its own slot and the slots are read after the joins, so the array needs
    // no lock.
    std::array<const StickerCatalog*, 8> seen{};
    // Holds the threads back until they have been created; otherwise the first could finish making
    // the catalogue before the last one starts.
    std::atomic<bool> go = false;
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < seen.size(); ++i) {
        // The index is captured by value because the loop goes on changing it. The captured
        // references stay valid because the threads are joined before this function ends.
        threads.emplace_back([&seen, &go, i] {
            while (!go) {
                std::this_thread::yield();
            }
            seen[i] = &StickerCatalog::shared();
        });
    }
    go = true;
    for (std::thread& thread : threads) {
        thread.join();
    }
    bool same = true;
    for (const StickerCatalog* catalog : seen) {
        same = same && catalog == seen[0];
    }
    // Leaves the child process with a code that EXPECT_EXIT can check. Eight is the number of ids
    // listed in the shipped catalogue test below, so a partly loaded catalogue gives 1.
    std::exit(same && seen[0]->assets().size() == 8 ? 0 : 1);
}

TEST(StickerCatalogTest, SharedCatalogueIsMadeOnceUnderConcurrentFirstUse) {
    // Run in a fresh process so this really is the first use of the catalogue.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(reachSharedFromManyThreads(), testing::ExitedWithCode(0), "");
}

TEST(StickerCatalogTest, ShippedCatalogueHoldsEveryStickerWithTransparentMargins) {
    const StickerCatalog& catalog = StickerCatalog::shared();
    EXPECT_FALSE(catalog.error().has_value());
    const QStringList expected = {"angry",         "happy",       "star-eyes", "pointing",
                                  "pointing-left", "pointing-up", "stop",      "green-tick"};
    // Collected in catalogue order and compared once at the end, so an extra, absent or reordered
    // sticker shows up in one readable difference.
    QStringList ids;
    for (const StickerAsset& asset : catalog.assets()) {
        ids << asset.id();
        SCOPED_TRACE(asset.id().toStdString());
        const QRectF imageRect(QPointF(0, 0), asset.image().size());
        EXPECT_FALSE(asset.name().isEmpty());
        EXPECT_FALSE(asset.accessibilityDescription().isEmpty());
        EXPECT_FALSE(asset.visibleRect().isEmpty());
        EXPECT_TRUE(imageRect.contains(asset.visibleRect()));
        // Being strictly smaller demands a margin in both directions. It also rules out an image
        // without visible pixels, whose visible rect would be the whole image.
        EXPECT_LT(asset.visibleRect().width(), imageRect.width());
        EXPECT_LT(asset.visibleRect().height(), imageRect.height());
        // Rounded silhouettes: hit testing must see through the rect's corners.
        for (const auto& [x, y] : {std::pair{0.0, 0.0}, {1.0, 0.0}, {0.0, 1.0}, {1.0, 1.0}}) {
            EXPECT_FALSE(asset.containsVisibleAlpha(x, y)) << x << ", " << y;
        }
        // Lookup returns the first match, so a second sticker with the same id but another file
        // would fail here.
        EXPECT_EQ(catalog.asset(asset.id())->filename(), asset.filename());
    }
    EXPECT_EQ(ids, expected);
}

} // namespace
} // namespace quibbet
