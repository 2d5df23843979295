/*
 * Builds the window's menus and keeps their items enabled or disabled to match the model, the
 * keyboard focus and the clipboard. The constructor fills the menus once and stores the items
 * whose state varies. From then on refresh() works that state out afresh, run by model signals,
 * focus and clipboard changes, an opening menu and some items after they act. A triggered item
 * goes to the focused text field, the model, the window's canvas or a callback in actions_. The
 * menus must be built before refresh() runs, since it uses the stored items unchecked.
 */
#include "window/quibbet_commands.h"

#include "canvas/annotation_canvas_view.h"
#include "document/enum_values.h"
#include "editor/editor_model.h"
#include "geometry/editor_layout.h"
#include "telemetry/telemetry_clock.h"
#include "ui/literal_title.h"
#include "window/clipboard_image.h"
#include "window/editor_tool_button.h"
#include "window/help_dialogs.h"
#include "window/text_editing_actions.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>

namespace quibbet {

namespace {
// Mnemonics use letters no tool takes with Alt (x a l b t s c k n h p r), so
// Alt+T chooses the text tool instead of opening a menu. Every letter of
// "Help" belongs to a tool, so that menu has no mnemonic.
constexpr const char* fileTitle = QT_TRANSLATE_NOOP("quibbet::QuibbetCommands", "&File");
constexpr const char* editTitle = QT_TRANSLATE_NOOP("quibbet::QuibbetCommands", "&Edit");
constexpr const char* viewTitle = QT_TRANSLATE_NOOP("quibbet::QuibbetCommands", "&View");
constexpr const char* toolsTitle = QT_TRANSLATE_NOOP("quibbet::QuibbetCommands", "T&ools");
constexpr const char* helpTitle = QT_TRANSLATE_NOOP("quibbet::QuibbetCommands", "Help");

// Takes the tool from the enum's table by position, so menu order is table order. The access is
// bounds checked; callers count from 0 to the table's size less one.
AnnotationTool toolAt(int index) {
    return EnumValues<AnnotationTool>::entries.at(std::size_t(index)).first;
}
} // namespace

QuibbetCommands::QuibbetCommands(EditorModel* model, QMenuBar* menuBar, Actions actions)
    : QObject(menuBar), model_(model), menuBar_(menuBar), actions_(std::move(actions)) {
    // The tool items call uptime without testing it, unlike the other callbacks, so it must be set
    // here.
    if (!actions_.uptime) {
        actions_.uptime = telemetryUptime;
    }
    buildFileMenu();
    buildEditMenu();
    buildViewMenu();
    buildToolsMenu();
    buildHelpMenu();
    // The list needs one common pointer type, so a signal with other parameters has to be
    // connected on its own.
    for (auto signal : {&EditorModel::imageChanged, &EditorModel::historyRevisionChanged,
                        &EditorModel::canvasNoteChanged, &EditorModel::isCanvasNoteEditingChanged,
                        &EditorModel::statusMessageChanged, &EditorModel::canvasRevisionChanged,
                        &EditorModel::selectedAnnotationIDChanged}) {
        connect(model_, signal, this, &QuibbetCommands::refresh);
    }
    // Focus moving into or out of a text field changes what the editing
    // items act on.
    connect(qApp, &QApplication::focusChanged, this, &QuibbetCommands::refresh);
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, [this] {
        readClipboardTypes();
        refresh();
    });
    // The clipboard signal reports later changes, so what is there at the start is read here,
    // before refresh() uses the flag.
    readClipboardTypes();
    refresh();
}

QString QuibbetCommands::toolItemTitle(int toolIndex) {
    const AnnotationTool tool = toolAt(toolIndex);
    // Both values go in with one arg() call, so a "%2" inside a translated tool name would not be
    // taken for a placeholder.
    return tr("%1 (%2)").arg(title(tool), EditorToolButton::shortcutText(tool));
}

QMenu* QuibbetCommands::addMenu(const QString& title) {
    QMenu* menu = menuBar_->addMenu(title);
    // Inline typing and the note change what the items may do without a
    // signal of their own; an opening menu is always current.
    connect(menu, &QMenu::aboutToShow, this, &QuibbetCommands::refresh);
    return menu;
}

// Keeps the answer in a flag, so the frequent refresh() calls need not ask the clipboard again.
// The check goes by the names of the formats on offer, and absent data counts as no image.
void QuibbetCommands::readClipboardTypes() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    clipboardOffersImage_ = data && ClipboardImage::offersImage(data->formats());
}

