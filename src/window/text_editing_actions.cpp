/*
 * Finds the text widget that has keyboard focus and runs editing commands on it. Qt's line edit,
 * plain text edit and text edit offer the same editing methods but share no base class that
 * declares them, so apply() casts to the concrete type and hands it to a generic lambda. Nothing
 * is kept between calls.
 */
#include "window/text_editing_actions.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace quibbet::TextEditingActions {

namespace {

// Calls `action` on whichever kind of text widget `view` is.
template <class Action> void apply(QWidget* view, Action action) {
    // qobject_cast gives null for a null pointer, so a null view or another kind of widget falls
    // through and nothing happens.
    if (auto* line = qobject_cast<QLineEdit*>(view)) {
        action(line);
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(view)) {
        action(plain);
    } else if (auto* rich = qobject_cast<QTextEdit*>(view)) {
        action(rich);
    }
}

bool isTextView(const QWidget* widget) {
    return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QPlainTextEdit*>(widget) ||
           qobject_cast<const QTextEdit*>(widget);
}

} // namespace

bool textViewHasFocus() {
    // With no focus widget the casts get null and the answer is false.
    return isTextView(QApplication::focusWidget());
}

QWidget* focusedEditableTextView() {
    QWidget* focus = QApplication::focusWidget();
    if (!focus || !focus->isEnabled()) {
        return nullptr;
    }
    if (auto* line = qobject_cast<QLineEdit*>(focus)) {
        // A read-only view yields null here, though textViewHasFocus() still counts it.
        return line->isReadOnly() ? nullptr : line;
    }
    if (auto* plain = qobject_cast<QPlainTextEdit*>(focus)) {
        return plain->isReadOnly() ? nullptr : plain;
    }
    if (auto* rich = qobject_cast<QTextEdit*>(focus)) {
        return rich->isReadOnly() ? nullptr : rich;
    }
    return nullptr;
}

void copy(QWidget* view) {
    apply(view, [](auto* text) { text->copy(); });
}
void cut(QWidget* view) {
    apply(view, [](auto* text) { text->cut(); });
}
void paste(QWidget* view) {
    apply(view, [](auto* text) { text->paste(); });
}
void selectAll(QWidget* view) {
    apply(view, [](auto* text) { text->selectAll(); });
}
void undo(QWidget* view) {
    apply(view, [](auto* text) { text->undo(); });
}
void redo(QWidget* view) {
    apply(view, [](auto* text) { text->redo(); });
}

} // namespace quibbet::TextEditingActions
