/*
 * Exercises the editing operations of EditorModel: adding annotations, placing and changing
 * stickers, deleting, and typing notes and sticker messages. Most tests place something, act on
 * the selection, and then compare the payload with the length of the undo stack, since the main
 * rule is how many steps an action records. Text edits run as begin, any number of previews, then
 * finish; previews change the document live and the finish records a single step. The fake
 * services supply the prompts and a telemetry sink whose records are checked as well. Two tests
 * swap in their own sticker catalog before building a model.
 */
#include "fake_editor_services.h"

#include "editor/editor_model.h"
#include "geometry/annotation_geometry.h"
#include "stickers/sticker_catalog.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quibbet {
namespace {

// Gives each test a fresh model. Members are destroyed in reverse order, so the model goes before
// the telemetry and prompts it was built with.
class EditorModelEditingTest : public ::testing::Test {
protected:
    test::TestTelemetry telemetry;
    std::shared_ptr<test::FakePrompts> prompts = std::make_shared<test::FakePrompts>();
    EditorModel model{test::fakeServices(prompts, telemetry)};
    // Counts how often the model asks for the message editor to be opened; SetUp connects it to
    // the model's hook.
    int messageEditRequests = 0;

    void SetUp() override {
        model.editSelectedStickerMessage = [this] { ++messageEditRequests; };
    }

