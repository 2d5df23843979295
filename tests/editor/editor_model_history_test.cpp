/*
 * Drives the editor model through its public calls and checks undo, redo, gestures, clearing and
 * the signals that go with them. An edit takes one path: a snapshot is taken, the document is
 * changed live, and commitTransaction gets the older snapshot and records it as the step to return
 * to. Revision counters and signal spies show that a call announced a change once, or not at all
 * when nothing changed. Each test gets a new model, so the exact counts start from zero.
 */
#include "fake_editor_services.h"

#include "editor/editor_model.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quibbet {
namespace {

// Groups the three counters so that one comparison also proves which of them stayed still, and a
// failure shows them side by side.
struct Revisions {
    int image;
    int canvas;
    int history;
    friend bool operator==(const Revisions&, const Revisions&) = default;
};

Revisions revisions(const EditorModel& model) {
    return {model.imageRevision(), model.canvasRevision(), model.historyRevision()};
}

// GoogleTest finds this through the type's namespace, so it has to stay in the same one as
// Revisions. Without it a failure would print the raw bytes.
void PrintTo(const Revisions& r, std::ostream* os) {
    *os << "{image " << r.image << ", canvas " << r.canvas << ", history " << r.history << "}";
}

class EditorModelHistoryTest : public ::testing::Test {
protected:
    // The order matters: members are initialised from top to bottom, and the model is built from
    // the prompts and the telemetry. They are also destroyed after it.
    test::TestTelemetry telemetry;
    std::shared_ptr<test::FakePrompts> prompts = std::make_shared<test::FakePrompts>();
    EditorModel model{test::fakeServices(prompts, telemetry)};
    QTemporaryDir files;

    QString imageFile(const QString& name) {
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        // QImage picks the file format from the suffix, so the name has to end in an image
        // extension.
        const QString path = files.filePath(name);
        EXPECT_TRUE(picture.save(path));
        return path;
    }

