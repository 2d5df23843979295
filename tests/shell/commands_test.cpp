/*
 * Drives a real editor window with key presses, menu actions and clipboard contents, then checks
 * the model, the actions and the focus. Keys meet a ToolShortcutMonitor first, which claims tool
 * letters and text editing keys; those it leaves go on to Qt's menus and shortcuts. Tests hand an
 * event straight to the monitor to see its answer, or send it through QTest to cover the whole
 * path. The keyboard focus decides many results, so it is set before such steps. Further tests
 * cover titles, help dialogs, the tray icon and giving up a slow open.
 */
#include "canvas/annotation_canvas_view.h"
#include "editor/fake_editor_services.h"
#include "output/export_folder_store.h"
#include "platform/build_info.h"
#include "shell/quib_menu_bar_icon.h"
#include "shell/tool_shortcut_monitor.h"
#include "support/test_support.h"
#include "ui/tool_settings_row.h"
#include "window/editor_view.h"
#include "window/editor_window.h"
#include "window/help_dialogs.h"
#include "window/quibbet_commands.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <future>
#include <string_view>

namespace quibbet {
namespace {

// Builds a model on fake services, its window and the monitor. The order of the members matters:
// later ones refer to earlier ones, and destruction runs backwards, so the window goes before the
// model it shows.
class CommandsTest : public ::testing::Test {
protected:
    test::TestTelemetry telemetry;
    std::shared_ptr<test::FakePrompts> prompts = std::make_shared<test::FakePrompts>();
    EditorModel model{test::fakeServices(prompts, telemetry)};
    EditorWindow window{model};
    ToolShortcutMonitor monitor{[this] { return &model; }, [] { return 5.0; }};
    QLineEdit* field = nullptr;

    void SetUp() override {
        // A text field in the window stands for any text the user types in.
        field = new QLineEdit(window.view());
        field->setObjectName(QStringLiteral("someField"));
        field->setGeometry(0, 0, 10, 10);
        monitor.install();
        window.show();
        QApplication::setActiveWindow(&window);
        // Focus and shortcuts work only in an active window, so a test cannot begin before this.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        // Starts outside any text field; a focused field would keep the keys that should choose
        // tools.
        window.view()->canvas()->setFocus();
        ASSERT_FALSE(model.image().isNull());
    }

    // Asks the monitor directly, without Qt's delivery. True means that it took the key, false
    // that the key is left to the focused widget and the menus.
    bool key(int code, Qt::KeyboardModifiers modifiers, const QString& text = QString()) {
        const QKeyEvent event(QEvent::KeyPress, code, modifiers, text);
        return monitor.handle(event);
    }
};

TEST_F(CommandsTest, AltLetterChoosesTheToolOnlyWithAltAlone) {
    // The rows depend on their order, because the tool stays from one to the next: the third
    // chooses the sticker, and the refused rows after it expect the sticker still. The third row
    // also shows that the keypad flag is ignored, unlike Shift, Ctrl or Meta.
    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
        bool handled;
        AnnotationTool tool;
    } cases[] = {
        {Qt::Key_S, Qt::AltModifier, true, AnnotationTool::square},
        {Qt::Key_X, Qt::AltModifier, true, AnnotationTool::select},
        {Qt::Key_K, Qt::AltModifier | Qt::KeypadModifier, true, AnnotationTool::sticker},
        {Qt::Key_S, Qt::AltModifier | Qt::ShiftModifier, false, AnnotationTool::sticker},
        {Qt::Key_S, Qt::AltModifier | Qt::ControlModifier, false, AnnotationTool::sticker},
        {Qt::Key_S, Qt::AltModifier | Qt::MetaModifier, false, AnnotationTool::sticker},
        {Qt::Key_Z, Qt::AltModifier, false, AnnotationTool::sticker},
        {Qt::Key_S, Qt::NoModifier, false, AnnotationTool::sticker},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(key(c.key, c.modifiers), c.handled) << c.key << " " << int(c.modifiers);
        EXPECT_EQ(model.activeTool(), c.tool) << c.key;
    }

