/*
 * Checks typing text on the canvas through the editor widget that the view opens over the image,
 * for new text boxes, existing text annotations and the messages on sticker notes. A test clicks
 * or asks for the editor, sends it keys, ends the edit, and compares the model's annotations and
 * the size of its undo stack. Others compare the open editor with the drawn text: line breaks,
 * glyph positions and pixels, at several zooms. A new text stays out of the model until the edit
 * ends, while edits to existing text reach it with each key.
 */
#include "canvas/inline_text_editor.h"
#include "canvas_test_support.h"
#include "geometry/annotation_geometry.h"
#include "geometry/sticker_note_geometry.h"
#include "geometry/text_annotation_layout.h"

#include <QInputMethodEvent>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextLayout>

namespace quibbet::test {
namespace {

class CanvasTextEditingTest : public CanvasTest {
protected:
    // Searches the view's children by type and gives null when there is none. A closed editor that
    // still waits for deletion is a child too, which is why some tests ask view->textEditor()
    // instead.
    QPlainTextEdit* editor() { return view->findChild<QPlainTextEdit*>(); }
    // Ends the edit with Escape, which keeps what was typed, and runs the event loop until the
    // model agrees. A failed ASSERT here only leaves this helper; the calling test goes on.
    void finish() {
        ASSERT_NE(editor(), nullptr);
        QTest::keyClick(editor(), Qt::Key_Escape);
        ASSERT_TRUE(spinUntil([&] { return !model.isInlineTextEditing(); }));
    }
};

TEST_F(CanvasTextEditingTest, TypingANewTextPlacesItAsOneStep) {
    model.setActiveTool(AnnotationTool::text);
    // Counted after the tool is chosen, so that the difference at the end belongs to the typing
    // alone.
    const std::size_t steps = model.undoStack().size();
    press(at(50, 50));
    release(at(50, 50));
    ASSERT_NE(editor(), nullptr);
    EXPECT_TRUE(model.isInlineTextEditing());
    QTest::keyClicks(editor(), QStringLiteral("Hello"));
    // The draft is not in the document while it is typed.
    EXPECT_TRUE(model.annotations().empty());
    finish();
    ASSERT_EQ(model.annotations().size(), 1u);
    const Annotation text = model.annotations().front();
    EXPECT_EQ(text.text, QStringLiteral("Hello"));
    // The point clicked becomes the top left corner of the box.
    EXPECT_EQ(text.rect.topLeft(), QPointF(50, 50));
    // A plain box shrinks to its word.
    EXPECT_LT(text.rect.width(), 224);
    EXPECT_EQ(model.undoStack().size(), steps + 1);
}

TEST_F(CanvasTextEditingTest, ANewTextBoxWidensForAWordButNeverBreaksOne) {
    // At the default 60 pixels this word is far wider than the box's start.
    const QString word = QStringLiteral("Waylandcompositor");
    // The word is tried alone and between short ones. In the second text it fills indexes 2 to 18,
    // so lines may start at 0, 2 or 20.
    for (const QString& typed : {word, QStringLiteral("a ") + word + QStringLiteral(" b")}) {
        SCOPED_TRACE(typed.toStdString());
        // Empties the document between rounds, so that one annotation at the end means the one
        // typed in this round.
        model.setAnnotations({});
        model.setActiveTool(AnnotationTool::text);
        press(at(20, 20));
        release(at(20, 20));
        // The open editor itself: the last one may still wait for deletion.
        ASSERT_NE(view->textEditor(), nullptr);
        QTest::keyClicks(view->textEditor(), typed);
        // Closes the editor through the view, without a key and without waiting for the event
        // loop.
        view->finishTextEditing();
        ASSERT_EQ(model.annotations().size(), 1u);
        const Annotation text = model.annotations().front();
        EXPECT_GT(text.rect.width(), 224);
        // Every line starts at a word: the long word is whole on its line.
        const QList<int> starts = TextAnnotationLayout::wrappedText(text).lineStarts();
        for (const int start : starts) {
            // A line that starts at index 2 follows the space at index 1 and passes. One that
            // starts at 10 follows a letter inside the word and fails.
            EXPECT_TRUE(start == 0 || typed.at(start - 1).isSpace()) << start;
        }
    }
}

TEST_F(CanvasTextEditingTest, ABlankNewTextAddsNothingAndLeavesTheDocumentClean) {
    for (const QString& typed : {QString(), QStringLiteral("   ")}) {
        // Also checks, in the second round, that the first one left no change behind.
        ASSERT_FALSE(model.hasUnsavedChanges());
        model.setActiveTool(AnnotationTool::text);
        press(at(50, 50));
        release(at(50, 50));
        QTest::keyClicks(editor(), typed);
        // Clicking away ends the edit and does nothing else.
        press(at(300, 200));
        release(at(300, 200));
        EXPECT_FALSE(model.isInlineTextEditing());
        EXPECT_TRUE(model.annotations().empty());
        EXPECT_FALSE(model.hasUnsavedChanges());
    }
}

// Follows one annotation through two edits. The first ends with the text it began with and the
// second ends with none, so the undo stack must stay as it was and then grow by exactly one.
TEST_F(CanvasTextEditingTest, EditingAnExistingText) {
    const Annotation original = place(Annotation{.kind = AnnotationKind::text,
                                                 .rect = QRectF(40, 40, 200, 60),
                                                 .text = QStringLiteral("Note"),
                                                 .fontSize = 20});
    model.setActiveTool(AnnotationTool::select);
    // Taken after the annotation was placed, since placing it may add a step of its own.
    const std::size_t steps = model.undoStack().size();
    // The box spans (40, 40) to (240, 100), so this point is well inside it.
    const QPointF inside = at(100, 60);
    press(inside);
    release(inside);
    // Qt reports the second press of a double click as this event, so it takes the place of a
    // press and needs its own release.
    send(QEvent::MouseButtonDblClick, inside, Qt::LeftButton, Qt::LeftButton);
    release(inside);
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editor()->toPlainText(), QStringLiteral("Note"));