    // Works in two stages, as makeSticker only builds the annotation and addPlacedAnnotation puts
    // it into the document and selects it. The tests then go on through the selection.
    Annotation placeSticker(QPointF at = QPointF(400, 400)) {
        std::optional<Annotation> sticker = model.makeSticker(at, 1);
        // Not an ASSERT, because the fatal macros return without a value and cannot be used in a
        // function that returns one.
        EXPECT_TRUE(sticker.has_value());
        model.addPlacedAnnotation(*sticker);
        return *sticker;
    }
    // Needs a selected sticker; both optionals are dereferenced without a check.
    StickerAnnotationData selectedPayload() const { return *model.selectedAnnotation()->sticker; }
};

TEST_F(EditorModelEditingTest, AddingSelectsRecordsOneStepAndIsUndoneInOne) {
    // Set only so that the test can see the edit clear it.
    model.setStatusMessage(QStringLiteral("Copied to Clipboard"));
    const int canvas = model.canvasRevision();
    const int history = model.historyRevision();
    const Annotation arrow{.kind = AnnotationKind::arrow,
                           .start = QPointF(5, 5),
                           .end = QPointF(300, 200),
                           .color = *RGBA::fromHex(u"#43B86B"),
                           .arrowPathStyle = ArrowPathStyle::quadratic};
    model.addAnnotation(arrow);
    EXPECT_EQ(model.selectedAnnotationID(), arrow.id);
    EXPECT_EQ(model.annotations().back(), arrow);
    EXPECT_GT(model.canvasRevision(), canvas);
    EXPECT_EQ(model.historyRevision(), history + 1);
    EXPECT_FALSE(model.statusMessage().has_value());

    const auto added = telemetry.sink->records(TelemetryEvent::annotationAdded);
    ASSERT_EQ(added.size(), 1u);
    // The colour is reported as a name, not as its hex value, and the counts and sizes describe
    // the document after the add.
    const std::pair<TelemetryAttribute, TelemetryValue> expected[] = {
        {TelemetryAttribute::annotationKind, TelemetryValue::string("arrow")},
        {TelemetryAttribute::preferenceSchema, TelemetryValue::integer(1)},
        {TelemetryAttribute::colour, TelemetryValue::string("green")},
        {TelemetryAttribute::arrowPreset, TelemetryValue::string("quadratic")},
        {TelemetryAttribute::annotationCount, TelemetryValue::integer(1)},
        {TelemetryAttribute::imageWidth, TelemetryValue::integer(1024)},
        {TelemetryAttribute::tool, TelemetryValue::string("arrow")},
    };
    for (const auto& [key, value] : expected) {
        // A fatal check, since the next line dereferences the pointer.
        ASSERT_NE(test::attribute(added[0], key), nullptr) << static_cast<int>(key);
        EXPECT_EQ(*test::attribute(added[0], key), value) << static_cast<int>(key);
    }
    // Only its presence is checked; the value is not compared.
    EXPECT_NE(test::attribute(added[0], TelemetryAttribute::duration), nullptr);

    model.undo();
    EXPECT_TRUE(model.annotations().empty());
}

TEST_F(EditorModelEditingTest, TelemetryAttributesFollowTheKind) {
    struct Case {
        Annotation annotation;
        TelemetryAttribute present;
        std::string value;
    };
    // Each case names the one attribute that matters for its kind. The circle sets no colour and
    // is reported with the default coral, and the sticker has no payload, so its artwork is
    // reported as "other".
    const Case cases[] = {
        {Annotation{.kind = AnnotationKind::line,
                    .start = QPointF(0, 0),
                    .end = QPointF(50, 0),
                    .linePattern = LinePattern::dotted},
         TelemetryAttribute::linePattern, "dotted"},
        {Annotation{.kind = AnnotationKind::text,
                    .rect = QRectF(0, 0, 90, 40),
                    .textAppearance = TextAppearance::fromPreset(TextStylePreset::note, 60)},
         TelemetryAttribute::textPreset, "note"},
        {Annotation{.kind = AnnotationKind::circle, .rect = QRectF(0, 0, 90, 40)},
         TelemetryAttribute::colour, "collar_coral"},
        {Annotation{.kind = AnnotationKind::sticker, .rect = QRectF(0, 0, 90, 40)},
         TelemetryAttribute::sticker, "other"},
    };
    for (const Case& c : cases) {
        model.addAnnotation(c.annotation);
        // The sink keeps the records of earlier rounds, so the newest one belongs to this
        // annotation.
        const TelemetryRecord record =
            telemetry.sink->records(TelemetryEvent::annotationAdded).back();
        ASSERT_NE(test::attribute(record, c.present), nullptr) << c.value;
        EXPECT_EQ(*test::attribute(record, c.present), TelemetryValue::string(c.value));
    }
    // A blur carries no colour attribute but does report how many blurs there are. The count is 1
    // because the annotations added above are of other kinds.
    model.addAnnotation(Annotation{.kind = AnnotationKind::blur, .rect = QRectF(0, 0, 90, 40)});
    const TelemetryRecord blur = telemetry.sink->records(TelemetryEvent::annotationAdded).back();
    EXPECT_EQ(test::attribute(blur, TelemetryAttribute::colour), nullptr);
    EXPECT_EQ(*test::attribute(blur, TelemetryAttribute::blurAnnotationCount),
              TelemetryValue::integer(1));
}

TEST_F(EditorModelEditingTest, AddingDuringANoteEditCommitsTheNoteFirst) {
    model.beginCanvasNoteEditing();
    model.previewCanvasNote(QStringLiteral("context"));
    // The running note edit becomes a step of its own before the square is added. That gives two
    // steps, and the first undo removes the square while the note text stays.
    model.addAnnotation(Annotation{.kind = AnnotationKind::square, .rect = QRectF(0, 0, 9, 9)});
    EXPECT_FALSE(model.isCanvasNoteEditing());
    EXPECT_EQ(model.undoStack().size(), 2u);
    model.undo();
    EXPECT_EQ(model.canvasNote(), QStringLiteral("context"));
    model.undo();
    EXPECT_EQ(model.canvasNote(), QString());
}

// The width is 200 divided by the view scale, kept within 24 to 20000. A scale of 0.005 would give
// 40000 and is cut to 20000; a scale of 10 would give 20 and is raised to 24.
TEST_F(EditorModelEditingTest, StickerSizeFollowsTheViewScaleWithinLimits) {
    struct Case {
        double viewScale;
        double width;
    };
    // A scale that is no scale (not finite, zero or negative) counts as 1.
    for (const Case& c :
         {Case{0.005, 20000}, Case{0.01, 20000}, Case{1, 200}, Case{10, 24}, Case{qQNaN(), 200},
          Case{qInf(), 200}, Case{-qInf(), 200}, Case{0, 200}, Case{-2, 200}}) {
        const std::optional<Annotation> sticker = model.makeSticker(QPointF(100, 50), c.viewScale);
        ASSERT_TRUE(sticker.has_value());
        const StickerAnnotationData& payload = *sticker->sticker;
        EXPECT_DOUBLE_EQ(payload.artworkFrame.width(), c.width) << c.viewScale;
        EXPECT_DOUBLE_EQ(payload.artworkFrame.center().x(), 100);
        EXPECT_DOUBLE_EQ(payload.artworkFrame.center().y(), 50);
        // Note width and font size follow the clamped width, so a 200 wide sticker gets a 480 wide
        // note and a font size of 20.
        EXPECT_DOUBLE_EQ(payload.noteWidth, 2.4 * c.width);
        EXPECT_DOUBLE_EQ(payload.fontSize, 0.1 * c.width);
        EXPECT_FALSE(payload.textBoxEnabled);
        EXPECT_EQ(payload.assetID, QStringLiteral("happy"));
        EXPECT_EQ(sticker->rect, AnnotationGeometry::paintedBounds(*sticker));
    }
    // makeSticker has not touched the document in any of these rounds.
    EXPECT_TRUE(model.annotations().empty());
}

TEST_F(EditorModelEditingTest, MissingArtworkShowsAnErrorAndPlacesNothing) {
    QTemporaryDir empty;
    // The folder has no manifest, so the catalog has nothing to load. It is declared before the
    // model because the services hold only a pointer to it.
    StickerCatalog broken(empty.path());
    EditorServices services = test::fakeServices(prompts, telemetry);
    services.stickers = &broken;
    EditorModel withoutArt(std::move(services));
    EXPECT_FALSE(withoutArt.makeSticker(QPointF(0, 0), 1).has_value());
    EXPECT_TRUE(withoutArt.showingError());
    EXPECT_EQ(withoutArt.errorMessage(), QString::fromUtf8(StickerCatalog::catalogFailureText));
}

TEST_F(EditorModelEditingTest, DeletingAStaleSelectionStillRecordsAStep) {
    model.addAnnotation(Annotation{.kind = AnnotationKind::square, .rect = QRectF(0, 0, 9, 9)});
    // A fresh id matches no annotation, so the delete removes nothing. It still records a step and
    // clears the selection, which is why the second call finds nothing to do.
    model.setSelectedAnnotationID(QUuid::createUuid());
    const auto steps = model.undoStack().size();
    model.deleteSelected();
    EXPECT_EQ(model.undoStack().size(), steps + 1);
    EXPECT_EQ(model.annotations().size(), 1u);
    EXPECT_FALSE(model.selectedAnnotationID().has_value());

    model.deleteSelected(); // nothing selected: nothing happens
    EXPECT_EQ(model.undoStack().size(), steps + 1);
}

TEST_F(EditorModelEditingTest, ShowingTheNoteIsOneStepAndOpensTheMessageEditor) {
    placeSticker();
    const auto steps = model.undoStack().size();
    // Switching the note on does three things at once: it shows the text box, grows the rect to
    // the new painted bounds, and asks for the message editor.
    model.toggleSelectedStickerTextBox(true);
    EXPECT_TRUE(selectedPayload().textBoxEnabled);
    EXPECT_EQ(messageEditRequests, 1);
    EXPECT_EQ(model.undoStack().size(), steps + 1);
    EXPECT_EQ(model.selectedAnnotation()->rect,
              AnnotationGeometry::paintedBounds(*model.selectedAnnotation()));

    // With the note already visible neither call has an effect. The position stays left even
    // though top is passed, and no second editor request is made; moving a visible note is the job
    // of setSelectedStickerNotePosition.
    model.toggleSelectedStickerTextBox(true); // already shown
    model.showSelectedStickerNote(StickerNotePosition::top);
    EXPECT_EQ(messageEditRequests, 1);
    EXPECT_EQ(selectedPayload().notePosition, StickerNotePosition::left);

    model.setSelectedStickerNotePosition(StickerNotePosition::bottom);
    EXPECT_EQ(selectedPayload().notePosition, StickerNotePosition::bottom);
    model.toggleSelectedStickerTextBox(false);
    EXPECT_FALSE(selectedPayload().textBoxEnabled);

    // Showing the note while an appearance gesture is open must still add exactly one step. The
    // count is taken after the gesture begins, so a step recorded by the beginning itself would
    // not be included.
    model.beginAppearanceTransaction();
    const auto before = model.undoStack().size();
    model.showSelectedStickerNote(StickerNotePosition::right);
    EXPECT_TRUE(selectedPayload().textBoxEnabled);
    EXPECT_EQ(selectedPayload().notePosition, StickerNotePosition::right);
    EXPECT_EQ(model.undoStack().size(), before + 1);
    EXPECT_EQ(messageEditRequests, 2);
}

TEST_F(EditorModelEditingTest, NoteFontSizeIsInCanvasPixelsWithAMinimum) {
    placeSticker();
    model.setCanvasDisplayScale(2);
    // The given size is divided by the display scale: 40 / 2 = 20. Below, 10 / 2 = 5 falls under
    // the minimum and becomes 8.
    model.updateSelectedStickerFontSize(40);
    EXPECT_EQ(selectedPayload().fontSize, 20);
    model.updateSelectedStickerFontSize(10);
    EXPECT_EQ(selectedPayload().fontSize, 8);
}

TEST_F(EditorModelEditingTest, ChangingTheArtworkKeepsTheWidthAndReportsTheChange) {
    const Annotation placed = placeSticker();
    const auto steps = model.undoStack().size();
    // Choosing the current artwork or an id the catalog does not know is ignored, with neither an
    // undo step nor a telemetry record.
    model.setSelectedStickerAsset(QStringLiteral("happy"));
    model.setSelectedStickerAsset(QStringLiteral("unknown"));
    EXPECT_EQ(model.undoStack().size(), steps);
    EXPECT_TRUE(telemetry.sink->records(TelemetryEvent::annotationPreferenceChanged).empty());

    model.setSelectedStickerAsset(QStringLiteral("stop"));
    const QRectF before = placed.sticker->artworkFrame;
    const QRectF after = selectedPayload().artworkFrame;
    // Height divided by width of the visible part of the artwork, so the new height is the kept
    // width times this ratio.
    const double ratio =
        StickerCatalog::shared().asset(QStringLiteral("stop"))->visibleAspectRatio();
    EXPECT_EQ(selectedPayload().assetID, QStringLiteral("stop"));
    EXPECT_DOUBLE_EQ(after.width(), before.width());
    EXPECT_DOUBLE_EQ(after.left(), before.left());
    EXPECT_DOUBLE_EQ(after.height(), before.width() * ratio);
    EXPECT_DOUBLE_EQ(after.center().y(), before.center().y()); // note hidden: centre kept
    EXPECT_EQ(model.undoStack().size(), steps + 1);
    const auto reported = telemetry.sink->records(TelemetryEvent::annotationPreferenceChanged);
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(*test::attribute(reported[0], TelemetryAttribute::preferenceContext),
              TelemetryValue::string("selection"));
    EXPECT_EQ(*test::attribute(reported[0], TelemetryAttribute::preferenceTo),
              TelemetryValue::string("stop"));
}

// Artwork of known shapes: "happy" shows a 10 x 10 square, "tall" a 10 x 20
// column (visible aspect ratio 2), each inside a larger transparent image.
class ArtworkFolder {
public:
    // The manifest file is a local, so it is closed and flushed when the constructor ends, before
    // a catalog reads the folder.
    ArtworkFolder() {
        writeImage("happy.png", QRect(5, 5, 10, 10));
        writeImage("tall.png", QRect(12, 3, 10, 20));
        QFile manifest(folder.filePath("manifest.json"));
        manifest.open(QIODevice::WriteOnly);
        manifest.write(R"({"stickers": [
            {"id": "happy", "name": "Happy", "accessibilityDescription": "a", "filename": "happy.png", "width": 32, "height": 32},
            {"id": "tall", "name": "Tall", "accessibilityDescription": "b", "filename": "tall.png", "width": 32, "height": 32}]})");
    }
    QString path() const { return folder.path(); }

