#include "note/canvas_note_text_view.h"

#include "ui/interface_appearance.h"
#include "ui/quibbet_brand.h"

#include <QFocusEvent>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QTextDocument>
#include <QTextDocumentFragment>

namespace quibbet {

CanvasNoteTextView::CanvasNoteTextView(QWidget* parent) : QPlainTextEdit(parent) {
    setObjectName(QStringLiteral("canvasNoteEditor"));
    setAccessibleName(tr("Canvas note"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setUndoRedoEnabled(true);
    // The note is prose: Tab moves on to the next control, so the panel can
    // be left with the keyboard alone.
    setTabChangesFocus(true);
    setMinimumHeight(104);
    setFont(QuibbetBrand::interfaceFont(14));

    // No background of its own: the editor's white rounded backing shows.
    setBackgroundVisible(false);
    viewport()->setAutoFillBackground(false);
    followTheme(this, [this] {
        QPalette colours = palette();
        colours.setColor(QPalette::Base, Qt::transparent);
        colours.setColor(QPalette::Text, QuibbetBrand::labelColor());
        setPalette(colours);
    });

    // The text is inset from the backing, scrolling with it, so that inside
    // the editor's 1-point border its first glyph starts 12 points from the
    // left and 10 from the top, where the placeholder of an empty note is.
    document()->setDocumentMargin(9);
    setViewportMargins(2, 0, 0, 0);
}

void CanvasNoteTextView::commitMarkedText() {
    if (markedText_.isEmpty()) {
        return;
    }
    // A real input method commits by sending the composition back as a
    // commit string, which clears markedText_.
    if (hasFocus()) {
        QGuiApplication::inputMethod()->commit();
    }
    if (markedText_.isEmpty()) {
        return;
    }
    insertMarkedText();
    if (hasFocus()) {
        // It kept its composition: drop it, or it would come back later.
        QGuiApplication::inputMethod()->reset();
    }
}

void CanvasNoteTextView::insertMarkedText() {
    QInputMethodEvent commit;
    commit.setCommitString(markedText_);
    inputMethodEvent(&commit);
}

void CanvasNoteTextView::focusInEvent(QFocusEvent* event) {
    QPlainTextEdit::focusInEvent(event);
    if (event->reason() != Qt::PopupFocusReason && onBegin) {
        onBegin();
    }
}

void CanvasNoteTextView::focusOutEvent(QFocusEvent* event) {
    // A popup or another application takes the keyboard only for a while:
    // the note's edit and its local undo stay.
    if (event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason) {
        QPlainTextEdit::focusOutEvent(event);
        return;
    }
    // The focus has already moved on, so the input method would deliver its
    // composition elsewhere; what was shown here becomes the note's text.
    if (!markedText_.isEmpty()) {
        insertMarkedText();
    }
    QPlainTextEdit::focusOutEvent(event);
    if (onEnd) {
        onEnd();
    }
}

void CanvasNoteTextView::inputMethodEvent(QInputMethodEvent* event) {
    QPlainTextEdit::inputMethodEvent(event);
    markedText_ = event->preeditString();
}

bool CanvasNoteTextView::canInsertFromMimeData(const QMimeData* source) const {
    return source->hasText() || source->hasHtml();
}

void CanvasNoteTextView::insertFromMimeData(const QMimeData* source) {
    // Only the characters: formatting, images and links are left behind,
    // also when the source offers nothing but rich text.
    QString text;
    if (source->hasText()) {
        text = source->text();
    } else if (source->hasHtml()) {
        text = QTextDocumentFragment::fromHtml(source->html()).toPlainText();
        text.remove(QChar::ObjectReplacementCharacter); // where images were
    }
    if (!text.isEmpty()) {
        insertPlainText(text);
    }
}

} // namespace quibbet
