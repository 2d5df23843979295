/*
 * Checks how EditorModel divides style choices between the selected annotation and the defaults,
 * and what each choice adds to the undo stack and to telemetry. Tests select something or nothing,
 * apply a colour, pattern, preset or size, then compare the selection, the defaults, the step
 * count and the reported preference changes. Begin and end calls gather many small changes into
 * one step, and cancel restores the starting values. Models built inside a test share the
 * fixture's telemetry, so their reports land in the same list.
 */
#include "fake_editor_services.h"

#include "editor/editor_model.h"
#include "geometry/annotation_geometry.h"
#include "geometry/text_annotation_layout.h"
#include "telemetry/telemetry_clock.h"

#include <gtest/gtest.h>

namespace quibbet {
namespace {

// One reported preference change in a form that compares as a whole. The strings hold the values
// as telemetry spells them, and the two flags say whether the old and the new value are factory
// defaults.
struct Preference {
    std::string kind;
    std::string property;
    std::string context;
    std::string from;
    std::string to;
    bool fromFactoryDefault;
    bool toFactoryDefault;
    friend bool operator==(const Preference&, const Preference&) = default;
};

// GoogleTest finds this by argument-dependent lookup, so a failed comparison prints the fields and
// not raw bytes.
void PrintTo(const Preference& p, std::ostream* os) {
    *os << p.kind << ' ' << p.property << ' ' << p.context << ' ' << p.from << "->" << p.to << ' '
        << p.fromFactoryDefault << p.toFactoryDefault;
}

// A missing attribute becomes "<absent>", so a comparison fails with a readable reason. The
// attribute must hold a string, since std::get throws for another type.
std::string text(const TelemetryRecord& record, TelemetryAttribute key) {
    const TelemetryValue* value = test::attribute(record, key);
    return value != nullptr ? std::get<std::string>(value->payload()) : "<absent>";
}

// A missing attribute reads as false, just like one that holds false.
bool flag(const TelemetryRecord& record, TelemetryAttribute key) {
    const TelemetryValue* value = test::attribute(record, key);
    return value != nullptr && std::get<bool>(value->payload());
}

class EditorModelStyleTest : public ::testing::Test {
protected:
    test::TestTelemetry telemetry;
    std::shared_ptr<test::FakePrompts> prompts = std::make_shared<test::FakePrompts>();
    EditorModel model{test::fakeServices(prompts, telemetry)};

    // Rebuilds the list from the sink on each call, checking the schema number of each record on
    // the way. Nothing is removed, so a later call returns the earlier changes as well.
    std::vector<Preference> preferences() {
        std::vector<Preference> reported;
        for (const auto& r : telemetry.sink->records(TelemetryEvent::annotationPreferenceChanged)) {
            EXPECT_EQ(*test::attribute(r, TelemetryAttribute::preferenceSchema),
                      TelemetryValue::integer(1));
            reported.push_back({text(r, TelemetryAttribute::annotationKind),
                                text(r, TelemetryAttribute::preferenceProperty),
                                text(r, TelemetryAttribute::preferenceContext),
                                text(r, TelemetryAttribute::preferenceFrom),
                                text(r, TelemetryAttribute::preferenceTo),
                                flag(r, TelemetryAttribute::fromFactoryDefault),
                                flag(r, TelemetryAttribute::toFactoryDefault)});
        }
        return reported;
    }

    // Relies on addAnnotation selecting what it adds. Tests that count steps read the stack after
    // this call, so the adding stays out of their count.
    Annotation select(Annotation annotation) {
        model.addAnnotation(annotation);
        return annotation;
    }

    // The font size is left at its default of 60; in a box 100 high that leaves too little room
    // for a padded style.
    Annotation textBox() {
        return Annotation{.kind = AnnotationKind::text,
                          .rect = QRectF(0, 0, 300, 100),
                          .text = QStringLiteral("Hello")};
    }

