#include "canvas/inline_text_editor.h"

#include "canvas/canvas_style.h"
#include "geometry/sticker_note_geometry.h"
#include "geometry/text_annotation_layout.h"
#include "geometry/wrapped_text.h"

#include "rendering/text_shadow_painter.h"

#include <QGlyphRun>
#include <QKeyEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <cmath>

namespace quibbet {

namespace {

constexpr int spareHeight = 6;

double usableScale(double s) {
    return std::isfinite(s) && s > 0 ? s : 1;
}

} // namespace

InlineTextEditor::InlineTextEditor(QWidget* parent) : QPlainTextEdit(parent) {
    setObjectName(QStringLiteral("text-inline-editor"));
    setAccessibleName(tr("Text"));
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
    const double s = usableScale(displayScale);
    const TextAnnotationLayout::TextAttributes attributes =
        TextAnnotationLayout::attributes(annotation);
    outline_ = attributes.outline;
    if (outline_) {
        outline_->width *= s;
    }
    shadow_ = attributes.shadow;
    if (shadow_) {
        shadow_->blurRadius *= s;
        shadow_->offset *= s;
    }
    apply(
        Look{.font = TextAnnotationLayout::font(annotation),
             .color = annotation.color.toQColor(),
             .padding = padding,
             .wrapWidth = std::max(annotation.rect.normalized().width() - 2 * padding.width(), 1.0),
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
    outline_.reset();
    shadow_.reset();
    apply(Look{.font = StickerNoteGeometry::noteFont(sticker),
               .color = sticker.messageColor.toQColor(),
               .padding = {},
               .wrapWidth = StickerNoteGeometry::noteTextWidth(sticker),
               .frameStyle = QStringLiteral("background: transparent; border: none;")},
          viewRect, displayScale);
}

void InlineTextEditor::apply(const Look& look, const QRectF& viewRect, double displayScale) {
    // Restyling and laying out again change no text: nobody is told.
    const QSignalBlocker quiet(this);
    const double s = usableScale(displayScale);
    setStyleSheetIfChanged(QStringLiteral("QPlainTextEdit { color: %1; %2 }")
                               .arg(look.color.name(QColor::HexArgb), look.frameStyle));

    // The annotation font's points are canvas pixels; on this widget a point
    // is logicalDpiY / 72 pixels.
    QFont font = look.font;
    font.setPointSizeF(std::max(look.font.pointSizeF() * s, 1.0) * 72.0 / logicalDpiY());
    font.setLetterSpacing(QFont::AbsoluteSpacing, trackingCorrection(look.font, font, s));
    if (font != this->font()) {
        setFont(font);
    }

    // Lines are as wide as the drawn text's lines scaled by s, to a fraction
    // of a pixel: whole-pixel viewport margins, and the document margin takes
    // up the rest.
    // A little taller than the text: a text that fills the box exactly must
    // not scroll its first line out of the editor.
    setGeometry(viewRect.normalized().toAlignedRect().adjusted(0, 0, 0, spareHeight));
    const double wrap = look.wrapWidth * s;
    const QMargins frame = contentsMargins();
    const int left = std::max(0, int(std::floor(look.padding.width() * s)) - frame.left());
    const int top = std::max(0, int(std::floor(look.padding.height() * s)) - frame.top());
    setViewportMargins(left, top, 0, 0);
    // One pixel of room beyond the line width, so the width can be nudged
    // either way below.
    const int right = std::max(0, int(std::floor(viewport()->width() - wrap)) - 1);
    setViewportMargins(left, top, right, 0);
    setLineWidth(wrap, 0);

    // The editor measures its glyphs at the shown size, the drawn text at
    // the canvas size; rounded differently, a line that just fits in one may
    // not in the other. Nudge the width until the lines break alike.
    const QList<int> expected = WrappedText(toPlainText(), look.font, look.wrapWidth).lineStarts();
    if (lineStarts() == expected) {
        return;
    }
    for (const double nudge : {1.0 / 32, 1.0 / 16, 1.0 / 8, 1.0 / 4, 1.0 / 2, 1.0}) {
        for (const double signedNudge : {nudge, -nudge}) {
            setLineWidth(wrap, signedNudge);
            if (lineStarts() == expected) {
                return;
            }
        }
    }
    setLineWidth(wrap, 0);
}

double InlineTextEditor::trackingCorrection(const QFont& canvasFont, const QFont& shown,
                                            double s) const {
    // Fonts space their letters by size (a tracking table), so text set at
    // the shown size is not the drawn text scaled. Measured on a sample, the
    // difference per character is added back as letter spacing.
    static const QString sample =
        QStringLiteral("The quick brown fox jumps over a lazy dog 0123456789");
    const auto naturalWidth = [](const QFont& font, QPaintDevice* device) {
        QTextLayout layout(sample, font, device);
        QTextOption option;
        option.setUseDesignMetrics(true);
        layout.setTextOption(option);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        line.setLineWidth(1e6);
        layout.endLayout();
        return line.naturalTextWidth();
    };
    QFont plain = shown;
    plain.setLetterSpacing(QFont::AbsoluteSpacing, 0);
    const double drawn = naturalWidth(canvasFont, nullptr) * s;
    const double typed = naturalWidth(QFont(plain, this), const_cast<InlineTextEditor*>(this));
    return (drawn - typed) / sample.size();
}

void InlineTextEditor::setLineWidth(double width, double nudge) {
    const double margin = (viewport()->width() - (width + nudge)) / 2;
    if (document()->documentMargin() != margin) {
        document()->setDocumentMargin(margin);
    }
    // The editor lays its text out again when its width changes; margins that
    // change alone, or a hidden editor, would keep the old line width.
    QResizeEvent resize(size(), QSize(-1, -1));
    resizeEvent(&resize);
    document()->markContentsDirty(0, document()->characterCount());
}

void InlineTextEditor::setStyleSheetIfChanged(const QString& styleSheet) {
    if (styleSheet != this->styleSheet()) {
        setStyleSheet(styleSheet);
    }
}

QList<int> InlineTextEditor::lineStarts() const {
    QList<int> starts;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        // Blocks are laid out on demand; asking for the bounds lays one out.
        document()->documentLayout()->blockBoundingRect(block);
        const QTextLayout* layout = block.layout();
        for (int i = 0; layout && i < layout->lineCount(); ++i) {
            starts.append(block.position() + layout->lineAt(i).textStart());
        }
    }
    return starts;
}

QPainterPath InlineTextEditor::glyphOutlines() const {
    QPainterPath outlines;
    const QPointF offset = contentOffset();
    for (QTextBlock block = firstVisibleBlock(); block.isValid(); block = block.next()) {
        const QRectF bounds = blockBoundingGeometry(block).translated(offset);
        if (bounds.top() > viewport()->height()) {
            break;
        }
        const QTextLayout* layout = block.layout();
        if (!layout) {
            continue;
        }
        const QPointF origin = bounds.topLeft() + layout->position();
        // Line by line: the layout's own glyphRuns() comes back empty for a
        // text edit's block layouts (Qt 6.4); its lines' runs hold the glyphs.
        for (int line = 0; line < layout->lineCount(); ++line) {
            for (const QGlyphRun& run : layout->lineAt(line).glyphRuns()) {
                addGlyphRunOutlines(outlines, run, origin);
            }
        }
    }
    return outlines;
}

void InlineTextEditor::paintEvent(QPaintEvent* event) {
    if (!outline_ && !shadow_) {
        QPlainTextEdit::paintEvent(event);
        return;
    }
    // As the drawn text: the shadow under the glyphs, the fill (the
    // editor's own text, with caret and selection), the outline on top.
    const QPainterPath glyphs = glyphOutlines();
    const double outlineWidth = outline_ ? outline_->width : 0;
    if (shadow_) {
        QPainter painter(viewport());
        painter.setRenderHint(QPainter::Antialiasing);
        paintPathShadow(painter, glyphs, outlineWidth, shadow_->color, shadow_->blurRadius,
                        shadow_->offset);
    }
    QPlainTextEdit::paintEvent(event);
    if (outline_ && outlineWidth > 0) {
        QPainter painter(viewport());
        painter.setRenderHint(QPainter::Antialiasing);
        painter.strokePath(glyphs, QPen(outline_->color, outlineWidth, Qt::SolidLine, Qt::RoundCap,
                                        Qt::RoundJoin));
    }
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
    // A context menu or an input method popup takes focus only for a moment,
    // and so does another application: the edit goes on when the window
    // comes back.
    if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason) {
        Q_EMIT editingEnded();
    }
}

} // namespace quibbet