    // Typing and taking it back leaves no undo step.
    QTest::keyClicks(editor(), QStringLiteral("s"));
    // Unlike the draft of a new text, an existing annotation changes in the model while it is
    // typed.
    EXPECT_EQ(model.annotations().front().text, QStringLiteral("Notes"));
    QTest::keyClick(editor(), Qt::Key_Backspace);
    finish();
    EXPECT_EQ(model.undoStack().size(), steps);
    EXPECT_EQ(model.annotations().front().text, original.text);

    // Emptying it deletes the annotation as one step.
    send(QEvent::MouseButtonDblClick, inside, Qt::LeftButton, Qt::LeftButton);
    release(inside);
    ASSERT_NE(editor(), nullptr);
    editor()->selectAll();
    QTest::keyClick(editor(), Qt::Key_Delete);
    finish();
    EXPECT_TRUE(model.annotations().empty());
    EXPECT_EQ(model.undoStack().size(), steps + 1);
    // One undo is enough to bring back both the annotation and its text.
    model.undo();
    EXPECT_EQ(model.annotations().front().text, original.text);
}

TEST_F(CanvasTextEditingTest, TheEditorFollowsZoom) {
    model.setActiveTool(AnnotationTool::text);
    press(at(50, 50));
    release(at(50, 50));
    ASSERT_NE(editor(), nullptr);
    // geometry() is in the view's coordinates, so it can be compared with view points directly.
    const QRect before = editor()->geometry();
    model.adjustCanvasZoom(2);
    const QRect after = editor()->geometry();
    // Widget sizes are whole numbers, so the doubled width may be off by a little.
    EXPECT_NEAR(after.width(), before.width() * 2, 2);
    // at() no longer holds once the zoom has changed; viewPoint() takes the current zoom and pan
    // into account.
    EXPECT_EQ(QPointF(after.topLeft()), view->viewPoint(QPointF(50, 50)).toPoint());
}

TEST_F(CanvasTextEditingTest, TheEditorBreaksLinesWhereTheExportDoesAtEveryZoom) {
    const QString text =
        QStringLiteral("The quick brown fox jumps over the lazy dog while a very long "
                       "word like Donaudampfschifffahrt wraps anywhere.\nSecond paragraph, short.");
    const Annotation original = place(Annotation{.kind = AnnotationKind::text,
                                                 .rect = QRectF(20, 20, 173, 60),
                                                 .text = text,
                                                 .fontSize = 19});
    model.setActiveTool(AnnotationTool::select);
    const QPointF inside = at(60, 40);
    send(QEvent::MouseButtonDblClick, inside, Qt::LeftButton, Qt::LeftButton);
    release(inside);
    // The base class has no lineStarts(), so the test needs the concrete editor type.
    auto* editor = qobject_cast<InlineTextEditor*>(view->textEditor());
    ASSERT_NE(editor, nullptr);
    // Worked out once from the annotation, in image units. The zoom is not part of it, so the same
    // list must fit each zoom below.
    const QList<int> expected =
        TextAnnotationLayout::wrappedText(model.annotations().front()).lineStarts();
    // With too few lines the comparison would prove little; the text has to wrap as well as break
    // at its newline.
    ASSERT_GT(expected.size(), 3);
    for (const double zoom : {1.0, 0.5, 1.37, 2.0, 3.3}) {
        SCOPED_TRACE(zoom);
        // adjustCanvasZoom() multiplies the current zoom, so the target is divided by it first:
        // going from 0.5 to 1.37 passes 2.74.
        model.adjustCanvasZoom(zoom / view->zoomFactor());
        // Stops here if the view did not reach the zoom asked for, since the comparison would then
        // be for another one.
        ASSERT_NEAR(view->zoomFactor(), zoom, 1e-9);
        EXPECT_EQ(editor->lineStarts(), expected);
    }
    (void)original;
}

TEST_F(CanvasTextEditingTest, TheEditorShowsTheTextAtTheCanvasScale) {
    place(Annotation{.kind = AnnotationKind::text,
                     .rect = QRectF(20, 20, 300, 60),
                     .text = QStringLiteral("Scale"),
                     .fontSize = 30});
    model.setActiveTool(AnnotationTool::select);
    send(QEvent::MouseButtonDblClick, at(60, 40), Qt::LeftButton, Qt::LeftButton);
    release(at(60, 40));
    ASSERT_NE(editor(), nullptr);
    // Zooming after the editor has opened shows that its font is updated and not just chosen at
    // the start.
    model.adjustCanvasZoom(2);
    // A 30 pixel font shown at zoom 2 is 60 view points high.
    EXPECT_NEAR(QFontInfo(editor()->font()).pixelSize(), 60, 1);
}

TEST_F(CanvasTextEditingTest, TheEditorOutlinesItsTextWhereTheDrawnTextIsOutlined) {
    // Red text, outlined in white and shadowed or not: the editor's glyphs
    // lie where the drawn ones do, and the white outline eats into the red.
    const auto redPixelsWhileEditing = [&](bool outlined) {
        Annotation text{.kind = AnnotationKind::text,
                        .rect = QRectF(20, 20, 300, 70),
                        .text = QStringLiteral("Edge"),
                        .fontSize = 40};
        text.color = RGBA{1, 0, 0, 1};
        text.textAppearance.outlinesText = outlined;
        text.textAppearance.shadowsText = outlined;
        // Keeps the model's copy, so that the layout below is computed from what was really
        // placed.
        text = place(text);
        model.setActiveTool(AnnotationTool::select);
        send(QEvent::MouseButtonDblClick, at(60, 40), Qt::LeftButton, Qt::LeftButton);
        release(at(60, 40));
        auto* inline_ = qobject_cast<InlineTextEditor*>(editor());
        EXPECT_NE(inline_, nullptr);
        if (!inline_) {
            return -1;
        }
        // Canvas point (x, y) is view point imageOrigin + (x, y); the
        // viewport sits at the editor's place plus its margins.
        const QPainterPath drawn = TextAnnotationLayout::wrappedText(text).glyphOutlines(
            TextAnnotationLayout::contentRect(text).topLeft() + imageOrigin);
        const QPointF viewportOrigin =
            inline_->mapTo(view.get(), inline_->viewport()->geometry().topLeft());
        // The editor's outlines start at its viewport, so they are moved by the viewport's place
        // in the view before the two are compared.
        const QRectF shown = inline_->glyphOutlines().boundingRect().translated(viewportOrigin);
        EXPECT_NEAR(shown.left(), drawn.boundingRect().left(), 1.5);
        EXPECT_NEAR(shown.top(), drawn.boundingRect().top(), 1.5);
        EXPECT_NEAR(shown.width(), drawn.boundingRect().width(), 2);

        // Renders the viewport by itself, so the canvas and any text drawn beneath it do not add
        // to the count.
        const QImage pixels = inline_->viewport()->grab().toImage();
        int red = 0;
        for (int y = 0; y < pixels.height(); ++y) {
            for (int x = 0; x < pixels.width(); ++x) {
                const QColor c = pixels.pixelColor(x, y);
                // The comparison adds 0 or 1. Edge pixels blended with white fall out: (255, 128,
                // 128) has too much green and blue to count.
                red += c.red() > 200 && c.green() < 60 && c.blue() < 60;
            }
        }
        // Closes this editor so that the next call can open its own.
        finish();
        return red;
    };
    const int plainRed = redPixelsWhileEditing(false);
    const int outlinedRed = redPixelsWhileEditing(true);
    // Makes sure that there was red text to count, or the next comparison would mean nothing.
    EXPECT_GT(plainRed, 100);
    // The outline must take at least a tenth of the red: with 1000 plain pixels, fewer than 900
    // may remain.
    EXPECT_LT(outlinedRed, plainRed * 0.9);
}

TEST_F(CanvasTextEditingTest, InputMethodsCommitTextAndShowPreEdits) {
    model.setActiveTool(AnnotationTool::text);
    press(at(50, 50));
    release(at(50, 50));
    ASSERT_NE(editor(), nullptr);

    // Composing: the pre-edit shows in the editor but is not text yet.
    QInputMethodEvent preedit(QStringLiteral("かn"), {});
    QApplication::sendEvent(editor(), &preedit);
    EXPECT_EQ(editor()->toPlainText(), QString());
    // Input methods ask for the surrounding text through this query, and it must not contain their
    // own unfinished input.
    EXPECT_EQ(editor()->inputMethodQuery(Qt::ImSurroundingText).toString(), QString());

    // Its pre-edit is empty, so the event ends the composition as it inserts the commit string.
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("漢字"));
    QApplication::sendEvent(editor(), &commit);
    EXPECT_EQ(editor()->toPlainText(), QStringLiteral("漢字"));
    // A compose key delivers the finished character as plain key text.
    QKeyEvent composed(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("é"));
    // The key code is 0, so only the event's text tells the editor what to insert.
    QApplication::sendEvent(editor(), &composed);
    finish();
    ASSERT_EQ(model.annotations().size(), 1u);
    EXPECT_EQ(model.annotations().front().text, QStringLiteral("漢字é"));
}

