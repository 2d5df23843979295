/*
 * Builds the fixed documents and pictures that the storage tests write, read back and compare.
 * Each block of sampleDocuments() fills one document around a theme and appends it under a name,
 * and a last pass gives all annotations repeatable ids. Tests pick samples by position, so
 * reordering the blocks changes what they cover. sampleImage() supplies the matching base picture,
 * 96 by 64 by default like most canvases here, and samePixels() compares such pictures after a
 * round trip.
 */
#include "document_samples.h"

#include <QPainter>

#include <cstring>

namespace quibbet::test {

namespace {

// The rectangle is normalized while start and end keep their direction. For (80, 10) to (20, 55)
// it begins at (20, 10) and is 60 wide and 45 high. A level line, such as the highlighter's, gets
// a height of 0.
Annotation segment(AnnotationKind kind, QPointF start, QPointF end) {
    Annotation a{.kind = kind, .start = start, .end = end};
    a.rect = QRectF(start, end).normalized();
    return a;
}

// The message mixes an accented letter, a CJK character and an emoji that takes two UTF-16 units,
// so text handling that splits surrogate pairs would show. The fractional origin, width and font
// size would reveal rounding.
StickerAnnotationData stickerNote(StickerNotePosition side, bool enabled) {
    return {.assetID = QStringLiteral("happy"),
            .artworkFrame = QRectF(10, 12, 30, 30),
            .textBoxEnabled = enabled,
            .notePosition = side,
            .message = QStringLiteral("Hi \u00E9\u4E16 \U0001F600"),
            .messageColor = TextAppearance::espresso(),
            .noteOrigin = QPointF(42.25, 8.5),
            .noteWidth = 33.75,
            .fontSize = 9.5};
}

} // namespace

std::vector<NamedDocument> sampleDocuments() {
    std::vector<NamedDocument> samples;

    {
        EditableDocument doc;
        Annotation straight = segment(AnnotationKind::arrow, {5, 6}, {60.5, 40.25});
        Annotation curved = segment(AnnotationKind::arrow, {80, 10}, {20, 55});
        curved.arrowPathStyle = ArrowPathStyle::quadratic;
        curved.arrowHeadStyle = ArrowHeadStyle::open;
        curved.arrowControlPoint = QPointF(70.125, 60.0625);
        curved.color = RGBA::namedBlue(); // not a whole byte per component
        curved.strokeWidth = 3.3;
        Annotation curvedDefaultBend = curved;
        curvedDefaultBend.id = QUuid::createUuid();
        // Still a quadratic arrow, but without a control point, so the absent optional is covered
        // next to the present one.
        curvedDefaultBend.arrowControlPoint.reset();
        doc.canvas = {{straight, curved, curvedDefaultBend}, QSizeF(96, 64), QPointF(0, 0), {}};
        samples.push_back({"arrows", doc});
    }
    {
        EditableDocument doc;
        std::vector<Annotation> lines;
        double y = 8;
        // The lines start at y = 8 and follow 15 apart, at 8, 23 and so on, each dropping 3 from
        // left to right. A pattern added to the enum joins the sample by itself.
        for (LinePattern pattern : allCases<LinePattern>()) {
            Annotation line = segment(AnnotationKind::line, {4, y}, {90, y + 3});
            line.linePattern = pattern;
            line.strokeWidth = 2.5;
            line.color = *RGBA::fromHex(u"#12AB34");
            lines.push_back(line);
            y += 15;
        }
        doc.canvas = {lines, QSizeF(96, 64), QPointF(0, 0), QStringLiteral("Three lines")};
        doc.sourceURL = QStringLiteral("/home/someone/Pictures/lines \u00FC.png");
        samples.push_back({"lines", doc});
    }
    {
        EditableDocument doc;
        Annotation blur{.kind = AnnotationKind::blur, .rect = QRectF(10, 10, 40, 30)};
        blur.blurRadius = 6;
        Annotation square{.kind = AnnotationKind::square, .rect = QRectF(50, 5, 30, 20)};
        square.linePattern = LinePattern::dashed;
        // An alpha of one half makes this a translucent colour, so losing the alpha would change
        // the document.
        square.color = RGBA{0.25, 0.5, 0.75, 0.5};
        Annotation circle{.kind = AnnotationKind::circle, .rect = QRectF(20, 30, 50, 25)};
        circle.linePattern = LinePattern::dotted;
        circle.strokeWidth = 4;
        doc.canvas = {{blur, square, circle}, QSizeF(96, 64), QPointF(0, 0), {}};
        samples.push_back({"shapes", doc});
    }
    {
        EditableDocument doc;
        std::vector<Annotation> texts;
        double y = 2;
        for (TextStylePreset preset : allCases<TextStylePreset>()) {
            Annotation text{.kind = AnnotationKind::text, .rect = QRectF(4, y, 80, 18)};
            text.text = QStringLiteral("Text \u00C5 %1").arg(rawValue(preset));
            text.fontSize = 12;
            // The font size has to be set first, because the appearance is derived from it.
            text.textAppearance = TextAppearance::fromPreset(preset, text.fontSize);
            texts.push_back(text);
            y += 20;
        }
        // These overrides must follow the loop, since fromPreset() there assigns the whole
        // appearance and would undo them.
        texts.back().textAppearance.fontWeight = AnnotationFontWeight::bold;
        texts.front().textAppearance.fontWeight = AnnotationFontWeight::regular;
        texts.front().textAppearance.fill = RGBA{0.1, 0.2, 0.3, 0.4};
        // Reaching left of and above the image moves the canvas origin.
        texts.front().rect.moveTopLeft(QPointF(-6, -4));
        // The canvas grows by what the moved text adds: 96 + 6 wide and 64 + 4 high, with its
        // origin at (-6, -4).
        doc.canvas = {texts, QSizeF(102, 68), QPointF(-6, -4),
                      QStringLiteral("Note with\nlines and \"quotes\" \\ and tabs\t")};
        samples.push_back({"texts", doc});
    }
    {
        EditableDocument doc;
        std::vector<Annotation> stickers;
        bool enabled = true;
        for (StickerNotePosition side : allCases<StickerNotePosition>()) {
            Annotation sticker{.kind = AnnotationKind::sticker, .rect = QRectF(10, 8, 70, 40)};
            sticker.sticker = stickerNote(side, enabled);
            // Alternates the text box, so the first side has it on, the second off, and so forth.
            enabled = !enabled;
            stickers.push_back(sticker);
        }
        // This one has no sticker data set, unlike those from the loop.
        stickers.push_back(Annotation{.kind = AnnotationKind::sticker, .rect = QRectF(1, 1, 5, 5)});
        doc.canvas = {stickers, QSizeF(96, 64), QPointF(0, 0), {}};
        samples.push_back({"stickers", doc});
    }
    {
        EditableDocument doc;
        Annotation first{.kind = AnnotationKind::step, .rect = QRectF(4, 4, 20, 20)};
        first.stepNumber = 1;
        Annotation second{.kind = AnnotationKind::step, .rect = QRectF(30.5, 4, 24, 24)};
        second.stepNumber = 2;
        second.color = *RGBA::fromHex(u"#FFD84D");
        Annotation band = segment(AnnotationKind::highlighter, {6, 40}, {88.75, 40});
        band.strokeWidth = 14;
        band.color = *RGBA::fromHex(u"#FFD84D");
        Annotation pen{.kind = AnnotationKind::pen, .rect = QRectF(60, 8, 30, 25)};
        pen.points = {{62.5, 10}, {88, 12.25}, {75, 31.125}, {63, 14}};
        pen.strokeWidth = 3;
        doc.canvas = {{first, second, band, pen}, QSizeF(96, 64), QPointF(0, 0), {}};
        samples.push_back({"marks", doc});
    }
    // A document with no annotations, no caption text and no source path, but still a canvas size.
    samples.push_back({"empty", EditableDocument{{{}, QSizeF(96, 64), QPointF(0, 0), {}}, {}}});
    // The same samples on every call, identities included.
    const QUuid space = QUuid::fromString(u"7c0b2f56-3a8e-4b8f-9d1e-5f0a9c3e2b41");
    for (NamedDocument& sample : samples) {
        int index = 0;
        for (Annotation& annotation : sample.document.canvas.annotations) {
            // A version 5 UUID is a hash of the namespace and a name, so the same name gives the
            // same id on each run. The first arrow hashes "arrows/0" and the next "arrows/1".
            // Sample names must stay distinct, or two annotations would share an id.
            annotation.id = QUuid::createUuidV5(
                space, QStringLiteral("%1/%2").arg(QString::fromUtf8(sample.name)).arg(index++));
        }
    }
    return samples;
}

// Both images are brought to one 32-bit format, and then each row is compared over width times 4
// bytes. Because that format is premultiplied, fully transparent pixels match whatever colour they
// held before. Images of different sizes never match, and two null images do, as there is no row
// to compare.
bool samePixels(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) {
        return false;
    }
    const QImage x = a.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int row = 0; row < x.height(); ++row) {
        if (std::memcmp(x.constScanLine(row), y.constScanLine(row), std::size_t(x.width()) * 4) !=
            0) {
            return false;
        }
    }
    return true;
}

QImage sampleImage(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Red grows to the right and green downwards: at width 96, x = 48 gives 48 * 255 / 96
            // = 127 and the last column gives 252. Blue is the exclusive or of the coordinates, so
            // neighbouring pixels differ. All pixels are opaque, which makes their premultiplied
            // and plain values the same.
            image.setPixel(x, y, qRgb((x * 255) / width, (y * 255) / height, (x ^ y) & 0xFF));
        }
    }
    QPainter painter(&image);
    // At the default height of 64 the black band covers rows 21 to 24.
    painter.fillRect(QRect(0, height / 3, width, 4), Qt::black);
    return image;
}

} // namespace quibbet::test