    Annotation arrow(RGBA colour = RGBA::coral()) {
        return Annotation{.kind = AnnotationKind::arrow,
                          .start = QPointF(10, 10),
                          .end = QPointF(200, 120),
                          .color = colour};
    }
};

TEST_F(EditorModelStyleTest, ColourChoicesChangeTheSelectionOrTheDefaultAndReportRealChanges) {
    model.chooseAnnotationColour(RGBA::coral(), AnnotationTool::arrow);
    // Coral again, this time parsed from hex. The default takes the parsed value, yet nothing is
    // reported because the choice is still coral.
    const RGBA parsedCoral = *RGBA::fromHex(u"#F34D43");
    model.chooseAnnotationColour(parsedCoral, AnnotationTool::arrow);
    EXPECT_EQ(model.defaultColor(AnnotationTool::arrow), parsedCoral);
    // A colour choice with these tools gives no report, and the blur default, for one, stays
    // coral.
    for (AnnotationTool tool :
         {AnnotationTool::select, AnnotationTool::blur, AnnotationTool::sticker}) {
        model.chooseAnnotationColour(*RGBA::fromHex(u"#2B91D8"), tool);
    }
    EXPECT_EQ(model.defaultColor(AnnotationTool::blur), RGBA::coral());
    EXPECT_TRUE(preferences().empty());

    select(arrow());
    const RGBA blue = *RGBA::fromHex(u"#2B91D8");
    model.chooseAnnotationColour(blue, AnnotationTool::line); // another kind: the default
    EXPECT_EQ(model.defaultColor(AnnotationTool::line), blue);
    EXPECT_EQ(model.selectedAnnotation()->color, RGBA::coral());

    const auto steps = model.undoStack().size();
    model.chooseAnnotationColour(blue, AnnotationTool::arrow); // the selection only
    EXPECT_EQ(model.selectedAnnotation()->color, blue);
    EXPECT_EQ(model.defaultColor(AnnotationTool::arrow), parsedCoral);
    EXPECT_EQ(model.undoStack().size(), steps + 1);

    // Comparing the whole list also shows that the choices further up reported nothing. The
    // entries follow the order of the calls.
    EXPECT_EQ(preferences(),
              (std::vector<Preference>{
                  {"line", "colour", "defaults", "collar_coral", "blue", true, false},
                  {"arrow", "colour", "selection", "collar_coral", "blue", true, false}}));
}

TEST_F(EditorModelStyleTest, LinePatternCanReportTwoEventsOrOne) {
    select(Annotation{.kind = AnnotationKind::line,
                      .start = QPointF(0, 0),
                      .end = QPointF(90, 0),
                      .linePattern = LinePattern::dashed});
    // The selection goes from dashed to dotted but the default from solid to dotted. The old
    // values differ, so one event cannot describe both and two are sent.
    model.chooseLinePattern(LinePattern::dotted);
    EXPECT_EQ(model.selectedAnnotation()->linePattern, LinePattern::dotted);
    EXPECT_EQ(model.defaultLinePattern(), LinePattern::dotted);
    EXPECT_EQ(preferences(),
              (std::vector<Preference>{
                  {"line", "line_pattern", "selection", "dashed", "dotted", false, false},
                  {"line", "line_pattern", "defaults", "solid", "dotted", true, false}}));

    // A new model has its own defaults, untouched by the choice above. Its line and its default
    // both start solid, so one event with a joint context covers the change to dashed.
    EditorModel other{test::fakeServices(prompts, telemetry)};
    other.addAnnotation(
        Annotation{.kind = AnnotationKind::line, .start = QPointF(0, 0), .end = QPointF(90, 0)});
    other.chooseLinePattern(LinePattern::dashed);
    EXPECT_EQ(preferences().back(), (Preference{"line", "line_pattern", "selection_and_defaults",
                                                "solid", "dashed", true, false}));
    // Two events from the first model and one from the second, all in the shared sink.
    EXPECT_EQ(preferences().size(), 3u);
}

TEST_F(EditorModelStyleTest, ArrowStyleResetsHeadAndColourAndKeepsABend) {
    select(arrow(*RGBA::fromHex(u"#2B91D8")));
    // The arrow is straight already, so only its blue colour goes back to coral. That reset comes
    // with the style and is not reported as a colour choice.
    model.applyArrowStyle(ArrowPathStyle::straight);
    EXPECT_EQ(model.selectedAnnotation()->color, RGBA::coral());
    EXPECT_EQ(model.selectedAnnotation()->arrowHeadStyle, ArrowHeadStyle::filled);
    EXPECT_TRUE(preferences().empty());

    // The path really changes here, so the style brings its own head and colour, and the missing
    // control point is worked out from the two ends.
    model.applyArrowStyle(ArrowPathStyle::quadratic);
    const Annotation curved = *model.selectedAnnotation();
    EXPECT_EQ(curved.arrowHeadStyle, ArrowHeadStyle::open);
    EXPECT_EQ(curved.color, TextAppearance::espresso());
    ASSERT_TRUE(curved.arrowControlPoint.has_value());
    EXPECT_EQ(*curved.arrowControlPoint,
              AnnotationGeometry::initialControl(curved.start, curved.end));

    auto list = model.annotations();
    // A bend of the test's own. Applying quadratic to a curve must keep (5, 500) and not compute
    // the initial point again.
    list.back().arrowControlPoint = QPointF(5, 500);
    model.setAnnotations(list);
    model.applyArrowStyle(ArrowPathStyle::quadratic);
    EXPECT_EQ(*model.selectedAnnotation()->arrowControlPoint, QPointF(5, 500));
    // The style calls so far went to the selected arrow, so the default is still straight.
    EXPECT_EQ(model.defaultArrowPathStyle(), ArrowPathStyle::straight);

    model.setSelectedAnnotationID(std::nullopt);
    model.applyArrowStyle(ArrowPathStyle::quadratic);
    EXPECT_EQ(model.defaultArrowPathStyle(), ArrowPathStyle::quadratic);
    EXPECT_EQ(model.defaultColor(AnnotationTool::arrow), TextAppearance::espresso());
    // Four style calls give two events: the first and the third found the path style already in
    // place.
    EXPECT_EQ(preferences(),
              (std::vector<Preference>{
                  {"arrow", "arrow_preset", "selection", "straight", "quadratic", true, false},
                  {"arrow", "arrow_preset", "defaults", "straight", "quadratic", true, false}}));
}

TEST_F(EditorModelStyleTest, TextStyleWithNothingSelectedChangesTheDefaults) {
    model.applyTextStyle(TextStylePreset::callout);
    EXPECT_EQ(model.defaultColor(AnnotationTool::text).hexString(), QStringLiteral("#2C1B17"));
    // Nothing is selected, so the default appearance takes the preset, measured for the default
    // font size of 60.
    EXPECT_EQ(model.defaultTextAppearance(),
              TextAppearance::fromPreset(TextStylePreset::callout, 60));
    EXPECT_EQ(preferences(), (std::vector<Preference>{{"text", "text_preset", "defaults", "plain",
                                                       "callout", true, false}}));
}

TEST_F(EditorModelStyleTest, TextStyleOfASelectedBoxRestylesAndRefitsItAndLeavesTheDefaults) {
    const Annotation box = select(textBox());
    const auto steps = model.undoStack().size();
    model.applyTextStyle(TextStylePreset::callout);

    // Starts from the original box and changes only the expected fields, so comparing the whole
    // annotation would reveal a change to some other field.
    Annotation expected = box;
    expected.textAppearance = TextAppearance::fromPreset(TextStylePreset::callout, 60);
    expected.color = *RGBA::fromHex(u"#2C1B17");
    // Fitted after the appearance is set, because the preset's padding affects the height that the
    // text needs.
    expected.rect = TextAnnotationLayout::fittedRect(expected, false);
    const Annotation styled = *model.selectedAnnotation();
    EXPECT_EQ(styled, expected);
    // Padding 30 all round and a 60-pixel line do not fit in 100: the box grew.
    EXPECT_GT(styled.rect.height(), 100);
    // The box grows downwards only: its top left corner and its width of 300 stay.
    EXPECT_EQ(styled.rect.topLeft(), QPointF(0, 0));
    EXPECT_EQ(styled.rect.width(), 300);
    EXPECT_EQ(model.undoStack().size(), steps + 1);
    EXPECT_EQ(model.defaultTextAppearance(), TextAppearance::plain());
    EXPECT_EQ(model.defaultColor(AnnotationTool::text), RGBA::coral());

    model.applyTextStyle(TextStylePreset::callout); // the same style again: no step, no report
    EXPECT_EQ(model.undoStack().size(), steps + 1);
    model.applyTextStyle(TextStylePreset::plain);
    EXPECT_EQ(model.selectedAnnotation()->color, RGBA::coral());
    EXPECT_EQ(model.selectedAnnotation()->textAppearance, TextAppearance::plain());
    // The flags swap between the two entries because plain is the factory default and callout is
    // not. Repeating callout added no entry.
    EXPECT_EQ(preferences(),
              (std::vector<Preference>{
                  {"text", "text_preset", "selection", "plain", "callout", true, false},
                  {"text", "text_preset", "selection", "callout", "plain", false, true}}));
}

TEST_F(EditorModelStyleTest, TextAppearanceChangesTheSelectedBoxOrElseTheDefaults) {
    // The callback edits an appearance in place; the model picks whether that is the selected
    // box's or the default one.
    const auto border = [](TextAppearance& a) {
        a.border = RGBA::white();
        a.borderWidth = 7;
    };
    select(textBox());
    const auto steps = model.undoStack().size();
    model.updateTextAppearance(border);
    EXPECT_EQ(model.selectedAnnotation()->textAppearance.border, RGBA::white());
    EXPECT_EQ(model.selectedAnnotation()->textAppearance.borderWidth, 7);
    EXPECT_EQ(model.undoStack().size(), steps + 1);
    EXPECT_EQ(model.defaultTextAppearance(), TextAppearance::plain());

    // With no text box selected (nothing, or another kind) the defaults change,
    // without history or report.
    for (const bool arrowSelected : {false, true}) {
        SCOPED_TRACE(arrowSelected ? "arrow selected" : "nothing selected");
        // A new model for each round, or the defaults set in the first would already meet the
        // checks of the second.
        EditorModel fresh{test::fakeServices(prompts, telemetry)};
        if (arrowSelected)
            fresh.addAnnotation(arrow());
        // Empty in the first round and the arrow in the second; comparing optionals covers both.
        const std::optional<Annotation> before = fresh.selectedAnnotation();
        const auto history = fresh.undoStack().size();
        fresh.updateTextAppearance(border);
        EXPECT_EQ(fresh.defaultTextAppearance().border, RGBA::white());
        EXPECT_EQ(fresh.defaultTextAppearance().borderWidth, 7);
        EXPECT_EQ(fresh.undoStack().size(), history);
        EXPECT_EQ(fresh.selectedAnnotation(), before);
    }
    // The sink is shared, so this covers the selected box and both fresh models.
    EXPECT_TRUE(preferences().empty());
}

TEST_F(EditorModelStyleTest, FontSizesAreClampedToTheLowerLimitToo) {
    select(textBox());
    // 5 is raised to the lower limit of 12 on the selected box; further down, -40 ends at the same
    // limit on the default.
    model.setTextFontSize(5);
    EXPECT_EQ(model.selectedAnnotation()->fontSize, 12);
    model.setSelectedAnnotationID(std::nullopt);
    model.setTextFontSize(-40);
    EXPECT_EQ(model.defaultFontSize(), 12);
}

TEST_F(EditorModelStyleTest, DefaultFontSizeChangesWithoutAnOpenAdjustment) {
    // The preset is applied first because its padding makes it visible that the appearance scales
    // with the font size.
    model.applyTextStyle(TextStylePreset::callout);
    const TextAppearance before = model.defaultTextAppearance();
    model.setTextFontSize(90);
    EXPECT_EQ(model.defaultFontSize(), 90);
    EXPECT_EQ(model.defaultTextAppearance(),
              TextAnnotationLayout::resizedAppearance(before, 60, 90));
    // Padding 30 at size 60 scales to 45 at 90.
    EXPECT_EQ(model.defaultTextAppearance().padding, QSizeF(45, 45));
    // Defaults are not part of the document, so changing them leaves both the history and the
    // unsaved flag alone.
    EXPECT_TRUE(model.undoStack().empty());
    EXPECT_FALSE(model.hasUnsavedChanges());
}

TEST_F(EditorModelStyleTest, SizeAdjustmentWithAnotherKindSelectedOpensNothing) {
    select(arrow());
    const auto steps = model.undoStack().size();
    model.beginTextSizeAdjustment();
    // The selected arrow has no text to resize, and the size does not fall through to the defaults
    // either, which stay at 60.
    model.setTextFontSize(90);
    EXPECT_EQ(model.defaultFontSize(), 60);
    // No appearance transaction is open: a width change is its own step at once.
    model.updateSelected([](Annotation& a) { a.strokeWidth = 20; });
    EXPECT_EQ(model.undoStack().size(), steps + 1);
    // Cancelling finds nothing open, so the width of 20 and its step both survive.
    model.cancelTextSizeAdjustment();
    EXPECT_EQ(model.selectedAnnotation()->strokeWidth, 20);
    EXPECT_EQ(model.undoStack().size(), steps + 1);
}

TEST_F(EditorModelStyleTest, EndingADefaultSizeAdjustmentKeepsTheNewDefaults) {
    model.applyTextStyle(TextStylePreset::note);
    const TextAppearance before = model.defaultTextAppearance();
    model.beginTextSizeAdjustment();
    model.setTextFontSize(30);
    // Ending accepts the new size and gives up the way back, so the cancel that follows must not
    // restore 60.
    model.endTextSizeAdjustment();
    model.cancelTextSizeAdjustment(); // nothing open any more: nothing to undo
    EXPECT_EQ(model.defaultFontSize(), 30);
    EXPECT_EQ(model.defaultTextAppearance(),
              TextAnnotationLayout::resizedAppearance(before, 60, 30));
    EXPECT_TRUE(model.undoStack().empty());
}

TEST_F(EditorModelStyleTest, ActivatingTheActiveToolStillClearsTheSelectionAndReports) {
    select(arrow());
    model.activateTool(AnnotationTool::arrow, telemetryUptime());
    EXPECT_FALSE(model.selectedAnnotationID().has_value());
    // The start is put half a second back, so the recorded duration must reach at least 500
    // milliseconds.
    model.activateTool(AnnotationTool::blur, telemetryUptime() - 0.5);
    EXPECT_EQ(model.activeTool(), AnnotationTool::blur);
    const auto actions = telemetry.sink->records(TelemetryEvent::toolAction);
    // Both calls report, each with its own record.
    ASSERT_EQ(actions.size(), 2u);
    EXPECT_EQ(text(actions[1], TelemetryAttribute::tool), "blur");
    // Activating a tool clears the selection but keeps the arrow itself, so one annotation is
    // still counted.
    EXPECT_EQ(*test::attribute(actions[1], TelemetryAttribute::annotationCount),
              TelemetryValue::integer(1));
    // A lower bound and not an exact value, since some time also passes before the model reads the
    // clock.
    EXPECT_GE(
        std::get<double>(test::attribute(actions[1], TelemetryAttribute::duration)->payload()),
        500);
}

TEST_F(EditorModelStyleTest, FontSizeIsClampedAndIgnoresNonNumbers) {
    select(Annotation{.kind = AnnotationKind::text,
                      .rect = QRectF(0, 0, 300, 100),
                      .text = QStringLiteral("Hello")});
    // 500 is above the upper limit and is lowered to 240.
    model.setTextFontSize(500);
    EXPECT_EQ(model.selectedAnnotation()->fontSize, 240);
    // NaN compares false with both limits, so plain clamping would let it through; the size must
    // stay at 240.
    model.setTextFontSize(qQNaN());
    EXPECT_EQ(model.selectedAnnotation()->fontSize, 240);
}

TEST_F(EditorModelStyleTest, CancelledDefaultSizeAdjustmentRestoresTheDefaults) {
    model.applyTextStyle(TextStylePreset::note);
    // Taken after the preset, so cancelling must return to the note style at size 60 and not to
    // the factory default.
    const TextAppearance before = model.defaultTextAppearance();
    model.beginTextSizeAdjustment();
    model.setTextFontSize(90);
    EXPECT_EQ(model.defaultFontSize(), 90);
    // Without this check, an adjustment that changed nothing would pass the test too.
    EXPECT_FALSE(model.defaultTextAppearance() == before);
    model.cancelTextSizeAdjustment();
    EXPECT_EQ(model.defaultFontSize(), 60);
    EXPECT_EQ(model.defaultTextAppearance(), before);
}

TEST_F(EditorModelStyleTest, SizeAdjustmentOfTheSelectionIsOneStep) {
    select(Annotation{.kind = AnnotationKind::text,
                      .rect = QRectF(0, 0, 300, 100),
                      .text = QStringLiteral("Hello")});
    const auto steps = model.undoStack().size();
    model.beginTextSizeAdjustment();
    // The sizes reach the box one by one while the history stays still. The end call makes a
    // single step, and undo then goes from 90 straight back to 60, past 80 and 70.
    for (double size : {70.0, 80.0, 90.0}) {
        model.setTextFontSize(size);
    }
    EXPECT_EQ(model.undoStack().size(), steps);
    model.endTextSizeAdjustment();
    EXPECT_EQ(model.undoStack().size(), steps + 1);
    model.undo();
    EXPECT_EQ(model.annotations().back().fontSize, 60);
}

TEST_F(EditorModelStyleTest, AppearanceGestureIsOneStepOrNoneWhenCancelled) {
    for (bool cancel : {false, true}) {
        EditorModel fresh{test::fakeServices(prompts, telemetry)};
        const Annotation a = arrow();
        // Set without a commit, so the stack starts empty and the change does not count as
        // unsaved.
        fresh.setAnnotations({a}); // clean document
        fresh.setSelectedAnnotationID(a.id);
        fresh.beginAppearanceTransaction();
        for (double width : {10.0, 14.0, 18.0}) {
            fresh.updateSelected([&](Annotation& x) { x.strokeWidth = width; });
        }
        // The flag reacts during the gesture, while the history waits for its end.
        EXPECT_TRUE(fresh.hasUnsavedChanges());
        EXPECT_TRUE(fresh.undoStack().empty());
        if (cancel) {
            // Restores the width of 6 the arrow began with and, as nothing else has changed, the
            // clean state of the document.
            fresh.cancelAppearanceTransaction();
            EXPECT_TRUE(fresh.undoStack().empty());
            EXPECT_FALSE(fresh.hasUnsavedChanges());
            EXPECT_EQ(fresh.annotations().front().strokeWidth, 6);
        } else {
            fresh.endAppearanceTransaction();
            // Three widths make one step, so a single undo leads from 18 directly to 6.
            ASSERT_EQ(fresh.undoStack().size(), 1u);
            fresh.undo();
            EXPECT_EQ(fresh.annotations().front().strokeWidth, 6);
        }
    }
}

TEST_F(EditorModelStyleTest, DefaultStickerAcceptsOnlyCatalogueArtwork) {
    // An id that is not in the catalogue is ignored, and the default stays as it was.
    model.chooseDefaultSticker(QStringLiteral("no-such-sticker"));
    // This one is the default already, so choosing it reports nothing. The single event below
    // comes from the move to star-eyes and names happy as the old value.
    model.chooseDefaultSticker(QStringLiteral("happy"));
    EXPECT_EQ(model.defaultStickerAssetID(), QStringLiteral("happy"));
    model.chooseDefaultSticker(QStringLiteral("star-eyes"));
    EXPECT_EQ(model.defaultStickerAssetID(), QStringLiteral("star-eyes"));
    EXPECT_EQ(preferences(), (std::vector<Preference>{{"sticker", "sticker", "defaults", "happy",
                                                       "star-eyes", true, false}}));
}

} // namespace
} // namespace quibbet
