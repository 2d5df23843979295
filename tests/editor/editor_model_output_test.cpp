/*
 * Checks what EditorModel sends out of the editor: images and notes to the clipboard, files to an
 * export folder, and the telemetry that goes with each command. The fixture gives the model a
 * clipboard that keeps or refuses items and a folder store whose picker returns a value set by the
 * test, so neither a dialog nor the desktop clipboard is needed. Tests prepare annotations or a
 * note, run commands, then compare messages, the unsaved flag, output and recorded events. Events
 * collect in one sink for the whole test, so counts include earlier commands unless the sink is
 * cleared.
 */
#include "fake_editor_services.h"

#include "document/preference_vocabulary.h"
#include "editor/editor_model.h"
#include "output/canvas_save_failure.h"
#include "output/clipboard_failure.h"
#include "output/clipboard_writer.h"
#include "output/export_folder_store.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quibbet {
namespace {

// Keeps what the model put on the "clipboard", or refuses it.
class FakeClipboardWriter : public ClipboardWriter {
public:
    // While set, write throws before storing, so items stays as it was and the model sees a failed
    // copy.
    bool refuse = false;
    // Owns the written items, oldest first; each write hands over ownership.
    std::vector<std::unique_ptr<QMimeData>> items;

    void write(std::unique_ptr<QMimeData> item, QClipboard::Mode) override {
        if (refuse)
            throw ClipboardFailure();
        items.push_back(std::move(item));
    }
};

class EditorModelOutputTest : public ::testing::Test {
protected:
    // The model is built in the body because the clipboard and the folder store must be in the
    // services first. The picker reads folderToChoose when it is called, so a test can change the
    // answer after construction.
    EditorModelOutputTest() {
        exportFolder->picker = [this]() -> std::optional<QString> { return folderToChoose; };
        exportFolder->explainRecovery = [] {};
        EditorServices services =
            test::fakeServices(std::make_shared<test::FakePrompts>(), telemetry);
        // Shared with the fixture, so a test can read the items or switch on refusal while the
        // model holds the writer.
        services.clipboardWriter = clipboard;
        services.exportFolder = exportFolder;
        model = std::make_unique<EditorModel>(services);
    }

    std::vector<TelemetryRecord> recordsOf(TelemetryEvent event) {
        return telemetry.sink->records(event);
    }

    // Commits the whole list as one change, which also leaves the document with unsaved changes,
    // as the save tests need.
    void addAnnotations(std::vector<Annotation> annotations) {
        const CanvasSnapshot before = model->snapshot();
        model->setAnnotations(std::move(annotations));
        model->commitTransaction(before);
    }

    // Runs a complete edit, so no note edit is still open when the command under test starts.
    void setNote(const QString& note) {
        model->beginCanvasNoteEditing();
        model->previewCanvasNote(note);
        model->endCanvasNoteEditing();
    }

