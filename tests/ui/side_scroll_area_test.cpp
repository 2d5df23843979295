/*
 * Checks a scroll area that moves its row sideways: its height, its answer to the wheel and its
 * following of keyboard focus. Each case builds a fresh Strip, so scrolling starts at 0, and reads
 * the scroll bar or the buttons' places after sending input.
 */
#include "ui/side_scroll_area.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace quibbet {
namespace {

// A row of ten 80-pixel buttons in a 300-pixel strip.
struct Strip {
    QWidget host;
    SideScrollArea* area = nullptr;
    std::vector<QPushButton*> buttons;

    Strip() {
        auto* row = new QWidget;
        row->setFixedHeight(40);
        auto* layout = new QHBoxLayout(row);
        for (int i = 0; i < 10; ++i) {
            auto* button = new QPushButton(QString::number(i), row);
            button->setFixedWidth(80);
            layout->addWidget(button);
            buttons.push_back(button);
        }
        // The area keeps the height it chose itself and gets a new width alone, so the height
        // check sees its own choice.
        area = new SideScrollArea(row, &host);
        area->resize(300, area->height());
        host.resize(300, 40);
        host.show();
        // Lets the layout settle first; the scroll range is not dependable before. The buttons
        // need at least 10 * 80 = 800 pixels, well over the 300 shown.
        QApplication::processEvents();
    }
};

// Sends one wheel event to the middle of the target. sendEvent() delivers it before returning, so
// the scroll bar can be read right after.
void turnWheel(QWidget* target, QPoint angle, QPoint pixels = {}) {
    const QPointF at(target->width() / 2.0, target->height() / 2.0);
    QWheelEvent wheel(at, target->mapToGlobal(at), pixels, angle, Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &wheel);
}

TEST(SideScrollAreaTest, KeepsItsContentsHeightAndOverflowsSideways) {
    Strip strip;
    EXPECT_EQ(strip.area->height(), 40);
    EXPECT_TRUE(strip.area->overflows());
}

TEST(SideScrollAreaTest, EitherWheelDirectionScrollsSideways) {
    struct Case {
        const char* name;
        QPoint angle;
        QPoint pixels;
    };
    const Case cases[] = {
        {"wheel down", QPoint(0, -120), {}},
        {"wheel right", QPoint(-120, 0), {}},
        {"touchpad", QPoint(0, -120), QPoint(0, -30)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Strip strip;
        QScrollBar* bar = strip.area->horizontalScrollBar();
        turnWheel(strip.area->viewport(), c.angle, c.pixels);
        EXPECT_GT(bar->value(), 0);
        // The opposite turn must undo the first and bring the bar back to its start.
        turnWheel(strip.area->viewport(), -c.angle, -c.pixels);
        EXPECT_EQ(bar->value(), 0);
    }
}

TEST(SideScrollAreaTest, TabBringsAHiddenControlIntoView) {
    Strip strip;
    strip.host.activateWindow();
    // Keyboard focus needs an active window, so Tab would lead nowhere before this.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&strip.host));
    strip.buttons[2]->setFocus();
    for (int i = 2; i < 9; ++i) {
        // Seven presses lead from button 2 to button 9. Each goes to the widget that has focus by
        // then, since the one before moved it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QApplication::processEvents();
    QPushButton* last = strip.buttons[9];
    ASSERT_EQ(QApplication::focusWidget(), last);
    // The button's place in the area's own coordinates; it must lie inside whole, not just show an
    // edge.
    const QRect shown(last->mapTo(strip.area, QPoint(0, 0)), last->size());
    EXPECT_TRUE(strip.area->rect().contains(shown));
}

} // namespace
} // namespace quibbet