    // While a text field has focus Alt+S types, and the tool stays.
    field->setFocus();
    EXPECT_FALSE(key(Qt::Key_S, Qt::AltModifier));
    EXPECT_EQ(model.activeTool(), AnnotationTool::sticker);
}

TEST_F(CommandsTest, AltLetterReachesTheMonitorBeforeAnyMenuMnemonic) {
    // Through the real event path: Alt+T chooses Text, Alt+O (the Tools
    // menu's mnemonic, no tool's letter) is left to the menu bar.
    QTest::keyClick(window.view()->canvas(), Qt::Key_T, Qt::AltModifier);
    EXPECT_EQ(model.activeTool(), AnnotationTool::text);
    // Alt+H was the Help menu's; it is the highlighter's now.
    QTest::keyClick(window.view()->canvas(), Qt::Key_H, Qt::AltModifier);
    EXPECT_EQ(model.activeTool(), AnnotationTool::highlighter);
    // Gathers the letters of the tools, so that no menu title may mark one of them. A title like
    // &Help would fail while H belongs to the highlighter, since the monitor takes Alt+H first.
    QString letters;
    for (const AnnotationTool tool : allCases<AnnotationTool>()) {
        letters += optionShortcut(tool);
    }
    for (QAction* menu : window.menuBar()->actions()) {
        const QString title = menu->text();
        for (const QChar letter : letters) {
            EXPECT_FALSE(title.contains(QStringLiteral("&") + letter, Qt::CaseInsensitive))
                << title.toStdString();
        }
    }
}

TEST_F(CommandsTest, EditingShortcutsGoToTheFocusedTextNotTheCanvas) {
    // The canvas has one undoable step; the field has its own typing.
    model.activateTool(AnnotationTool::arrow, 0);
    // Choosing a tool is no undoable step, so the canvas has no history here and an enabled Undo
    // can come only from the field.
    ASSERT_FALSE(model.canUndo());
    field->setFocus();
    QTest::keyClicks(field, QStringLiteral("hello"));
    ASSERT_EQ(field->text(), QStringLiteral("hello"));

    QAction* undo = window.commands()->action(QStringLiteral("Undo"));
    ASSERT_NE(undo, nullptr);
    window.commands()->refresh();
    // Typing counts as editing text: Undo is open though the canvas has no history.
    EXPECT_TRUE(undo->isEnabled());

    // Each key builds on the one before: select all, copy the selection, undo the typing in one
    // step, redo it with Shift.
    EXPECT_TRUE(key(Qt::Key_A, Qt::ControlModifier));
    EXPECT_EQ(field->selectedText(), QStringLiteral("hello"));
    EXPECT_TRUE(key(Qt::Key_C, Qt::ControlModifier));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("hello"));
    EXPECT_TRUE(key(Qt::Key_Z, Qt::ControlModifier));
    EXPECT_EQ(field->text(), QString());
    EXPECT_TRUE(key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier));
    EXPECT_EQ(field->text(), QStringLiteral("hello"));
    // Shift with another letter is not an editing shortcut.
    EXPECT_FALSE(key(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier));
    // Ctrl+Q is no editing key, so the monitor must leave it alone even while a field has focus.
    EXPECT_FALSE(key(Qt::Key_Q, Qt::ControlModifier));

    // Without a focused field, Ctrl+C's menu item copies the picture.
    window.view()->canvas()->setFocus();
    // Refused by the monitor, so that the Copy item can have the key. The item is then triggered
    // itself, and image/png shows that the picture replaced the text on the clipboard.
    EXPECT_FALSE(key(Qt::Key_C, Qt::ControlModifier));
    QAction* copy = window.commands()->action(QStringLiteral("Copy"));
    ASSERT_TRUE(copy && copy->isEnabled());
    copy->trigger();
    const QMimeData* data = QApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->hasFormat(QStringLiteral("image/png")));
}

