/*
 * Drives an EditorView with simulated clicks, pointer and drag events, and checks the effect on
 * the model, the widgets and the accessibility interface. Most tests share a fixture that joins a
 * model on fake services to a shown view and a telemetry record. Changes are tested in both
 * directions: clicks in the view reach the model, and calls on the model move the tool selection,
 * output buttons, toast and alert. Fades and expiry run in real time, so those checks spin the
 * event loop until a condition holds or wait a fixed time.
 */
#include "window/drop_prompt.h"
#include "window/editor_output_buttons.h"
#include "window/editor_tool_button.h"
#include "window/editor_view.h"
#include "window/status_toast.h"
#include "canvas/annotation_canvas_view.h"
#include "editor/fake_editor_services.h"
#include "output/export_folder_store.h"
#include "platform/settings_store.h"
#include "support/test_support.h"

#include <QAccessible>
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QDragEnterEvent>
#include <QImage>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace quibbet {
namespace {

using test::attribute;

// Member order matters: members are built from top to bottom and destroyed in reverse. The view
// holds pointers to the model and the telemetry and reads the clock through a captured this, so it
// must stay below all three.
class EditorViewTest : public ::testing::Test {
protected:
    QTemporaryDir files;
    test::TestTelemetry telemetry;
    std::shared_ptr<test::FakePrompts> prompts = std::make_shared<test::FakePrompts>();
    EditorModel model{test::fakeServices(prompts, telemetry)};
    // The view's uptime, which moves only when a test assigns it. Passing it to activateTool keeps
    // direct model calls on the same time scale as presses in the view.
    double clock = 100;
    EditorView view{&model, EditorView::Options{.telemetry = &telemetry.telemetry,
                                                .uptime = [this] { return clock; }}};

    // The size is fixed because the toolbar's compact state and the band positions depend on it.
    // Waiting for exposure makes sure that the window is really on screen before events and
    // visibility checks.
    void SetUp() override {
        view.resize(900, 972);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    }

    QString openSample() {
        QImage image(400, 300, QImage::Format_RGB32);
        image.fill(QColor(40, 120, 200));
        const QString path = files.filePath(QStringLiteral("sample.png"));
        EXPECT_TRUE(image.save(path));
        EXPECT_TRUE(test::openAndWait(model, path));
        return path;
    }

    // The control a screen reader reaches by `name`, with its identifier.
    template <class Widget> Widget* control(const QString& identifier) {
        // Looks up by object name and widget type together, so the right name on another type is
        // also a miss. A miss is recorded with EXPECT because ASSERT cannot be used in a function
        // that returns a value.
        auto* found = view.findChild<Widget*>(identifier);
        EXPECT_NE(found, nullptr) << identifier.toStdString();
        return found;
    }

    QString accessibleText(QWidget* widget, QAccessible::Text kind) {
        return QAccessible::queryAccessibleInterface(widget)->text(kind);
    }

