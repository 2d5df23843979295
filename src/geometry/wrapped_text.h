#pragma once

#include <QFont>
#include <QGlyphRun>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QTextLayout>

#include <memory>

namespace quibbet {

// A text broken into lines at word boundaries within a fixed width, with no
// padding around the lines. Lines sit at x = 0, the first line's top at y = 0,
// each line as tall as its ascender, descender and leading; line feeds and
// carriage returns start new lines. Measuring and drawing share one instance,
// so what is drawn is exactly what was measured.
class WrappedText {
public:
    WrappedText(const QString& text, const QFont& font, double width);

    // The laid-out lines; draw with layout().draw(painter, origin).
    const QTextLayout& layout() const { return *layout_; }
    double width() const { return width_; }

    // The area the lines actually use: as wide as the widest line (spaces
    // where a line wraps not counted) and as tall as all lines together.
    QRectF usedRect() const { return usedRect_; }

    // Where each line starts: its first character's offset in the text.
    QList<int> lineStarts() const;

    // The glyph outlines of the whole text with the layout's origin at
    // `origin`, for text that is filled and stroked or casts a shadow.
    QPainterPath glyphOutlines(QPointF origin = {}) const;

private:
    std::unique_ptr<QTextLayout> layout_;
    double width_ = 0;
    QRectF usedRect_;
};

// Appends the outlines of `run`'s glyphs, placed with the run's origin at
// `origin`, to `outlines`. The same glyphs give the same outlines whatever
// text the process drew before.
void addGlyphRunOutlines(QPainterPath& outlines, const QGlyphRun& run, QPointF origin);

} // namespace quibbet
