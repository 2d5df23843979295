// The sticker catalogue's manifest. The input is the whole manifest.json of a
// catalogue folder that holds two images; one more image lies beside the
// folder, and the compiled-in artwork is reachable through Qt's resources.
// Whatever the manifest says, only images inside the folder may load.

#include "fuzz_support.h"

#include "stickers/sticker_catalog.h"

#include <QDir>
#include <QFile>
#include <QImage>

namespace quibbet {
namespace {

// Writes each input as the manifest of a scratch catalogue, loads that catalogue and fails if it
// offers an image other than the two planted ones. Images are told apart by size and colour, so
// the same artwork tables serve to write the files and to recognise what was loaded. The folders
// must be prepared before the first input runs; after that a run replaces only manifest.json and
// relies on the images staying as they were written.
struct Artwork {
    const char* name;
    QSize size;
    QRgb colour;
};

// Inside the catalogue folder; the second name is one Qt could take for a
// resource path if it were joined carelessly.
const Artwork insideArtwork[] = {
    {"a.png", QSize(4, 4), qRgb(255, 0, 0)},
    {":b.png", QSize(6, 2), qRgb(0, 0, 255)},
};
// Beside the folder.
const Artwork outsideArtwork{"outside.png", QSize(3, 5), qRgb(0, 255, 0)};

QString catalogueFolder;

void writeArtwork(const QString& folder, const Artwork& artwork) {
    QImage image(artwork.size, QImage::Format_ARGB32);
    image.fill(artwork.colour);
    if (!image.save(folder + QLatin1Char('/') + QString::fromUtf8(artwork.name), "PNG"))
        fuzz::fail("cannot write the sticker artwork", QString::fromUtf8(artwork.name));
}

void prepareFolders() {
    const QString root = fuzz::scratchFolder(QStringLiteral("stickers"));
    catalogueFolder = root + QStringLiteral("/catalogue");
    if (!QDir().mkpath(catalogueFolder))
        fuzz::fail("cannot make the catalogue folder", catalogueFolder);
    for (const Artwork& artwork : insideArtwork)
        writeArtwork(catalogueFolder, artwork);
    writeArtwork(root, outsideArtwork);
}

// Size and the top left pixel are enough because each planted image is one flat, opaque colour,
// which premultiplying leaves unchanged. The outside image, 3 x 5 and green, matches neither 4 x 4
// red nor 6 x 2 blue.
bool isInsideArtwork(const QImage& image) {
    for (const Artwork& artwork : insideArtwork) {
        if (image.size() == artwork.size && image.pixel(0, 0) == artwork.colour)
            return true;
    }
    return false;
}

void check(const QByteArray& manifest) {
    QFile file(catalogueFolder + QStringLiteral("/manifest.json"));
    // The file outlives the run, so without truncation a short manifest would keep the tail of a
    // longer one before it.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(manifest) != manifest.size())
        fuzz::fail("cannot write the manifest");
    // Closing flushes QFile's buffer, so the catalogue reads the whole manifest.
    file.close();

    const StickerCatalog catalog(catalogueFolder);
    const auto& error = catalog.error();
    // Exactly one must hold: an error without assets, or assets without an error. A catalogue that
    // is empty without saying why fails here too.
    QUIBBET_FUZZ_CHECK(error.has_value() == catalog.assets().empty(),
                       error.value_or(QStringLiteral("no error")));
    if (error) {
        QUIBBET_FUZZ_CHECK(*error == QString::fromUtf8(StickerCatalog::catalogFailureText) ||
                               *error == QString::fromUtf8(StickerCatalog::noStickersText),
                           *error);
    }
    for (const StickerAsset& asset : catalog.assets()) {
        QUIBBET_FUZZ_CHECK(isInsideArtwork(asset.image()),
                           fuzz::shown(asset.filename()) +
                               QStringLiteral(" loaded an image from outside the folder"));
        QUIBBET_FUZZ_CHECK(asset.image().format() == QImage::Format_ARGB32_Premultiplied,
                           fuzz::shown(asset.filename()));
        // Only the id is compared, so if two assets shared an id, finding either of them would
        // pass.
        const std::optional<StickerAsset> found = catalog.asset(asset.id());
        QUIBBET_FUZZ_CHECK(found && found->id() == asset.id(), fuzz::shown(asset.id()));
    }
}

// Numbers the entries s1, s2 and so on. Filenames go into the JSON unescaped, so they must not
// hold quotes or backslashes. The last arg call fills in the filename, so a percent sign in it is
// not taken for a placeholder.
QByteArray manifestOf(std::initializer_list<const char*> filenames) {
    QByteArray json = "{\"stickers\": [";
    int n = 0;
    for (const char* filename : filenames) {
        // Until the arg call below raises it, n counts the entries already written, so the first
        // gets no comma.
        if (n > 0)
            json += ',';
        json += QStringLiteral("{\"id\": \"s%1\", \"name\": \"Sticker %1\", "
                               "\"accessibilityDescription\": \"A test sticker\", "
                               "\"filename\": \"%2\", \"width\": 512, \"height\": 512}")
                    .arg(++n)
                    .arg(QString::fromUtf8(filename))
                    .toUtf8();
    }
    return json + "]}";
}

std::vector<fuzz::Seed> seeds() {
    std::vector<fuzz::Seed> result;
    QFile shipped(StickerCatalog::resourceFolder() + QStringLiteral("/manifest.json"));
    // Reaching the shared catalogue registers the compiled-in resources.
    (void)StickerCatalog::shared();
    if (shipped.open(QIODevice::ReadOnly))
        result.push_back({QStringLiteral("manifest-shipped"), shipped.readAll()});
    result.push_back({QStringLiteral("manifest-inside"), manifestOf({"a.png", ":b.png"})});
    result.push_back({QStringLiteral("manifest-escapes"),
                      manifestOf({"../outside.png", "/catalogue/../outside.png", "..", ".",
                                  ":/QuibStickers/angry.png", "qrc:/QuibStickers/happy.png",
                                  "~/outside.png", "a.png.", "-", ""})});
    // The width is 2^32, which would wrap to 0 if cut to 32 bits; the height is negative.
    result.push_back({QStringLiteral("manifest-numbers"),
                      R"({"stickers": [{"id": "x", "name": "X", "accessibilityDescription": "",
                          "filename": "a.png", "width": 4294967296, "height": -1}]})"});
    result.push_back({QStringLiteral("manifest-shape"), R"({"stickers": {"id": "x"}})"});
    result.push_back({QStringLiteral("manifest-empty"), R"({"stickers": []})"});
    return result;
}

} // namespace
} // namespace quibbet

extern "C" int LLVMFuzzerInitialize(int*, char*** argv) {
    quibbet::fuzz::initialize((*argv)[0], quibbet::fuzz::Application::gui, quibbet::seeds);
    quibbet::prepareFolders();
    // The compiled-in artwork is registered, so a manifest that reached it
    // would show.
    (void)quibbet::StickerCatalog::shared();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    quibbet::check(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    return 0;
}
