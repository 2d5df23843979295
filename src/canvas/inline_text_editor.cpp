#include "canvas/inline_text_editor.h"

#include "canvas/canvas_style.h"
#include "geometry/text_annotation_layout.h"

#include <QKeyEvent>
#include <QTextDocument>

#include <cmath>

namespace quibbet {

InlineTextEditor::InlineTextEditor(QWidget* parent) : QPlainTextEdit(parent) {
    setObjectName(QStringLiteral("text-inline-editor"));
    setAccessibleName(QStringLiteral("Text"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setTabChangesFocus(true);
    document()->setDocumentMargin(0);
}

void InlineTextEditor::place(const Annotation& annotation, const QRectF& viewRect,
                             double displayScale) {
    const double s = std::isfinite(displayScale) && displayScale > 0 ? displayScale : 1;
    QFont font = TextAnnotationLayout::font(annotation);
    // Sized in the same units the annotation font uses, so the text wraps
    // as the drawn and exported text does.
    font.setPointSizeF(std::max(annotation.fontSize * s, 1.0));
    setFont(font);

    QTextOption option = document()->defaultTextOption();
    option.setUseDesignMetrics(true);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    document()->setDefaultTextOption(option);

    const bool plain = annotation.textAppearance.preset == TextStylePreset::plain;
    QColor background = Qt::white;
    background.setAlphaF(0.92f);
    setStyleSheet(
        QStringLiteral("QPlainTextEdit { background: %1; color: %2; border: %3; "
                       "border-radius: 2px; }")
            .arg(plain ? background.name(QColor::HexArgb) : QStringLiteral("transparent"),
                 annotation.color.toQColor().name(QColor::HexArgb),
                 plain ? QStringLiteral("1px solid %1").arg(CanvasStyle::systemBlue().name())
                       : QStringLiteral("none")));
    const QSizeF padding = annotation.textAppearance.padding * s;
    setViewportMargins(int(std::lround(padding.width())), int(std::lround(padding.height())),
                       int(std::lround(padding.width())), 0);
    setGeometry(viewRect.normalized().toAlignedRect());
}

void InlineTextEditor::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        Q_EMIT editingEnded();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void InlineTextEditor::focusOutEvent(QFocusEvent* event) {
    QPlainTextEdit::focusOutEvent(event);
    // A context menu or an input method popup takes focus only for a moment.
    if (event->reason() != Qt::PopupFocusReason) {
        Q_EMIT editingEnded();
    }
}

} // namespace quibbet