// Calling an empty std::function throws, so a callback that was not supplied makes its item do
// nothing.
void QuibbetCommands::call(const std::function<void()>& action) const {
    if (action) {
        action();
    }
}

// Text is edited in two ways: typing that the model itself reports, and a text field that has the
// keyboard focus. Either one switches the items over in refresh().
bool QuibbetCommands::isEditingText() const {
    return model_->isEditingText() || TextEditingActions::focusedEditableTextView();
}

void QuibbetCommands::buildFileMenu() {
    // The title constants are merely marked for translation; the lookup happens here. It works
    // because their context string is this class's qualified name, which tr() uses too.
    QMenu* menu = addMenu(tr(fileTitle));
    QAction* open = menu->addAction(tr("Open Image…"), model_, [this] { model_->openPanel(); });
    open->setShortcut(QKeySequence::Open);
    newFromClipboard_ = menu->addAction(tr("New from Clipboard"), this,
                                        [this] { call(actions_.newFromClipboard); });
    newFromClipboard_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V));
    menu->addAction(tr("New Screenshot…"), this, [this] { call(actions_.newScreenshot); });
    // Tested once, while the menu is built: without the callback there is no submenu. With it, the
    // same submenu is handed over at each opening and is not cleared here first.
    if (actions_.fillOpenRecent) {
        QMenu* recent = menu->addMenu(tr("Open Recent"));
        connect(recent, &QMenu::aboutToShow, this,
                [this, recent] { actions_.fillOpenRecent(recent); });
    }
    // Created without a text, since refresh() sets the title from the model. Saving and changing
    // the folder both end in refresh(), so that title is read again.
    save_ = menu->addAction(QString(), model_, [this] {
        model_->saveToExportFolder();
        refresh();
    });
    save_->setShortcut(QKeySequence::Save);
    menu->addAction(tr("Change Export Folder…"), model_, [this] {
        model_->changeExportFolder();
        refresh();
    });
    menu->addSeparator();
    QAction* settings = menu->addAction(tr("Settings…"), this, [this] {
        if (actions_.openSettings) {
            actions_.openSettings();
        }
    });
    settings->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Comma));
    settings->setMenuRole(QAction::PreferencesRole);
    menu->addSeparator();
    // The same close as the window manager's: the window's own close
    // handling decides (unsaved work, the tray, quitting).
    QAction* close =
        menu->addAction(tr("Close Window"), this, [this] { menuBar_->window()->close(); });
    // Ctrl+W as on every Linux desktop, whatever else the platform's
    // bindings add (Ctrl+F4 on some).
    QList<QKeySequence> closeKeys{QKeySequence(Qt::CTRL | Qt::Key_W)};
    // The platform's list often holds Ctrl+W as well; without the check the shortcuts window would
    // show it twice. Ctrl+W stays first, which makes it the item's primary shortcut.
    for (const QKeySequence& key : QKeySequence::keyBindings(QKeySequence::Close)) {
        if (!closeKeys.contains(key)) {
            closeKeys.append(key);
        }
    }
    close->setShortcuts(closeKeys);
    QAction* quit = menu->addAction(tr("Quit Quibbet"), this, [this] {
        if (actions_.quit) {
            actions_.quit();
        }
    });
    quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    quit->setMenuRole(QAction::QuitRole);
}

