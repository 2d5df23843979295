/*
 * Checks how typing in the canvas note's text view reaches the model and when it becomes an undo
 * step. Typed text goes to the model at once, while the step is recorded when the edit ends: by
 * the focus moving within the window, by hiding or destroying the panel, or by another model
 * command. During the edit the text view keeps an undo stack of its own, apart from the model's.
 * The tests drive the fixture's panel with key and input method events and then compare the view,
 * the model and the two stacks.
 */
#include "note_test_support.h"

#include <QClipboard>
#include <QMimeData>
#include <QTextDocument>

#include <functional>

namespace quibbet {
namespace {

using test::NotePanelTest;

TEST_F(NotePanelTest, TheWholeEditIsOneModelUndoStep) {
    // Steps are counted from here, so the checks hold whatever the stack contains already.
    const auto steps = model.undoStack().size();
    expandAndFocus();
    type(QStringLiteral("hello"));
    EXPECT_EQ(model.canvasNote(), QStringLiteral("hello")) << "typing shows live";
    EXPECT_TRUE(model.hasUnsavedChanges());
    EXPECT_EQ(model.undoStack().size(), steps);

    // Moving the focus to another field of the same window ends the edit and records its single
    // step.
    elsewhere->setFocus();
    EXPECT_FALSE(model.isCanvasNoteEditing());
    EXPECT_EQ(model.undoStack().size(), steps + 1);
    // One undo takes back the whole word, and the view, still expanded, follows the model.
    model.undo();
    EXPECT_EQ(model.canvasNote(), QString());
    EXPECT_EQ(textView()->toPlainText(), QString());
}

TEST_F(NotePanelTest, UndoInTheEditorRevertsTypingAndNeverTheDocument) {
    expandAndFocus();
    type(QStringLiteral("abc"));
    // The letters were typed in one run, so a single Undo removes all three.
    press(QKeySequence::Undo);
    EXPECT_EQ(textView()->toPlainText(), QString());
    EXPECT_EQ(model.canvasNote(), QString()) << "an undone letter is undone in the model too";
    press(QKeySequence::Redo);
    EXPECT_EQ(textView()->toPlainText(), QStringLiteral("abc"));
    // With the note's own stack used up, Undo still stays in the note.
    press(QKeySequence::Undo);
    // The press before this one empties the note again after the Redo, so this one finds nothing
    // left to undo.
    press(QKeySequence::Undo);
    // The counters rise when the window's own actions fire on the same keys, so zero means the
    // text view kept every press to itself.
    EXPECT_EQ(documentUndos, 0);
    EXPECT_EQ(documentRedos, 0);
    EXPECT_TRUE(model.isCanvasNoteEditing());
    // The edit is still open, so it has recorded no step yet.
    EXPECT_TRUE(model.undoStack().empty());
}

TEST_F(NotePanelTest, TheNotesUndoStackEmptiesWhenTheModelReplacesTheTextOrTheFocusLeaves) {
    struct Case {
        const char* name;
        std::function<void()> replace;
        const char* shown; // the text afterwards
    };
    // Each round starts from a committed "first" with " more" typed after it. Undoing the document
    // gives "first" and not an empty note, because the unfinished edit is what gets taken back.
    const Case cases[] = {
        {"clear", [this] { model.clearCanvasNote(); }, ""},
        {"document undo", [this] { model.undo(); }, "first"},
        {"focus leaves", [this] { elsewhere->setFocus(); }, "first more"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        commitNote(QStringLiteral("first"));
        expandAndFocus();
        // The caret has to be at the end, or " more" could land before "first".
        textView()->moveCursor(QTextCursor::End);
        type(QStringLiteral(" more"));
        // Without something to undo here, the checks for an emptied stack would prove nothing.
        ASSERT_TRUE(textView()->document()->isUndoAvailable());

        c.replace();
        EXPECT_EQ(textView()->toPlainText(), QString::fromUtf8(c.shown));
        EXPECT_FALSE(textView()->document()->isUndoAvailable());
        EXPECT_FALSE(textView()->document()->isRedoAvailable());
        textView()->setFocus();
        // Had the old stack survived, this press would bring back text the model no longer holds.
        press(QKeySequence::Undo);
        EXPECT_EQ(textView()->toPlainText(), QString::fromUtf8(c.shown));

        // Ends the edit and collapses the panel, because expandAndFocus() opens it by clicking the
        // toggle at the start of the next round.
        elsewhere->setFocus();
        button("hideCanvasNote")->click();
    }
}

TEST_F(NotePanelTest, SwitchingToAnotherApplicationKeepsTheEditAndItsUndo) {
    const auto steps = model.undoStack().size();
    expandAndFocus();
    type(QStringLiteral("abc"));
    ASSERT_TRUE(textView()->document()->isUndoAvailable());

    // Another window takes the keyboard, as another application would.
    QWidget other;
    // A second top-level window takes activation away from the first, so the text view loses the
    // keyboard without any other field of its window gaining it.
    other.resize(200, 100);
    other.show();
    other.activateWindow();
    // Activation arrives later through the event loop; checking earlier could pass before the
    // focus has changed at all.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    EXPECT_TRUE(model.isCanvasNoteEditing());
    EXPECT_EQ(model.undoStack().size(), steps);
    EXPECT_TRUE(textView()->document()->isUndoAvailable());

    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // Qt returns the focus to the widget that had it when the window becomes active again.
    ASSERT_TRUE(textView()->hasFocus());
    press(QKeySequence::Undo);
    EXPECT_EQ(textView()->toPlainText(), QString());
    EXPECT_EQ(documentUndos, 0);

    // Leaving the note inside the window still ends the edit.
    type(QStringLiteral("xyz"));
    elsewhere->setFocus();
    EXPECT_FALSE(model.isCanvasNoteEditing());
    // The time away adds no step: everything from the first letter to here counts as one.
    EXPECT_EQ(model.undoStack().size(), steps + 1);
}

TEST_F(NotePanelTest, HideWhileTypingCommitsEverythingTypedAsOneStep) {
    const auto steps = model.undoStack().size();
    expandAndFocus();
    type(QStringLiteral("ab"));
    // "cd" is still only preedit text, so the document holds just "ab" when Hide is clicked.
    compose(QStringLiteral("cd"));
    // Hide is pressed without taking the focus (as from the keyboard or
    // assistive technology): only finishing the edit hands the text over.
    button("hideCanvasNote")->click();
    EXPECT_EQ(model.canvasNote(), QStringLiteral("abcd"));
    EXPECT_EQ(model.undoStack().size(), steps + 1);
    EXPECT_FALSE(model.isCanvasNoteEditing());
    EXPECT_FALSE(model.isCanvasNoteExpanded());
    // Collapsing removes the editor, so textView() is null from here on.
    EXPECT_EQ(panel->editor(), nullptr);
    EXPECT_EQ(accessibleText(toggle(), QAccessible::Name), QStringLiteral("Canvas note"));
    EXPECT_TRUE(label("Included when copying")->isVisible());
}

TEST_F(NotePanelTest, AComposedTextIsCommittedWhenTheEditEnds) {
    struct Case {
        const char* name;
        std::function<void()> end;
    };
    const Case cases[] = {
        {"another command finishes it", [this] { model.finishInlineTextEditing(); }},
        {"the focus leaves", [this] { elsewhere->setFocus(); }},
        {"an annotation is drawn",
         [this] {
             // Changes the document without finishing the note first, so the open edit has to be
             // closed on the way.
             model.addAnnotation(
                 Annotation{.kind = AnnotationKind::blur, .rect = QRectF(0, 0, 9, 9)});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Brings the note back to empty and the panel to collapsed. This comes before the count,
        // as committing may add a step of its own.
        commitNote(QString());
        model.setCanvasNoteExpanded(false);
        const auto steps = model.undoStack().size();
        expandAndFocus();
        type(QStringLiteral("ab"));
        compose(QStringLiteral("cd"));
        EXPECT_EQ(model.canvasNote(), QStringLiteral("ab")) << "a composition is not text yet";

        c.end();
        EXPECT_EQ(model.canvasNote(), QStringLiteral("abcd"));
        // A composition can be handed over both by the input method and by the end of the edit;
        // doing both would give "abcdcd".
        EXPECT_EQ(textView()->toPlainText(), QStringLiteral("abcd")) << "committed once";
        EXPECT_TRUE(textView()->markedText().isEmpty());
        EXPECT_FALSE(model.isCanvasNoteEditing());
        EXPECT_FALSE(textView()->hasFocus());
        // The first entry added since the count holds the note as it was before the edit, so in
        // the annotation case the note's step comes ahead of the annotation's.
        EXPECT_EQ(model.undoStack()[steps].canvasNote, QString()) << "the note's step first";
    }
}

TEST_F(NotePanelTest, PastingRichTextInsertsOnlyItsCharacters) {
    struct Case {
        const char* name;
        bool withPlainText;
    };
    for (const Case c : {Case{"rich and plain", true}, Case{"rich only", false}}) {
        SCOPED_TRACE(c.name);
        auto* data = new QMimeData;
        // The image has no characters of its own, so it must leave no placeholder in the text.
        data->setHtml(QStringLiteral("<p><b>Bold</b> and <i>more</i><img src=\"x.png\"></p>"));
        // With HTML alone, the plain characters have to be drawn from the markup, and the result
        // must be the same.
        if (c.withPlainText) {
            data->setText(QStringLiteral("Bold and more"));
        }
        // The clipboard takes ownership of the data, so each round allocates a new object.
        QGuiApplication::clipboard()->setMimeData(data);
        commitNote(QString());
        // The panel stays expanded after the first round, and another click on the toggle would be
        // wrong then.
        if (!textView()) {
            expandAndFocus();
        }
        textView()->setFocus();
        press(QKeySequence::Paste);
        EXPECT_EQ(textView()->toPlainText(), QStringLiteral("Bold and more"));
        EXPECT_EQ(model.canvasNote(), QStringLiteral("Bold and more"));
    }
}

TEST_F(NotePanelTest, DestroyingThePanelWhileTypingKeepsTheText) {
    const auto steps = model.undoStack().size();
    expandAndFocus();
    type(QStringLiteral("xy"));
    compose(QStringLiteral("z")); // handed over, and shown, while the panel goes
    delete panel;
    // The fixture's helpers go through this pointer, so it must not keep pointing at the deleted
    // panel.
    panel = nullptr;
    EXPECT_EQ(model.canvasNote(), QStringLiteral("xyz"));
    EXPECT_EQ(model.undoStack().size(), steps + 1);
    EXPECT_FALSE(model.isCanvasNoteEditing());
    // Tests the member itself rather than calling it: once the panel is gone, the model must hold
    // nothing that would call back into it.
    EXPECT_FALSE(model.commitCanvasNoteEditing);
}

} // namespace
} // namespace quibbet
