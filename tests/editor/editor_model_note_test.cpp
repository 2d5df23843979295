/*
 * Checks how EditorModel turns typing in the canvas note into undo history and an unsaved-changes
 * flag. The tests drive the model through begin, preview and end calls, then read the note, the
 * stacks and the flags. A preview can raise the unsaved flag at once, but the undo step comes only
 * when the edit ends, and only if the text changed. Undo and clearing finish a running edit first,
 * so their own effect stays separate from the typing.
 */
#include "fake_editor_services.h"

#include "editor/editor_model.h"

#include <gtest/gtest.h>

namespace quibbet {
namespace {

class EditorModelNoteTest : public ::testing::Test {
protected:
    test::TestTelemetry telemetry;
    std::shared_ptr<test::FakePrompts> prompts = std::make_shared<test::FakePrompts>();
    EditorModel model{test::fakeServices(prompts, telemetry)};

    void makeDirty() {
        // Taken before the change, because commitTransaction needs the earlier state as the one
        // that undo returns to.
        const CanvasSnapshot before = model.snapshot();
        model.setAnnotations(
            {Annotation{.kind = AnnotationKind::blur, .rect = QRectF(0, 0, 9, 9)}});
        model.commitTransaction(before);
    }
};

TEST_F(EditorModelNoteTest, TypingAChangeAwayReturnsTheFlagToWhatItWas) {
    for (bool dirtyBefore : {false, true}) {
        EditorModel fresh{test::fakeServices(prompts, telemetry)};
        if (dirtyBefore) {
            const CanvasSnapshot before = fresh.snapshot();
            fresh.setAnnotations(
                {Annotation{.kind = AnnotationKind::blur, .rect = QRectF(0, 0, 9, 9)}});
            fresh.commitTransaction(before);
        }
        // Read after the optional first change, so the later comparison covers the note edit
        // alone.
        const auto steps = fresh.undoStack().size();
        fresh.beginCanvasNoteEditing();
        fresh.previewCanvasNote(QStringLiteral("a"));
        EXPECT_TRUE(fresh.hasUnsavedChanges());
        fresh.previewCanvasNote(QString());
        // The flag goes back to its value before the edit, not simply to false, or a dirty
        // document would pass for a clean one.
        EXPECT_EQ(fresh.hasUnsavedChanges(), dirtyBefore);
        fresh.endCanvasNoteEditing();
        EXPECT_EQ(fresh.hasUnsavedChanges(), dirtyBefore) << "dirty before: " << dirtyBefore;
        EXPECT_EQ(fresh.undoStack().size(), steps);
        EXPECT_FALSE(fresh.isCanvasNoteEditing());
    }
}

TEST_F(EditorModelNoteTest, AWholeEditIsOneUndoStep) {
    model.beginCanvasNoteEditing();
    EXPECT_TRUE(model.isCanvasNoteEditing());
    EXPECT_TRUE(model.isEditingText());
    const int canvas = model.canvasRevision();
    for (const char* text : {"a", "ab", "abc"}) {
        model.previewCanvasNote(QString::fromUtf8(text));
    }
    // Three previews leave the canvas revision and the history alone; the end call turns "a", "ab"
    // and "abc" into one step.
    EXPECT_EQ(model.canvasRevision(), canvas);
    EXPECT_TRUE(model.undoStack().empty());
    model.endCanvasNoteEditing();
    EXPECT_EQ(model.undoStack().size(), 1u);

    model.undo();
    EXPECT_EQ(model.canvasNote(), QString());
    model.redo();
    EXPECT_EQ(model.canvasNote(), QStringLiteral("abc"));
}

TEST_F(EditorModelNoteTest, APreviewOfTheCurrentTextOpensNoTransaction) {
    // The note starts empty, so an empty preview is no change.
    model.previewCanvasNote(QString());
    EXPECT_FALSE(model.isCanvasNoteEditing());
    model.previewCanvasNote(QStringLiteral("x")); // a change opens one
    EXPECT_TRUE(model.isCanvasNoteEditing());
}

TEST_F(EditorModelNoteTest, UndoDuringANoteEditCommitsItFirstThenUndoesExactlyThatEdit) {
    model.previewCanvasNote(QStringLiteral("first"));
    model.endCanvasNoteEditing();

    // The panel's editor holds text it has not pushed yet; finishing makes it commit.
    QString pending = QStringLiteral("first and more");
    // Runs while undo finishes the edit and pushes the pending text. The newest step is then
    // "first" to "first and more", and undo reverts just that, leaving one step on each stack.
    model.commitCanvasNoteEditing = [&] { model.previewCanvasNote(pending); };
    model.beginCanvasNoteEditing();
    model.undo();
    EXPECT_EQ(model.canvasNote(), QStringLiteral("first"));
    EXPECT_FALSE(model.isCanvasNoteEditing());
    EXPECT_EQ(model.undoStack().size(), 1u);
    EXPECT_EQ(model.redoStack().size(), 1u);
}

TEST_F(EditorModelNoteTest, InlineTextCommitDuringUndoIsUndoneAsOneStep) {
    // The canvas commits its inline editor as a transaction when asked to finish.
    const CanvasSnapshot atStart = model.snapshot();
    model.setInlineTextEditing(true);
    model.commitInlineTextEditing = [&] {
        const CanvasSnapshot before = model.snapshot();
        model.setAnnotations({Annotation{.kind = AnnotationKind::text,
                                         .rect = QRectF(0, 0, 100, 50),
                                         .text = QStringLiteral("typed")}});
        model.commitTransaction(before);
        model.commitInlineTextEditing = nullptr;
    };
    model.undo();
    // Undo lets the hook commit the box, then takes that step back, so the snapshot equals the
    // start.
    EXPECT_EQ(model.snapshot(), atStart);
    EXPECT_TRUE(model.canRedo());
    EXPECT_FALSE(model.canUndo());
}

TEST_F(EditorModelNoteTest, ClearingIsOneStepAndKeepsThePanel) {
    // Clearing an empty note changes nothing, so it adds no step.
    model.clearCanvasNote();
    EXPECT_TRUE(model.undoStack().empty());
    EXPECT_FALSE(model.hasUnsavedChanges());

    model.previewCanvasNote(QStringLiteral("keep me"));
    model.setCanvasNoteExpanded(true);
    model.clearCanvasNote(); // also ends the running edit: two steps in all
    EXPECT_EQ(model.canvasNote(), QString());
    EXPECT_TRUE(model.isCanvasNoteExpanded());
    EXPECT_FALSE(model.isCanvasNoteEditing());
    EXPECT_EQ(model.undoStack().size(), 2u);
    // Takes back the clearing alone; the typing is the step below it.
    model.undo();
    EXPECT_EQ(model.canvasNote(), QStringLiteral("keep me"));
}

TEST_F(EditorModelNoteTest, AnEditLaterInADirtyDocumentStaysDirtyWhenUnchanged) {
    makeDirty();
    model.beginCanvasNoteEditing();
    model.endCanvasNoteEditing();
    EXPECT_TRUE(model.hasUnsavedChanges());
}

} // namespace
} // namespace quibbet
