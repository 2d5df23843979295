#pragma once

#include "document/annotation.h"

#include <QString>

#include <vector>

// The benchmark's export: a 4K picture with 20 annotations of every kind and
// three blur patches, and the same picture as an ImageMagick draw script.
namespace quibbet::bench {

std::vector<Annotation> renderScene();

// An ImageMagick command line (one argument per line) that blurs the scene's
// patches and draws its annotations on `input`, writing `output`. Sticker
// artwork is read from `stickerFolder`, where writeSceneFiles puts it.
QStringList magickArguments(const std::vector<Annotation>& scene, const QString& input,
                            const QString& output, const QString& stickerFolder);

// Writes the sticker artwork the scene uses into `folder`.
void writeSceneFiles(const std::vector<Annotation>& scene, const QString& folder);

} // namespace quibbet::bench