TEST_F(CanvasTextEditingTest, ChangingToolEndsTheEdit) {
    model.setActiveTool(AnnotationTool::text);
    press(at(50, 50));
    release(at(50, 50));
    QTest::keyClicks(editor(), QStringLiteral("Done"));
    // Nothing spins the event loop after this, so the edit has to be over and its text placed by
    // the time the call returns.
    model.activateTool(AnnotationTool::arrow, 0);
    EXPECT_FALSE(view->isTextEditorOpen());
    EXPECT_EQ(view->textEditor(), nullptr);
    ASSERT_EQ(model.annotations().size(), 1u);
    EXPECT_EQ(model.annotations().front().text, QStringLiteral("Done"));
}

// Adds stickers with notes to the text fixture. Their messages are edited in the same kind of
// editor, but live in the annotation's sticker data and not in its text.
class StickerMessageEditingTest : public CanvasTextEditingTest {
protected:
    Annotation placeStickerWithNote(const QString& message) {
        std::optional<Annotation> sticker = model.makeSticker(QPointF(200, 150), 2);
        EXPECT_TRUE(sticker);
        sticker->sticker->textBoxEnabled = true;
        sticker->sticker->notePosition = StickerNotePosition::bottom;
        sticker->sticker->message = message;
        // The order matters: the note is positioned once its side and message are set, and the
        // bounds are taken last, from the finished sticker.
        StickerNoteGeometry::positionNote(*sticker->sticker);
        sticker->rect = AnnotationGeometry::paintedBounds(*sticker);
        model.addPlacedAnnotation(*sticker);
        model.setActiveTool(AnnotationTool::select);
        return model.annotations().back();
    }
    // A point on the note away from the side button on the artwork's edge.
    QPointF noteCentre(const Annotation& sticker) {
        const QRectF note = StickerNoteGeometry::noteRect(*sticker.sticker);
        // This is 8 image points in from the bottom left corner: a note from (100, 200) to (180,
        // 240) gives (108, 232). viewPoint() then makes it fit the current zoom.
        return view->viewPoint(QPointF(note.left() + 8, note.bottom() - 8));
    }
    // Sends the whole sequence of a real double click, in which the second press arrives as the
    // double-click event.
    void doubleClick(QPointF point) {
        press(point);
        release(point);
        send(QEvent::MouseButtonDblClick, point, Qt::LeftButton, Qt::LeftButton);
        release(point);
    }
    // Reads the model anew at each call, so it shows the message as typed so far, while a copy
    // kept from before the edit does not change.
    Annotation sticker() { return model.annotations().back(); }
};