    // Gathers what the sink has held since it was last cleared, so a test that wants only the
    // newest change clears the sink first.
    std::vector<TelemetryRecord> toolStateChanges() {
        return telemetry.sink->records(TelemetryEvent::toolStateChanged);
    }
};

TEST_F(EditorViewTest, ToolButtonsSpeakTheirToolAndChooseIt) {
    ASSERT_EQ(view.toolButtons().size(), 12u);
    // Twelve titled tools and the titled outputs are wider than the default
    // window: the tools show their symbols, the outputs keep their titles.
    EXPECT_TRUE(view.isToolBarCompact());
    EXPECT_FALSE(view.outputButtons()->isCompact());
    const struct {
        const char* identifier;
        const char* name;
        const char* tooltip;
    } cases[] = {
        {"tool-select", "Select", "Select \u00B7 Alt+X"},
        {"tool-arrow", "Arrow", "Arrow \u00B7 Alt+A"},
        {"tool-blur", "Blur", "Blur \u00B7 Alt+B"},
        {"tool-sticker", "Sticker", "Sticker \u00B7 Alt+K"},
        {"tool-step", "Step", "Step \u00B7 Alt+N"},
        {"tool-highlighter", "Highlighter", "Highlighter \u00B7 Alt+H"},
        {"tool-pen", "Pen", "Pen \u00B7 Alt+P"},
        {"tool-crop", "Crop", "Crop \u00B7 Alt+R"},
    };
    for (const auto& c : cases) {
        auto* button = control<EditorToolButton>(QString::fromUtf8(c.identifier));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(accessibleText(button, QAccessible::Name), QString::fromUtf8(c.name));
        EXPECT_EQ(button->toolTip(), QString::fromUtf8(c.tooltip));
        EXPECT_EQ(button->size(), EditorToolButton::compactButtonSize);
        EXPECT_EQ(button->focusPolicy(), Qt::StrongFocus);
    }
    // Blur starts unselected because the model begins with the arrow. After the click both buttons
    // are checked, since choosing one tool has to release the other.
    auto* blur = control<EditorToolButton>(QStringLiteral("tool-blur"));
    EXPECT_EQ(accessibleText(blur, QAccessible::Value), QStringLiteral("Not selected"));
    QTest::mouseClick(blur, Qt::LeftButton);
    EXPECT_EQ(model.activeTool(), AnnotationTool::blur);
    EXPECT_EQ(accessibleText(blur, QAccessible::Value), QStringLiteral("Selected"));
    EXPECT_EQ(accessibleText(control<EditorToolButton>(QStringLiteral("tool-arrow")),
                             QAccessible::Value),
              QStringLiteral("Not selected"));
    // A tool chosen elsewhere (menu, key) moves the selection too.
    model.activateTool(AnnotationTool::text, clock);
    EXPECT_TRUE(control<EditorToolButton>(QStringLiteral("tool-text"))->isSelected());
    EXPECT_FALSE(blur->isSelected());
}

TEST_F(EditorViewTest, ToolStateChangesReportTheLatencyOfTheirOwnPressOnly) {
    auto* line = control<EditorToolButton>(QStringLiteral("tool-line"));
    auto* arrow = control<EditorToolButton>(QStringLiteral("tool-arrow"));
    ASSERT_EQ(model.activeTool(), AnnotationTool::arrow);

    // Pressing the active tool changes nothing, so no state change.
    QTest::mouseClick(arrow, Qt::LeftButton);
    EXPECT_TRUE(toolStateChanges().empty());

    // A press measured from the press to the change.
    clock = 200;
    QTest::mouseClick(line, Qt::LeftButton);
    auto changes = toolStateChanges();
    ASSERT_EQ(changes.size(), 1u);
    // The clock stands still during the click, so the measured time could well be zero. What
    // counts is that the attribute is present at all.
    ASSERT_NE(attribute(changes[0], TelemetryAttribute::duration), nullptr);

    // An earlier press of another tool does not lend its time to a change
    // made by a menu or key.
    telemetry.sink->clear();
    // This press causes its own change and should be used up by it. Clearing the sink drops that
    // record, so the blur change below stands alone, and a duration on it could only come from a
    // press that was not its own.
    QTest::mouseClick(arrow, Qt::LeftButton); // arrow press → change to arrow
    telemetry.sink->clear();
    model.activateTool(AnnotationTool::blur, clock);
    changes = toolStateChanges();
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(attribute(changes[0], TelemetryAttribute::duration), nullptr);
}

TEST_F(EditorViewTest, TheShortcutBadgeShowsOnlyUnderThePointerOfAnEnabledView) {
    auto* arrow = control<EditorToolButton>(QStringLiteral("tool-arrow"));
    // Events are sent straight to the button, so the result does not depend on where the real
    // pointer is. sendEvent delivers at once and does not take ownership, which lets the same
    // enter event be sent again below.
    QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), arrow->mapToGlobal(QPointF(10, 10)));
    QApplication::sendEvent(arrow, &enter);
    EXPECT_TRUE(test::spinUntil([&] { return arrow->badgeOpacity() == 1; }));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(arrow, &leave);
    EXPECT_TRUE(test::spinUntil([&] { return arrow->badgeOpacity() == 0; }));

    view.setEnabled(false);
    QApplication::sendEvent(arrow, &enter);
    // The badge is already at 0, so spinning until it reaches 0 would prove nothing. A fixed wait
    // gives a wrongly started fade time to show.
    QTest::qWait(200);
    EXPECT_EQ(arrow->badgeOpacity(), 0);
}