private:
    // Paints one opaque block on a transparent image. QRect's right() and bottom() are the last
    // pixels inside, hence the inclusive loops: QRect(12, 3, 10, 20) fills x 12 to 21 and y 3 to
    // 22.
    void writeImage(const char* name, QRect visible) {
        QImage image(32, 32, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        for (int y = visible.top(); y <= visible.bottom(); ++y)
            for (int x = visible.left(); x <= visible.right(); ++x)
                image.setPixel(x, y, qRgba(200, 40, 40, 255));
        image.save(folder.filePath(QString::fromUtf8(name)));
    }
    // Deletes the folder and its files on destruction, so the object must live as long as the
    // artwork is needed.
    QTemporaryDir folder;
};

TEST_F(EditorModelEditingTest, ChangingToArtworkOfAnotherShapeKeepsCentreOrTopByTheNote) {
    const ArtworkFolder artwork;
    const StickerCatalog catalog(artwork.path());
    // The manifest gives both images as 32 x 32, so a ratio of 2 can only come from the opaque
    // pixels, 20 high and 10 wide.
    ASSERT_EQ(catalog.asset(QStringLiteral("tall"))->visibleAspectRatio(), 2);
    struct Case {
        bool noteShown;
        QRectF expected; // from the 200 x 200 artwork centred on (400, 400)
    };
    // The new height is 200 * 2 = 400. Around the centre at y 400 the top moves to 200; with the
    // note shown the top stays at 300 and the artwork grows downwards.
    for (const Case& c :
         {Case{false, QRectF(300, 200, 200, 400)}, Case{true, QRectF(300, 300, 200, 400)}}) {
        SCOPED_TRACE(c.noteShown ? "note shown: top edge kept" : "note hidden: centre kept");
        // A new model for each case, so both start from the same square artwork.
        EditorServices services = test::fakeServices(prompts, telemetry);
        services.stickers = &catalog;
        EditorModel withArtwork(std::move(services));
        const std::optional<Annotation> sticker = withArtwork.makeSticker(QPointF(400, 400), 1);
        ASSERT_TRUE(sticker.has_value());
        ASSERT_EQ(sticker->sticker->artworkFrame, QRectF(300, 300, 200, 200));
        withArtwork.addPlacedAnnotation(*sticker);
        if (c.noteShown)
            withArtwork.showSelectedStickerNote(StickerNotePosition::right);

        withArtwork.setSelectedStickerAsset(QStringLiteral("tall"));
        const Annotation changed = *withArtwork.selectedAnnotation();
        EXPECT_EQ(changed.sticker->assetID, QStringLiteral("tall"));
        EXPECT_EQ(changed.sticker->artworkFrame, c.expected);
        EXPECT_EQ(changed.rect, AnnotationGeometry::paintedBounds(changed));
    }
}