TEST_F(CommandsTest, ItemsFollowTheModel) {
    QuibbetCommands* commands = window.commands();
    window.view()->canvas()->setFocus();
    commands->refresh();
    EXPECT_EQ(commands->saveAction()->text(), QStringLiteral("Save…"));
    EXPECT_EQ(commands->saveAction()->shortcut(), QKeySequence(QKeySequence::Save));
    EXPECT_FALSE(commands->action(QStringLiteral("Undo"))->isEnabled());
    EXPECT_FALSE(commands->action(QStringLiteral("Cut"))->isEnabled());
    EXPECT_FALSE(commands->action(QStringLiteral("Copy note only"))->isEnabled());
    // A note of spaces counts as none; with a letter among them it can be copied.
    model.previewCanvasNote(QStringLiteral("   "));
    EXPECT_FALSE(commands->action(QStringLiteral("Copy note only"))->isEnabled());
    model.previewCanvasNote(QStringLiteral(" a "));
    EXPECT_TRUE(commands->action(QStringLiteral("Copy note only"))->isEnabled());

    const char* titles[] = {"Select (Alt+X)",  "Arrow (Alt+A)",  "Line (Alt+L)",
                            "Blur (Alt+B)",    "Text (Alt+T)",   "Rectangle (Alt+S)",
                            "Ellipse (Alt+C)", "Sticker (Alt+K)"};
    for (const char* title : titles) {
        QAction* item = commands->action(QString::fromUtf8(title));
        ASSERT_NE(item, nullptr) << title;
        // The titles name the keys but the items hold no shortcut, as the monitor handles Alt with
        // a letter; a shortcut here would be a second claim on the same key.
        EXPECT_TRUE(item->shortcut().isEmpty());
    }
    commands->action(QStringLiteral("Ellipse (Alt+C)"))->trigger();
    EXPECT_EQ(model.activeTool(), AnnotationTool::circle);
}

// A folder's name is the user's text: an ampersand in it is drawn as it is
// in the save button and the File menu, and never becomes a mnemonic.
TEST(CommandsExportFolder, AFolderNameIsShownAsItIsInEveryTitle) {
    struct Case {
        const char* folder;
        const char* shown;
    };
    const Case cases[] = {
        {"Exports", "Save to Exports"},
        {"R&D", "Save to R&D"},
        {"A && B &", "Save to A && B &"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        // Folder, store, model and window are built anew for each row, so no title can be left
        // over from the row before.
        QTemporaryDir folders;
        const QString folder = folders.filePath(QString::fromUtf8(c.folder));
        ASSERT_TRUE(QDir().mkpath(folder));
        test::TestTelemetry telemetry;
        auto store = std::make_shared<ExportFolderStore>(std::make_shared<InMemorySettingsStore>());
        // Answers in place of a folder dialog, so chooseFolder() needs no user.
        store->picker = [&]() -> std::optional<QString> { return folder; };
        EditorServices services =
            test::fakeServices(std::make_shared<test::FakePrompts>(), telemetry);
        services.exportFolder = store;
        EditorModel model(services);
        EditorWindow window(model);
        // Chosen after the window exists, so the titles have to follow a change and not just show
        // their first value.
        ASSERT_TRUE(store->chooseFolder());
        window.commands()->refresh();

        const QString shown = QString::fromUtf8(c.shown);
        for (const QString& text :
             {window.commands()->saveAction()->text(),
              window.view()->findChild<QPushButton*>(QStringLiteral("saveToDesktop"))->text()}) {
            // A lone ampersand would mark the next letter, so the texts hold doubled ones: the
            // name A && B & is written A &&&& B &&, and halving the pairs gives the name back.
            EXPECT_TRUE(QKeySequence::mnemonic(text).isEmpty()) << text.toStdString();
            // What Qt draws and speaks: each doubled ampersand stands for one.
            EXPECT_EQ(QString(text).replace(QStringLiteral("&&"), QStringLiteral("&")), shown);
        }
        auto* save = window.view()->findChild<QPushButton*>(QStringLiteral("saveToDesktop"));
        // The spoken name must have its ampersands as the folder has them, so nothing is halved
        // here.
        EXPECT_EQ(QAccessible::queryAccessibleInterface(save)->text(QAccessible::Name), shown);
    }
}

TEST_F(CommandsTest, PastingOutsideTextOpensTheClipboardImageWhenItOffersOne) {
    int opened = 0;
    // A second window on the same model, given a callback that counts. The other callbacks are
    // null, as this test triggers none of their items.
    EditorWindow intake(model, {.openSettings = nullptr,
                                .quit = nullptr,
                                .openPrivacyPolicy = nullptr,
                                .uptime = nullptr,
                                .newFromClipboard = [&] { ++opened; },
                                .newScreenshot = nullptr,
                                .fillOpenRecent = nullptr});
    QuibbetCommands* commands = intake.commands();
    QAction* paste = commands->pasteAction();
    QAction* fromClipboard = commands->newFromClipboardAction();
    EXPECT_EQ(fromClipboard->text(), QStringLiteral("New from Clipboard"));
    EXPECT_EQ(fromClipboard->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V));
    ASSERT_NE(commands->action(QStringLiteral("New Screenshot…")), nullptr);

    struct Case {
        const char* clipboard;
        QString type;
        bool offersImage;
    };
    const Case cases[] = {
        {"text", QStringLiteral("text/plain"), false},
        {"a PNG", QStringLiteral("image/png"), true},
        {"a JPEG", QStringLiteral("image/jpeg"), true},
        {"an SVG", QStringLiteral("image/svg+xml"), false},
        {"a file manager's copy", QStringLiteral("x-special/gnome-copied-files"), true},
        {"a list of files", QStringLiteral("text/uri-list"), true},
    };
    window.view()->canvas()->setFocus();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clipboard);
        auto* data = new QMimeData;
        // One meaningless byte serves for each type: the items go by the formats offered, not by
        // whether the data can be decoded.
        data->setData(c.type, "x");
        QApplication::clipboard()->setMimeData(data);
        // The items follow the clipboard without being asked to refresh.
        EXPECT_EQ(fromClipboard->isEnabled(), c.offersImage);
        EXPECT_EQ(paste->isEnabled(), c.offersImage);
    }
    // The clipboard still holds the last row, a list of files, so both items are enabled;
    // trigger() on a disabled action does nothing. Two triggers give a count of 2.
    paste->trigger();
    fromClipboard->trigger();
    EXPECT_EQ(opened, 2);

    // In a text field Paste pastes text there and opens nothing.
    QApplication::clipboard()->setText(QStringLiteral("typed"));
    field->setFocus();
    commands->refresh();
    EXPECT_TRUE(paste->isEnabled());
    // Paste now belongs to the field, while opening from the clipboard needs an image and there is
    // only text.
    EXPECT_FALSE(fromClipboard->isEnabled());
    paste->trigger();
    EXPECT_EQ(opened, 2);
    EXPECT_TRUE(field->text().endsWith(QStringLiteral("typed")));
}

