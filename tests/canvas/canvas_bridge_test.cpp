/*
 * Checks how a bridge keeps a canvas in step with an editor model, and how the canvas handles
 * keys. The bridge updates itself when the model signals a change, picks between no update, a
 * light one and a full refresh, and remembers what it has already taken in, so a second update in
 * a row finds nothing to do. Binding a bridge also installs the model's hooks into the canvas, and
 * moving to another model has to clear the old ones. The keyboard tests send events straight to
 * the view and look at both the model and whether the event was accepted.
 */
#include "canvas/inline_text_editor.h"
#include "canvas_test_support.h"

#include <QKeyEvent>
#include <QTest>

namespace quibbet::test {
namespace {

using Update = CanvasBridge::Update;

class CanvasBridgeTest : public CanvasTest {};

TEST_F(CanvasBridgeTest, TheFirstUpdateRefreshesEvenWithoutAChange) {
    // The canvas starts without a model, so whatever it knows afterwards must have come from the
    // bridge's constructor.
    AnnotationCanvasView canvas(nullptr);
    CanvasBridge fresh(&model, &canvas, CanvasBridge::Options{.telemetry = &telemetry.telemetry});
    EXPECT_EQ(canvas.model(), &model);
    // Bound: the model's hooks now reach this canvas.
    EXPECT_TRUE(model.editSelectedStickerMessage);
    // Refreshed: the canvas took in the model's image.
    EXPECT_EQ(canvas.blurCache().imageRevision(), model.imageRevision());
    // The constructor already did the first update, so asking again without a change has nothing
    // to report.
    EXPECT_EQ(fresh.update(), Update::none);
}

TEST_F(CanvasBridgeTest, AnotherModelTakesOverTheCanvasCompletely) {
    EditorModel other{fakeServices(prompts, telemetry)};
    // The 800 x 200 shape differs from the fixture's image, so the image rectangle shows which
    // model the canvas follows.
    QImage wide(800, 200, QImage::Format_RGB32);
    wide.fill(Qt::green);
    const QString widePath = files.filePath(QStringLiteral("wide.png"));
    ASSERT_TRUE(wide.save(widePath));
    ASSERT_TRUE(test::openAndWait(other, widePath));

    bridge->setModel(&other);
    EXPECT_EQ(view->model(), &other);
    EXPECT_EQ(view->blurCache().imageRevision(), other.imageRevision());
    // The canvas now shows the other image: 800 x 200 fitted into 960 x 760.
    EXPECT_EQ(view->imageRect().size(), QSizeF(800, 200));
    // The new model's hooks reach the canvas; the old model's no longer do.
    EXPECT_TRUE(other.editSelectedStickerMessage);
    EXPECT_FALSE(model.editSelectedStickerMessage);
    EXPECT_FALSE(model.adjustCanvasZoom);

    // Changes of the old model leave the canvas alone; the new one's reach it.
    const QRectF shown = view->imageRect();
    model.purgeCanvas();
    EXPECT_EQ(view->imageRect(), shown);
    EXPECT_EQ(view->model(), &other);
    other.purgeCanvas();
    EXPECT_EQ(view->blurCache().imageRevision(), other.imageRevision());
    EXPECT_NE(view->imageRect(), shown);
}

TEST_F(CanvasBridgeTest, OnlyWhatChangedIsRefreshed) {
    const Annotation square =
        place(Annotation{.kind = AnnotationKind::square, .rect = QRectF(100, 100, 50, 50)});
    model.setSelectedAnnotationID(std::nullopt);
    // The bridge already handled the selection change through the model's signal, so nothing is
    // left for an explicit call.
    EXPECT_EQ(bridge->update(), Update::none);

    // The user zoomed and panned; a selection or tool change keeps both.
    view->zoom(2, at(10, 10));
    // The scroll gives the view a pan of its own on top of the zoom, so a wrong reset of either
    // would be noticed below.
    wheel(at(0, 0), QPoint(15, 25), QPoint());
    const double zoom = view->zoomFactor();
    const QPointF pan = view->panOffset();
    const int imageRevision = view->blurCache().imageRevision();

    model.setSelectedAnnotationID(square.id);
    model.setActiveTool(AnnotationTool::circle);
    EXPECT_EQ(view->zoomFactor(), zoom);
    EXPECT_EQ(view->panOffset(), pan);
    EXPECT_EQ(view->blurCache().imageRevision(), imageRevision);
}

TEST_F(CanvasBridgeTest, EachKindOfChangeGetsItsUpdate) {
    const Annotation square =
        place(Annotation{.kind = AnnotationKind::square, .rect = QRectF(100, 100, 50, 50)});
    // The change is a callback, so it runs inside the loop, after signals are blocked, and not
    // while the table is built.
    struct Case {
        const char* change;
        std::function<void()> apply;
        Update expected;
    };
    // The order matters. Placing the square leaves it selected, so the selection is cleared before
    // it is set again; setting it first would change nothing. The purge comes last because it
    // takes the image away.
    const std::vector<Case> cases{
        {"nothing", [] {}, Update::none},
        {"selection cleared", [&] { model.setSelectedAnnotationID(std::nullopt); }, Update::light},
        {"selection set", [&] { model.setSelectedAnnotationID(square.id); }, Update::light},
        {"tool", [&] { model.setActiveTool(AnnotationTool::blur); }, Update::light},
        {"content", [&] { model.noteCanvasChange(); }, Update::refresh},
        {"image", [&] { model.purgeCanvas(); }, Update::refresh},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        // With signals blocked the bridge does not update on its own. Otherwise it would use up
        // the change, and the explicit call would return none.
        const QSignalBlocker quiet(&model);
        c.apply();
        EXPECT_EQ(bridge->update(), c.expected);
        EXPECT_EQ(bridge->update(), Update::none);
    }
}

TEST_F(CanvasBridgeTest, UpdatesOfEightMillisecondsOrMoreAreReported) {
    // Fetches the records anew on each call, so the same lambda serves before and after the slow
    // update.
    const auto reports = [&] {
        return telemetry.sink->records(TelemetryEvent::canvasBridgeUpdate);
    };
    telemetry.sink->clear();
    // The bridge reads its clock at the start and the end of an update.
    bridgeTick = 0.0079;
    // The two clock readings are one tick apart, so this update appears to take 7.9 ms and stays
    // just below the limit.
    model.noteCanvasChange();
    EXPECT_TRUE(reports().empty());
    bridgeTick = 0.0081;
    // Now the update appears to take 8.1 ms and is reported. A tool change touches neither
    // content, image nor selection, so the three flags are false, and the earlier content change
    // must not carry over.
    model.setActiveTool(AnnotationTool::circle);
    ASSERT_EQ(reports().size(), 1u);
    const TelemetryRecord report = reports().front();
    EXPECT_EQ(*attribute(report, TelemetryAttribute::contentChanged),
              TelemetryValue::boolean(false));
    EXPECT_EQ(*attribute(report, TelemetryAttribute::imageChanged), TelemetryValue::boolean(false));
    EXPECT_EQ(*attribute(report, TelemetryAttribute::selectionChanged),
              TelemetryValue::boolean(false));
}

class CanvasKeyboardTest : public CanvasTest {
protected:
    // Sends the event directly to the view, so the result does not depend on keyboard focus, and
    // records whether the view took it. QWidget ignores keys it does not handle, which reads as
    // false here.
    void key(Qt::Key k, QEvent::Type type = QEvent::KeyPress) {
        QKeyEvent event(type, k, Qt::NoModifier);
        QApplication::sendEvent(view.get(), &event);
        lastAccepted = event.isAccepted();
    }
    bool lastAccepted = false;
};

TEST_F(CanvasKeyboardTest, DeleteKeysRemoveTheSelection) {
    for (const Qt::Key k : {Qt::Key_Backspace, Qt::Key_Delete}) {
        const Annotation square =
            place(Annotation{.kind = AnnotationKind::square, .rect = QRectF(10, 10, 50, 50)});
        // The key acts on the selection, so this confirms that placing the square selected it.
        ASSERT_EQ(model.selectedAnnotationID(), square.id);
        key(k);
        EXPECT_TRUE(model.annotations().empty());
        EXPECT_TRUE(lastAccepted);
        // With nothing selected the key is still the canvas's.
        key(k);
        EXPECT_TRUE(lastAccepted);
        // The release is left unaccepted even though the press was taken.
        key(k, QEvent::KeyRelease);
        EXPECT_FALSE(lastAccepted);
    }
}

TEST_F(CanvasKeyboardTest, EscapeCommitsTheEditAndClearsTheSelection) {
    const Annotation square =
        place(Annotation{.kind = AnnotationKind::square, .rect = QRectF(10, 10, 50, 50)});
    ASSERT_TRUE(model.selectedAnnotationID());
    // With no edit open, Escape just clears the selection; the square itself must remain.
    key(Qt::Key_Escape);
    EXPECT_FALSE(model.selectedAnnotationID());
    EXPECT_EQ(model.annotations().size(), 1u);
    // Nothing selected, nothing edited: still taken, still empty.
    key(Qt::Key_Escape);
    EXPECT_TRUE(lastAccepted);
    EXPECT_FALSE(model.selectedAnnotationID());

    model.setActiveTool(AnnotationTool::text);
    // A click with the text tool opens the inline editor at that point.
    press(at(200, 200));
    release(at(200, 200));
    ASSERT_TRUE(view->isTextEditorOpen());
    QTest::keyClicks(view->textEditor(), QStringLiteral("Hi"));
    // The key goes to the view, not to the editor, yet it has to close the editor, keep the typed
    // text and clear the selection in one stroke.
    key(Qt::Key_Escape);
    EXPECT_FALSE(view->isTextEditorOpen());
    EXPECT_EQ(model.annotations().back().text, QStringLiteral("Hi"));
    EXPECT_FALSE(model.selectedAnnotationID());
}

TEST_F(CanvasKeyboardTest, SpaceArmsPanningUntilReleased) {
    key(Qt::Key_Space);
    EXPECT_TRUE(view->isSpaceHeld());
    // The last argument marks an auto-repeat. A held key can produce such releases, and treating
    // one as real would end panning while the key is still down.
    QKeyEvent repeat(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(view.get(), &repeat);
    EXPECT_TRUE(view->isSpaceHeld());
    key(Qt::Key_Space, QEvent::KeyRelease);
    EXPECT_FALSE(view->isSpaceHeld());
    // Other keys are passed on.
    key(Qt::Key_A);
    EXPECT_FALSE(lastAccepted);
}

} // namespace
} // namespace quibbet::test
