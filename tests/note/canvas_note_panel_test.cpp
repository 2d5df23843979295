/*
 * Compares the panel's labels, buttons, accessible texts, height and focus with the note and the
 * expanded flag held by the model. The flag is changed both by clicking the panel's buttons and
 * directly on the model, and the widgets have to follow either way. The editor exists only while
 * the panel is expanded, and its text view opens a note edit when it gains the focus. Expanding
 * with the toggle asks for the focus but doesn't deliver it at once, so tests that need the caret
 * wait for it.
 */
#include "note_test_support.h"

#include <optional>

namespace quibbet {
namespace {

using test::NotePanelTest;

TEST_F(NotePanelTest, ExpandingPutsTheCaretInTheEditor) {
    EXPECT_EQ(panel->editor(), nullptr);
    EXPECT_EQ(accessibleText(toggle(), QAccessible::Value), QStringLiteral("Collapsed"));
    expandAndFocus();
    EXPECT_TRUE(model.isCanvasNoteExpanded());
    EXPECT_TRUE(model.isCanvasNoteEditing()) << "gaining the focus opens the note edit";
    EXPECT_EQ(accessibleText(toggle(), QAccessible::Value), QStringLiteral("Expanded"));
    const QAccessible::State state = QAccessible::queryAccessibleInterface(toggle())->state();
    // Expanded and collapsed are separate flags in Qt, so both are checked to rule out a
    // contradictory state.
    EXPECT_TRUE(state.expandable && state.expanded && !state.collapsed);
    EXPECT_EQ(accessibleText(textView(), QAccessible::Name), QStringLiteral("Canvas note"));
    EXPECT_EQ(textView()->objectName(), QStringLiteral("canvasNoteEditor"));

    // The toggle collapses it again, and the edit ends with it.
    QTest::mouseClick(toggle(), Qt::LeftButton);
    EXPECT_FALSE(model.isCanvasNoteExpanded());
    EXPECT_FALSE(model.isCanvasNoteEditing());
    EXPECT_EQ(panel->editor(), nullptr);
}

TEST_F(NotePanelTest, HeaderFollowsTheNoteAndTheState) {
    struct Case {
        const char* note;
        bool expanded;
        const char* title;
        bool included;                    // "Included when copying" shown
        std::optional<bool> clearEnabled; // absent: no Clear button shown
    };
    // Two different tests of emptiness meet here. A note of one space enables Clear, since there
    // is something to remove, but it doesn't count as included. The included label also needs the
    // panel to be collapsed: " a " shows it when collapsed, "a" does not when expanded.
    const Case cases[] = {
        {"", false, "Add canvas note", false, std::nullopt},
        // Blank: not empty, so it has a title, but nothing would be copied.
        {"   ", false, "Canvas note", false, std::nullopt},
        {" a ", false, "Canvas note", true, std::nullopt},
        {"", true, "Canvas note", false, false},
        {" ", true, "Canvas note", false, true},
        {"a", true, "Canvas note", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.note << "\" expanded " << c.expanded);
        // Sets the note through the model alone, so collapsed cases need no editor and no focus.
        commitNote(QString::fromUtf8(c.note));
        model.setCanvasNoteExpanded(c.expanded);
        EXPECT_EQ(accessibleText(toggle(), QAccessible::Name), QString::fromUtf8(c.title));
        EXPECT_EQ(accessibleText(toggle(), QAccessible::Value),
                  c.expanded ? QStringLiteral("Expanded") : QStringLiteral("Collapsed"));
        // label() finds hidden labels too, so a label that should be absent is still there to be
        // asked for its visibility.
        EXPECT_EQ(label("Included when copying")->isVisible(), c.included);
        // The optional carries two facts: having a value means the button is shown, and the value
        // says whether it is enabled.
        EXPECT_EQ(button("clearCanvasNote")->isVisible(), c.clearEnabled.has_value());
        EXPECT_EQ(button("hideCanvasNote")->isVisible(), c.expanded);
        if (c.clearEnabled) {
            EXPECT_EQ(button("clearCanvasNote")->isEnabled(), *c.clearEnabled);
        }
        EXPECT_EQ(textView() != nullptr, c.expanded);
        if (textView()) {
            EXPECT_EQ(textView()->toPlainText(), QString::fromUtf8(c.note));
        }
        // The first character is the terminator only for an empty note, so a single space already
        // hides the placeholder.
        EXPECT_EQ(label("What would you like to say about this canvas?")->isVisible(),
                  c.expanded && *c.note == '\0');
        EXPECT_EQ(
            label("Copied as text with your image. Saved as a matching .txt file.")->isVisible(),
            c.expanded);
    }
}

TEST_F(NotePanelTest, ThePlaceholderIsHiddenFromAssistiveTechnology) {
    model.setCanvasNoteExpanded(true);
    QLabel* placeholder = label("What would you like to say about this canvas?");
    ASSERT_NE(placeholder, nullptr);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(placeholder);
    // The text view has an accessible name of its own; a readable placeholder would be announced
    // as a second, separate text.
    EXPECT_TRUE(accessible->state().invisible);
    EXPECT_TRUE(accessible->text(QAccessible::Name).isEmpty());
}

TEST_F(NotePanelTest, TheHeightFollowsTheState) {
    const int collapsed = panel->sizeHint().height();
    model.setCanvasNoteExpanded(true);
    const int expanded = panel->sizeHint().height();
    // Body: 10 between rows, the 104-point editor, 10, the hint.
    EXPECT_GE(expanded - collapsed, 10 + CanvasNoteEditor::viewHeight + 10);
    // The size hint changes at once, but the panel's real height follows only when events are
    // processed, hence the wait.
    EXPECT_TRUE(test::spinUntil([&] { return panel->height() == expanded; }, 1000));
    EXPECT_EQ(panel->editor()->height(), CanvasNoteEditor::viewHeight);
    EXPECT_EQ(panel->editor()->width(), panel->width() - 32) << "as wide as the padded panel";
    model.setCanvasNoteExpanded(false);
    EXPECT_TRUE(test::spinUntil([&] { return panel->height() == collapsed; }, 1000))
        << panel->height();
    EXPECT_EQ(panel->sizeHint().height(), collapsed);
}

TEST_F(NotePanelTest, ClearNoteIsOneUndoableStepAndKeepsThePanelOpen) {
    commitNote(QStringLiteral("abc"));
    model.setCanvasNoteExpanded(true);
    // Counted after the note was committed, so the difference below is due to Clear alone.
    const auto steps = model.undoStack().size();
    button("clearCanvasNote")->click();
    EXPECT_EQ(model.canvasNote(), QString());
    EXPECT_EQ(textView()->toPlainText(), QString());
    EXPECT_EQ(model.undoStack().size(), steps + 1);
    EXPECT_TRUE(model.isCanvasNoteExpanded());
    EXPECT_FALSE(button("clearCanvasNote")->isEnabled());

    // The editor stayed open throughout, so undo has to put the text back into a live text view.
    model.undo();
    EXPECT_EQ(textView()->toPlainText(), QStringLiteral("abc"));
}

TEST_F(NotePanelTest, AFocusRequestTakesTheFocusOnlyWhileThePanelIsStillExpanded) {
    // Collapsed again before the request is carried out: it does nothing,
    // whether Hide or the model collapsed it.
    for (const bool byModel : {false, true}) {
        SCOPED_TRACE(byModel ? "collapsed by the model" : "collapsed with Hide");
        toggle()->click();
        ASSERT_NE(textView(), nullptr);
        // Collapsing removes the editor. The guarded pointer turns null if the view is deleted, so
        // the check below never follows a dangling pointer.
        QPointer<CanvasNoteTextView> view = textView();
        if (byModel) {
            model.setCanvasNoteExpanded(false);
        } else {
            button("hideCanvasNote")->click();
        }
        // The first pass lets the pending focus request run, the second handles events that the
        // first one posted.
        QApplication::processEvents();
        QApplication::processEvents();
        EXPECT_FALSE(view && view->hasFocus());
        EXPECT_FALSE(model.isCanvasNoteEditing());
        // Covers a view other than the one remembered above, which the previous check would miss.
        EXPECT_FALSE(qobject_cast<CanvasNoteTextView*>(QApplication::focusWidget()));
    }

    // Expanding twice in a row makes two requests; the second one is acted
    // upon by the editor that is there then.
    const int before = panel->focusRequest();
    toggle()->click();
    button("hideCanvasNote")->click();
    toggle()->click();
    // Hiding in between neither withdraws a request from the count nor adds one.
    EXPECT_EQ(panel->focusRequest(), before + 2);
    // textView() is looked up anew on each try, since the view from the first expansion is gone.
    ASSERT_TRUE(test::spinUntil([this] { return textView() && textView()->hasFocus(); }));

    // A later expansion asks again, after the focus went elsewhere.
    elsewhere->setFocus();
    button("hideCanvasNote")->click();
    toggle()->click();
    EXPECT_TRUE(test::spinUntil([this] { return textView() && textView()->hasFocus(); }));
}

TEST_F(NotePanelTest, TheEditorHoldsTheModelsCommitHookWhileItExists) {
    EXPECT_FALSE(model.commitCanvasNoteEditing);
    model.setCanvasNoteExpanded(true);
    // Checked without waiting for the focus: the hook comes with the editor, not with the start of
    // an edit.
    EXPECT_TRUE(model.commitCanvasNoteEditing);
    model.setCanvasNoteExpanded(false);
    EXPECT_FALSE(model.commitCanvasNoteEditing);
}

} // namespace
} // namespace quibbet
