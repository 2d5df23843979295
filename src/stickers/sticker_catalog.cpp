#include "stickers/sticker_catalog.h"

#include <QFile>
#include <QImageReader>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The artwork is compiled into quibbet_resources; naming its initialiser here
// makes the linker keep it for every program that uses the catalogue, even
// when it reaches the resources only through this static library.
static void registerStickerResources() {
    Q_INIT_RESOURCE(stickers);
}

namespace quibbet {

namespace {

struct ManifestEntry {
    QString id;
    QString name;
    QString accessibilityDescription;
    QString filename;
    int width = 0;
    int height = 0;
};

std::optional<QString> stringField(const nlohmann::json& entry, const char* key) {
    const auto found = entry.find(key);
    if (found == entry.end() || !found->is_string()) {
        return std::nullopt;
    }
    return QString::fromStdString(found->get<std::string>());
}

std::optional<int> integerField(const nlohmann::json& entry, const char* key) {
    const auto found = entry.find(key);
    if (found == entry.end() || !found->is_number_integer()) {
        return std::nullopt;
    }
    if (found->is_number_unsigned()) {
        const auto value = found->get<std::uint64_t>();
        if (value > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) {
            return std::nullopt;
        }
        return static_cast<int>(value);
    }
    const auto value = found->get<std::int64_t>();
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
        return std::nullopt;
    }
    return static_cast<int>(value);
}

// The whole manifest or nothing: one bad entry means the document is not the
// shape we ship, so no part of it is trusted.
std::optional<std::vector<ManifestEntry>> parseManifest(const QByteArray& bytes) {
    const auto document = nlohmann::json::parse(bytes.cbegin(), bytes.cend(), nullptr, false);
    if (document.is_discarded() || !document.is_object()) {
        return std::nullopt;
    }
    const auto stickers = document.find("stickers");
    if (stickers == document.end() || !stickers->is_array()) {
        return std::nullopt;
    }
    std::vector<ManifestEntry> entries;
    entries.reserve(stickers->size());
    for (const auto& item : *stickers) {
        if (!item.is_object()) {
            return std::nullopt;
        }
        auto id = stringField(item, "id");
        auto name = stringField(item, "name");
        auto description = stringField(item, "accessibilityDescription");
        auto filename = stringField(item, "filename");
        const auto width = integerField(item, "width");
        const auto height = integerField(item, "height");
        if (!id || !name || !description || !filename || !width || !height) {
            return std::nullopt;
        }
        entries.push_back({std::move(*id), std::move(*name), std::move(*description),
                           std::move(*filename), *width, *height});
    }
    return entries;
}

// Only the file name's last component is used, so a manifest entry can never
// reach outside the sticker folder.
QString imagePath(const QString& folder, const QString& filename) {
    const QStringList components = filename.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString name = components.isEmpty() ? QString() : components.last();
    // Artwork is named by base name and suffix; a trailing dot is an empty
    // suffix, which names the file without one.
    if (name.endsWith(QLatin1Char('.'))) {
        name.chop(1);
    }
    return folder + QLatin1Char('/') + name;
}

} // namespace

const StickerCatalog& StickerCatalog::shared() {
    // A function-local static is initialised exactly once even under
    // concurrent first use; later callers wait for the load to finish.
    static const StickerCatalog catalog = [] {
        registerStickerResources();
        return StickerCatalog(resourceFolder());
    }();
    return catalog;
}

QString StickerCatalog::resourceFolder() {
    return QStringLiteral(":/QuibStickers");
}

StickerCatalog::StickerCatalog(const QString& folder) {
    QFile manifestFile(folder + QStringLiteral("/manifest.json"));
    if (!manifestFile.open(QIODevice::ReadOnly)) {
        error_ = QString::fromUtf8(catalogFailureText);
        return;
    }
    const auto entries = parseManifest(manifestFile.readAll());
    if (!entries) {
        error_ = QString::fromUtf8(catalogFailureText);
        return;
    }
    for (const ManifestEntry& entry : *entries) {
        // Reading through a QFile keeps QImageReader from trying other suffixes
        // when the named file is missing.
        QFile imageFile(imagePath(folder, entry.filename));
        if (!imageFile.open(QIODevice::ReadOnly)) {
            continue;
        }
        QImageReader reader(&imageFile);
        const QImage image = reader.read();
        if (image.isNull()) {
            continue;
        }
        assets_.emplace_back(entry.id, entry.name, entry.accessibilityDescription, entry.filename,
                             entry.width, entry.height, image);
    }
    if (assets_.empty()) {
        error_ = QString::fromUtf8(noStickersText);
    }
}

std::optional<StickerAsset> StickerCatalog::asset(const QString& id) const {
    for (const StickerAsset& candidate : assets_) {
        if (candidate.id() == id) {
            return candidate;
        }
    }
    return std::nullopt;
}

} // namespace quibbet
