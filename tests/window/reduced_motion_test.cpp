/*
 * Checks that visual changes in the editor window finish at once when reduced motion is on, and
 * that some of the same changes take time when it is off. Both tests show the fixture's window,
 * wait for an image revision above zero, then drive the widgets and the model directly and read
 * their state straight away. The motion setting lives in one shared object, so it has to be put
 * back after each test.
 */
#include "canvas/annotation_canvas_view.h"
#include "editor/editor_model.h"
#include "editor/editor_prompts.h"
#include "editor_window_fixture.h"
#include "performance/performance_telemetry.h"
#include "support/test_support.h"
#include "ui/burning_bin_icon.h"
#include "ui/clear_canvas_button.h"
#include "ui/interface_appearance.h"
#include "ui/tool_settings_row.h"
#include "window/drop_prompt.h"
#include "window/editor_tool_button.h"
#include "window/editor_view.h"
#include "window/editor_window.h"
#include "window/status_toast.h"

#include <QApplication>
#include <QEnterEvent>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace quibbet {
namespace {

// Sends the enter event synchronously, so the widget has handled it when this returns and no real
// pointer is needed.
void hover(QWidget* widget) {
    const QPointF centre = QRectF(widget->rect()).center();
    QEnterEvent enter(centre, centre, widget->mapToGlobal(centre));
    QApplication::sendEvent(widget, &enter);
}

class ReducedMotionTest : public test::EditorWindowFixture {
protected:
    // The appearance object outlives the fixture, so a setting left on would carry over into the
    // easing test.
    void TearDown() override { InterfaceAppearance::shared().setReduceMotion(false); }

    // Animation timers tick faster than 10 times a second; waits are slower.
    std::vector<QTimer*> runningFrameTimers() const {
        std::vector<QTimer*> result;
        for (QTimer* timer : window.findChildren<QTimer*>()) {
            // Intervals are in milliseconds: an active 16 ms timer counts as animation, one of
            // exactly 100 ms does not.
            if (timer->isActive() && timer->interval() < 100) {
                result.push_back(timer);
            }
        }
        return result;
    }
};

TEST_F(ReducedMotionTest, NothingAnimatesOnceTheDesktopAsksForLessMotion) {
    window.show();
    ASSERT_TRUE(test::spinUntil([&] { return model.imageRevision() > 0; }));
    // Turned on while the window is up, as the desktop would.
    InterfaceAppearance::shared().setReduceMotion(true);

    EditorView* view = window.view();
    ToolSettingsRow* row = view->settingsRow();
    // Each change is complete the moment it is asked for.
    for (EditorToolButton* tool : view->toolButtons()) {
        hover(tool);
        EXPECT_EQ(tool->badgeOpacity(), 1.0);
        // The expected wash depends on the tool's current state, so it is compared with that
        // state's own value, not a constant.
        EXPECT_EQ(tool->washOpacity(), tool->choiceState().surfaceOpacity());
    }
    // Nothing is checked right after these two hovers; a frame timer they left running in the
    // window would show up in the count below.
    hover(row->undoButton());
    hover(row->redoButton());
    model.setStatusMessage(QStringLiteral("Copied to Clipboard"));
    EXPECT_TRUE(view->statusToast()->isVisible());
    model.setStatusMessage(std::nullopt);
    EXPECT_FALSE(view->statusToast()->isVisible());
    view->dropPrompt()->setTargeted(true);
    EXPECT_TRUE(view->dropPrompt()->isVisible());
    view->dropPrompt()->setTargeted(false);
    EXPECT_FALSE(view->dropPrompt()->isVisible());
    row->clearCanvasButton()->click(); // arms: the lid would open and the fire flicker
    // Lets queued work run first, so that a timer it starts is counted too.
    QApplication::processEvents();

    EXPECT_TRUE(runningFrameTimers().empty());
    EXPECT_FALSE(row->clearCanvasButton()->icon()->isClockRunning());
    EXPECT_TRUE(row->clearCanvasButton()->icon()->reduceMotion());
    EXPECT_TRUE(view->canvas()->reduceMotion());
}

TEST_F(ReducedMotionTest, WithMotionTheSameChangesEase) {
    // The checks above mean something only if these changes move otherwise.
    window.show();
    ASSERT_TRUE(test::spinUntil([&] { return model.imageRevision() > 0; }));
    EditorToolButton* tool = window.view()->toolButtons().front();
    hover(tool);
    // Read before the event loop runs again, while the fade has not yet reached its end.
    EXPECT_LT(tool->badgeOpacity(), 1.0);
    EXPECT_TRUE(test::spinUntil([&] { return tool->badgeOpacity() == 1.0; }));
    model.setStatusMessage(QStringLiteral("Copied to Clipboard"));
    window.view()->dropPrompt()->setTargeted(true);
    window.view()->dropPrompt()->setTargeted(false);
    EXPECT_TRUE(window.view()->dropPrompt()->isVisible()); // still fading out
}

} // namespace
} // namespace quibbet