TEST_F(StickerMessageEditingTest, DoubleClickingTheNoteEditsTheMessageAsOneStep) {
    const Annotation placed = placeStickerWithNote(QStringLiteral("Hi"));
    const std::size_t steps = model.undoStack().size();
    doubleClick(noteCentre(placed));
    QPlainTextEdit* e = editor();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->objectName(), QStringLiteral("sticker-message-inline-editor"));
    EXPECT_EQ(e->accessibleName(), QStringLiteral("Sticker message text"));
    EXPECT_EQ(e->toPlainText(), QStringLiteral("Hi"));
    // The cursor waits behind the two letters of "Hi", so typing continues the message.
    EXPECT_EQ(e->textCursor().position(), 2);
    EXPECT_EQ(view->editingStickerMessageID(), placed.id);
    EXPECT_TRUE(model.isInlineTextEditing());

    // Each keystroke shows at once, and the note grows around it.
    QTest::keyClicks(e, QStringLiteral(" there, a longer message that needs several lines"));
    EXPECT_EQ(sticker().sticker->message,
              QStringLiteral("Hi there, a longer message that needs several lines"));
    // `placed` is a copy from before the edit and still has the old height.
    EXPECT_GT(StickerNoteGeometry::noteRect(*sticker().sticker).height(),
              StickerNoteGeometry::noteRect(*placed.sticker).height());
    // Both corners go through viewPoint(), which gives the text area in the same coordinates as
    // the editor's geometry.
    const QRectF textArea =
        QRectF(view->viewPoint(StickerNoteGeometry::textRect(*sticker().sticker).topLeft()),
               view->viewPoint(StickerNoteGeometry::textRect(*sticker().sticker).bottomRight()));
    EXPECT_NEAR(e->geometry().left(), textArea.left(), 1);
    EXPECT_NEAR(e->geometry().top(), textArea.top(), 1);
    // The editor wraps the message where the note draws it.
    EXPECT_EQ(qobject_cast<InlineTextEditor*>(e)->lineStarts(),
              StickerNoteGeometry::noteText(*sticker().sticker).lineStarts());

    finish();
    EXPECT_FALSE(view->editingStickerMessageID());
    // All the keystrokes together make a single step, which the undo below takes back at once.
    EXPECT_EQ(model.undoStack().size(), steps + 1);
    // The stored bounds have to follow the note as it grows.
    EXPECT_EQ(sticker().rect, AnnotationGeometry::paintedBounds(sticker()));
    model.undo();
    EXPECT_EQ(sticker().sticker->message, QStringLiteral("Hi"));
}

