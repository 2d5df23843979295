#pragma once

#include "document/annotation.h"
#include "geometry/text_annotation_layout.h"

#include <QPlainTextEdit>

namespace quibbet {

// The text field laid over a text box, or over a sticker's note, while its
// text is typed on the canvas. It shows the text in the annotation's font,
// colour and padding at the canvas's display scale and breaks lines where
// the drawn and exported text breaks them, so what is typed looks like the
// finished annotation; the canvas paints the box's backing or the note's
// bubble beneath it.
class InlineTextEditor : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit InlineTextEditor(QWidget* parent = nullptr);

    // Places the editor over text annotation `annotation` (canvas pixels),
    // shown at `viewRect` with `displayScale` view points per canvas pixel.
    void place(const Annotation& annotation, const QRectF& viewRect, double displayScale);
    // Places the editor over the message of `sticker`, whose text area is
    // shown at `viewRect`.
    void placeStickerMessage(const StickerAnnotationData& sticker, const QRectF& viewRect,
                             double displayScale);

    // Where the editor breaks its lines: the offset of every line's first
    // character in the text.
    QList<int> lineStarts() const;

    // The outlines of the glyphs shown now, in viewport coordinates.
    QPainterPath glyphOutlines() const;

Q_SIGNALS:
    // Escape, or the editor lost focus: the edit ends.
    void editingEnded();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    struct Look {
        QFont font; // at its size in canvas pixels
        QColor color;
        QSizeF padding;     // canvas pixels
        double wrapWidth;   // canvas pixels
        QString frameStyle; // background and border
    };
    // The text appearance's outline and shadow, in view points: drawn
    // around the editor's own text so it looks as it will when drawn.
    std::optional<TextAnnotationLayout::TextOutline> outline_;
    std::optional<TextAnnotationLayout::TextShadow> shadow_;

    void apply(const Look& look, const QRectF& viewRect, double displayScale);
    void setStyleSheetIfChanged(const QString& styleSheet);
    // Letter spacing that makes `shown` (the canvas font at s times its size)
    // as wide as the canvas font scaled by s.
    double trackingCorrection(const QFont& canvasFont, const QFont& shown, double s) const;
    // Lines `width` + `nudge` view points wide.
    void setLineWidth(double width, double nudge);
};

} // namespace quibbet