TEST_F(EditorModelEditingTest, TypingAStickerMessageMarksACleanDocumentUnsavedAtOnce) {
    placeSticker();
    model.showSelectedStickerNote(StickerNotePosition::right);
    QTemporaryDir folder;
    // Saving is what makes the document clean, so that the next change of the flag can be put down
    // to the typing.
    model.saveCanvas(folder.path(), QStringLiteral("clean"));
    ASSERT_FALSE(model.hasUnsavedChanges());
    const auto steps = model.undoStack().size();

    model.beginSelectedStickerMessageEdit();
    EXPECT_FALSE(model.hasUnsavedChanges()) << "opening the editor changes nothing";
    // The flag goes up with the first letter, although the undo step is recorded only when the
    // edit finishes.
    model.previewSelectedStickerMessage(QStringLiteral("H"));
    EXPECT_TRUE(model.hasUnsavedChanges());
    EXPECT_EQ(model.undoStack().size(), steps);
    model.previewSelectedStickerMessage(QStringLiteral("Hi"));
    model.finishInlineTextEditing();
    EXPECT_EQ(model.undoStack().size(), steps + 1);
}

TEST_F(EditorModelEditingTest, OpeningTheMessageEditorFinishesARunningNoteEdit) {
    placeSticker();
    model.showSelectedStickerNote(StickerNotePosition::right);
    const auto steps = model.undoStack().size();
    // The note panel still holds text it has not pushed into the model.
    model.commitCanvasNoteEditing = [&] { model.previewCanvasNote(QStringLiteral("note text")); };
    model.beginCanvasNoteEditing();

    // Beginning the message edit first runs the hook, which pushes the panel's text into the
    // model, and then commits the note as a step. Only after that is the message edit open, so
    // finishing the note must not close it again.
    model.beginSelectedStickerMessageEdit();
    EXPECT_FALSE(model.isCanvasNoteEditing());
    EXPECT_EQ(model.canvasNote(), QStringLiteral("note text"));
    EXPECT_EQ(model.undoStack().size(), steps + 1) << "the note edit is a step of its own";
    EXPECT_TRUE(model.isInlineTextEditing()) << "the message editor stays open";

    model.previewSelectedStickerMessage(QStringLiteral("Hi"));
    model.finishInlineTextEditing();
    EXPECT_EQ(model.undoStack().size(), steps + 2);
    // The steps come back in reverse order, the message first, with the note text untouched until
    // the second undo.
    model.undo();
    EXPECT_EQ(model.annotations().back().sticker->message, QString());
    EXPECT_EQ(model.canvasNote(), QStringLiteral("note text"));
    model.undo();
    EXPECT_EQ(model.canvasNote(), QString());
}

TEST_F(EditorModelEditingTest, TypingAStickerMessageIsOneUndoStep) {
    placeSticker();
    model.showSelectedStickerNote(StickerNotePosition::right);
    const auto steps = model.undoStack().size();
    model.beginSelectedStickerMessageEdit();
    EXPECT_TRUE(model.isInlineTextEditing());
    const int canvas = model.canvasRevision();
    for (const char* text : {"H", "Hi", "Hi!"}) {
        model.previewSelectedStickerMessage(QString::fromUtf8(text));
    }
    EXPECT_TRUE(model.hasUnsavedChanges());
    // One canvas revision per preview, so the view can redraw while the undo stack stands still.
    EXPECT_EQ(model.canvasRevision(), canvas + 3);
    EXPECT_EQ(model.undoStack().size(), steps);
    EXPECT_EQ(selectedPayload().message, QStringLiteral("Hi!"));

    model.finishInlineTextEditing();
    EXPECT_EQ(model.undoStack().size(), steps + 1);
    // The single step goes back to the message before the first letter, not to "Hi".
    model.undo();
    EXPECT_EQ(model.annotations().back().sticker->message, QString());
}

} // namespace
} // namespace quibbet