TEST_F(StickerMessageEditingTest, AnUnchangedMessageLeavesNoStepAndNoUnsavedChange) {
    const Annotation placed = placeStickerWithNote(QStringLiteral("Same"));
    // Placing the sticker changed the document; clearing the mark lets the last check speak for
    // the edit alone.
    model.restoreUnsavedChanges(false);
    const std::size_t steps = model.undoStack().size();
    doubleClick(noteCentre(placed));
    ASSERT_NE(editor(), nullptr);
    QTest::keyClicks(editor(), QStringLiteral("!"));
    QTest::keyClick(editor(), Qt::Key_Backspace);
    // Clicking away ends the edit.
    press(at(20, 280));
    release(at(20, 280));
    EXPECT_FALSE(model.isInlineTextEditing());
    EXPECT_EQ(model.undoStack().size(), steps);
    EXPECT_FALSE(model.hasUnsavedChanges());
}

TEST_F(StickerMessageEditingTest, OnlyAShownNoteWithItsArtworkCanBeEdited) {
    const Annotation placed = placeStickerWithNote(QStringLiteral("x"));
    model.setSelectedAnnotationID(placed.id);
    // `sticker` is only the label for the trace; `change` alters the sticker's data before the
    // edit is requested.
    struct Case {
        const char* sticker;
        std::function<void(StickerAnnotationData&)> change;
        bool editable;
    };
    for (const Case& c : {
             Case{"note shown", [](StickerAnnotationData&) {}, true},
             Case{"note hidden", [](StickerAnnotationData& s) { s.textBoxEnabled = false; }, false},
             Case{"artwork missing",
                  [](StickerAnnotationData& s) { s.assetID = QStringLiteral("no-such-sticker"); },
                  false},
         }) {
        SCOPED_TRACE(c.sticker);
        std::vector<Annotation> annotations = model.annotations();
        // Each case starts again from the sticker as placed, so the hidden note of one does not
        // carry over to the next.
        annotations.back() = placed;
        c.change(*annotations.back().sticker);
        model.setAnnotations(std::move(annotations));
        // The request names no sticker; it relies on the selection made above.
        model.requestStickerMessageEdit();
        EXPECT_EQ(view->isTextEditorOpen(), c.editable);
        // Closes the editor of the first case, so that the next one starts with none open.
        view->finishTextEditing();
    }
}

} // namespace
} // namespace quibbet::test