    // One committed edit, the way the canvas makes one: change live, then commit.
    Annotation addBox(double x) {
        Annotation box{.kind = AnnotationKind::square, .rect = QRectF(x, 10, 20, 20)};
        // Taken before the change, because this is the state that undo will bring back. A snapshot
        // taken afterwards would equal the document, and the commit would record nothing.
        const CanvasSnapshot before = model.snapshot();
        auto list = model.annotations();
        list.push_back(box);
        model.setAnnotations(list);
        model.commitTransaction(before);
        // Returned with its id, so a test can select this very box later.
        return box;
    }
};

TEST_F(EditorModelHistoryTest, StartsAsABlankWhiteCanvasWithFactoryDefaults) {
    const QImage& image = model.image();
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(1024, 1024));
    EXPECT_EQ(image.format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(image.pixel(0, 0), qRgba(255, 255, 255, 255));
    EXPECT_EQ(image.pixel(1023, 1023), qRgba(255, 255, 255, 255));
    EXPECT_EQ(model.imageSize(), QSizeF(1024, 1024));
    EXPECT_EQ(revisions(model), (Revisions{0, 0, 0}));
    EXPECT_EQ(model.activeTool(), AnnotationTool::arrow);
    EXPECT_FALSE(model.hasUnsavedChanges());
    EXPECT_FALSE(model.hasCanvasContentToDiscard());
    // Nine of the twelve tools have a colour. Select, crop and sticker have no entry, so looking
    // them up with at() would throw.
    EXPECT_EQ(model.defaultColors().size(), 9u);
    EXPECT_EQ(model.defaultColors().at(AnnotationTool::highlighter), *RGBA::fromHex(u"#FFD84D"));
    EXPECT_EQ(model.defaultColors().count(AnnotationTool::crop), 0u);
    EXPECT_EQ(model.defaultColors().count(AnnotationTool::select), 0u);
    EXPECT_EQ(model.defaultColors().count(AnnotationTool::sticker), 0u);
    EXPECT_EQ(model.defaultColors().at(AnnotationTool::blur), RGBA::coral());
}

TEST_F(EditorModelHistoryTest, BlankImageTruncatesTheSizeAndRefusesEmptyOnes) {
    // Fractions are cut off, not rounded: 10.9 becomes 10. A width of 0.5 becomes 0, which leaves
    // no picture. NaN has to be caught as well, since converting it to an integer is undefined.
    EXPECT_EQ(EditorModel::blankImage(QSizeF(10.9, 3.2)).size(), QSize(10, 3));
    EXPECT_TRUE(EditorModel::blankImage(QSizeF(0.5, 10)).isNull());
    EXPECT_TRUE(EditorModel::blankImage(QSizeF(qQNaN(), 10)).isNull());
}

TEST_F(EditorModelHistoryTest, PropertiesAnnounceOnlyRealChanges) {
    QSignalSpy tool(&model, &EditorModel::activeToolChanged);
    QSignalSpy width(&model, &EditorModel::defaultArrowWidthChanged);
    QSignalSpy status(&model, &EditorModel::statusMessageChanged);
    QSignalSpy annotations(&model, &EditorModel::annotationsChanged);

    // These calls set what a new model already has, an arrow width of 9 included, so a single
    // signal from any of them makes the sum differ from zero.
    model.setActiveTool(AnnotationTool::arrow);
    model.setDefaultArrowWidth(9);
    model.setStatusMessage(std::nullopt);
    model.setAnnotations({});
    EXPECT_EQ(tool.count() + width.count() + status.count() + annotations.count(), 0);

    model.setActiveTool(AnnotationTool::line);
    model.setActiveTool(AnnotationTool::line);
    model.setDefaultArrowWidth(12);
    model.setStatusMessage(QStringLiteral("Copied to Clipboard"));
    model.setStatusMessage(QStringLiteral("Copied to Clipboard"));
    // The same box is used for both calls. A second one built alike would have a new id and count
    // as a real change.
    const Annotation box{.kind = AnnotationKind::square, .rect = QRectF(0, 0, 5, 5)};
    model.setAnnotations({box});
    model.setAnnotations({box});
    EXPECT_EQ(tool.count(), 1);
    EXPECT_EQ(width.count(), 1);
    EXPECT_EQ(status.count(), 1);
    EXPECT_EQ(annotations.count(), 1);
}

TEST_F(EditorModelHistoryTest, CommittedEditRecordsOneStepAndClearsTheStatus) {
    model.setStatusMessage(QStringLiteral("Copied to Clipboard"));
    addBox(0);
    EXPECT_EQ(model.undoStack().size(), 1u);
    EXPECT_TRUE(model.canUndo());
    EXPECT_TRUE(model.hasUnsavedChanges());
    EXPECT_FALSE(model.statusMessage().has_value());
    // The live change and its commit move the canvas counter once between them, and the picture's
    // counter stays where it was.
    EXPECT_EQ(revisions(model), (Revisions{0, 1, 1}));
}

TEST_F(EditorModelHistoryTest, UndoStackKeepsTheNewestHundredSteps) {
    // The 101 edits record the states with 0 to 100 boxes. The limit of 100 drops the oldest, the
    // empty one, so a hundred undos end at the state with one box.
    for (int i = 0; i < 101; ++i) {
        addBox(i);
    }
    EXPECT_EQ(model.undoStack().size(), 100u);
    for (int i = 0; i < 100; ++i) {
        ASSERT_TRUE(model.canUndo()) << "after " << i << " undos";
        model.undo();
    }
    EXPECT_FALSE(model.canUndo());
    // The state before the first edit fell off the stack: one box remains.
    EXPECT_EQ(model.annotations().size(), 1u);
    EXPECT_EQ(model.redoStack().size(), 100u);
}

TEST_F(EditorModelHistoryTest, UndoWithNothingToUndoChangesNothing) {
    QSignalSpy unsaved(&model, &EditorModel::hasUnsavedChangesChanged);
    model.undo();
    model.redo();
    EXPECT_EQ(revisions(model), (Revisions{0, 0, 0}));
    EXPECT_EQ(unsaved.count(), 0);
}

TEST_F(EditorModelHistoryTest, UndoThenRedoReturnsTheSameStateAndStaysUnsaved) {
    addBox(0);
    const Annotation second = addBox(50);
    // The selected box is the one that undo takes away, so the selection has to go too, or it
    // would point at a mark that is no longer there.
    model.setSelectedAnnotationID(second.id);
    const CanvasSnapshot current = model.snapshot();
    const Revisions before = revisions(model);

    model.undo();
    EXPECT_EQ(model.annotations().size(), 1u);
    EXPECT_FALSE(model.selectedAnnotationID().has_value());
    EXPECT_EQ(revisions(model), (Revisions{before.image, before.canvas + 1, before.history + 1}));

    model.redo();
    EXPECT_EQ(model.snapshot(), current);
    // The document is still unsaved after returning to the same content, because undo and redo
    // count as changes themselves.
    EXPECT_TRUE(model.hasUnsavedChanges());
    EXPECT_TRUE(model.canUndo());
    EXPECT_FALSE(model.canRedo());
}

TEST_F(EditorModelHistoryTest, NewEditAfterUndoEmptiesRedo) {
    addBox(0);
    model.undo();
    ASSERT_TRUE(model.canRedo());
    // The undone state led on from a document that has now taken another course. Redoing it would
    // throw away the new box.
    addBox(10);
    EXPECT_FALSE(model.canRedo());
}

TEST_F(EditorModelHistoryTest, UndoToANoteOpensThePanelUndoToEmptyLeavesItAsItWas) {
    // The note edit works without an explicit begin: the preview followed by the end is enough to
    // record a step, which the second undo below relies on.
    model.previewCanvasNote(QStringLiteral("remember"));
    model.endCanvasNoteEditing();
    addBox(0);
    // Closed by hand so that the undo has something to reopen. The first undo restores a note and
    // shows the panel, and the second restores an empty note and leaves the panel open.
    model.setCanvasNoteExpanded(false);
    model.undo(); // back to the note without the box
    EXPECT_EQ(model.canvasNote(), QStringLiteral("remember"));
    EXPECT_TRUE(model.isCanvasNoteExpanded());

    model.undo(); // back to no note
    EXPECT_EQ(model.canvasNote(), QString());
    EXPECT_TRUE(model.isCanvasNoteExpanded());
}

TEST_F(EditorModelHistoryTest, CommitTransactionRecordsOnlyRealChanges) {
    const CanvasSnapshot before = model.snapshot();
    // Nothing changed since the snapshot, so no step is recorded and no counter moves. Callers can
    // commit without comparing first.
    model.commitTransaction(before);
    EXPECT_EQ(revisions(model), (Revisions{0, 0, 0}));
    EXPECT_FALSE(model.hasUnsavedChanges());

    // Plays an older state that differs from the document in its note alone, which is enough for a
    // step. What lands on the stack is the snapshot handed in, not the current document.
    CanvasSnapshot noteOnly = before;
    noteOnly.canvasNote = QStringLiteral("older note");
    model.commitTransaction(noteOnly);
    EXPECT_EQ(model.undoStack().size(), 1u);
    EXPECT_EQ(model.undoStack().back(), noteOnly);
}

TEST_F(EditorModelHistoryTest, ReselectingKeepsAnAppearanceGestureOpenSelectingAnotherCommitsIt) {
    const Annotation first = addBox(0);
    const Annotation second = addBox(50);
    model.setSelectedAnnotationID(first.id);
    const auto stepsBefore = model.undoStack().size();

    // From here on live changes belong to one gesture, and no step is recorded until it ends.
    model.beginAppearanceTransaction();
    auto list = model.annotations();
    list[0].strokeWidth = 20;
    model.setAnnotations(list);

    model.setSelectedAnnotationID(first.id);
    EXPECT_EQ(model.undoStack().size(), stepsBefore);

    // Choosing another mark closes the gesture, so the new stroke width becomes one step before
    // the selection moves on. Otherwise later changes to the second box would be mixed into it.
    model.setSelectedAnnotationID(second.id);
    EXPECT_EQ(model.undoStack().size(), stepsBefore + 1);
    // The gesture is closed: ending it again records nothing more.
    model.endAppearanceTransaction();
    EXPECT_EQ(model.undoStack().size(), stepsBefore + 1);
}

TEST_F(EditorModelHistoryTest, CancelledAppearanceGestureRestoresTheDocumentAndTheFlag) {
    // Placed without an edit, so the document is still clean.
    const Annotation box{.kind = AnnotationKind::square, .rect = QRectF(0, 0, 20, 20)};
    model.setAnnotations({box});
    model.setSelectedAnnotationID(box.id);
    const CanvasSnapshot before = model.snapshot();
    const auto steps = model.undoStack().size();

    model.beginAppearanceTransaction();
    // Three live changes stand for a slider being dragged. notePendingTextEdit raises the unsaved
    // flag without recording a step, so the cancel has a flag to take back.
    for (double width : {8.0, 10.0, 12.0}) {
        auto list = model.annotations();
        list[0].strokeWidth = width;
        model.setAnnotations(list);
        model.notePendingTextEdit();
    }
    ASSERT_TRUE(model.hasUnsavedChanges());
    // Read after the drag, so the difference of one below belongs to the cancel alone.
    const int canvas = model.canvasRevision();
    model.cancelAppearanceTransaction();
    EXPECT_EQ(model.snapshot(), before);
    EXPECT_FALSE(model.hasUnsavedChanges());
    EXPECT_EQ(model.undoStack().size(), steps);
    EXPECT_EQ(model.canvasRevision(), canvas + 1);
}

TEST_F(EditorModelHistoryTest, FinishingEditsRunsTheHooksAndEndsInlineEditing) {
    int noteCommits = 0;
    int inlineCommits = 0;
    // The hooks let the model ask an open text editor to hand over its text before the edit ends.
    // Here they just count the calls.
    model.commitCanvasNoteEditing = [&] { ++noteCommits; };
    model.commitInlineTextEditing = [&] { ++inlineCommits; };
    model.setInlineTextEditing(true);
    model.finishInlineTextEditing();
    // No note edit was running, so the note editor is not asked.
    EXPECT_EQ(noteCommits, 0);
    EXPECT_EQ(inlineCommits, 1);
    // The hook above does not lower the flag, so it is the model itself that ends the inline edit.
    EXPECT_FALSE(model.isInlineTextEditing());
    EXPECT_FALSE(model.isEditingText());
}

TEST_F(EditorModelHistoryTest, PurgeOnAFreshModelMovesEveryRevisionOnce) {
    QSignalSpy annotations(&model, &EditorModel::annotationsChanged);
    model.purgeCanvas();
    // A purge replaces the picture and announces the annotations even though the canvas was blank
    // already. That differs from setAnnotations, which stays silent when an empty list replaces an
    // empty one.
    EXPECT_EQ(revisions(model), (Revisions{1, 1, 1}));
    EXPECT_EQ(annotations.count(), 1);
    EXPECT_FALSE(model.hasUnsavedChanges());
    EXPECT_FALSE(model.canUndo());
}

TEST_F(EditorModelHistoryTest, PurgeClearsTheDocumentAndItsHistory) {
    const Annotation box = addBox(0);
    model.setSelectedAnnotationID(box.id);
    model.setActiveTool(AnnotationTool::text);
    // The note is left without its end call, so the purge also has to close an unfinished edit,
    // and must not leave an undo step behind for it.
    model.previewCanvasNote(QStringLiteral("note"));
    model.setCanvasNoteExpanded(true);
    model.setStatusMessage(QStringLiteral("Copied to Clipboard"));

    model.purgeCanvas();
    EXPECT_TRUE(model.annotations().empty());
    EXPECT_EQ(model.canvasNote(), QString());
    EXPECT_FALSE(model.isCanvasNoteExpanded());
    EXPECT_FALSE(model.isCanvasNoteEditing());
    EXPECT_FALSE(model.selectedAnnotationID().has_value());
    EXPECT_EQ(model.activeTool(), AnnotationTool::arrow);
    EXPECT_FALSE(model.canUndo());
    EXPECT_FALSE(model.canRedo());
    EXPECT_FALSE(model.statusMessage().has_value());
    EXPECT_FALSE(model.hasCanvasContentToDiscard());
    EXPECT_EQ(model.image().pixel(5, 5), qRgba(255, 255, 255, 255));
}

TEST_F(EditorModelHistoryTest, UndoingAClearPutsTheWholeDocumentBack) {
    ASSERT_TRUE(test::openAndWait(model, imageFile(QStringLiteral("shot.png"))));
    addBox(0);
    addBox(30);
    model.undo(); // something to redo as well
    model.beginCanvasNoteEditing();
    model.previewCanvasNote(QStringLiteral("note"));
    model.endCanvasNoteEditing();
    // A hidden note stays hidden: the panel comes back as it was.
    model.setCanvasNoteExpanded(false);
    // Copying a QImage shares its pixels and keeps its cache key, so this copy can later identify
    // the very same picture.
    const QImage image = model.image();
    const CanvasSnapshot before = model.snapshot();
    // The stacks are copied by value, since clearing empties the ones in the model.
    const auto undoStack = model.undoStack();
    const auto redoStack = model.redoStack();
    const std::optional<QString> source = model.sourceURL();

    QSignalSpy cleared(&model, &EditorModel::clearedDocumentChanged);
    model.clearCanvas();
    EXPECT_TRUE(model.annotations().empty());
    EXPECT_FALSE(model.hasUnsavedChanges());
    // Undoing a clear is kept apart from ordinary undo: the history is empty here, and yet the
    // clear can be taken back.
    EXPECT_FALSE(model.canUndo());
    EXPECT_TRUE(model.canUndoClear());
    EXPECT_EQ(model.statusMessage(),
              std::optional<QString>(QString::fromUtf8(EditorModel::canvasClearedMessage)));
    EXPECT_EQ(cleared.count(), 1);

    model.undoClear();
    EXPECT_FALSE(model.canUndoClear());
    // Equal cache keys mean that the old picture itself came back, not one that was loaded or
    // drawn again.
    EXPECT_EQ(model.image().cacheKey(), image.cacheKey());
    EXPECT_TRUE(model.snapshot() == before);
    EXPECT_EQ(model.sourceURL(), source);
    // The flag returns with the document. Clearing had lowered it, and leaving it down would let
    // the restored work be lost without a warning.
    EXPECT_TRUE(model.hasUnsavedChanges());
    EXPECT_FALSE(model.isCanvasNoteExpanded());
    EXPECT_TRUE(model.undoStack() == undoStack);
    EXPECT_TRUE(model.redoStack() == redoStack);
    // Shows that the restored history is usable: the latest step was the note, so one undo removes
    // it.
    model.undo();
    EXPECT_EQ(model.canvasNote(), QString());
}

TEST_F(EditorModelHistoryTest, AClearIsForgottenByTheNextEditOrDocument) {
    const std::function<void()> laterChanges[] = {
        [&] { addBox(50); },
        [&] { model.purgeCanvas(); },
        [&] { test::openAndWait(model, imageFile(QStringLiteral("other.png"))); },
    };
    // The rounds share one model. Each adds a box and clears first, so there is a fresh clear to
    // forget whatever the last round left behind.
    for (const auto& change : laterChanges) {
        addBox(0);
        model.clearCanvas();
        ASSERT_TRUE(model.canUndoClear());
        change();
        EXPECT_FALSE(model.canUndoClear());
        const CanvasSnapshot now = model.snapshot();
        // Must be a harmless call now. Bringing the old document back would overwrite the change
        // made since the clear.
        model.undoClear(); // nothing left to put back
        EXPECT_TRUE(model.snapshot() == now);
    }
}

TEST_F(EditorModelHistoryTest, PresentErrorShowsTheMessageAndClearsTheStatus) {
    model.setStatusMessage(QStringLiteral("Saved"));
    // An error takes the place of the status, so an earlier message of success does not stay
    // beside it.
    model.presentError(QStringLiteral("It broke"));
    EXPECT_EQ(model.errorMessage(), QStringLiteral("It broke"));
    EXPECT_TRUE(model.showingError());
    EXPECT_FALSE(model.statusMessage().has_value());
}

TEST_F(EditorModelHistoryTest, DerivedValues) {
    struct Case {
        const char* note;
        bool content;
        bool hasNote;
    };
    // The two questions treat blanks differently. A note of spaces counts as content that would be
    // lost, but not as a note worth showing; " x " counts as both.
    for (const Case& c : {Case{"", false, false}, Case{"   ", true, false},
                          Case{" \n\t", true, false}, Case{" x ", true, true}}) {
        // A new model for each row, so that text from the row before cannot influence the answer.
        EditorModel fresh{test::fakeServices(prompts, telemetry)};
        fresh.previewCanvasNote(QString::fromUtf8(c.note));
        EXPECT_EQ(fresh.hasCanvasContentToDiscard(), c.content) << '"' << c.note << '"';
        EXPECT_EQ(fresh.hasCanvasNote(), c.hasNote) << '"' << c.note << '"';
    }

    const Annotation box = addBox(0);
    EXPECT_FALSE(model.selectedAnnotation().has_value());
    model.setSelectedAnnotationID(box.id);
    ASSERT_TRUE(model.selectedAnnotation().has_value());
    EXPECT_EQ(*model.selectedAnnotation(), box);
    // An id that belongs to no mark gives an empty result, so selectedAnnotation has to be checked
    // before it is dereferenced, even after an id was set.
    model.setSelectedAnnotationID(QUuid::createUuid());
    EXPECT_FALSE(model.selectedAnnotation().has_value());
}

} // namespace
} // namespace quibbet