TEST_F(EditorViewTest, OutputButtonsFollowTheImageAndTheNote) {
    auto* save = control<QPushButton>(QStringLiteral("saveToDesktop"));
    auto* copy = control<QPushButton>(QStringLiteral("copyToClipboard"));
    auto* options = control<QToolButton>(QStringLiteral("copyOptions"));
    ASSERT_TRUE(save && copy && options);
    EXPECT_EQ(accessibleText(options, QAccessible::Name), QStringLiteral("More copy options"));
    EXPECT_EQ(accessibleText(copy, QAccessible::Name), QStringLiteral("Copy to Clipboard"));
    // These are lower bounds, as a longer title or a wider font may stretch the buttons.
    EXPECT_GE(save->width(), 138);
    EXPECT_GE(copy->width(), 150);
    // Finds a menu entry by its visible text. Each call reads the action afresh, so its enabled
    // state is the current one.
    const auto action = [&](const char* text) -> QAction* {
        for (QAction* a : options->menu()->actions()) {
            if (a->text() == QString::fromUtf8(text)) {
                return a;
            }
        }
        ADD_FAILURE() << text;
        return nullptr;
    };

    // The model always holds an image (a blank canvas at least), so saving
    // and copying are open from the start; copying the note alone waits for
    // a note with something in it.
    EXPECT_TRUE(save->isEnabled());
    EXPECT_TRUE(copy->isEnabled());
    EXPECT_TRUE(options->isEnabled());
    EXPECT_TRUE(action("Copy image only")->isEnabled());
    EXPECT_FALSE(action("Copy note only")->isEnabled());

    openSample();
    EXPECT_TRUE(save->isEnabled());
    EXPECT_TRUE(copy->isEnabled());
    EXPECT_EQ(save->text(), model.saveButtonTitle());
    model.previewCanvasNote(QStringLiteral("a note"));
    EXPECT_TRUE(action("Copy note only")->isEnabled());
    // Three spaces count as no note, so a test for an empty string alone would not be enough to
    // keep this entry disabled.
    model.previewCanvasNote(QStringLiteral("   "));
    EXPECT_FALSE(action("Copy note only")->isEnabled());
}

