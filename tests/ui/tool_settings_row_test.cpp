/*
 * Drives the tool settings row against a real EditorModel built on fake services, sending mouse
 * and key events to its widgets and reading the outcome back from the model. The main fixture
 * finds controls by identifier or accessible name, and its settle() runs pending events so that a
 * rebuilt row is in place before it is searched. Tests of the left group check which controls a
 * tool or selection brings up, whether an edit reaches the selection or the default, and how many
 * undo steps it leaves. Further tests cover undo, redo and the two-click clear button with its
 * hint. A second fixture puts the row between two push buttons to follow the Tab order.
 */
#include "editor/fake_editor_services.h"

#include "document/enum_values.h"
#include "document/value_scales.h"
#include "editor/editor_model.h"
#include "support/test_support.h"
#include "ui/clear_canvas_button.h"
#include "ui/native_toolbar_slider.h"
#include "ui/tool_settings_controls.h"
#include "ui/tool_settings_row.h"
#include "ui/toolbar_boolean_switch.h"
#include "ui/toolbar_choice_tile.h"
#include "ui/toolbar_colour_palette.h"
#include "ui/toolbar_numeric_control.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace quibbet {
namespace {

using namespace std::chrono_literals;
using Names = std::vector<std::string>;

// Fills in both a rectangle and two end points, so one helper serves the boxed kinds and the
// line-like kinds. Designated initialisers have to follow the order in which the struct declares
// its members, and members left out keep their defaults.
Annotation shape(AnnotationKind kind, double strokeWidth = 6) {
    return Annotation{.kind = kind,
                      .rect = QRectF(40, 40, 200, 120),
                      .start = QPointF(40, 40),
                      .end = QPointF(240, 60),
                      .strokeWidth = strokeWidth};
}

// Passes the font size twice, to the annotation itself and to the appearance made from the preset,
// so that the two start out in agreement.
Annotation textBox(TextStylePreset preset, double fontSize = 60) {
    return Annotation{.kind = AnnotationKind::text,
                      .rect = QRectF(40, 40, 300, 100),
                      .text = QStringLiteral("Hello"),
                      .color = TextAppearance::espresso(),
                      .fontSize = fontSize,
                      .textAppearance = TextAppearance::fromPreset(preset, fontSize)};
}

// A row over a real model in a shown window. Controls are found the way
// assistive technology finds them: by identifier or accessible name.
class ToolSettingsRowTest : public ::testing::Test {
public:
    // The window has no layout, so the row is given its size by hand, the same 1200 by rowHeight
    // as the window. The window is shown and made active because widgets get keyboard focus only
    // in an active window.
    void SetUp() override {
        window.resize(1200, ToolSettingsRow::rowHeight);
        row = new ToolSettingsRow(&model, &window);
        // Many tests read a control's state straight after an event, so motion is reduced here.
        // The test about easing turns it back on for itself.
        row->setReduceMotion(true);
        row->resize(1200, ToolSettingsRow::rowHeight);
        window.show();
        QApplication::setActiveWindow(&window);
        settle();
    }

    // Lets the layouts place what a rebuild added.
    static void settle() { QApplication::processEvents(); }

    // A visible control of the left group by identifier or accessible name.
    template <class T = QWidget> T* control(const QString& name) const {
        // findChildren filters by type, so asking for a ToolbarBooleanSwitch passes over any other
        // kind of widget with the same name. The first visible match is returned, and nullptr
        // means that none is shown, which several tests expect.
        for (T* widget : row->controls()->findChildren<T*>()) {
            // isVisibleTo asks whether the widget would be seen if the row were, so a control
            // hidden by itself or by a parent inside the row does not count.
            if ((widget->objectName() == name || widget->accessibleName() == name) &&
                widget->isVisibleTo(row)) {
                return widget;
            }
        }
        return nullptr;
    }

    // The controls the left group shows, left to right (top to bottom in a
    // stack), named by identifier, or by accessible name for the palettes.
    Names shownControls() const {
        // Widgets named in neither list are left out of the result. A new control has to be added
        // here before the table of expected rows can notice it.
        static const QStringList identifiers{QStringLiteral("selectHint"),
                                             QStringLiteral("arrow-preset"),
                                             QStringLiteral("linePattern"),
                                             QStringLiteral("stroke-slider"),
                                             QStringLiteral("slider-strength"),
                                             QStringLiteral("text-preset"),
                                             QStringLiteral("slider-text-size"),
                                             QStringLiteral("textBackground"),
                                             QStringLiteral("textBorder"),
                                             QStringLiteral("stickerPicker"),
                                             QStringLiteral("slider-message-size"),
                                             QStringLiteral("step-size-slider"),
                                             QStringLiteral("highlighter-width-slider"),
                                             QStringLiteral("cropHint"),
                                             QStringLiteral("cropApply")};
        static const QStringList palettes{QStringLiteral("Colour choices"),
                                          QStringLiteral("Text colour choices")};
        std::vector<std::pair<QPoint, std::string>> found;
        for (QWidget* widget : row->controls()->findChildren<QWidget*>()) {
            if (!widget->isVisibleTo(row)) {
                continue;
            }
            QString name;
            if (identifiers.contains(widget->objectName())) {
                name = widget->objectName();
            } else if (palettes.contains(widget->accessibleName())) {
                name = widget->accessibleName();
            } else {
                continue;
            }
            // The widgets may have different parents, so their positions are comparable only after
            // being mapped into the row.
            found.emplace_back(widget->mapTo(row, QPoint(0, 0)), name.toStdString());
        }
        // Sorts by x and lets y settle ties, which reads a stack from top to bottom: (100, 4)
        // comes before (100, 30), and both come before (180, 0).
        std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
            return a.first.x() != b.first.x() ? a.first.x() < b.first.x()
                                              : a.first.y() < b.first.y();
        });
        Names names;
        for (const auto& [at, name] : found) {
            names.push_back(name);
        }
        return names;
    }

    NativeToolbarSlider* slider(const QString& identifier) const {
        return control<NativeToolbarSlider>(identifier);
    }

    // Finds the point in the slider at which its knob stands for a value. The scale turns the
    // value into a position using the configured range and centre value, the slider turns that
    // position into an x, and y is half the height. toPoint rounds to whole pixels, so the point
    // may stand for a value slightly beside the one asked for.
    QPoint knobAt(NativeToolbarSlider* s, double value) const {
        const ToolbarSliderConfiguration& c = s->configuration();
        const double position = ToolbarSliderScale::position(value, c.range, c.centerValue);
        return QPointF(s->knobCenterX(position), s->height() / 2.0).toPoint();
    }

    // The ASSERT leaves only this helper: when the control is missing, a failure is recorded and
    // the calling test carries on. Events are processed after the click so that the next lookup
    // sees any rebuilt controls.
    void click(const QString& name) {
        QWidget* target = control(name);
        ASSERT_NE(target, nullptr) << name.toStdString();
        QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
        settle();
    }

    // Returns a copy read back from the model after the toggle, not the sticker as first made.
    // Both the toggle and the final read work on the selection, so they depend on addAnnotation
    // having selected the new sticker.
    Annotation stickerWithNote(bool shown) {
        std::optional<Annotation> sticker = model.makeSticker(QPointF(300, 300), 1);
        EXPECT_TRUE(sticker.has_value());
        model.addAnnotation(*sticker);
        if (shown) {
            model.toggleSelectedStickerTextBox(true);
        }
        return *model.selectedAnnotation();
    }

    test::TestTelemetry telemetry;
    std::shared_ptr<test::FakePrompts> prompts = std::make_shared<test::FakePrompts>();
    // Declared after the prompts and telemetry that its initialiser uses, and before the window.
    // Members are destroyed in reverse order, so the window deletes the row, its child, while the
    // model the row was given still exists.
    EditorModel model{test::fakeServices(prompts, telemetry)};
    QWidget window;
    ToolSettingsRow* row = nullptr;
};

