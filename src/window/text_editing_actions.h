#pragma once

class QWidget;

namespace quibbet::TextEditingActions {

// The text field or text view that has keyboard focus in the active window
// and accepts typing; none when focus is elsewhere or the text is read-only.
QWidget* focusedEditableTextView();

// Whether any text field or view has keyboard focus, editable or not.
bool textViewHasFocus();

// The standard editing actions on `view` (a line edit, text edit or plain
// text edit). Undo and redo use the view's own history, never the canvas's.
void copy(QWidget* view);
void cut(QWidget* view);
void paste(QWidget* view);
void selectAll(QWidget* view);
void undo(QWidget* view);
void redo(QWidget* view);

} // namespace quibbet::TextEditingActions
