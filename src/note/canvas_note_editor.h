#pragma once

#include "note/canvas_note_text_view.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

class QTextDocument;

namespace quibbet {

class EditorModel;

// The note panel's text editor: a CanvasNoteTextView on a white rounded
// backing, bound to the editor model through its Coordinator.
//
// Its life follows the panel's body: made when the panel expands, dismantled
// when it collapses. While it exists the model's commitCanvasNoteEditing hook
// points at it, so any command can make it hand over what was typed.
class CanvasNoteEditor : public QWidget {
    Q_OBJECT

public:
    // Forwards typing to the model and keeps the note's own undo stack, which
    // lives from focus gain to focus loss and never reaches across a change
    // the model made.
    class Coordinator : public QObject {
    public:
        explicit Coordinator(EditorModel* model, QObject* parent = nullptr);

        void setTextView(CanvasNoteTextView* textView) { textView_ = textView; }
        CanvasNoteTextView* textView() const { return textView_; }

        // The text view gained the focus: the model's note edit opens.
        void begin();
        // The edit closes and the note's undo stack is emptied.
        void end();
        // Hands over everything typed, an input method's composition
        // included, gives up the focus and closes the edit.
        void finish();
        // Every change of the text view's text.
        void textDidChange();
        // The note's own undo stack: the text view's document.
        QTextDocument* undoManager() const;
        void clearLocalUndo();

        // The last focus request acted upon; -1 before any.
        int lastFocusRequest = -1;

    private:
        QPointer<EditorModel> model_;
        QPointer<CanvasNoteTextView> textView_;
    };

    static constexpr int viewHeight = 104;
    static constexpr double cornerRadius = 8;

    // Makes the editor view: it shows the model's note and installs the
    // model's commit hook.
    explicit CanvasNoteEditor(EditorModel* model, QWidget* parent = nullptr);
    // Dismantles it first when that has not happened yet.
    ~CanvasNoteEditor() override;

    // Brings the view up to the model: a note the model replaced (by
    // clearing, undo, opening an image) is shown with an empty undo stack.
    // A `focusRequest` not seen before, and above 0, makes the text view the
    // keyboard focus on the next turn of the event loop, if the view and the
    // expanded panel are still there then.
    void updateView(int focusRequest);
    // Finishes the edit, lets go of the text view and clears the model's
    // commit hook. The editor does nothing for the model afterwards.
    void dismantle();

    CanvasNoteTextView* textView() const { return textView_; }
    Coordinator* coordinator() const { return coordinator_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPointer<EditorModel> model_;
    CanvasNoteTextView* textView_;
    Coordinator* coordinator_;
    bool dismantled_ = false;
};

} // namespace quibbet