// Runs a table of tools and selections through one and the same row. The cases with a selection
// show that the selected annotation decides the controls, even when the active tool is of another
// kind, as with a rectangle under the arrow tool.
TEST_F(ToolSettingsRowTest, EachToolAndSelectionShowsItsControls) {
    struct Case {
        const char* what;
        // Takes the fixture by reference, which is why the fixture's members are public. A test
        // body belongs to a class derived from the fixture, and such a class cannot reach
        // protected members through a reference to its base.
        std::function<void(ToolSettingsRowTest&)> arrange;
        Names expected;
    };
    // The tool is captured by value, because the returned function runs after this call has ended.
    auto tool = [](AnnotationTool t) {
        return [t](ToolSettingsRowTest& f) { f.model.setActiveTool(t); };
    };
    // Sets the tool first and adds the annotation second, so that the annotation is the selection
    // by the time the row is read.
    auto selected = [](Annotation a, AnnotationTool active) {
        return [a, active](ToolSettingsRowTest& f) {
            f.model.setActiveTool(active);
            f.model.addAnnotation(a);
        };
    };
    const Names shapeControls{"stroke-slider", "Colour choices"};
    const Case cases[] = {
        {"select, nothing selected", tool(AnnotationTool::select), {"selectHint"}},
        {"arrow", tool(AnnotationTool::arrow), {"arrow-preset", "stroke-slider", "Colour choices"}},
        {"line", tool(AnnotationTool::line), {"linePattern", "stroke-slider", "Colour choices"}},
        {"blur", tool(AnnotationTool::blur), {"slider-strength"}},
        {"plain text",
         tool(AnnotationTool::text),
         {"text-preset", "slider-text-size", "Text colour choices"}},
        {"square", tool(AnnotationTool::square), shapeControls},
        {"circle", tool(AnnotationTool::circle), shapeControls},
        {"sticker", tool(AnnotationTool::sticker), {"stickerPicker"}},
        {"step", tool(AnnotationTool::step), {"step-size-slider", "Colour choices"}},
        {"highlighter",
         tool(AnnotationTool::highlighter),
         {"highlighter-width-slider", "Colour choices"}},
        {"pen", tool(AnnotationTool::pen), shapeControls},
        {"crop", tool(AnnotationTool::crop), {"cropHint", "cropApply"}},
        {"step selected under the select tool",
         selected(Annotation{.kind = AnnotationKind::step, .rect = QRectF(10, 10, 40, 40)},
                  AnnotationTool::select),
         {"step-size-slider", "Colour choices"}},
        {"rectangle selected under the arrow tool",
         selected(shape(AnnotationKind::square), AnnotationTool::arrow), shapeControls},
        {"line selected under the select tool",
         selected(shape(AnnotationKind::line), AnnotationTool::select),
         {"linePattern", "stroke-slider", "Colour choices"}},
        {"callout selected",
         selected(textBox(TextStylePreset::callout), AnnotationTool::select),
         {"text-preset", "slider-text-size", "Text colour choices", "textBackground",
          "textBorder"}},
        {"note selected",
         selected(textBox(TextStylePreset::note), AnnotationTool::text),
         {"text-preset", "slider-text-size", "Text colour choices", "textBackground",
          "textBorder"}},
        {"sticker with its note hidden",
         [](ToolSettingsRowTest& f) { f.stickerWithNote(false); },
         {"stickerPicker"}},
        {"sticker with its note shown",
         [](ToolSettingsRowTest& f) { f.stickerWithNote(true); },
         {"stickerPicker", "slider-message-size", "Text colour choices"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        model.purgeCanvas();
        c.arrange(*this);
        settle();
        // Compares the whole ordered list, so an extra control or a changed order fails just as a
        // missing control does.
        EXPECT_EQ(shownControls(), c.expected);
    }
}

// Follows the row through three contexts: the arrow defaults, a selected square and the arrow
// defaults again. The context is named after the tool while nothing is selected and after the
// annotation's id while something is. A change of context replaces the controls, whereas a change
// of value does not.
TEST_F(ToolSettingsRowTest, SelectingShowsTheSelectionAndDeselectingTheToolDefaults) {
    model.setActiveTool(AnnotationTool::arrow);
    settle();
    EXPECT_EQ(row->contextID(), QStringLiteral("default-arrow"));
    ASSERT_NE(slider(QStringLiteral("stroke-slider")), nullptr);
    EXPECT_EQ(slider(QStringLiteral("stroke-slider"))->configuration().centerValue, 9);

    Annotation square = shape(AnnotationKind::square, 14);
    square.color = *RGBA::fromHex(u"#43B86B");
    model.addAnnotation(square);
    settle();
    EXPECT_EQ(row->contextID(), square.id.toString(QUuid::WithoutBraces));
    NativeToolbarSlider* stroke = slider(QStringLiteral("stroke-slider"));
    ASSERT_NE(stroke, nullptr);
    // The middle of the scale follows the selected kind: 6 for the square, against 9 for the
    // arrow, although the arrow is still the active tool.
    EXPECT_EQ(stroke->configuration().centerValue, 6);
    EXPECT_EQ(stroke->value(), 14);
    // Palette tiles are identified by the hex digits of their colour, so the square's #43B86B has
    // to be the chosen tile here.
    ASSERT_NE(control<ToolbarChoiceTile>(QStringLiteral("palette-43B86B")), nullptr);
    EXPECT_TRUE(control<ToolbarChoiceTile>(QStringLiteral("palette-43B86B"))->isSelected());
    EXPECT_EQ(control(QStringLiteral("arrow-preset")), nullptr);

    // A value change in the same context updates the controls in place.
    const QPointer<ToolSettingsControls> controls = row->controls();
    model.updateSelected([](Annotation& a) { a.strokeWidth = 3; });
    // There is no settle() after the update, so the slider must already show the new value when
    // the model call returns.
    EXPECT_EQ(row->controls(), controls.data());
    EXPECT_EQ(stroke->value(), 3);

    model.setSelectedAnnotationID(std::nullopt);
    settle();
    EXPECT_EQ(row->contextID(), QStringLiteral("default-arrow"));
    // The QPointer turns null when the old controls are deleted. A raw pointer could match by
    // accident if the new controls were allocated at the same address.
    EXPECT_NE(row->controls(), controls.data());
    ASSERT_NE(slider(QStringLiteral("stroke-slider")), nullptr);
    EXPECT_EQ(slider(QStringLiteral("stroke-slider"))->value(), model.defaultArrowWidth());
    EXPECT_NE(control(QStringLiteral("arrow-preset")), nullptr);
    EXPECT_TRUE(control<ToolbarChoiceTile>(QStringLiteral("palette-F34D43"))->isSelected());
}

// Each case clicks one tile and then asks the model what changed. The table's cases with a
// selection check both sides: the annotation has the new value and the tool's default still has
// the old one.
TEST_F(ToolSettingsRowTest, AChoiceChangesTheSelectionWhenThereIsOneElseTheDefault) {
    struct Case {
        const char* what;
        AnnotationTool tool;
        // When empty, nothing is selected and the click has to reach the tool's default.
        std::optional<Annotation> selection;
        QString control;
        std::function<void(const EditorModel&)> check;
    };
    const RGBA blue = *RGBA::fromHex(u"#2B91D8");
    // Defaults outlive a cleared canvas, so each selection case comes before
    // the case that changes the same default.
    const Case cases[] = {
        {"arrow style of the selection", AnnotationTool::arrow, shape(AnnotationKind::arrow),
         QStringLiteral("arrow-preset-quadratic"),
         [](const EditorModel& m) {
             EXPECT_EQ(m.selectedAnnotation()->arrowPathStyle, ArrowPathStyle::quadratic);
             EXPECT_EQ(m.defaultArrowPathStyle(), ArrowPathStyle::straight);
         }},
        {"arrow style default", AnnotationTool::arrow, std::nullopt,
         QStringLiteral("arrow-preset-quadratic"),
         [](const EditorModel& m) {
             EXPECT_EQ(m.defaultArrowPathStyle(), ArrowPathStyle::quadratic);
         }},
        {"line pattern default", AnnotationTool::line, std::nullopt,
         QStringLiteral("linePattern-dashed"),
         [](const EditorModel& m) { EXPECT_EQ(m.defaultLinePattern(), LinePattern::dashed); }},
        {"colour of the selection", AnnotationTool::square, shape(AnnotationKind::square),
         QStringLiteral("palette-2B91D8"),
         [blue](const EditorModel& m) {
             EXPECT_EQ(m.selectedAnnotation()->color, blue);
             EXPECT_EQ(m.defaultColor(AnnotationTool::square), RGBA::coral());
         }},
        {"colour default", AnnotationTool::square, std::nullopt, QStringLiteral("palette-2B91D8"),
         [blue](const EditorModel& m) { EXPECT_EQ(m.defaultColor(AnnotationTool::square), blue); }},
        {"step colour of the selection", AnnotationTool::step,
         Annotation{.kind = AnnotationKind::step, .rect = QRectF(10, 10, 40, 40)},
         QStringLiteral("palette-2B91D8"),
         [blue](const EditorModel& m) {
             EXPECT_EQ(m.selectedAnnotation()->color, blue);
             // The case before this one turned the square tool's default blue, so finding coral
             // here also shows that the step tool keeps a default colour of its own.
             EXPECT_EQ(m.defaultColor(AnnotationTool::step), RGBA::coral());
         }},
        {"highlighter colour default", AnnotationTool::highlighter, std::nullopt,
         QStringLiteral("palette-53B7F4"),
         [](const EditorModel& m) {
             EXPECT_EQ(m.defaultColor(AnnotationTool::highlighter), *RGBA::fromHex(u"#53B7F4"));
         }},
        {"text style default", AnnotationTool::text, std::nullopt,
         QStringLiteral("text-preset-note"),
         [](const EditorModel& m) {
             EXPECT_EQ(m.defaultTextAppearance().preset, TextStylePreset::note);
         }},
        {"sticker default", AnnotationTool::sticker, std::nullopt, QStringLiteral("sticker-stop"),
         [](const EditorModel& m) {
             EXPECT_EQ(m.defaultStickerAssetID(), QStringLiteral("stop"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        model.purgeCanvas();
        model.setActiveTool(c.tool);
        if (c.selection) {
            model.addAnnotation(*c.selection);
        }
        settle();
        click(c.control);
        c.check(model);
        // The control shows the new choice without being rebuilt.
        auto* tile = control<ToolbarChoiceTile>(c.control);
        ASSERT_NE(tile, nullptr);
        EXPECT_TRUE(tile->isSelected());
    }

    // A selected sticker changes its artwork; the default stays.
    model.purgeCanvas();
    stickerWithNote(false);
    settle();
    const QString before = model.defaultStickerAssetID();
    click(QStringLiteral("sticker-stop"));
    EXPECT_EQ(model.selectedAnnotation()->sticker->assetID, QStringLiteral("stop"));
    EXPECT_EQ(model.defaultStickerAssetID(), before);
}

TEST_F(ToolSettingsRowTest, TheNewMarksOfferTheirOwnScalesAndColours) {
    // The highlighter's palette: six light inks, yellow first and chosen.
    model.setActiveTool(AnnotationTool::highlighter);
    settle();
    const auto* palette = row->controls()->findChild<ToolbarColourPalette*>();
    ASSERT_NE(palette, nullptr);
    EXPECT_EQ(palette->grid()->findChildren<ToolbarChoiceTile*>().size(), 6);
    ASSERT_NE(control<ToolbarChoiceTile>(QStringLiteral("palette-FFD84D")), nullptr);
    EXPECT_TRUE(control<ToolbarChoiceTile>(QStringLiteral("palette-FFD84D"))->isSelected());
    EXPECT_EQ(control(QStringLiteral("palette-2C1B17")), nullptr);
    NativeToolbarSlider* width = slider(QStringLiteral("highlighter-width-slider"));
    ASSERT_NE(width, nullptr);
    EXPECT_EQ(width->value(), model.defaultHighlighterWidth());

    // A selected step's size grows about its centre, as one undo step.
    model.setActiveTool(AnnotationTool::step);
    model.addAnnotation(Annotation{.kind = AnnotationKind::step, .rect = QRectF(100, 100, 40, 40)});
    settle();
    NativeToolbarSlider* size = slider(QStringLiteral("step-size-slider"));
    ASSERT_NE(size, nullptr);
    EXPECT_EQ(size->value(), 40);
    // Counted after the step has been added, so that the difference at the end comes from the drag
    // alone.
    const std::size_t steps = model.undoStack().size();
    // The press is aimed at 40, the present value, so that it lands on the knob. The move and the
    // release then take it to 60.
    QTest::mousePress(size, Qt::LeftButton, {}, knobAt(size, 40));
    QTest::mouseMove(size, knobAt(size, 60));
    QTest::mouseRelease(size, Qt::LeftButton, {}, knobAt(size, 60));
    settle();
    const QRectF grown = model.selectedAnnotation()->rect;
    // The square began at (100, 100) with sides of 40, so its centre is (120, 120). Growing to 60
    // from the top left corner would have moved the centre to (130, 130).
    EXPECT_EQ(grown.center(), QPointF(120, 120));
    EXPECT_DOUBLE_EQ(grown.width(), grown.height());
    EXPECT_GT(grown.width(), 40);
    EXPECT_EQ(model.undoStack().size(), steps + 1);
}

// The button is present as soon as the crop tool is active but stays disabled until the model has
// a crop rectangle. Applying the crop uses up the rectangle, which disables the button again, and
// the cut can be undone.
TEST_F(ToolSettingsRowTest, TheCropButtonCutsToTheRectangleOnceThereIsOne) {
    model.setActiveTool(AnnotationTool::crop);
    settle();
    // This pointer is used to the end of the test, so the button has to survive both the arrival
    // of a rectangle and the crop itself without being rebuilt.
    QWidget* crop = control(QStringLiteral("cropApply"));
    ASSERT_NE(crop, nullptr);
    EXPECT_FALSE(crop->isEnabled());
    EXPECT_EQ(crop->accessibleName(), QStringLiteral("Crop to Rectangle"));
    model.setCropSelection(QRectF(10, 20, 300, 200));
    settle();
    EXPECT_TRUE(crop->isEnabled());
    click(QStringLiteral("cropApply"));
    // The rectangle starts at (10, 20) and measures 300 by 200, and the image takes on that size,
    // not the coordinates of the far corner.
    EXPECT_EQ(model.image().size(), QSize(300, 200));
    EXPECT_FALSE(model.cropSelection().has_value());
    EXPECT_FALSE(crop->isEnabled());
    EXPECT_TRUE(model.canUndo());
}

// Makes the same drag twice. On a selected line it changes the annotation in a single undo step
// and leaves the default at 9. With nothing selected it changes the default and leaves the history
// as it was.
TEST_F(ToolSettingsRowTest, AStrokeDragIsOneUndoStepOnASelectionAndNoneOnTheDefaults) {
    for (const bool onSelection : {true, false}) {
        SCOPED_TRACE(onSelection ? "selected line" : "line defaults");
        model.purgeCanvas();
        model.setActiveTool(AnnotationTool::line);
        if (onSelection) {
            // The width equals the default line width, so the press at 9 below lands on the knob
            // in both passes.
            model.addAnnotation(shape(AnnotationKind::line, 9));
        }
        settle();
        const std::size_t steps = model.undoStack().size();
        // If the row deleted the slider during the drag, this pointer would turn null and the
        // assertions below would stop the test before it used a dead widget.
        const QPointer<NativeToolbarSlider> stroke = slider(QStringLiteral("stroke-slider"));
        ASSERT_TRUE(stroke);
        const QPointer<ToolSettingsControls> controls = row->controls();

        QTest::mousePress(stroke, Qt::LeftButton, {}, knobAt(stroke, 9));
        // Several moves change the value more than once within one press, and all of these changes
        // together have to end up as one undo step.
        for (const double v : {11, 13, 15}) {
            QTest::mouseMove(stroke, knobAt(stroke, v));
            // The model change the drag causes must not replace the slider
            // that is being dragged.
            ASSERT_TRUE(stroke);
            EXPECT_EQ(row->controls(), controls.data());
        }
        QTest::mouseRelease(stroke, Qt::LeftButton, {}, knobAt(stroke, 15));
        settle();

        ASSERT_TRUE(stroke);
        EXPECT_EQ(stroke->value(), 15);
        if (onSelection) {
            EXPECT_EQ(model.selectedAnnotation()->strokeWidth, 15);
            EXPECT_EQ(model.undoStack().size(), steps + 1);
            EXPECT_EQ(model.defaultLineWidth(), 9);
            // The line is the canvas's one annotation, so front() finds it whatever undo does to
            // the selection.
            model.undo();
            EXPECT_EQ(model.annotations().front().strokeWidth, 9);
        } else {
            EXPECT_EQ(model.defaultLineWidth(), 15);
            EXPECT_EQ(model.undoStack().size(), steps);
        }
        // Purging the canvas leaves the defaults alone, so the width is put back to the value from
        // which a pass starts.
        model.setDefaultLineWidth(9);
    }
}

// The box loses its fill and border before it is added, so both switches begin in the off state
// and the colour that appears after a click must come from the preset, not from what the
// annotation held before.
TEST_F(ToolSettingsRowTest, TextBoxOptionsAppearForBoxedStylesAndSwitchFillAndBorder) {
    struct Case {
        TextStylePreset preset;
        bool options;
        // The fill expected once the background is switched on. It is null for the plain style,
        // whose case ends before the value is used.
        const char* fill;
    };
    const Case cases[] = {
        {TextStylePreset::plain, false, nullptr},
        {TextStylePreset::callout, true, "#FFF2E0"},
        {TextStylePreset::note, true, "#F9B590"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(rawValue(c.preset).toStdString());
        model.purgeCanvas();
        Annotation box = textBox(c.preset, 36);
        box.textAppearance.fill.reset();
        box.textAppearance.border.reset();
        box.textAppearance.borderWidth = 0;
        model.addAnnotation(box);
        settle();
        // The switches are looked up by accessible name here and clicked by identifier below, so
        // both ways of finding them are exercised.
        auto* background = control<ToolbarBooleanSwitch>(QStringLiteral("Background"));
        auto* border = control<ToolbarBooleanSwitch>(QStringLiteral("Border"));
        if (!c.options) {
            EXPECT_EQ(background, nullptr);
            EXPECT_EQ(border, nullptr);
            continue;
        }
        ASSERT_NE(background, nullptr);
        ASSERT_NE(border, nullptr);
        EXPECT_FALSE(background->isOn());

        click(QStringLiteral("textBackground"));
        EXPECT_EQ(model.selectedAnnotation()->textAppearance.fill, RGBA::fromHex(QString(c.fill)));
        // The pointer dates from before the click, so the switch has to be updated in place. A
        // rebuild would leave it pointing at a deleted widget.
        EXPECT_TRUE(background->isOn());
        click(QStringLiteral("textBorder"));
        const TextAppearance appearance = model.selectedAnnotation()->textAppearance;
        EXPECT_EQ(appearance.border, TextAppearance::espresso());
        EXPECT_EQ(appearance.borderWidth, 3); // 36 / 12
        EXPECT_TRUE(border->isOn());

        click(QStringLiteral("textBackground"));
        EXPECT_FALSE(model.selectedAnnotation()->textAppearance.fill.has_value());
        EXPECT_FALSE(background->isOn());
    }

    // Without a selection the switches edit the default appearance.
    model.purgeCanvas();
    model.setActiveTool(AnnotationTool::text);
    model.applyTextStyle(TextStylePreset::note);
    settle();
    // The note style brings a fill of its own, so the first click takes it away and the second
    // brings back the preset's colour.
    click(QStringLiteral("textBackground"));
    EXPECT_FALSE(model.defaultTextAppearance().fill.has_value());
    click(QStringLiteral("textBackground"));
    EXPECT_EQ(model.defaultTextAppearance().fill, RGBA::fromHex(u"#F9B590"));
}

// The control shows the note's font size multiplied by the canvas display scale, and the middle of
// its scale moves along: 40 at a display scale of 2 and 20 at 1. A font size of 20 would therefore
// read as 40 and then as 20, at the centre both times.
TEST_F(ToolSettingsRowTest, TheStickerNoteSizeIsInViewPoints) {
    model.setCanvasDisplayScale(2);
    const Annotation sticker = stickerWithNote(true);
    settle();
    NativeToolbarSlider* sizeSlider = slider(QStringLiteral("slider-message-size"));
    ASSERT_NE(sizeSlider, nullptr);
    // The slider sits inside the numeric control that holds the value and centre being checked.
    // The cast gives nullptr if the parent is of another type, and the assertion then ends the
    // test.
    auto* size = qobject_cast<ToolbarNumericControl*>(sizeSlider->parentWidget());
    ASSERT_NE(size, nullptr);
    EXPECT_EQ(size->value(), sticker.sticker->fontSize * 2);
    EXPECT_EQ(size->centerValue(), 40);

    model.setCanvasDisplayScale(1);
    // Read straight after the scale changes and through the earlier pointer, so the existing
    // control has to follow at once, without a rebuild or a turn of the event loop.
    EXPECT_EQ(size->value(), sticker.sticker->fontSize);
    EXPECT_EQ(size->centerValue(), 20);

    // Hiding the note takes its controls away.
    model.toggleSelectedStickerTextBox(false);
    settle();
    EXPECT_EQ(shownControls(), (Names{"stickerPicker"}));
}

// A target is tied to the id of one annotation. Here that annotation loses the selection to a
// second one before the edit begins, and from then on the target reports no annotation and its
// edit goes nowhere.
TEST(ToolSettingsTargetTest, AStaleTargetEditsNothing) {
    test::TestTelemetry telemetry;
    EditorModel model{test::fakeServices(std::make_shared<test::FakePrompts>(), telemetry)};
    // Both squares start with a width of 4, so an edit that reached either of them would show up
    // as 20.
    const Annotation first = shape(AnnotationKind::square, 4);
    const Annotation second = shape(AnnotationKind::square, 4);
    model.addAnnotation(first);
    const ToolSettingsTarget target(&model, first.id);
    model.addAnnotation(second); // now the second one is selected

    const std::size_t steps = model.undoStack().size();
    target.begin();
    target.update([](Annotation& a) { a.strokeWidth = 20; });
    target.end();
    EXPECT_EQ(model.annotations()[0].strokeWidth, 4);
    EXPECT_EQ(model.annotations()[1].strokeWidth, 4);
    // A begin and end pair in which nothing was edited must not leave an empty step in the history
    // either.
    EXPECT_EQ(model.undoStack().size(), steps);
    EXPECT_FALSE(target.annotation().has_value());
}

// --- Actions ---------------------------------------------------------------------

// The darkest grey of `button` drawn over white.
int darkestGrey(QWidget* button) {
    QImage image(button->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    button->render(&image);
    // Starts from the lightest grey, so an image without pixels gives 255.
    int darkest = 255;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            darkest = std::min(darkest, qGray(image.pixel(x, y)));
        }
    }
    return darkest;
}

// The checks come right after each change to the model, with no settle() between, so the buttons
// must follow the history at once. Ink is measured once in each state, since contentOpacity alone
// would not show that the symbol is really drawn fainter.
TEST_F(ToolSettingsRowTest, UndoAndRedoFollowTheHistoryAndAreHalfTransparentWhenDisabled) {
    ToolbarActionButton* undo = row->undoButton();
    ToolbarActionButton* redo = row->redoButton();
    EXPECT_EQ(undo->accessibleName(), QStringLiteral("Undo"));
    EXPECT_EQ(undo->toolTip(), QString::fromUtf8("Undo \u00B7 Ctrl+Z"));
    EXPECT_EQ(redo->toolTip(), QString::fromUtf8("Redo \u00B7 Shift+Ctrl+Z"));

    // A fresh canvas has nothing to undo.
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_FALSE(redo->isEnabled());
    EXPECT_EQ(undo->contentOpacity(), 0.5);
    const int disabledInk = darkestGrey(undo);

    model.addAnnotation(shape(AnnotationKind::square));
    EXPECT_TRUE(undo->isEnabled());
    EXPECT_EQ(undo->contentOpacity(), 1);
    const int enabledInk = darkestGrey(undo);
    // The symbol is drawn at half strength while disabled.
    EXPECT_LT(enabledInk, 100);
    // Ink of grey g at half opacity over white comes out near 127 + g / 2. With g at 20, for
    // example, the enabled button reads 20 and the disabled one about 137, which puts them on
    // either side of the two limits.
    EXPECT_GT(disabledInk, 130);

    // Adding the square was the single step in the history, so undoing it leaves nothing more to
    // undo and one step to redo.
    QTest::mouseClick(undo, Qt::LeftButton, {}, undo->rect().center());
    EXPECT_TRUE(model.annotations().empty());
    EXPECT_TRUE(redo->isEnabled());
    EXPECT_FALSE(undo->isEnabled());
    // A click leaves the keyboard focus where it was.
    EXPECT_FALSE(undo->hasFocus());

    QTest::mouseClick(redo, Qt::LeftButton, {}, redo->rect().center());
    EXPECT_EQ(model.annotations().size(), 1u);
}

// Turns motion back on to see the looks pass through values in between. Right after an event the
// drawn value is still below its target, and spinUntil then waits for it to arrive.
TEST_F(ToolSettingsRowTest, ActionButtonsTakeFocusByKeyboardAndEaseTheirLooks) {
    model.addAnnotation(shape(AnnotationKind::square));
    row->setReduceMotion(false);
    ToolbarActionButton* redo = row->redoButton();
    ClearCanvasButton* clear = row->clearCanvasButton();
    // Undoing the square gives redo a step to repeat. Without one the button would be disabled and
    // could not take the focus.
    model.undo();

    redo->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(redo->hasFocus());
    EXPECT_TRUE(test::spinUntil([&] { return redo->drawnFocusCircle() == 1; }, 2000));
    EXPECT_TRUE(test::spinUntil(
        [&] {
            return redo->drawnSurface() == ToolbarActionSurface{0, 0.10};
        },
        2000));

    // The rule between redo and clear canvas is skipped.
    QTest::keyClick(redo, Qt::Key_Tab);
    ASSERT_TRUE(clear->hasFocus());
    EXPECT_LT(clear->drawnFocusCircle(), 1);
    EXPECT_TRUE(test::spinUntil([&] { return clear->drawnFocusCircle() == 1; }, 2000));
    // Space acts on the focused button as a click does, so one press arms it and does not clear
    // the canvas.
    QTest::keyClick(clear, Qt::Key_Space);
    EXPECT_EQ(clear->state(), ClearCanvasIconState::armed);

    // Hover washes the button, easing in.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), redo->mapToGlobal(QPointF(5, 5)));
    // The event is sent by hand, so the result does not hang on where the real pointer happens to
    // be.
    QApplication::sendEvent(redo, &enter);
    // 0.055 is the value waited for next. Being below it now shows that the wash does not jump to
    // its end.
    EXPECT_LT(redo->drawnSurface().textOpacity, 0.055);
    // The focus has moved on to the clear button, so the second part, 0.10 while redo was focused,
    // has to fall back to 0 as the first part settles at 0.055.
    EXPECT_TRUE(test::spinUntil(
        [&] {
            return redo->drawnSurface() == ToolbarActionSurface{0.055, 0};
        },
        2000));
}

// A row between two buttons in a shown window, as the editor window places
// it between the tool bar and the canvas.
class ToolSettingsRowFocusTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* column = new QVBoxLayout(&window);
        // Qt's default Tab order follows the order in which widgets are created, not their places
        // in the layout. The three are therefore created in the order in which Tab should reach
        // them.
        before = new QPushButton(QStringLiteral("Before"), &window);
        before->setObjectName(QStringLiteral("before"));
        row = new ToolSettingsRow(&model, &window);
        after = new QPushButton(QStringLiteral("After"), &window);
        after->setObjectName(QStringLiteral("after"));
        column->addWidget(before);
        column->addWidget(row);
        column->addWidget(after);
        window.resize(1200, 200);
        window.show();
        QApplication::setActiveWindow(&window);
    }

    // Named by identifier or accessible name, as assistive technology reads them.
    static std::string name(const QWidget* widget) {
        // Gives a lost focus a name of its own, so that it shows up in a comparison instead of
        // causing a null access.
        if (widget == nullptr) {
            return "none";
        }
        return (widget->objectName().isEmpty() ? widget->accessibleName() : widget->objectName())
            .toStdString();
    }

    test::TestTelemetry telemetry;
    EditorModel model{test::fakeServices(std::make_shared<test::FakePrompts>(), telemetry)};
    QWidget window;
    QPushButton* before = nullptr;
    ToolSettingsRow* row = nullptr;
    QPushButton* after = nullptr;
};

TEST_F(ToolSettingsRowFocusTest, TabGoesThroughTheControlsThenTheActions) {
    model.addAnnotation(shape(AnnotationKind::square)); // a new context, and undo
    QApplication::processEvents();

    // Puts the focus on a widget, presses Tab once and names the widget that has the focus
    // afterwards. name() is static, so the lambda needs no capture.
    auto tabFrom = [](QWidget* from) {
        from->setFocus(Qt::TabFocusReason);
        QTest::keyClick(from, Qt::Key_Tab);
        return name(QApplication::focusWidget());
    };
    EXPECT_EQ(tabFrom(before), "stroke-slider");
    // The stop after this tile is undo, which can take the focus because adding the square gave it
    // a step.
    EXPECT_EQ(tabFrom(row->controls()->findChild<QWidget*>(QStringLiteral("palette-E77C61"))),
              "undo");
    EXPECT_EQ(tabFrom(row->clearCanvasButton()), "after");
}

// Rebuilding the row for another tool must put its controls into the
// window's Tab chain in place: a full cycle in either direction comes back
// to where it started, passing the widgets before and after the row.
TEST_F(ToolSettingsRowFocusTest, ATabCycleReturnsToItsStartForEveryToolsRow) {
    model.addAnnotation(shape(AnnotationKind::square)); // undo takes focus too
    QApplication::processEvents();

    // The widgets one Tab (or Shift+Tab) after another, from `before` back to it.
    auto cycle = [this](bool forward) {
        Names visited;
        before->setFocus(Qt::TabFocusReason);
        // The walk ends when it is back at the start or when no widget has the focus, and the last
        // name tells which. The limit turns a chain that never returns into a failed check on that
        // last name instead of an endless loop.
        for (int i = 0; i < 100; ++i) {
            QWidget* from = QApplication::focusWidget();
            // Qt delivers Shift+Tab as a key of its own, Key_Backtab, with the shift modifier
            // still set. The key is sent to the widget that has the focus now, so each round moves
            // on by one stop.
            QTest::keyClick(from, forward ? Qt::Key_Tab : Qt::Key_Backtab,
                            forward ? Qt::NoModifier : Qt::ShiftModifier);
            QWidget* focused = QApplication::focusWidget();
            if (focused == before || focused == nullptr) {
                visited.push_back(name(focused));
                return visited;
            }
            visited.push_back(name(focused));
        }
        return visited;
    };

    // Every tool twice, so each row is also built after every other one.
    const auto& tools = EnumValues<AnnotationTool>::entries;
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& [tool, raw] : tools) {
            SCOPED_TRACE(std::string(raw) + " pass " + std::to_string(pass));
            // The square added above is selected, and a selection decides the row's controls. It
            // has to be cleared for the tool to decide them.
            model.setSelectedAnnotationID(std::nullopt);
            model.setActiveTool(tool);
            QApplication::processEvents();
            const Names forward = cycle(true);
            ASSERT_FALSE(forward.empty());
            EXPECT_EQ(forward.back(), "before");
            // Redo is not listed, because nothing has been undone and the disabled button is no
            // Tab stop.
            for (const char* expected : {"undo", "clearCanvas", "after"}) {
                EXPECT_NE(std::find(forward.begin(), forward.end(), expected), forward.end())
                    << expected;
            }
            // Not const, as it is rearranged below. A ring walked forwards as a, b, before is
            // walked backwards as b, a, before: dropping the closing name, reversing the rest and
            // adding the name again gives the forward list.
            Names backward = cycle(false);
            ASSERT_FALSE(backward.empty());
            EXPECT_EQ(backward.back(), "before");
            // Shift+Tab walks the same ring the other way.
            backward.pop_back();
            std::reverse(backward.begin(), backward.end());
            backward.push_back("before");
            EXPECT_EQ(backward, forward);
        }
    }
}

// Takes the button through its three states. The first click arms it, a second click while it is
// armed clears the canvas and completes it, and both states fall back to idle by themselves when
// their quiet period runs out.
TEST_F(ToolSettingsRowTest, ClearCanvasNeedsASecondClickWithinTheQuietPeriod) {
    ClearCanvasButton* clear = row->clearCanvasButton();
    // These are the button's built-in periods, so they have to be read before setQuietPeriods
    // replaces them.
    EXPECT_EQ(clear->quietPeriod(ClearCanvasIconState::armed), 2500ms);
    EXPECT_EQ(clear->quietPeriod(ClearCanvasIconState::completed), 2000ms);
    // Shorter periods keep the waits for idle brief. They also mean that a click meant for an
    // armed or completed button has to come within 300 ms of the click that led to that state.
    clear->setQuietPeriods(300ms, 300ms);
    model.addAnnotation(shape(AnnotationKind::circle));
    auto clickClear = [&] { QTest::mouseClick(clear, Qt::LeftButton, {}, clear->rect().center()); };

    // Armed, then back to idle without clearing.
    clickClear();
    EXPECT_EQ(clear->state(), ClearCanvasIconState::armed);
    EXPECT_EQ(clear->accessibleName(), QStringLiteral("Clear canvas, click again to confirm"));
    EXPECT_EQ(clear->hintBubble()->text(), QStringLiteral("Click again to clear canvas"));
    EXPECT_TRUE(clear->hintBubble()->isVisible());
    EXPECT_TRUE(test::spinUntil([&] { return clear->state() == ClearCanvasIconState::idle; }));
    EXPECT_EQ(clear->accessibleName(), QStringLiteral("Clear canvas"));
    // Running out of time disarms the button without touching the canvas.
    EXPECT_EQ(model.annotations().size(), 1u);

    // Two clicks clear the canvas and say so.
    clickClear();
    clickClear();
    EXPECT_TRUE(model.annotations().empty());
    EXPECT_EQ(clear->state(), ClearCanvasIconState::completed);
    EXPECT_EQ(clear->accessibleName(), QStringLiteral("Canvas cleared"));
    EXPECT_EQ(clear->hintBubble()->text(), QStringLiteral("Canvas cleared"));
    // The icon keeps a state of its own, which has to move along with the button's.
    EXPECT_EQ(clear->icon()->state(), ClearCanvasIconState::completed);

    // A third click while it burns does nothing, also to a new annotation.
    model.addAnnotation(shape(AnnotationKind::circle));
    clickClear();
    EXPECT_EQ(model.annotations().size(), 1u);
    EXPECT_EQ(clear->state(), ClearCanvasIconState::completed);
    EXPECT_TRUE(test::spinUntil([&] { return clear->state() == ClearCanvasIconState::idle; }));
    // The ignored click must not be made up for later, when the button is idle again.
    EXPECT_EQ(model.annotations().size(), 1u);
    // Once idle and without the pointer over it, the hint goes.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(clear, &leave);
    EXPECT_TRUE(test::spinUntil([&] { return !clear->hintBubble()->isVisible(); }));
}

// Leaves the quiet period at its built-in length, unlike the test before it, so it waits for the
// full time on a real clock.
TEST_F(ToolSettingsRowTest, AnArmedClearCanvasDisarmsAfterTwoAndAHalfSeconds) {
    ClearCanvasButton* clear = row->clearCanvasButton();
    model.addAnnotation(shape(AnnotationKind::circle));
    QElapsedTimer clock;
    QTest::mouseClick(clear, Qt::LeftButton, {}, clear->rect().center());
    clock.start();
    ASSERT_EQ(clear->state(), ClearCanvasIconState::armed);
    // No limit is passed to spinUntil here, so its default has to be longer than the quiet period.
    EXPECT_TRUE(test::spinUntil([&] { return clear->state() == ClearCanvasIconState::idle; }));
    // There is no upper bound, as a timer may fire late on a busy machine.
    EXPECT_GE(clock.elapsed(), 2500);
    EXPECT_EQ(model.annotations().size(), 1u);
}

// The hint and the bin's icon are children of the row and not of the button, which lets them reach
// beyond the button's edges. The test checks where each of them ends up, and that the hint comes
// and goes with the pointer while the button is idle.
TEST_F(ToolSettingsRowTest, TheHintFloatsAboveTheBinInsideTheRow) {
    ClearCanvasButton* clear = row->clearCanvasButton();
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), clear->mapToGlobal(QPointF(5, 5)));
    QApplication::sendEvent(clear, &enter);
    ClearCanvasHintBubble* hint = clear->hintBubble();
    ASSERT_TRUE(hint->isVisible());
    EXPECT_EQ(hint->text(), QStringLiteral("Double click to clear canvas"));
    EXPECT_EQ(hint->parentWidget(), row);
    // Maps the button into the row's coordinates, the ones in which the geometry of the hint and
    // the icon is given.
    const QRect button(clear->mapTo(row, QPoint(0, 0)), clear->size());
    // QRect::center works in whole pixels, so a height with an even number of pixels has no exact
    // middle. One pixel of slack allows for that.
    EXPECT_NEAR(hint->geometry().center().y(), button.center().y() - 34, 1);
    // The bin is the last thing in the row: the bubble, wider than the
    // button, stays inside the row instead of being cut off.
    EXPECT_GT(hint->width(), button.width());
    // QRect::right is x + width - 1, so in a row 1200 wide the last column is 1199, and the bubble
    // has to end at least edgeMargin before it.
    EXPECT_LE(hint->geometry().right(), row->width() - 1 - ClearCanvasHintBubble::edgeMargin);
    EXPECT_TRUE(row->rect().contains(hint->geometry()));
    // The bin rides 4 above its button, in the row, so nothing cuts its lid.
    EXPECT_EQ(clear->icon()->parentWidget(), row);
    EXPECT_EQ(clear->icon()->geometry(), button.translated(0, -4));

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(clear, &leave);
    // Checked directly after the event, so an idle button has to hide its hint without waiting for
    // a timer.
    EXPECT_FALSE(hint->isVisible());
}

} // namespace
} // namespace quibbet
