#pragma once

#include "stickers/sticker_asset.h"

#include <QString>

#include <optional>
#include <vector>

namespace quibbet {

// The sticker artwork shipped with the application, read once from a folder
// holding "manifest.json" and the images it lists. Never changes after
// construction, so it may be read from any thread.
class StickerCatalog {
public:
    static constexpr const char* catalogFailureText = "The Quib sticker catalog could not be loaded.";
    static constexpr const char* noStickersText = "No Quib stickers could be loaded.";

    // The compiled-in catalogue, loaded on first use (safe when first reached
    // from several threads at once) and kept for the rest of the run.
    static const StickerCatalog& shared();


    // The resource folder of the compiled-in artwork.
    static QString resourceFolder();

    // Loads `folder` + "/manifest.json" and the images it names. A missing or
    // malformed manifest leaves no assets and `catalogFailureText`; entries
    // whose image is missing or undecodable are skipped, and when none is left
    // the error is `noStickersText`.
    explicit StickerCatalog(const QString& folder);

    // Loaded assets in manifest (display) order.
    const std::vector<StickerAsset>& assets() const { return assets_; }
    // Absent after a successful load.
    const std::optional<QString>& error() const { return error_; }

    // The first asset whose id matches exactly (case-sensitive).
    std::optional<StickerAsset> asset(const QString& id) const;

private:
    std::vector<StickerAsset> assets_;
    std::optional<QString> error_;
};

} // namespace quibbet
