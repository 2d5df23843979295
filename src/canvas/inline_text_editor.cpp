#include "canvas/inline_text_editor.h"

#include "canvas/canvas_style.h"
#include "geometry/sticker_note_geometry.h"
#include "geometry/text_annotation_layout.h"

#include <QKeyEvent>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <cmath>

namespace quibbet {

namespace {

double usableScale(double s) {
    return std::isfinite(s) && s > 0 ? s : 1;
}

} // namespace

InlineTextEditor::InlineTextEditor(QWidget* parent) : QPlainTextEdit(parent) {
    setObjectName(QStringLiteral("text-inline-editor"));
    setAccessibleName(QStringLiteral("Text"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setTabChangesFocus(true);
    // Typed text is the annotation's text: no rich text, nothing replaced.
    setBackgroundVisible(false);
    QTextOption option = document()->defaultTextOption();
    // Unrounded advances, as the drawn text uses, so the lines break alike.
    option.setUseDesignMetrics(true);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    document()->setDefaultTextOption(option);
    document()->setDocumentMargin(0);
}

void InlineTextEditor::place(const Annotation& annotation, const QRectF& viewRect,
                             double displayScale) {
    const bool plain = annotation.textAppearance.preset == TextStylePreset::plain;
    QColor background = Qt::white;
    background.setAlphaF(0.92f);
    const QSizeF padding = annotation.textAppearance.padding;
    apply(Look{.font = TextAnnotationLayout::font(annotation),
               .color = annotation.color.toQColor(),
               .padding = padding,
               .wrapWidth = std::max(annotation.rect.normalized().width() - 2 * padding.width(),
                                     1.0),
               // Other presets show their own backing, which the canvas paints.
               .frameStyle = plain ? QStringLiteral("background: %1; border: 1px solid %2; "
                                                    "border-radius: 2px;")
                                         .arg(background.name(QColor::HexArgb),
                                              CanvasStyle::systemBlue().name())
                                   : QStringLiteral("background: transparent; border: none;")},
          viewRect, displayScale);
}

void InlineTextEditor::placeStickerMessage(const StickerAnnotationData& sticker,
                                           const QRectF& viewRect, double displayScale) {
    apply(Look{.font = StickerNoteGeometry::noteFont(sticker),
               .color = sticker.messageColor.toQColor(),
               .padding = {},
               .wrapWidth = StickerNoteGeometry::noteTextWidth(sticker),
               .frameStyle = QStringLiteral("background: transparent; border: none;")},
          viewRect, displayScale);
}

void InlineTextEditor::apply(const Look& look, const QRectF& viewRect, double displayScale) {
    const double s = usableScale(displayScale);
    setStyleSheetIfChanged(QStringLiteral("QPlainTextEdit { color: %1; %2 }")
                               .arg(look.color.name(QColor::HexArgb), look.frameStyle));

    // The annotation font's points are canvas pixels; on this widget a point
    // is logicalDpiY / 72 pixels.
    QFont font = look.font;
    font.setPointSizeF(std::max(look.font.pointSizeF() * s, 1.0) * 72.0 / logicalDpiY());
    if (font != this->font()) {
        setFont(font);
    }

    // Lines are as wide as the drawn text's lines scaled by s, to a fraction
    // of a pixel: whole-pixel viewport margins, and the document margin takes
    // up the rest (less than half a pixel on each side).
    setGeometry(viewRect.normalized().toAlignedRect());
    const double wrap = look.wrapWidth * s;
    const QMargins frame = contentsMargins();
    const int left = std::max(0, int(std::floor(look.padding.width() * s)) - frame.left());
    const int top = std::max(0, int(std::floor(look.padding.height() * s)) - frame.top());
    setViewportMargins(left, top, 0, 0);
    const int right = std::max(0, int(std::floor(viewport()->width() - wrap)));
    if (right > 0) {
        setViewportMargins(left, top, right, 0);
    }
    const double margin = std::max(0.0, (viewport()->width() - wrap) / 2);
    if (document()->documentMargin() != margin) {
        document()->setDocumentMargin(margin);
    }
}

void InlineTextEditor::setStyleSheetIfChanged(const QString& styleSheet) {
    if (styleSheet != this->styleSheet()) {
        setStyleSheet(styleSheet);
    }
}

QList<int> InlineTextEditor::lineStarts() const {
    QList<int> starts;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        const QTextLayout* layout = block.layout();
        for (int i = 0; layout && i < layout->lineCount(); ++i) {
            starts.append(block.position() + layout->lineAt(i).textStart());
        }
    }
    return starts;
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