TEST_F(CommandsTest, DeleteAndDuplicateWorkFromAnyControlButATextField) {
    QuibbetCommands* commands = window.commands();
    AnnotationCanvasView* canvas = window.view()->canvas();
    model.addAnnotation(Annotation{.kind = AnnotationKind::square, .rect = QRectF(10, 10, 80, 60)});
    model.setActiveTool(AnnotationTool::select);
    model.setSelectedAnnotationID(model.annotations().back().id);
    // Lets queued work run, so that the settings row can follow the selection.
    QApplication::processEvents();
    QAction* del = commands->action(QStringLiteral("Delete"));
    QAction* duplicate = commands->action(QStringLiteral("Duplicate"));
    ASSERT_NE(del, nullptr);
    ASSERT_NE(duplicate, nullptr);
    EXPECT_EQ(duplicate->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_D));

    // Ctrl+D copies the selection; Ctrl+C still copies the picture.
    canvas->setFocus();
    const std::size_t steps = model.undoStack().size();
    QTest::keyClick(canvas, Qt::Key_D, Qt::ControlModifier);
    ASSERT_EQ(model.annotations().size(), 2u);
    EXPECT_EQ(model.selectedAnnotationID(), model.annotations().back().id);
    EXPECT_EQ(model.undoStack().size(), steps + 1);

    // With a settings control focused, Delete and Backspace still delete.
    // (The row is rebuilt as the selection changes: the control is found anew.)
    const auto settingsControl = [&]() -> QWidget* {
        for (QWidget* w : window.view()->settingsRow()->findChildren<QWidget*>()) {
            // Line edits are passed over because in them Delete and Backspace edit text.
            if ((w->focusPolicy() & Qt::TabFocus) && w->isVisible() &&
                !qobject_cast<QLineEdit*>(w)) {
                return w;
            }
        }
        return nullptr;
    };
    for (const int code : {Qt::Key_Delete, Qt::Key_Backspace}) {
        // The delete of the round before took the selected annotation away, so the last one left
        // is selected again. Two are there at first: Delete leaves one and Backspace none.
        model.setSelectedAnnotationID(model.annotations().back().id);
        QApplication::processEvents();
        QWidget* control = settingsControl();
        ASSERT_NE(control, nullptr);
        control->setFocus();
        ASSERT_TRUE(control->hasFocus());
        const std::size_t before = model.annotations().size();
        QTest::keyClick(control, Qt::Key(code));
        EXPECT_EQ(model.annotations().size(), before - 1) << code;
    }
    EXPECT_TRUE(model.annotations().empty());

    // In a text field the keys edit the text.
    model.addAnnotation(Annotation{.kind = AnnotationKind::square, .rect = QRectF(10, 10, 80, 60)});
    field->setFocus();
    field->setText(QStringLiteral("ab"));
    // setText() leaves the cursor at the end, so Backspace removes the b. The new square stays, as
    // the key was used up by the field.
    QTest::keyClick(field, Qt::Key_Backspace);
    EXPECT_EQ(field->text(), QStringLiteral("a"));
    EXPECT_EQ(model.annotations().size(), 1u);
}

