/*
 * Derives a sticker's note from its artwork frame, note width, font size, side and message.
 * Padding and overlap set the wrap width, the wrapped text sets the note's height, and that height
 * completes the note's rectangle and the text area inside it. The note's origin is stored:
 * positionNote writes it and noteRect reads it back, so after a change to one of those inputs the
 * origin can be out of date until positionNote runs again. translate and scale carry the origin
 * along themselves.
 */
#include "geometry/sticker_note_geometry.h"

#include "geometry/annotation_font.h"

#include <algorithm>
#include <cmath>

namespace quibbet::StickerNoteGeometry {

namespace {

// Tells which dimension the overlap strip is taken from: the width for left and right notes, the
// height for top and bottom ones.
bool isBeside(StickerNotePosition position) {
    return position == StickerNotePosition::left || position == StickerNotePosition::right;
}

QRectF scaledRect(const QRectF& rect, double factor) {
    // Normalised first, so a frame with a negative size comes out with a positive one for a
    // positive factor.
    const QRectF r = rect.normalized();
    return QRectF(r.x() * factor, r.y() * factor, r.width() * factor, r.height() * factor);
}

} // namespace

double padding(const StickerAnnotationData& sticker) {
    // Artwork 100 wide gives a padding of 8 and an overlap of 12.
    return paddingRatio * sticker.artworkFrame.width();
}

double overlap(const StickerAnnotationData& sticker) {
    return overlapRatio * sticker.artworkFrame.width();
}

QFont noteFont(const StickerAnnotationData& sticker) {
    return annotationFont(sticker.fontSize, AnnotationFontWeight::regular);
}

double noteLineHeight(const StickerAnnotationData& sticker) {
    return lineHeight(noteFont(sticker));
}

double noteTextWidth(const StickerAnnotationData& sticker) {
    const double besideOverlap = isBeside(sticker.notePosition) ? overlap(sticker) : 0;
    // With artwork 100 wide and a note 160 wide, a left or right note wraps at 160 - 12 - 16 =
    // 132, a top or bottom one at 144.
    return std::max(sticker.noteWidth - besideOverlap - 2 * padding(sticker), minimumTextWidth);
}

WrappedText noteText(const StickerAnnotationData& sticker) {
    const QString text = sticker.message.isEmpty() ? QStringLiteral(" ") : sticker.message;
    return WrappedText(text, noteFont(sticker), noteTextWidth(sticker));
}

double measuredNoteHeight(const StickerAnnotationData& sticker) {
    const double usedHeight = std::ceil(noteText(sticker).usedRect().height());
    const double aboveOrBelowOverlap = isBeside(sticker.notePosition) ? 0 : overlap(sticker);
    // With a padding of 8, an overlap of 12 and a used height of 31 that exceeds one line, the
    // note is 47 high beside the artwork and 59 above or below it.
    return 2 * padding(sticker) + std::max(usedHeight, noteLineHeight(sticker)) +
           aboveOrBelowOverlap;
}

QRectF artworkRect(const StickerAnnotationData& sticker) {
    return sticker.artworkFrame;
}

QRectF noteRect(const StickerAnnotationData& sticker) {
    // The height is not stored in the sticker. Each call lays the message out again, so keep the
    // result when it is needed more than once.
    return QRectF(sticker.noteOrigin, QSizeF(sticker.noteWidth, measuredNoteHeight(sticker)));
}

QRectF textRect(const StickerAnnotationData& sticker) {
    const QRectF n = noteRect(sticker);
    const double pad = padding(sticker);
    const double lap = overlap(sticker);
    QRectF text;
    switch (sticker.notePosition) {
    case StickerNotePosition::top:
        text =
            QRectF(n.left() + pad, n.top() + pad, n.width() - 2 * pad, n.height() - lap - 2 * pad);
        break;
    case StickerNotePosition::right: {
        // The strip facing the artwork is on the left here. A note from 200 to 360 with overlap 12
        // and padding 8 puts the text at 220 with a width of 360 - 8 - 220 = 132, the same width
        // noteTextWidth wraps at.
        const double x = n.left() + lap + pad;
        text = QRectF(x, n.top() + pad, n.right() - pad - x, n.height() - 2 * pad);
        break;
    }
    case StickerNotePosition::bottom: {
        const double y = n.top() + lap + pad;
        text = QRectF(n.left() + pad, y, n.width() - 2 * pad, n.bottom() - pad - y);
        break;
    }
    case StickerNotePosition::left: {
        const double x = n.left() + pad;
        text = QRectF(x, n.top() + pad, n.right() - lap - pad - x, n.height() - 2 * pad);
        break;
    }
    }
    text.setWidth(std::max(text.width(), 1.0));
    text.setHeight(std::max(text.height(), 1.0));
    return text;
}

QRectF paintedBounds(const StickerAnnotationData& sticker) {
    if (!sticker.textBoxEnabled) {
        return sticker.artworkFrame;
    }
    // A plain union: QRectF::united would drop a zero-width note entirely.
    const QRectF a = sticker.artworkFrame;
    const QRectF n = noteRect(sticker);
    const double left = std::min(a.left(), n.left());
    const double top = std::min(a.top(), n.top());
    const double right = std::max(a.right(), n.right());
    const double bottom = std::max(a.bottom(), n.bottom());
    return QRectF(left, top, right - left, bottom - top);
}

void positionNote(StickerAnnotationData& sticker) {
    const QRectF f = sticker.artworkFrame;
    const double n = sticker.noteWidth;
    const double height = measuredNoteHeight(sticker);
    const double lap = overlap(sticker);
    // Beside the artwork a one-line note is centred on its middle; more lines
    // grow upward so the tail stays where it was.
    const double besideY =
        f.center().y() + (2 * padding(sticker) + noteLineHeight(sticker)) / 2 - height;
    // Top, left and right notes have a fixed bottom edge, so their origin depends on the measured
    // height; a bottom note has a fixed top edge and grows down. Beside artwork centred at 100,
    // with padding 8 and line height 20, the bottom edge is at 118: a note 36 high starts at 82
    // and one 56 high at 62.
    switch (sticker.notePosition) {
    case StickerNotePosition::top:
        sticker.noteOrigin = QPointF(f.center().x() - n / 2, f.top() + lap - height);
        break;
    case StickerNotePosition::bottom:
        sticker.noteOrigin = QPointF(f.center().x() - n / 2, f.bottom() - lap);
        break;
    case StickerNotePosition::right:
        sticker.noteOrigin = QPointF(f.right() - lap, besideY);
        break;
    case StickerNotePosition::left:
        sticker.noteOrigin = QPointF(f.left() + lap - n, besideY);
        break;
    }
}

// Frame and origin move by the same offset, which keeps the note's place against the artwork
// without measuring the text again.
void translate(StickerAnnotationData& sticker, QPointF offset) {
    sticker.artworkFrame.translate(offset);
    sticker.noteOrigin += offset;
}

// Scales about the point (0, 0), so positions change as well as sizes: with a factor of 2 an
// origin of (30, 40) becomes (60, 80). Padding and overlap follow by themselves, because they are
// computed from the artwork's width.
void scale(StickerAnnotationData& sticker, double factor) {
    sticker.artworkFrame = scaledRect(sticker.artworkFrame, factor);
    sticker.noteOrigin *= factor;
    sticker.noteWidth *= factor;
    sticker.fontSize *= factor;
}

} // namespace quibbet::StickerNoteGeometry
