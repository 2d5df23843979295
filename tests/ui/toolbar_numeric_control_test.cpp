/*
 * Checks that a number field and a slider on one control report edits to their owner as gestures:
 * begin, then set, then end, or cancel when the edit is dropped. The fixture's callbacks write
 * each report into one list of strings and push set values back into the control. Tests clear that
 * list before a step and then compare it whole, so missing, extra or misplaced reports all fail.
 */
#include "ui/toolbar_numeric_control.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quibbet {
namespace {

using Events = std::vector<std::string>;

// A text-size control whose owner records the callbacks and pushes each set
// value back.
class NumericControlTest : public ::testing::Test {
protected:
    // The callbacks are attached before the value is set and the window shown, so the list is
    // cleared last to drop whatever that recorded. The control is a child of the window, which
    // deletes it.
    void SetUp() override {
        control = new ToolbarNumericControl(QStringLiteral("Size"), {12, 240}, 60,
                                            QStringLiteral("pt"), QStringLiteral("size"), &window);
        control->setReduceMotion(true);
        control->set = [this](double v) {
            events.push_back("set " + QString::number(v).toStdString());
            control->setValue(v);
        };
        control->begin = [this] { events.push_back("begin"); };
        control->end = [this] { events.push_back("end"); };
        control->cancel = [this] { events.push_back("cancel"); };
        control->setValue(60);
        window.show();
        QApplication::setActiveWindow(&window);
        events.clear();
    }

    // Focus comes first because leaving the field is one of the ways to commit. The text is put in
    // whole, not key by key, so malformed strings reach the commit step too.
    void type(const QString& text) {
        QLineEdit* field = control->numberField();
        field->setFocus();
        ASSERT_TRUE(field->hasFocus());
        field->selectAll();
        field->setText(text);
    }

    // Declared before the window so that it outlives the control, whose callbacks append to it.
    Events events;
    QWidget window;
    ToolbarNumericControl* control = nullptr;
};

TEST_F(NumericControlTest, TypedValuesAreClampedAndCommittedAsOneGesture) {
    struct Case {
        const char* typed;
        double expected;
        bool reports;
    };
    // Numbers out of range are clamped: 300 becomes 240 and 5 becomes 12. Text with spaces, a
    // comma or no finite number is refused and leaves 60. Typing the current value reports
    // nothing, as there is no change.
    const Case cases[] = {
        {"300", 240, true}, {"5", 12, true},   {"72.5", 72.5, true}, {" 50", 60, false},
        {"50 ", 60, false}, {"", 60, false},   {"abc", 60, false},   {"7,5", 60, false},
        {"nan", 60, false}, {"60", 60, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        control->setValue(60);
        events.clear();
        type(QString::fromUtf8(c.typed));
        QTest::keyClick(control->numberField(), Qt::Key_Return);
        EXPECT_EQ(control->value(), c.expected);
        // Refused or clamped text must not stay in the field; it is rewritten from the value.
        EXPECT_EQ(control->numberField()->text(), toolbarNumber(c.expected));
        const Events expected =
            c.reports ? Events{"begin", "set " + QString::number(c.expected).toStdString(), "end"}
                      : Events{};
        EXPECT_EQ(events, expected);
    }
}

TEST_F(NumericControlTest, LeavingTheFieldCommitsAndEscapeCancels) {
    type(QStringLiteral("100"));
    control->slider()->setFocus();
    EXPECT_EQ(events, (Events{"begin", "set 100", "end"}));

    // The value is now 100, so that is what Escape has to restore. The single "cancel" also shows
    // that losing focus afterwards does not commit the 30.
    events.clear();
    type(QStringLiteral("30"));
    QTest::keyClick(control->numberField(), Qt::Key_Escape);
    EXPECT_EQ(events, (Events{"cancel"}));
    EXPECT_FALSE(control->numberField()->hasFocus());
    EXPECT_EQ(control->numberField()->text(), QStringLiteral("100"));
    EXPECT_EQ(control->value(), 100);
}

TEST_F(NumericControlTest, SliderGesturesAndExactRequests) {
    NativeToolbarSlider* slider = control->slider();
    slider->setFocus();
    // One key step goes from 60 to 61 and leaves the gesture open. Escape then reports cancel
    // first and sets the starting value 60 after it, so an owner must accept a set that follows a
    // cancel.
    QTest::keyClick(slider, Qt::Key_Right);
    EXPECT_TRUE(control->isSliderEditing());
    QTest::keyClick(slider, Qt::Key_Escape);
    EXPECT_EQ(events, (Events{"begin", "set 61", "cancel", "set 60"}));
    EXPECT_FALSE(control->isSliderEditing());
    EXPECT_EQ(control->numberField()->text(), QStringLiteral("60"));

    // A value pushed while the field is not focused shows in the field.
    control->setValue(90);
    EXPECT_EQ(control->numberField()->text(), QStringLiteral("90"));
    // Return on the slider asks for an exact value and moves the focus to the field.
    QTest::keyClick(slider, Qt::Key_Return);
    EXPECT_TRUE(control->numberField()->hasFocus());
    control->setValue(91); // while typing the draft is left alone
    EXPECT_EQ(control->numberField()->text(), QStringLiteral("90"));
}

} // namespace
} // namespace quibbet
