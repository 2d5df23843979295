#include "geometry/wrapped_text.h"

#include <QGlyphRun>
#include <QRawFont>
#include <QTextOption>
#include <QTransform>

#include <algorithm>
#include <atomic>

namespace quibbet {

namespace {

// QTextLayout breaks lines only at U+2028; typed text carries \n, \r\n or \r.
QString withLineSeparators(const QString& text) {
    QString result = text;
    // Must come first: the single replacements below would turn the pair into two breaks and add
    // an empty line.
    result.replace(QStringLiteral("\r\n"), QString(QChar::LineSeparator));
    result.replace(QLatin1Char('\r'), QChar::LineSeparator);
    result.replace(QLatin1Char('\n'), QChar::LineSeparator);
    result.replace(QChar::ParagraphSeparator, QChar::LineSeparator);
    return result;
}

// Qt's FreeType engine keeps one face per font file for every size of that
// font, and rasterising a glyph at a fractional pixel position (any text a
// widget draws) leaves the face offset by that fraction. Reading an outline
// does not clear the offset, so outlines taken afterwards come out shifted by
// up to a few hundredths of a pixel: the same text would export differently
// in a process that had drawn text before (an editor that typed it) and in a
// fresh one. Rasterising one glyph under a transform the engine has not
// cached makes it set its own transform on the face, which the next outline
// read notices and replaces with the plain one, without the offset.
void clearSharedFaceOffset(const QRawFont& font, quint32 glyph) {
    // More distinct transforms than the engine keeps glyph sets for (ten),
    // each distinct in its 16.16 fixed point, so every call misses its cache.
    static std::atomic<int> turn = 0;
    const int step = turn.fetch_add(1, std::memory_order_relaxed) % 32;
    const double scale = 0.25 + step * 4 / 65536.0;
    font.alphaMapForGlyph(glyph, QRawFont::PixelAntialiasing, QTransform::fromScale(scale, scale));
}

} // namespace

WrappedText::WrappedText(const QString& text, const QFont& font, double width)
    : layout_(std::make_unique<QTextLayout>(withLineSeparators(text), font)), width_(width) {
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // Design metrics keep advances unrounded, so a text wraps the same at
    // every size it is drawn at.
    option.setUseDesignMetrics(true);
    layout_->setTextOption(option);
    // Keeps the layout data after endLayout, for glyphOutlines to read later.
    layout_->setCacheEnabled(true);

    double y = 0;
    double usedWidth = 0;
    layout_->beginLayout();
    for (QTextLine line = layout_->createLine(); line.isValid(); line = layout_->createLine()) {
        line.setLeadingIncluded(true);
        line.setLineWidth(width);
        line.setPosition({0, y});
        y += line.ascent() + line.descent() + std::max<qreal>(0, line.leading());
        usedWidth = std::max<double>(usedWidth, line.naturalTextWidth());
    }
    layout_->endLayout();
    usedRect_ = QRectF(0, 0, usedWidth, y);
}

QList<int> WrappedText::lineStarts() const {
    QList<int> starts;
    for (int i = 0; i < layout_->lineCount(); ++i) {
        // Positions count in the converted text, where \r\n is one character: in "ab\r\ncd" the
        // second line starts at 3.
        starts.append(layout_->lineAt(i).textStart());
    }
    return starts;
}

QPainterPath WrappedText::glyphOutlines(QPointF origin) const {
    QPainterPath outlines;
    outlines.setFillRule(Qt::WindingFill);
    for (const QGlyphRun& run : layout_->glyphRuns()) {
        addGlyphRunOutlines(outlines, run, origin);
    }
    return outlines;
}

void addGlyphRunOutlines(QPainterPath& outlines, const QGlyphRun& run, QPointF origin) {
    const QRawFont font = run.rawFont();
    const QList<quint32> glyphs = run.glyphIndexes();
    const QList<QPointF> positions = run.positions();
    if (!glyphs.isEmpty())
        clearSharedFaceOffset(font, glyphs.first());
    for (qsizetype i = 0; i < glyphs.size() && i < positions.size(); ++i) {
        outlines.addPath(font.pathForGlyph(glyphs[i]).translated(origin + positions[i]));
    }
}

} // namespace quibbet
