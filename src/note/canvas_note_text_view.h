#pragma once

#include <QPlainTextEdit>
#include <QString>

#include <functional>

namespace quibbet {

// The text view of the canvas note: plain text in the interface font at 14
// points, transparent so the editor's backing shows through.
//
// `onBegin` and `onEnd` run after the view has gained, respectively lost,
// the keyboard focus. A popup (a context menu, an input method's candidate
// list) takes the focus only for a moment and reports neither.
//
// Its document's own undo stack is the note's undo: Undo and Redo pressed
// here act on the note's typing (the view claims those keys before the
// window's shortcuts see them).
class CanvasNoteTextView : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit CanvasNoteTextView(QWidget* parent = nullptr);

    std::function<void()> onBegin;
    std::function<void()> onEnd;

    // What an input method is composing and has not committed yet; empty
    // when nothing is being composed.
    const QString& markedText() const { return markedText_; }
    // Turns the composition into typed text: the input method is asked to
    // commit it, and when it does not (there is none, or it keeps it), the
    // view inserts what was shown.
    void commitMarkedText();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    // Inserts the composition as typed text without asking the input method.
    void insertMarkedText();

    QString markedText_;
};

} // namespace quibbet