void QuibbetCommands::buildEditMenu() {
    QMenu* menu = addMenu(tr(editTitle));
    // The target is chosen when the item is triggered: a focused text field undoes its own typing,
    // otherwise the document steps back. Redo follows the same rule.
    undo_ = menu->addAction(tr("Undo"), model_, [this] {
        if (QWidget* view = TextEditingActions::focusedEditableTextView()) {
            TextEditingActions::undo(view);
        } else {
            model_->undo();
        }
    });
    undo_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    redo_ = menu->addAction(tr("Redo"), model_, [this] {
        if (QWidget* view = TextEditingActions::focusedEditableTextView()) {
            TextEditingActions::redo(view);
        } else {
            model_->redo();
        }
    });
    redo_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    menu->addSeparator();
    // Wraps an action that makes sense for text alone. The field is looked up at each trigger, not
    // when the menu is built, and without one nothing happens.
    const auto onText = [](void (*act)(QWidget*)) {
        return [act] {
            if (QWidget* view = TextEditingActions::focusedEditableTextView()) {
                act(view);
            }
        };
    };
    cut_ = menu->addAction(tr("Cut"), this, onText(&TextEditingActions::cut));
    cut_->setShortcut(QKeySequence::Cut);
    copy_ = menu->addAction(tr("Copy"), model_, [this] {
        if (QWidget* view = TextEditingActions::focusedEditableTextView()) {
            TextEditingActions::copy(view);
        } else {
            model_->copyAnnotatedImage();
        }
    });
    copy_->setShortcut(QKeySequence::Copy);
    // Outside a text field, pasting opens the clipboard's image.
    paste_ = menu->addAction(tr("Paste"), this, [this] {
        if (QWidget* view = TextEditingActions::focusedEditableTextView()) {
            TextEditingActions::paste(view);
        } else if (!model_->isEditingText()) {
            // Reached with no text field focused and no typing reported by the model, so a paste
            // while typing does not open an image.
            call(actions_.newFromClipboard);
        }
    });
    paste_->setShortcut(QKeySequence::Paste);
    selectAll_ = menu->addAction(tr("Select All"), this, onText(&TextEditingActions::selectAll));
    selectAll_->setShortcut(QKeySequence::SelectAll);
    menu->addSeparator();
    copyImageOnly_ =
        menu->addAction(tr("Copy image only"), model_, [this] { model_->copyImageOnly(); });
    copyNoteOnly_ =
        menu->addAction(tr("Copy note only"), model_, [this] { model_->copyNoteOnly(); });
    menu->addSeparator();
    // Delete and Backspace act from any control of the window; a focused text
    // field takes them first (its shortcut override), and the item is off
    // while text is edited.
    delete_ =
        menu->addAction(tr("Delete"), model_, [this] { runCanvasCommand("deleteSelection"); });
    delete_->setShortcuts({QKeySequence(Qt::Key_Delete), QKeySequence(Qt::Key_Backspace)});
    // Ctrl+C keeps copying the annotated image; a copy of the selection is
    // made with Duplicate.
    duplicate_ = menu->addAction(tr("Duplicate"), model_,
                                 [this] { runCanvasCommand("duplicateSelection"); });
    duplicate_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
}

// The command is looked up by name at run time, so it must match an invokable method of the canvas
// exactly; the compiler does not notice a misspelling and the result is not checked. With no
// canvas in the window, deleting still works through the model, while the other commands do
// nothing.
void QuibbetCommands::runCanvasCommand(const char* command) {
    // Through the window's canvas, so a running drag or nudge ends first.
    if (auto* canvas = menuBar_->window()->findChild<AnnotationCanvasView*>()) {
        QMetaObject::invokeMethod(canvas, command);
    } else if (qstrcmp(command, "deleteSelection") == 0) {
        model_->deleteSelected();
    }
}

void QuibbetCommands::buildViewMenu() {
    QMenu* menu = addMenu(tr(viewTitle));
    zoomIn_ = menu->addAction(tr("Zoom In"), model_, [this] {
        if (model_->adjustCanvasZoom) {
            model_->adjustCanvasZoom(EditorLayout::keyboardZoomStep);
        }
    });
    // Ctrl+= is added for keyboards where "+" is the shifted "=", so zooming in works there
    // without Shift.
    zoomIn_->setShortcuts({QKeySequence::ZoomIn, QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    zoomOut_ = menu->addAction(tr("Zoom Out"), model_, [this] {
        if (model_->adjustCanvasZoom) {
            // The reciprocal makes the two factors cancel: with a step of 1.25, zooming out
            // multiplies by 0.8, and 1.25 × 0.8 is 1.
            model_->adjustCanvasZoom(1 / EditorLayout::keyboardZoomStep);
        }
    });
    zoomOut_->setShortcut(QKeySequence::ZoomOut);
    zoomToFit_ =
        menu->addAction(tr("Zoom to Fit"), model_, [this] { runCanvasCommand("zoomToFit"); });
    zoomToFit_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_0));
    zoomToActualSize_ = menu->addAction(tr("Zoom to 100 %"), model_,
                                        [this] { runCanvasCommand("zoomToActualSize"); });
    zoomToActualSize_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_1));
}

