/*
 * Reads and drives the toolbar sliders through QAccessible, the way a screen reader does. The
 * fixture's owner records each callback and pushes the applied value back, so a value set through
 * the accessible interface shows up both in the recorded events and in the text read afterwards.
 * The last test builds complete toolbar controls without the fixture and checks the names, values
 * and identifiers they give their parts.
 */
#include "slider_test_support.h"

#include "ui/toolbar_numeric_control.h"
#include "ui/toolbar_slider_controls.h"

#include <QAccessible>

namespace quibbet::test {
namespace {

using Events = std::vector<std::string>;

TEST_F(SliderTest, AssistiveTechnologyReadsAndSetsTheSlider) {
    // configure() empties the event list after its own push, so only what follows is recorded.
    configure(ToolbarSliderConfiguration::stroke(9), 6);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(slider);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->role(), QAccessible::Slider);
    EXPECT_EQ(accessible->text(QAccessible::Name), QStringLiteral("Stroke"));
    EXPECT_EQ(accessible->text(QAccessible::Value), QStringLiteral("6 pixels"));
    EXPECT_EQ(accessible->text(QAccessible::Description), state.configuration.exactValueHelp);
    EXPECT_EQ(slider->objectName(), QStringLiteral("stroke-slider"));
    EXPECT_EQ(slider->toolTip(), state.configuration.exactValueHelp);

    QAccessibleValueInterface* value = accessible->valueInterface();
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->currentValue().toDouble(), 6);
    EXPECT_EQ(value->minimumValue().toDouble(), 1);
    EXPECT_EQ(value->maximumValue().toDouble(), 24);
    // 12.4 lies between two whole pixels and is applied as 12. One set makes a complete gesture of
    // begin, change and end, so the owner can treat it like a drag.
    value->setCurrentValue(12.4);
    EXPECT_EQ(events, (Events{"begin", "change 12", "end"}));
    EXPECT_EQ(accessible->text(QAccessible::Value), QStringLiteral("12 pixels"));

    events.clear();
    QAccessibleActionInterface* actions = accessible->actionInterface();
    ASSERT_NE(actions, nullptr);
    // Each action is a gesture of its own: 12 goes up to 13, and the second action brings it back
    // to 12.
    actions->doAction(QAccessibleActionInterface::increaseAction());
    actions->doAction(QAccessibleActionInterface::decreaseAction());
    EXPECT_EQ(events, (Events{"begin", "change 13", "end", "begin", "change 12", "end"}));

    // Focus is dropped first, so that the focus seen afterwards can only come from the action.
    slider->clearFocus();
    EXPECT_FALSE(accessible->state().focused);
    actions->doAction(QAccessibleActionInterface::setFocusAction());
    EXPECT_TRUE(accessible->state().focused);

    events.clear();
    state.enabled = false;
    // Changing the state is not enough; push() hands it to the slider.
    push();
    // 3 lies within 1 to 24 and differs from 12, so only the disabled state can keep the events
    // empty.
    value->setCurrentValue(3);
    actions->doAction(QAccessibleActionInterface::increaseAction());
    EXPECT_TRUE(events.empty());
}

TEST_F(SliderTest, ExactFieldAndBlurSliderSpeakTheirOwnTexts) {
    configure(ToolbarSliderConfiguration::blurStrength(), 10);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(slider);
    EXPECT_EQ(accessible->text(QAccessible::Name), QStringLiteral("Strength"));
    EXPECT_EQ(accessible->text(QAccessible::Value), QStringLiteral("10 of 19"));
    EXPECT_EQ(slider->objectName(), QStringLiteral("slider-strength"));
    // The key press needs the focus. Return opens the exact field, which is then looked up as an
    // accessible object separate from the slider.
    focus();
    QTest::keyClick(slider, Qt::Key_Return);
    ASSERT_NE(slider->exactField(), nullptr);
    QAccessibleInterface* field = QAccessible::queryAccessibleInterface(slider->exactField());
    // The field speaks a longer name than the slider's "Strength", giving the step and the range
    // along with it.
    EXPECT_EQ(field->role(), QAccessible::EditableText);
    EXPECT_EQ(field->text(QAccessible::Name),
              QStringLiteral("Blur strength in steps of 3 from 1 to 19"));
}

TEST(SliderControlsAccessibilityTest, CaptionsAreSilentAndControlsNameThemselves) {
    ToolbarStrokeControl stroke(9);
    stroke.setValue(6);
    EXPECT_EQ(stroke.slider()->objectName(), QStringLiteral("stroke-slider"));
    EXPECT_EQ(stroke.slider()->size(), QSize(144, 42));
    // The slider already speaks the caption's words as its name, so a visible label would be read
    // out twice.
    for (QLabel* label : stroke.findChildren<QLabel*>()) {
        EXPECT_TRUE(QAccessible::queryAccessibleInterface(label)->state().invisible);
    }

    ToolbarNumericControl numeric(QStringLiteral("Font size"), {12, 240}, 60, QStringLiteral("pt"),
                                  QStringLiteral("font-size"));
    numeric.setValue(48);
    QAccessibleInterface* field = QAccessible::queryAccessibleInterface(numeric.numberField());
    // Both parts take their names from the one title. The field adds "exact value" and reads the
    // bare number, while the slider reads the number with its unit.
    EXPECT_EQ(field->text(QAccessible::Name), QStringLiteral("Font size, exact value"));
    EXPECT_EQ(field->text(QAccessible::Value), QStringLiteral("48"));
    // The identifier "font-size" is given once and gets the prefix "value-" for the field and
    // "slider-" for the slider.
    EXPECT_EQ(numeric.numberField()->objectName(), QStringLiteral("value-font-size"));
    QAccessibleInterface* slider = QAccessible::queryAccessibleInterface(numeric.slider());
    EXPECT_EQ(slider->text(QAccessible::Name), QStringLiteral("Font size"));
    EXPECT_EQ(slider->text(QAccessible::Value), QStringLiteral("48 pt"));
    EXPECT_EQ(numeric.slider()->objectName(), QStringLiteral("slider-font-size"));
    EXPECT_EQ(numeric.slider()->size(), QSize(120, 22));
}

} // namespace
} // namespace quibbet::test