TEST_F(CommandsTest, EnterInASettingsFieldGivesTheKeyboardBackToTheCanvas) {
    model.activateTool(AnnotationTool::text, 0);
    QApplication::processEvents();
    QLineEdit* settingsField = nullptr;
    for (QLineEdit* f : window.view()->settingsRow()->findChildren<QLineEdit*>()) {
        if (f->isVisible()) {
            settingsField = f;
            break;
        }
    }
    ASSERT_NE(settingsField, nullptr);
    settingsField->setFocus();
    // Selected first, so that the typed 30 replaces the old size; added to it, the digits would
    // give another number.
    settingsField->selectAll();
    QTest::keyClicks(settingsField, QStringLiteral("30"));
    EXPECT_TRUE(settingsField->hasFocus());
    QTest::keyClick(settingsField, Qt::Key_Return);
    // Waited for, since the focus may move only after the key has been handled.
    EXPECT_TRUE(test::spinUntil([&] { return window.view()->canvas()->hasFocus(); }));
    EXPECT_EQ(model.defaultFontSize(), 30);
}

TEST_F(CommandsTest, TheViewMenuFitsAndShowsActualSize) {
    QuibbetCommands* commands = window.commands();
    AnnotationCanvasView* canvas = window.view()->canvas();
    QAction* fit = commands->action(QStringLiteral("Zoom to Fit"));
    QAction* actual = commands->action(QStringLiteral("Zoom to 100 %"));
    ASSERT_NE(fit, nullptr);
    ASSERT_NE(actual, nullptr);
    EXPECT_EQ(fit->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_0));
    EXPECT_EQ(actual->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_1));
    commands->refresh();
    actual->trigger();
    // One image pixel falls on one screen pixel: at a device ratio of 2 the scale is 1 / 2 = 0.5
    // in Qt's logical units.
    EXPECT_NEAR(canvas->displayScale(), 1 / canvas->devicePixelRatioF(), 1e-9);
    // Moves away from the fitted view first, so that the factor of 1 afterwards is the work of the
    // action.
    canvas->zoom(2, QRectF(canvas->rect()).center());
    fit->trigger();
    EXPECT_EQ(canvas->zoomFactor(), 1);
}

// Ctrl+W goes through the window's own close handling, as the window
// manager's close does: refused, the window stays; allowed, it closes.
TEST_F(CommandsTest, CtrlWClosesTheWindowThroughItsCloseHandling) {
    QAction* close = window.commands()->action(QStringLiteral("Close Window"));
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_W));
    int asked = 0;
    bool allow = false;
    // Asked at each close; returning false keeps the window. The count shows that the shortcut
    // asks once each time and does not bypass the question.
    window.shouldClose = [&](QWidget* closing) {
        EXPECT_EQ(closing, &window);
        ++asked;
        return allow;
    };
    QTest::keyClick(&window, Qt::Key_W, Qt::ControlModifier);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(window.isVisible());
    allow = true;
    QTest::keyClick(&window, Qt::Key_W, Qt::ControlModifier);
    EXPECT_EQ(asked, 2);
    EXPECT_FALSE(window.isVisible());
}