void QuibbetCommands::buildToolsMenu() {
    QMenu* menu = addMenu(tr(toolsTitle));
    const int count = int(EnumValues<AnnotationTool>::entries.size());
    for (int index = 0; index < count; ++index) {
        // No shortcut on the item: the key monitor owns Alt+letter, so it
        // stays out of the way while text is typed.
        menu->addAction(toolItemTitle(index), model_,
                        [this, index] { model_->activateTool(toolAt(index), actions_.uptime()); });
    }
}

void QuibbetCommands::buildHelpMenu() {
    QMenu* menu = addMenu(tr(helpTitle));
    menu->addAction(tr("Privacy Policy"), this, [this] {
        if (actions_.openPrivacyPolicy) {
            actions_.openPrivacyPolicy();
        }
    });
    menu->addSeparator();
    menu->addAction(tr("Keyboard Shortcuts"), this, [this] {
        HelpDialogs::showKeyboardShortcuts(menuBar_->window(), keyboardShortcuts());
    });
    QAction* about = menu->addAction(tr("About Quibbet"), this,
                                     [this] { HelpDialogs::showAbout(menuBar_->window()); });
    about->setMenuRole(QAction::AboutRole);
}

// Reads the live menus, so a shortcut added to an item directly in one of them appears in the list
// by itself. Separators and items without keys are passed over, and submenus are not entered. The
// tools follow after the menu items.
QList<HelpDialogs::Shortcut> QuibbetCommands::keyboardShortcuts() const {
    QList<HelpDialogs::Shortcut> rows;
    for (QAction* menuAction : menuBar_->actions()) {
        QMenu* menu = menuAction->menu();
        if (!menu) {
            continue;
        }
        for (QAction* item : menu->actions()) {
            if (item->shortcuts().isEmpty()) {
                continue;
            }
            QStringList keys;
            for (const QKeySequence& sequence : item->shortcuts()) {
                keys << sequence.toString(QKeySequence::NativeText);
            }
            // An item with two shortcuts gives one row, its keys joined as in "Ctrl+W, Ctrl+F4".
            rows.append({HelpDialogs::plainTitle(item->text()), keys.join(QStringLiteral(", "))});
        }
    }
    // The tools' keys belong to the key monitor, not to the items.
    const int count = int(EnumValues<AnnotationTool>::entries.size());
    for (int index = 0; index < count; ++index) {
        const AnnotationTool tool = toolAt(index);
        rows.append({title(tool), EditorToolButton::shortcutText(tool)});
    }
    return rows;
}

// Compares the full text as the item holds it, in the current language and with its ellipsis, so
// "Settings" does not find "Settings…". Items inside a submenu are not searched, and no match
// gives null.
QAction* QuibbetCommands::action(const QString& title) const {
    for (QAction* menuAction : menuBar_->actions()) {
        if (QMenu* menu = menuAction->menu()) {
            for (QAction* item : menu->actions()) {
                if (item->text() == title) {
                    return item;
                }
            }
        }
    }
    return nullptr;
}

// Sets each state outright from current values rather than from what changed, so it may run at any
// time and repeatedly with the same outcome.
void QuibbetCommands::refresh() {
    const bool editing = isEditingText();
    const bool hasImage = !model_->image().isNull();
    save_->setText(literalTitle(model_->saveButtonTitle()));
    save_->setEnabled(hasImage);
    undo_->setEnabled(editing || model_->canUndo());
    redo_->setEnabled(editing || model_->canRedo());
    // A disabled item's shortcut does not fire, so turning these off leaves their keys to the text
    // being typed.
    zoomIn_->setEnabled(!editing);
    zoomOut_->setEnabled(!editing);
    zoomToFit_->setEnabled(!editing);
    zoomToActualSize_->setEnabled(!editing);
    const bool selected = model_->selectedAnnotationID().has_value();
    delete_->setEnabled(!editing && selected);
    duplicate_->setEnabled(!editing && selected);
    cut_->setEnabled(editing);
    copy_->setEnabled(hasImage);
    // Paste serves text as well as images, the next item images alone: while typing with plain
    // words on the clipboard, Paste is on and New from Clipboard is off.
    paste_->setEnabled(editing || clipboardOffersImage_);
    newFromClipboard_->setEnabled(clipboardOffersImage_);
    selectAll_->setEnabled(editing);
    copyImageOnly_->setEnabled(hasImage);
    copyNoteOnly_->setEnabled(model_->hasCanvasNote());
}

} // namespace quibbet
