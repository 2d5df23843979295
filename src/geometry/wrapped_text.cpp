/*
 * Breaks a text into lines of a given width with QTextLayout and keeps the finished layout for
 * measuring and drawing. The constructor does all the layout work, stacking lines down from y = 0
 * and recording the area they use. lineStarts and glyphOutlines only read that result. The layout
 * holds a converted copy of the text, in which each kind of line break is one separator.
 */
#include "geometry/wrapped_text.h"

#include <QGlyphRun>
#include <QRawFont>
#include <QTextOption>

#include <algorithm>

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
    // Winding fill keeps the areas where glyphs overlap filled; the default odd-even rule would
    // leave holes there.
    outlines.setFillRule(Qt::WindingFill);
    for (const QGlyphRun& run : layout_->glyphRuns()) {
        const QRawFont font = run.rawFont();
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < glyphs.size(); ++i) {
            outlines.addPath(font.pathForGlyph(glyphs[i]).translated(origin + positions[i]));
        }
    }
    return outlines;
}

} // namespace quibbet