TEST_F(CommandsTest, KeyboardShortcutsListsEveryItemsKeysAndTheToolKeys) {
    QAction* item = window.commands()->action(QStringLiteral("Keyboard Shortcuts"));
    ASSERT_NE(item, nullptr);
    item->trigger();
    auto* dialog = window.findChild<QDialog*>(QStringLiteral("keyboardShortcuts"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Keyboard Shortcuts"));
    auto* list = dialog->findChild<QTreeWidget*>();
    ASSERT_NE(list, nullptr);
    QMap<QString, QString> shown;
    for (int row = 0; row < list->topLevelItemCount(); ++row) {
        shown.insert(list->topLevelItem(row)->text(0), list->topLevelItem(row)->text(1));
    }
    // Every item with a key is there, by its title without mnemonic or
    // ellipsis, so a key added to a menu shows up by itself.
    for (QAction* menu : window.menuBar()->actions()) {
        // Looks at the items directly in each menu; those inside a submenu are not walked.
        for (QAction* action : menu->menu()->actions()) {
            if (!action->shortcut().isEmpty()) {
                const QString title = HelpDialogs::plainTitle(action->text());
                ASSERT_TRUE(shown.contains(title)) << title.toStdString();
                // A matching start is enough, as a row may list more than one key: Delete shows
                // Del, Backspace.
                EXPECT_TRUE(shown.value(title).startsWith(
                    action->shortcut().toString(QKeySequence::NativeText)))
                    << title.toStdString();
            }
        }
    }
    // Fixed keys are checked as well, because the loop above compares the list only with the menus
    // and would pass if both changed together. Select, Rectangle and Text have no menu shortcut,
    // so that loop skips them and only these rows check their Alt keys.
    const struct {
        const char* title;
        const char* keys;
    } expected[] = {
        {"Open Image", "Ctrl+O"},     {"Close Window", "Ctrl+W"},
        {"Quit Quibbet", "Ctrl+Q"},   {"Settings", "Ctrl+,"},
        {"Delete", "Del, Backspace"}, {"Select", "Alt+X"},
        {"Rectangle", "Alt+S"},       {"Text", "Alt+T"},
    };
    for (const auto& entry : expected) {
        // Some platforms add a second key (Ctrl+F4 to close, say).
        EXPECT_TRUE(
            shown.value(QString::fromUtf8(entry.title)).startsWith(QString::fromUtf8(entry.keys)))
            << entry.title << ": " << shown.value(QString::fromUtf8(entry.title)).toStdString();
    }
    EXPECT_FALSE(shown.contains(QStringLiteral("Privacy Policy"))) << "it has no key";

    // Asked again, the open list comes forward instead of a second one.
    item->trigger();
    // The first dialog has not been closed yet, so finding just one means that it was used again.
    EXPECT_EQ(window.findChildren<QDialog*>(QStringLiteral("keyboardShortcuts")).size(), 1);
    dialog->close();
}

TEST_F(CommandsTest, AboutShowsTheVersionTheLicenceAndTheAddress) {
    QAction* item = window.commands()->action(QStringLiteral("About Quibbet"));
    ASSERT_NE(item, nullptr);
    item->trigger();
    auto* dialog = window.findChild<QDialog*>(QStringLiteral("aboutQuibbet"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    QString text;
    for (const QLabel* label : dialog->findChildren<QLabel*>()) {
        text += label->text() + QLatin1Char('\n');
    }
    for (const QString& part :
         {QStringLiteral("Version ") + QString::fromUtf8(build::version),
          QStringLiteral("All rights reserved."), QStringLiteral("https://quibbet.app")}) {
        EXPECT_TRUE(text.contains(part)) << part.toStdString() << " in " << text.toStdString();
    }
    dialog->close();
}

TEST(HelpDialogsTest, PlainTitlesDropTheMnemonicAndTheEllipsis) {
    // A doubled ampersand becomes one and a single one disappears, even at the end, where the
    // space before it stays. A space before the ellipsis goes with the ellipsis.
    const struct {
        const char* item;
        const char* plain;
    } cases[] = {
        {"&File", "File"},
        {"T&ools", "Tools"},
        {"Save to R&&D", "Save to R&D"},
        {"Open Image\u2026", "Open Image"},
        {"Bild \u00F6ffnen \u2026", "Bild \u00F6ffnen"},
        {"Trailing &", "Trailing "},
    };
    for (const auto& entry : cases) {
        EXPECT_EQ(HelpDialogs::plainTitle(QString::fromUtf8(entry.item)),
                  QString::fromUtf8(entry.plain))
            << entry.item;
    }
}

TEST(QuibMenuBarIconTest, TheArrowFitsCentredInItsFrame) {
    for (const qreal ratio : {1.0, 2.0}) {
        const QImage image = QuibMenuBarIcon::image(Qt::black, ratio);
        EXPECT_EQ(image.size(), (QSizeF(20, 18) * ratio).toSize());
        // The ink's bounds: within 18 x 16 and centred within a pixel.
        QRect ink;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                // Alpha up to 24 is treated as the faint edge of smoothing and does not widen the
                // bounds; a stronger pixel extends the rectangle to hold it.
                if (qAlpha(image.pixel(x, y)) > 24) {
                    ink |= QRect(x, y, 1, 1);
                }
            }
        }
        ASSERT_FALSE(ink.isEmpty());
        // One pixel of slack is left for smoothed edges: at ratio 2 the ink may be 37 wide and 33
        // high.
        EXPECT_LE(ink.width(), 18 * ratio + 1);
        EXPECT_LE(ink.height(), 16 * ratio + 1);
        // A pixel index names its left edge, so 0.5 moves to its middle. At ratio 2, ink over
        // columns 2 to 37 has the whole-number centre 19, giving 19.5 against 20, within the 3
        // allowed.
        EXPECT_NEAR(ink.center().x() + 0.5, image.width() / 2.0, 1.5 * ratio);
        EXPECT_NEAR(ink.center().y() + 0.5, image.height() / 2.0, 1.5 * ratio);
    }
}

// An open whose worker waits in the editable-copy lookup until the test lets
// it go: Escape gives it up from wherever the keyboard is in the window, but
// not from a dialog over it.
TEST(CommandsSlowOpenTest, EscapeAnywhereInTheWindowGivesUpASlowOpen) {
    test::TestTelemetry telemetry;
    const auto prompts = std::make_shared<test::FakePrompts>();
    QTemporaryDir files;
    ASSERT_TRUE(files.isValid());
    QImage picture(20, 10, QImage::Format_RGB32);
    picture.fill(Qt::green);
    const QString slowPath = files.filePath(QStringLiteral("slow.png"));
    ASSERT_TRUE(picture.save(slowPath));

    const struct {
        const char* where;
        bool cancels;
    } cases[] = {{"field", true}, {"tool button", true}, {"dialog", false}};
    for (const auto& c : cases) {
        // Holds the worker until the test sets it. The lookup keeps its own copy of the shared
        // future, which stays valid however long the worker runs.
        auto gate = std::make_shared<std::promise<void>>();
        const std::shared_future<void> released = gate->get_future().share();
        EditorServices services = test::fakeServices(prompts, telemetry);
        services.storedCanvasForFile = [released](const QString&) -> std::optional<StoredCanvas> {
            released.wait();
            // With no editable copy found, the file opens as a plain picture.
            return std::nullopt;
        };
        EditorModel model(std::move(services));
        EditorWindow window{model};
        ToolShortcutMonitor monitor{[&model] { return &model; }, [] { return 5.0; }};
        monitor.install();
        auto* field = new QLineEdit(window.view());
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        bool released_ = false;
        // A failed ASSERT returns early, and without this the worker would stay blocked. The guard
        // is declared after the model and so runs before the model is destroyed. The flag is
        // needed because setting a promise twice throws.
        const auto letGo = qScopeGuard([&] {
            if (!released_) {
                gate->set_value();
            }
        });

        ASSERT_TRUE(model.openImage(slowPath));
        ASSERT_TRUE(model.isOpeningImage()) << c.where;
        QWidget* target = field;
        QDialog dialog(&window);
        if (std::string_view(c.where) == "tool button") {
            target = window.view()->findChildren<QAbstractButton*>().value(0);
            ASSERT_NE(target, nullptr);
        } else if (std::string_view(c.where) == "dialog") {
            dialog.setModal(true);
            dialog.show();
            // Activated and waited for, so that Escape goes to the dialog and not to the window
            // under it.
            QApplication::setActiveWindow(&dialog);
            ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
            target = &dialog;
        }
        target->setFocus();
        // Sent to the widget that really has the focus, as a user's key would be; the target
        // serves when none has it.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : target,
                        Qt::Key_Escape);
        EXPECT_EQ(!model.isOpeningImage(), c.cancels) << c.where;
        gate->set_value();
        released_ = true;
        // Must follow the release: it waits for the open to finish, which cannot happen while the
        // worker is held.
        model.settleImageOpens();
        // A cancelled open leaves no source even after its worker has finished, so a late result
        // is dropped. The open under the dialog was not cancelled and comes through.
        EXPECT_EQ(model.sourceURL().has_value(), !c.cancels) << c.where;
    }
}

} // namespace
} // namespace quibbet
