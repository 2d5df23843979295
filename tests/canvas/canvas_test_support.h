/*
 * Sets up a canvas test: an image is written to disk, opened in an editor model, and shown through
 * a view and a bridge that share that model. Tests send mouse and wheel events straight to the
 * view in view points, then read the model back or render the view into an image. Both clocks are
 * plain numbers held by the fixture, so timing is under the test's control.
 */
#pragma once

#include "canvas/annotation_canvas_view.h"
#include "canvas/canvas_bridge.h"
#include "editor/editor_model.h"
#include "editor/fake_editor_services.h"
#include "support/test_support.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QTemporaryDir>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <memory>

namespace quibbet::test {

// A canvas 1000 x 800 view points over a model with a 400 x 300 image, which
// fits at scale 1 and sits at (300, 250) in the view: canvas point (x, y) is
// view point (300 + x, 250 + y).
class CanvasTest : public ::testing::Test {
protected:
    // The image is centred: (1000 - 400) / 2 = 300 and (800 - 300) / 2 = 250. It holds only for
    // the sizes used in SetUp().
    static constexpr QPointF imageOrigin{300, 250};

    void SetUp() override {
        QImage image(400, 300, QImage::Format_RGB32);
        image.fill(QColor(40, 120, 200));
        imagePath = files.filePath(QStringLiteral("image.png"));
        // A failed ASSERT in SetUp() keeps the test body from running, so no test meets a null
        // view.
        ASSERT_TRUE(image.save(imagePath));
        ASSERT_TRUE(test::openAndWait(model, imagePath));
        view = std::make_unique<AnnotationCanvasView>(
            &model, AnnotationCanvasView::Options{.telemetry = &telemetry.telemetry,
                                                  .uptime = [this] { return clock(); }});
        view->resize(1000, 800);
        bridge = std::make_unique<CanvasBridge>(
            &model, view.get(),
            CanvasBridge::Options{.telemetry = &telemetry.telemetry,
                                  .uptime = [this] { return bridgeClock(); }});
    }

    // View point of canvas point (x, y) while zoom and pan are untouched.
    static QPointF at(double x, double y) { return imageOrigin + QPointF(x, y); }

    void send(QEvent::Type type, QPointF point, Qt::MouseButton button, Qt::MouseButtons buttons,
              Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QMouseEvent event(type, point, view->mapToGlobal(point), button, buttons, modifiers);
        // sendEvent() delivers at once, so the view has handled the event when this returns and
        // the event can live on the stack.
        QApplication::sendEvent(view.get(), &event);
    }
    void press(QPointF point, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
               Qt::MouseButton button = Qt::LeftButton) {
        send(QEvent::MouseButtonPress, point, button, button, modifiers);
    }
    void moveTo(QPointF point, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                Qt::MouseButtons buttons = Qt::LeftButton) {
        // A move is caused by no button; the ones held down go in `buttons`.
        send(QEvent::MouseMove, point, Qt::NoButton, buttons, modifiers);
    }
    void release(QPointF point, Qt::MouseButton button = Qt::LeftButton) {
        send(QEvent::MouseButtonRelease, point, button, Qt::NoButton);
    }
    void drag(QPointF from, QPointF to, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
              Qt::MouseButton button = Qt::LeftButton) {
        press(from, modifiers, button);
        // The stop halfway gives two moves: (0, 0) to (100, 40) passes (50, 20).
        moveTo((from + to) / 2, modifiers, button);
        moveTo(to, modifiers, button);
        release(to, button);
    }
    void hover(QPointF point) { moveTo(point, Qt::NoModifier, Qt::NoButton); }
    void wheel(QPointF point, QPoint pixelDelta, QPoint angleDelta,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWheelEvent event(point, view->mapToGlobal(point), pixelDelta, angleDelta, Qt::NoButton,
                          modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view.get(), &event);
    }

    // Adds `annotation` as the user would have placed it.
    Annotation place(Annotation annotation) {
        model.addPlacedAnnotation(annotation);
        // Returns the model's own copy, which carries the id that tests compare with.
        return model.annotations().back();
    }

    QImage paint() {
        QImage image(view->size(), QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds undefined pixels until it is filled.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        view->draw(painter);
        return image;
    }

    double clock() {
        // Advances before it answers: with a tick of 0.5 the first reading is 100.5. A tick of 0
        // stops time.
        now += tick;
        return now;
    }
    double bridgeClock() {
        bridgeNow += bridgeTick;
        return bridgeNow;
    }

    QTemporaryDir files;
    QString imagePath;
    std::shared_ptr<FakePrompts> prompts = std::make_shared<FakePrompts>();
    TestTelemetry telemetry;
    // Built from `prompts` and `telemetry`, so it must be declared after them.
    EditorModel model{fakeServices(prompts, telemetry)};
    // Seconds; each reading of the canvas's clock advances it by `tick`.
    double now = 100;
    double tick = 0;
    std::unique_ptr<AnnotationCanvasView> view;
    // Seconds of the bridge's clock, advanced by `bridgeTick` at each reading.
    double bridgeNow = 0;
    double bridgeTick = 0;
    // Declared last so that it is destroyed first, then the view, and only then the model and
    // telemetry they point to.
    std::unique_ptr<CanvasBridge> bridge;
};

} // namespace quibbet::test
