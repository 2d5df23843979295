#pragma once

#include "document/annotation_styles.h"
#include "document/exact_equality.h"
#include "document/rgba.h"
#include "document/text_appearance.h"

#include <QPointF>
#include <QRectF>
#include <QString>

namespace quibbet {

// The payload of a sticker: which artwork, where it is drawn, and its speech note.
struct StickerAnnotationData {
    QString assetID{};     // id in the sticker catalogue
    QRectF artworkFrame{}; // where the artwork is drawn, canvas pixels
    bool textBoxEnabled = false;
    StickerNotePosition notePosition = StickerNotePosition::left;
    QString message{};
    RGBA messageColor = TextAppearance::espresso();
    QPointF noteOrigin{}; // top-left of the note box, canvas pixels
    double noteWidth = 0;
    double fontSize = 0;

    friend bool operator==(const StickerAnnotationData& a, const StickerAnnotationData& b) {
        return a.assetID == b.assetID && exactlyEqual(a.artworkFrame, b.artworkFrame) &&
               a.textBoxEnabled == b.textBoxEnabled && a.notePosition == b.notePosition &&
               a.message == b.message && a.messageColor == b.messageColor &&
               exactlyEqual(a.noteOrigin, b.noteOrigin) && a.noteWidth == b.noteWidth &&
               a.fontSize == b.fontSize;
    }
};

} // namespace quibbet