    QTemporaryDir dir;
    test::TestTelemetry telemetry;
    std::shared_ptr<FakeClipboardWriter> clipboard = std::make_shared<FakeClipboardWriter>();
    // Each test gets a new settings store, so a folder remembered in one test is unknown in the
    // next.
    std::shared_ptr<ExportFolderStore> exportFolder =
        std::make_shared<ExportFolderStore>(std::make_shared<InMemorySettingsStore>());
    // Empty means that the folder choice is cancelled; a path means that this folder was chosen.
    std::optional<QString> folderToChoose;
    // Declared last and so destroyed first, while the other fixture members still exist.
    std::unique_ptr<EditorModel> model;
};

// The attribute's value, or nothing when the record lacks it.
std::optional<TelemetryValue> value(const TelemetryRecord& record, TelemetryAttribute key) {
    // Copying the value out lets a test compare a missing attribute with nullopt and a present one
    // with its expected value, without handling a pointer.
    const TelemetryValue* found = test::attribute(record, key);
    return found ? std::optional(*found) : std::nullopt;
}

TelemetryValue integer(std::int64_t n) {
    return TelemetryValue::integer(n);
}
TelemetryValue text(const char* t) {
    return TelemetryValue::string(t);
}

// The end follows the start by 40 across and 30 down, so the default arrow runs from (10, 10) to
// (50, 40) and a far one keeps the same size.
Annotation arrow(QPointF start = {10, 10}) {
    return Annotation{
        .kind = AnnotationKind::arrow, .start = start, .end = start + QPointF(40, 30)};
}

TEST_F(EditorModelOutputTest, CopyingSaysWhatWentToTheClipboard) {
    // A note counts as text only when something besides whitespace is in it: " hi " is copied
    // along with the image, while " \n\t" is left out and the status reads as if there were no
    // note.
    const struct {
        const char* command;
        QString note;
        QString status;
        bool hasText;
    } cases[] = {
        {"image_and_note", QStringLiteral(" hi "), QStringLiteral("Copied image and canvas note"),
         true},
        {"image_and_note", QString(), QStringLiteral("Copied to Clipboard"), false},
        {"image_and_note", QStringLiteral(" \n\t"), QStringLiteral("Copied to Clipboard"), false},
        {"image_only", QStringLiteral("hi"), QStringLiteral("Copied image only"), false},
        {"note_only", QStringLiteral(" hi\n"), QStringLiteral("Copied canvas note"), true},
    };
    for (const auto& c : cases) {
        // The same model serves all cases, so the note must be set anew or the previous one would
        // carry over.
        setNote(c.note);
        // Emptied so that the single item expected below belongs to this command.
        clipboard->items.clear();
        // Copying is not saving, so the flag must keep whatever value setNote left it with.
        const bool unsavedBefore = model->hasUnsavedChanges();
        const std::string command = c.command;
        if (command == "image_and_note")
            model->copyAnnotatedImage();
        else if (command == "image_only")
            model->copyImageOnly();
        else
            model->copyNoteOnly();

        EXPECT_EQ(model->statusMessage(), c.status) << c.command;
        EXPECT_EQ(model->hasUnsavedChanges(), unsavedBefore);
        ASSERT_EQ(clipboard->items.size(), 1u) << c.command;
        const QMimeData& item = *clipboard->items.front();
        EXPECT_EQ(item.hasText(), c.hasText) << c.command;
        if (c.hasText) {
            EXPECT_EQ(item.text(), c.note); // exactly as typed, spaces included
        }
        EXPECT_EQ(item.hasFormat(QStringLiteral("image/png")), command != "note_only");
        if (command != "note_only") {
            // Decoding shows that the bytes really form a PNG and gives the size of the rendered
            // canvas.
            const QImage png = QImage::fromData(item.data(QStringLiteral("image/png")), "PNG");
            EXPECT_EQ(png.size(), QSize(1024, 1024));
        }
    }
    const auto copies = recordsOf(TelemetryEvent::clipboardCopied);
    // One record per case in table order, so index 3 is the image-only copy and index 4 the
    // note-only copy.
    ASSERT_EQ(copies.size(), 5u);
    EXPECT_EQ(value(copies[0], TelemetryAttribute::copyMode), text("image_and_note"));
    EXPECT_EQ(value(copies[0], TelemetryAttribute::preferenceSchema), integer(1));
    EXPECT_EQ(value(copies[3], TelemetryAttribute::copyMode), text("image_only"));
    EXPECT_EQ(value(copies[4], TelemetryAttribute::copyMode), text("note_only"));
    // A note-only copy carries no preference schema, in contrast to the copy with an image checked
    // above.
    EXPECT_EQ(value(copies[4], TelemetryAttribute::preferenceSchema), std::nullopt);
    for (const TelemetryRecord& copy : copies) {
        EXPECT_EQ(copy.failure(), std::nullopt);
        EXPECT_TRUE(value(copy, TelemetryAttribute::duration).has_value());
    }
    // Four of the five cases need an image; the note-only copy renders nothing.
    EXPECT_EQ(recordsOf(TelemetryEvent::pngRendered).size(), 4u);
}

TEST_F(EditorModelOutputTest, CopyingABlankNoteAloneDoesNothing) {
    setNote(QStringLiteral("  \n "));
    // A marker text, so that an unwanted change of the status would show.
    model->setStatusMessage(QStringLiteral("before"));
    model->copyNoteOnly();
    EXPECT_TRUE(clipboard->items.empty());
    EXPECT_EQ(model->statusMessage(), QStringLiteral("before"));
    // Looks at records of every type, so neither the note edit nor the empty copy may have
    // reported anything.
    EXPECT_TRUE(telemetry.sink->records().empty());
}

TEST_F(EditorModelOutputTest, ARefusedCopyIsAnErrorAndSendsNoSummaries) {
    // With an arrow present a successful copy would send a summary, so the empty list at the end
    // comes from the refusal.
    addAnnotations({arrow()});
    setNote(QStringLiteral("note"));
    clipboard->refuse = true;
    const struct {
        // Default arguments are not part of a member function's type, so the call through this
        // pointer has to pass the clipboard mode itself.
        void (EditorModel::*command)(QClipboard::Mode);
        QString error;
    } cases[] = {
        {&EditorModel::copyAnnotatedImage,
         QStringLiteral("The canvas could not be copied to the clipboard. "
                        "The operation could not be completed.")},
        {&EditorModel::copyImageOnly,
         QStringLiteral("The image could not be copied to the clipboard.")},
        {&EditorModel::copyNoteOnly,
         QStringLiteral("The canvas note could not be copied to the clipboard.")},
    };
    for (const auto& c : cases) {
        // Both are reset for each command, or the error left by the previous one could satisfy the
        // checks.
        model->setStatusMessage(QStringLiteral("before"));
        model->setShowingError(false);
        (model.get()->*c.command)(QClipboard::Clipboard);
        EXPECT_EQ(model->errorMessage(), c.error);
        EXPECT_TRUE(model->showingError());
        // A failure removes the old status, so it cannot stand beside the error as if the copy had
        // worked.
        EXPECT_EQ(model->statusMessage(), std::nullopt);
    }
    const auto copies = recordsOf(TelemetryEvent::clipboardCopied);
    // A refused copy still gives one clipboard record, which carries the failure.
    ASSERT_EQ(copies.size(), 3u);
    for (const TelemetryRecord& copy : copies)
        EXPECT_EQ(copy.failure(), TelemetryFailure::clipboardFailed);
    EXPECT_TRUE(recordsOf(TelemetryEvent::annotationOutputSummary).empty());
}

TEST_F(EditorModelOutputTest, ACanvasTooLargeToRenderFailsEveryImageCommand) {
    // An annotation far out grows the canvas past what can be rendered.
    model->addAnnotation(arrow(QPointF(200000, 200000)));
    setNote(QStringLiteral("note"));
    const QString folder = dir.filePath(QStringLiteral("Exports"));
    ASSERT_TRUE(QDir().mkpath(folder));
    // The folder exists and is chosen, so the save case fails on rendering and not on the folder.
    folderToChoose = folder;
    const struct {
        // Lambdas without captures convert to this plain pointer, and the calls inside them can
        // still use default arguments.
        void (*command)(EditorModel&);
        TelemetryEvent event;
        QString error;
    } cases[] = {
        {[](EditorModel& m) { m.copyAnnotatedImage(); }, TelemetryEvent::clipboardCopied,
         QStringLiteral("The canvas could not be copied to the clipboard. "
                        "The operation could not be completed.")},
        {[](EditorModel& m) { m.copyImageOnly(); }, TelemetryEvent::clipboardCopied,
         QStringLiteral("The image could not be copied to the clipboard.")},
        {[](EditorModel& m) { m.saveToExportFolder(); }, TelemetryEvent::canvasSaved,
         QStringLiteral("Could not save the canvas. The operation could not be completed.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error.toStdString());
        // Cleared for each case, so exactly one command record and one render record are due each
        // time.
        telemetry.sink->clear();
        model->setStatusMessage(QStringLiteral("before"));
        model->setShowingError(false);
        c.command(*model);
        EXPECT_EQ(model->errorMessage(), c.error);
        EXPECT_TRUE(model->showingError());
        EXPECT_EQ(model->statusMessage(), std::nullopt);
        const auto commands = recordsOf(c.event);
        const auto renders = recordsOf(TelemetryEvent::pngRendered);
        ASSERT_EQ(commands.size(), 1u);
        ASSERT_EQ(renders.size(), 1u);
        // Both records name the render as the cause, even though the command was a copy or a save.
        EXPECT_EQ(commands[0].failure(), TelemetryFailure::renderFailed);
        EXPECT_EQ(renders[0].failure(), TelemetryFailure::renderFailed);
        EXPECT_TRUE(recordsOf(TelemetryEvent::annotationOutputSummary).empty());
    }
    // None of the three commands left partial output behind, and the unsaved flag still stands.
    EXPECT_TRUE(clipboard->items.empty());
    EXPECT_TRUE(QDir(folder).isEmpty());
    EXPECT_TRUE(model->hasUnsavedChanges());
}

TEST_F(EditorModelOutputTest, SummariesCountEachKindCappedAtAThousand) {
    // 1500 arrows exceed the cap of 1000 while the other kinds stay far below it, so one copy
    // yields both capped and uncapped summaries.
    std::vector<Annotation> annotations(1500, arrow());
    annotations.push_back(Annotation{.kind = AnnotationKind::blur, .rect = QRectF(0, 0, 20, 20)});
    annotations.push_back(
        Annotation{.kind = AnnotationKind::line,
                   .start = {1, 1},
                   .end = {50, 1},
                   .color = *RGBA::fromHex(PreferenceToken::hexString(PreferenceColour::blue)),
                   .linePattern = LinePattern::dotted});
    StickerAnnotationData happy;
    happy.assetID = QStringLiteral("happy");
    happy.artworkFrame = QRectF(0, 0, 40, 40);
    StickerAnnotationData unknown = happy;
    // Differs from the known id only in the capital letter, which is enough to make it unknown.
    unknown.assetID = QStringLiteral("Happy");
    // Each entry is spelled as an optional because the braces need one common type; the last is a
    // sticker with no data.
    for (const auto& sticker :
         {std::optional(happy), std::optional(unknown), std::optional<StickerAnnotationData>()}) {
        annotations.push_back(Annotation{
            .kind = AnnotationKind::sticker, .rect = QRectF(0, 0, 40, 40), .sticker = sticker});
    }
    addAnnotations(std::move(annotations));
    model->copyImageOnly();

    const auto summaries = recordsOf(TelemetryEvent::annotationOutputSummary);
    // 1505 annotations of four kinds give four records. Blur was added before line but comes after
    // it here, so the records do not follow the order of insertion.
    ASSERT_EQ(summaries.size(), 4u);
    using A = TelemetryAttribute;
    const TelemetryRecord& arrows = summaries[0];
    EXPECT_EQ(value(arrows, A::annotationKind), text("arrow"));
    EXPECT_EQ(value(arrows, A::outputAction), text("copy"));
    EXPECT_EQ(value(arrows, A::copyMode), text("image_only"));
    EXPECT_EQ(value(arrows, A::preferenceSchema), integer(1));
    // The cap applies to each count by itself: the total, the straight arrows and the coral ones
    // all read 1000 instead of 1500.
    EXPECT_EQ(value(arrows, A::summaryCount), integer(1000));
    EXPECT_EQ(value(arrows, A::countsCapped), TelemetryValue::boolean(true));
    EXPECT_EQ(value(arrows, A::arrowStraightCount), integer(1000));
    EXPECT_EQ(value(arrows, A::arrowQuadraticCount), integer(0));
    EXPECT_EQ(value(arrows, A::colourCollarCoralCount), integer(1000));
    // A count of zero is sent as 0 and not left out, which keeps it distinct from an attribute
    // that the kind does not have.
    for (A zero : {A::colourEspressoCount, A::colourBlueCount, A::colourOtherCount})
        EXPECT_EQ(value(arrows, zero), integer(0)) << rawValue(zero);
    // The duration belongs to the command's own record.
    EXPECT_EQ(value(arrows, A::duration), std::nullopt);

    const TelemetryRecord& lines = summaries[1];
    EXPECT_EQ(value(lines, A::annotationKind), text("line"));
    EXPECT_EQ(value(lines, A::countsCapped), TelemetryValue::boolean(false));
    EXPECT_EQ(value(lines, A::colourBlueCount), integer(1));
    EXPECT_EQ(value(lines, A::lineDottedCount), integer(1));
    EXPECT_EQ(value(lines, A::lineSolidCount), integer(0));

    const TelemetryRecord& blurs = summaries[2];
    EXPECT_EQ(value(blurs, A::annotationKind), text("blur"));
    // Blurs have no colour counts, so the attribute is missing here and not 0.
    EXPECT_EQ(value(blurs, A::colourOtherCount), std::nullopt);

    const TelemetryRecord& stickers = summaries[3];
    EXPECT_EQ(value(stickers, A::annotationKind), text("sticker"));
    EXPECT_EQ(value(stickers, A::stickerHappyCount), integer(1));
    // Ids match exactly, and a sticker without its payload counts as other.
    EXPECT_EQ(value(stickers, A::stickerOtherCount), integer(2));
    EXPECT_EQ(value(stickers, A::colourOtherCount), std::nullopt);
}

TEST_F(EditorModelOutputTest, ACanvasWithoutAnnotationsRecordsOnlyTheCommand) {
    model->copyAnnotatedImage();
    // The copy is recorded even though there is no kind to summarise.
    EXPECT_EQ(recordsOf(TelemetryEvent::clipboardCopied).size(), 1u);
    EXPECT_TRUE(recordsOf(TelemetryEvent::annotationOutputSummary).empty());
}

TEST_F(EditorModelOutputTest, SavingAsksForAFolderOnceThenReportsTheWrittenFiles) {
    // With no folder remembered the title ends in an ellipsis; after the first save it names the
    // folder.
    EXPECT_EQ(model->saveButtonTitle(), QStringLiteral("Save…"));
    const QString folder = dir.filePath(QStringLiteral("Exports"));
    ASSERT_TRUE(QDir().mkpath(folder));
    folderToChoose = folder;
    addAnnotations({arrow()});
    setNote(QStringLiteral("a note"));
    // Must be true beforehand, or the cleared flag after the save would prove nothing.
    ASSERT_TRUE(model->hasUnsavedChanges());

    model->saveToExportFolder();
    ASSERT_FALSE(model->showingError()) << model->errorMessage().value_or("").toStdString();
    // Sorting by name puts the image at index 0 and the note at index 1, the order in which the
    // status lists them.
    const QStringList files = QDir(folder).entryList(QDir::Files, QDir::Name);
    ASSERT_EQ(files.size(), 2);
    EXPECT_TRUE(files[0].startsWith(QStringLiteral("quibbet_")));
    EXPECT_TRUE(files[0].endsWith(QStringLiteral("_canvas.png")));
    EXPECT_EQ(model->statusMessage(),
              QStringLiteral("Saved to Exports · ") + files[0] + QStringLiteral(" + ") + files[1]);
    EXPECT_FALSE(model->hasUnsavedChanges());
    EXPECT_EQ(model->saveButtonTitle(), QStringLiteral("Save to Exports"));

    // The second save takes the next free name, without a note file this time.
    setNote(QString());
    folderToChoose.reset(); // remembered: not asked again
    model->saveToExportFolder();
    // The two earlier files plus one new image. A space sorts before a dot, so the "(2)" name
    // comes ahead of the first image and lands at index 0.
    const QStringList after = QDir(folder).entryList(QDir::Files, QDir::Name);
    ASSERT_EQ(after.size(), 3);
    EXPECT_TRUE(after[0].endsWith(QStringLiteral("_canvas (2).png"))) << after[0].toStdString();
    EXPECT_EQ(model->statusMessage(), QStringLiteral("Saved to Exports · ") + after[0]);

    const auto saves = recordsOf(TelemetryEvent::canvasSaved);
    ASSERT_EQ(saves.size(), 2u);
    EXPECT_EQ(saves[0].failure(), std::nullopt);
    EXPECT_EQ(value(saves[0], TelemetryAttribute::copyMode), std::nullopt);
    EXPECT_EQ(value(saves[0], TelemetryAttribute::preferenceSchema), integer(1));
    const auto summaries = recordsOf(TelemetryEvent::annotationOutputSummary);
    // Each of the two saves finds the one arrow and sends one summary for it.
    ASSERT_EQ(summaries.size(), 2u);
    EXPECT_EQ(value(summaries[0], TelemetryAttribute::outputAction), text("save"));
    EXPECT_EQ(value(summaries[0], TelemetryAttribute::copyMode), std::nullopt);
}

TEST_F(EditorModelOutputTest, CancellingTheFolderChoiceDoesNothing) {
    addAnnotations({arrow()});
    // folderToChoose is still empty, so the picker returns no folder and the command ends without
    // an error, a status or a record.
    model->saveToExportFolder();
    EXPECT_FALSE(model->showingError());
    EXPECT_EQ(model->statusMessage(), std::nullopt);
    EXPECT_TRUE(model->hasUnsavedChanges());
    EXPECT_TRUE(telemetry.sink->records().empty());
}

TEST_F(EditorModelOutputTest, AFailedSaveIsAnErrorAndKeepsTheUnsavedFlag) {
    addAnnotations({arrow()});
    setNote(QStringLiteral("note"));
    const QString folder = dir.filePath(QStringLiteral("Exports"));
    ASSERT_TRUE(QDir().mkpath(folder));
    // Writes files as usual except for a .txt path, where it reports a full disk, so it is the
    // note's part of the save that fails.
    const auto noteFails = [](const QByteArray& bytes, const QString& path) {
        if (path.endsWith(QStringLiteral(".txt")))
            throw std::system_error(ENOSPC, std::generic_category());
        CanvasExport::writeWithoutOverwriting(bytes, path);
    };
    // Called directly, the save throws to its caller; the command used further down shows an error
    // message instead.
    EXPECT_THROW(model->saveCanvas(folder, QStringLiteral("B"), nullptr, noteFails),
                 CanvasSaveFailure);
    // The image must not stay behind when its note cannot be written.
    EXPECT_TRUE(QDir(folder).isEmpty());
    EXPECT_TRUE(model->hasUnsavedChanges());
    const auto saves = recordsOf(TelemetryEvent::canvasSaved);
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_EQ(saves[0].failure(), TelemetryFailure::saveFailed);
    EXPECT_TRUE(recordsOf(TelemetryEvent::annotationOutputSummary).empty());

    // Through the command, a folder that turned into a file on the way.
    const QString file = dir.filePath(QStringLiteral("not-a-folder"));
    QFile(file).open(QIODevice::WriteOnly);
    // This and startAccess below are made to accept the path, so the command gets past the choice
    // of folder and fails when it writes.
    exportFolder->isWritable = [](const QString&) { return true; };
    folderToChoose = file;
    exportFolder->startAccess = [](const QString&) { return true; };
    model->saveToExportFolder();
    // The second sentence is the system's wording for ENOTDIR.
    EXPECT_EQ(model->errorMessage(), QStringLiteral("Could not save the canvas. Not a directory"));
    EXPECT_TRUE(model->showingError());
}

TEST_F(EditorModelOutputTest, ChangingTheFolderReportsAFolderThatCannotBeUsed) {
    const QString file = dir.filePath(QStringLiteral("plain-file"));
    QFile(file).open(QIODevice::WriteOnly);
    // The folder store's own checks are in place here, so the plain file is turned down when
    // chosen and not at a later save.
    folderToChoose = file;
    model->changeExportFolder();
    EXPECT_EQ(model->errorMessage(),
              QStringLiteral("Could not use this export folder. You don't have permission to save "
                             "in the folder “plain-file”."));
    // The rejected choice is not remembered, so the title still asks for a folder.
    EXPECT_EQ(model->saveButtonTitle(), QStringLiteral("Save…"));

    folderToChoose = dir.path();
    // Lowered by hand, so the next check speaks for the second attempt alone.
    model->setShowingError(false);
    model->changeExportFolder();
    EXPECT_FALSE(model->showingError());
    // Only the last part of the path appears in the title; it is read at run time because the
    // temporary folder's name is generated.
    EXPECT_EQ(model->saveButtonTitle(), QStringLiteral("Save to ") + QDir(dir.path()).dirName());
}

} // namespace
} // namespace quibbet
