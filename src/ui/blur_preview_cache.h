#pragma once

#include <QImage>

namespace quibbet::BlurPreviewCache {

// The blur strength preview strip for `strength`, made from `source` on first
// use and kept: the slider has only seven strengths, and a strip takes several
// milliseconds to make, so a drag back and forth only pays once per strength.
// A null image when no strip can be made.
QImage strip(const QImage& source, double strength);

// Whether the strip for `strength` is kept already.
bool contains(const QImage& source, double strength);

// Forgets every kept strip (for measuring the cold cost).
void clear();

} // namespace quibbet::BlurPreviewCache
