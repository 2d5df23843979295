#pragma once

#include "document/annotation.h"

#include <QPlainTextEdit>

namespace quibbet {

// The text field laid over a text box while its text is typed on the canvas.
// It shows the text in the annotation's font, colour, padding and wrapping at
// the canvas's display scale, so what is typed looks like the finished
// annotation; the canvas paints the box's backing beneath it.
class InlineTextEditor : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit InlineTextEditor(QWidget* parent = nullptr);

    // Places the editor over `annotation` (canvas pixels), shown at
    // `viewRect` with `displayScale` view points per canvas pixel.
    void place(const Annotation& annotation, const QRectF& viewRect, double displayScale);

Q_SIGNALS:
    // Escape, or the editor lost focus: the edit ends.
    void editingEnded();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};

} // namespace quibbet
