#include "canvas_test_support.h"

#include <QPlainTextEdit>
#include <QTest>

namespace quibbet::test {
namespace {

class CanvasTextEditingTest : public CanvasTest {
protected:
    QPlainTextEdit* editor() { return view->findChild<QPlainTextEdit*>(); }
    void finish() {
        ASSERT_NE(editor(), nullptr);
        QTest::keyClick(editor(), Qt::Key_Escape);
        ASSERT_TRUE(spinUntil([&] { return !model.isInlineTextEditing(); }));
    }
};

TEST_F(CanvasTextEditingTest, TypingANewTextPlacesItAsOneStep) {
    model.setActiveTool(AnnotationTool::text);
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
    EXPECT_EQ(text.rect.topLeft(), QPointF(50, 50));
    // A plain box shrinks to its word.
    EXPECT_LT(text.rect.width(), 224);
    EXPECT_EQ(model.undoStack().size(), steps + 1);
}

TEST_F(CanvasTextEditingTest, ABlankNewTextAddsNothingAndLeavesTheDocumentClean) {
    for (const QString& typed : {QString(), QStringLiteral("   ")}) {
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

TEST_F(CanvasTextEditingTest, EditingAnExistingText) {
    const Annotation original = place(Annotation{.kind = AnnotationKind::text,
                                                 .rect = QRectF(40, 40, 200, 60),
                                                 .text = QStringLiteral("Note"),
                                                 .fontSize = 20});
    model.setActiveTool(AnnotationTool::select);
    const std::size_t steps = model.undoStack().size();
    const QPointF inside = at(100, 60);
    press(inside);
    release(inside);
    send(QEvent::MouseButtonDblClick, inside, Qt::LeftButton, Qt::LeftButton);
    release(inside);
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editor()->toPlainText(), QStringLiteral("Note"));

    // Typing and taking it back leaves no undo step.
    QTest::keyClicks(editor(), QStringLiteral("s"));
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
    model.undo();
    EXPECT_EQ(model.annotations().front().text, original.text);
}

TEST_F(CanvasTextEditingTest, TheEditorFollowsZoom) {
    model.setActiveTool(AnnotationTool::text);
    press(at(50, 50));
    release(at(50, 50));
    ASSERT_NE(editor(), nullptr);
    const QRect before = editor()->geometry();
    model.adjustCanvasZoom(2);
    const QRect after = editor()->geometry();
    EXPECT_NEAR(after.width(), before.width() * 2, 2);
    EXPECT_EQ(QPointF(after.topLeft()), view->viewPoint(QPointF(50, 50)).toPoint());
}

} // namespace
} // namespace quibbet::test