// The save button names the folder as soon as one is chosen, before any
// change to the image or the note would refresh it.
TEST(EditorViewExportFolder, TheSaveButtonNamesTheFolderOnceChosen) {
    QTemporaryDir folders;
    const QString exports = folders.filePath(QStringLiteral("Exports"));
    ASSERT_TRUE(QDir().mkpath(exports));
    test::TestTelemetry telemetry;
    // Settings kept in memory start without a folder, which is why the button first reads "Save…"
    // and why nothing carries over between runs.
    auto store = std::make_shared<ExportFolderStore>(std::make_shared<InMemorySettingsStore>());
    // Takes the place of a folder dialog. It captures the path by reference, which works because
    // the path is declared before the store and outlives it.
    store->picker = [&]() -> std::optional<QString> { return exports; };
    EditorServices services = test::fakeServices(std::make_shared<test::FakePrompts>(), telemetry);
    services.exportFolder = store;
    EditorModel model(services);
    EditorView view(&model, EditorView::Options{.telemetry = &telemetry.telemetry});
    auto* save = view.findChild<QPushButton*>(QStringLiteral("saveToDesktop"));
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(save->text(), QStringLiteral("Save\u2026"));

    ASSERT_TRUE(store->chooseFolder());
    // Compared straight after chooseFolder with no event loop spun by the test, so the title must
    // be refreshed during that call. Only the last part of the path appears: a folder ending in
    // /Exports gives "Save to Exports".
    EXPECT_EQ(save->text(), QStringLiteral("Save to Exports"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(save)->text(QAccessible::Name),
              QStringLiteral("Save to Exports"));
}

TEST_F(EditorViewTest, ADropPromptSaysWhatTheDropWillDoAndFollowsTheDrag) {
    AnnotationCanvasView* canvas = view.canvas();
    DropPrompt* prompt = view.dropPrompt();
    QMimeData png;
    QImage small(4, 4, QImage::Format_RGB32);
    small.fill(Qt::red);
    QByteArray bytes;
    {
        // The inner scope closes the buffer before the bytes are handed to the mime data.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        small.save(&buffer, "PNG");
    }
    png.setData(QStringLiteral("image/png"), bytes);

    const auto dragOver = [&] {
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &png, Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(canvas, &enter);
        // Acceptance matters beyond the prompt: Qt delivers the later move and drop events only to
        // a widget that accepted the enter.
        EXPECT_TRUE(enter.isAccepted());
    };
    const auto leave = [&] {
        QDragLeaveEvent left;
        QApplication::sendEvent(canvas, &left);
    };

    dragOver();
    EXPECT_TRUE(prompt->isVisible());
    EXPECT_EQ(accessibleText(prompt, QAccessible::Name),
              QStringLiteral("Drop an image here. Release to open it in Quibbet."));
    EXPECT_TRUE(test::spinUntil([&] { return prompt->opacity() == 1; }));
    EXPECT_LE(prompt->cardRect().width(), 330);
    // A widget's geometry is in its parent's coordinates, so equality with the surface's own rect
    // means the prompt covers the surface from its top left corner.
    EXPECT_EQ(prompt->geometry(), view.canvasSurface()->rect());
    leave();
    EXPECT_TRUE(test::spinUntil([&] { return !prompt->isVisible(); }));

    // The same drag is repeated with a picture open, because the wording must now warn that the
    // canvas will be replaced.
    openSample();
    dragOver();
    EXPECT_EQ(prompt->title(), QStringLiteral("Drop to open image"));
    EXPECT_EQ(prompt->detail(), QStringLiteral("This will replace the current canvas."));
    leave();
    // Checked without spinning, unlike the visibility above: the prompt stops being a target as
    // soon as the drag leaves, even while it may still be fading.
    EXPECT_FALSE(prompt->isTargeted());
}

TEST_F(EditorViewTest, TheToastShowsEachMessageForThreeSecondsFromItsArrival) {
    StatusToast* toast = view.statusToast();
    model.setStatusMessage(QStringLiteral("Copied"));
    EXPECT_TRUE(toast->isVisible());
    EXPECT_TRUE(test::spinUntil([&] { return toast->presence() == 1; }));
    // Fully in, the card keeps 18 points from the right and bottom edges.
    const QRect card = toast->geometry().adjusted(20, 20, -20, -20);
    EXPECT_EQ(view.width() - card.right() - 1, 18);
    EXPECT_EQ(view.height() - card.bottom() - 1, 18);

    QTest::qWait(2000);
    // Arrives about two seconds into the first message's three. If the old timer kept running,
    // "Saved" would vanish after one second; with a fresh count it lasts until about five seconds
    // from the start, one second after the check below.
    model.setStatusMessage(QStringLiteral("Saved"));
    EXPECT_EQ(toast->text(), QStringLiteral("Saved"));
    QTest::qWait(2000);
    // Four seconds after the first message the second still shows.
    EXPECT_EQ(model.statusMessage(), std::optional<QString>(QStringLiteral("Saved")));
    EXPECT_TRUE(test::spinUntil([&] { return !model.statusMessage(); }, 2000));
    EXPECT_TRUE(test::spinUntil([&] { return !toast->isVisible(); }));
}

TEST_F(EditorViewTest, TheToastConfirmingAClearOffersUndoForTenSeconds) {
    StatusToast* toast = view.statusToast();
    // Gives the clear something to remove, and the undo something to bring back.
    model.addAnnotation(Annotation{.kind = AnnotationKind::square, .rect = QRectF(5, 5, 20, 20)});
    model.clearCanvas();
    ASSERT_TRUE(test::spinUntil([&] { return toast->presence() == 1; }));
    ASSERT_TRUE(toast->undoButton()->isVisible());
    // The toast must take mouse events while it holds a button. Once the offer is gone it lets
    // clicks through again, as checked after the undo.
    EXPECT_FALSE(toast->testAttribute(Qt::WA_TransparentForMouseEvents));
    // Longer than an ordinary message stays.
    QTest::qWait(StatusToast::visibleMilliseconds + 500);
    EXPECT_TRUE(model.canUndoClear());
    QTest::mouseClick(toast->undoButton(), Qt::LeftButton);
    EXPECT_EQ(model.annotations().size(), 1u);
    EXPECT_TRUE(model.hasUnsavedChanges());
    EXPECT_FALSE(toast->undoButton()->isVisible());
    EXPECT_TRUE(toast->testAttribute(Qt::WA_TransparentForMouseEvents));

    // Left alone, the offer ends with the toast.
    model.clearCanvas();
    // The limit adds two seconds to the offer's own length to allow for timer delay. The canvas
    // must still be empty afterwards, since expiry only withdraws the undo.
    EXPECT_TRUE(test::spinUntil([&] { return !model.canUndoClear(); },
                                EditorModel::clearUndoMilliseconds + 2000));
    EXPECT_FALSE(model.statusMessage().has_value());
    EXPECT_TRUE(model.annotations().empty());
}

TEST_F(EditorViewTest, AnErrorShowsTheAlertUntilItIsDismissed) {
    // Without a message the alert still says something; a failed open says
    // what failed.
    const QString notAnImage = files.filePath(QStringLiteral("notes.png"));
    {
        QFile file(notAnImage);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The suffix promises a PNG but the contents are text, so the failure comes from decoding
        // and not from a missing file.
        file.write("plain words");
    }
    // The first cause raises the flag with no message and so reaches the fallback text; the second
    // fails for real and sets a message. std::function lets lambdas of different types share one
    // array.
    const std::function<void()> causes[] = {
        [&] { model.setShowingError(true); },
        [&] { EXPECT_FALSE(test::openAndWait(model, notAnImage)); },
    };
    for (int i = 0; i < 2; ++i) {
        causes[i]();
        ASSERT_TRUE(test::spinUntil([&] { return view.alert() != nullptr; }));
        QMessageBox* alert = view.alert();
        EXPECT_EQ(alert->windowTitle(), QStringLiteral("Quibbet"));
        EXPECT_EQ(alert->text(), i == 0 ? QStringLiteral("Something went wrong.")
                                        : model.errorMessage().value_or(QString()));
        // Needed for the second cause: if the model had no message, value_or would yield an empty
        // string and the comparison above could pass with an empty alert.
        EXPECT_FALSE(alert->text().isEmpty());
        auto* ok = alert->findChild<QPushButton*>(QStringLiteral("errorAlertOK"));
        ASSERT_NE(ok, nullptr);
        EXPECT_EQ(ok->text(), QStringLiteral("OK"));
        ok->click();
        // The alert has to be gone before the next turn, or the wait at the top of the loop would
        // be satisfied by the old one.
        EXPECT_TRUE(test::spinUntil([&] { return !model.showingError(); }));
        EXPECT_EQ(view.alert(), nullptr);
    }
}

TEST_F(EditorViewTest, TheBandsStackAsTheLayoutSays) {
    const QWidget* toolBar = view.findChild<QWidget*>(QStringLiteral("toolBar"));
    ASSERT_NE(toolBar, nullptr);
    EXPECT_EQ(toolBar->geometry(), QRect(0, 0, view.width(), 78));
    auto* first = view.toolButtons().front();
    EXPECT_EQ(first->geometry().topLeft(), QPoint(12, 7));
    // The right edge is inclusive, so 1 is taken off to get the true gap: a button at x 12 with
    // width 40 has its right at 51, and a neighbour at 57 leaves 57 - 51 - 1 = 5.
    EXPECT_EQ(view.toolButtons()[1]->x() - first->geometry().right() - 1, 5);
    EXPECT_EQ(view.canvasSurface()->accessibleName(), QStringLiteral("Canvas"));
    // Output buttons end 12 points from the right edge.
    const QRect output = view.outputButtons()->geometry();
    EXPECT_EQ(view.width() - output.right() - 1, 12);
}

} // namespace
} // namespace quibbet
