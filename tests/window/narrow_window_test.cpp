#include "editor/editor_model.h"
#include "editor/editor_prompts.h"
#include "editor_window_fixture.h"
#include "performance/performance_telemetry.h"
#include "support/test_support.h"
#include "ui/side_scroll_area.h"
#include "ui/tool_settings_row.h"
#include "window/editor_output_buttons.h"
#include "window/editor_tool_button.h"
#include "window/editor_view.h"
#include "window/editor_window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QToolButton>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace quibbet {
namespace {

class NarrowWindowTest : public test::EditorWindowFixture {
protected:
    // Shows the window at `size` (its outer size less the frame the
    // platform adds) and waits for the layout to settle.
    void showAt(QSize size) {
        window.resize(size);
        window.show();
        ASSERT_TRUE(test::spinUntil([&] { return model.imageRevision() > 0; }));
        QApplication::processEvents();
    }

    // The buttons a person can press in the window, each with its name.
    std::vector<QAbstractButton*> commands() const {
        std::vector<QAbstractButton*> result;
        for (QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
            if (button->isVisibleTo(&window) && !button->accessibleName().isEmpty()) {
                result.push_back(button);
            }
        }
        return result;
    }
};

TEST_F(NarrowWindowTest, EveryCommandIsInsideTheWindowAt640By480) {
    showAt(QSize(640, 480));
    ASSERT_EQ(window.width(), 640);
    EditorView* view = window.view();
    EXPECT_TRUE(view->isToolBarCompact());
    EXPECT_TRUE(view->outputButtons()->isCompact());

    // The named commands the tool bar and the settings row must offer.
    QStringList wanted = {QStringLiteral("Copy to Clipboard"), QStringLiteral("More copy options"),
                          QStringLiteral("Undo"), QStringLiteral("Redo"), model.saveButtonTitle()};
    for (const EditorToolButton* tool : view->toolButtons()) {
        wanted << tool->accessibleName();
    }
    const QRect inside = window.rect();
    SideScrollArea* strip = view->settingsStrip();
    QStringList found;
    for (QAbstractButton* button : commands()) {
        SCOPED_TRACE(button->accessibleName().toStdString());
        // Controls of the settings row may sit beyond its edge until a
        // person scrolls to them, as Tab does.
        if (strip->isAncestorOf(button)) {
            strip->ensureWidgetVisible(button, 0, 0);
            QApplication::processEvents();
            const QRect inStrip(button->mapTo(strip, QPoint(0, 0)), button->size());
            EXPECT_TRUE(strip->rect().contains(inStrip));
        }
        const QRect inWindow(button->mapTo(&window, QPoint(0, 0)), button->size());
        EXPECT_TRUE(inside.contains(inWindow));
        EXPECT_GT(button->width(), 0);
        found << button->accessibleName();
    }
    for (const QString& name : wanted) {
        EXPECT_TRUE(found.contains(name)) << name.toStdString();
    }

    // No two buttons of the tool bar lie over each other.
    std::vector<QRect> toolBar;
    for (const EditorToolButton* tool : view->toolButtons()) {
        toolBar.emplace_back(tool->mapTo(&window, QPoint(0, 0)), tool->size());
    }
    const EditorOutputButtons* outputs = view->outputButtons();
    const QWidget* outputButtons[] = {outputs->saveButton(), outputs->copyButton(),
                                      outputs->copyOptionsButton()};
    for (const QWidget* output : outputButtons) {
        toolBar.emplace_back(output->mapTo(&window, QPoint(0, 0)), output->size());
    }
    for (size_t i = 0; i < toolBar.size(); ++i) {
        for (size_t j = i + 1; j < toolBar.size(); ++j) {
            EXPECT_FALSE(toolBar[i].intersects(toolBar[j])) << i << " and " << j;
        }
    }
}

TEST_F(NarrowWindowTest, TitlesComeBackWhenThereIsRoomAgain) {
    showAt(QSize(640, 480));
    ASSERT_TRUE(window.view()->isToolBarCompact());
    window.resize(1300, 700);
    ASSERT_TRUE(test::spinUntil([&] { return !window.view()->isToolBarCompact(); }));
    EXPECT_FALSE(window.view()->outputButtons()->isCompact());
    EXPECT_EQ(window.view()->outputButtons()->copyButton()->text(),
              QStringLiteral("Copy to Clipboard"));
    EXPECT_EQ(window.view()->toolButtons().front()->width(), EditorToolButton::buttonSize.width());
}

TEST_F(NarrowWindowTest, TheSettingsRowScrollsSidewaysWithTheWheel) {
    showAt(QSize(640, 480));
    SideScrollArea* strip = window.view()->settingsStrip();
    if (!strip->overflows()) {
        GTEST_SKIP() << "the row fits at this width with this font";
    }
    QScrollBar* bar = strip->horizontalScrollBar();
    ASSERT_EQ(bar->value(), 0);
    // A plain wheel turned down (towards the user) moves the row to the left.
    const QPointF at(strip->width() / 2.0, strip->height() / 2.0);
    QWheelEvent wheel(at, strip->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(strip->viewport(), &wheel);
    EXPECT_GT(bar->value(), 0);
}

} // namespace
} // namespace quibbet
