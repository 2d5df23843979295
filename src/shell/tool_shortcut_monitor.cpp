#include "shell/tool_shortcut_monitor.h"

#include "document/enum_values.h"
#include "editor/editor_model.h"
#include "telemetry/telemetry_clock.h"
#include "window/editor_window.h"
#include "window/text_editing_actions.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace quibbet {

namespace {

constexpr Qt::KeyboardModifiers considered =
    Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

// The key's letter without modifiers, lower-cased; 0 for keys that are not
// letters A to Z. With Alt held, some layouts turn the text into another
// character, so the key code decides.
QChar letter(const QKeyEvent& event) {
    const int key = event.key();
    if (key >= Qt::Key_A && key <= Qt::Key_Z) {
        return QChar(u'a' + (key - Qt::Key_A));
    }
    return QChar();
}

} // namespace

ToolShortcutMonitor::ToolShortcutMonitor(std::function<EditorModel*()> editor,
                                         std::function<double()> uptime, QObject* parent)
    : QObject(parent), editor_(std::move(editor)), uptime_(std::move(uptime)) {
    if (!uptime_) {
        uptime_ = telemetryUptime;
    }
}

void ToolShortcutMonitor::install() {
    qApp->installEventFilter(this);
}

namespace {
// Key events reach an application filter once for every widget they travel
// through; only their first receiver, the focus widget (or the active window
// when nothing has focus), counts.
bool isFirstReceiver(const QObject* watched) {
    if (const QObject* focus = QApplication::focusWidget()) {
        return watched == focus;
    }
    const QObject* window = QApplication::activeWindow();
    return watched && watched == window;
}
} // namespace

bool ToolShortcutMonitor::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if ((type != QEvent::ShortcutOverride && type != QEvent::KeyPress) ||
        !isFirstReceiver(watched)) {
        return false;
    }
    auto* key = static_cast<QKeyEvent*>(event);
    if (type == QEvent::ShortcutOverride) {
        // Claiming the override keeps a menu shortcut or a mnemonic from
        // taking a key this monitor handles when it is pressed.
        if (editor_() && (handleToolShortcut(*key, false) || isTextShortcut(*key))) {
            key->accept();
        }
        return false;
    }
    return handle(*key);
}

bool ToolShortcutMonitor::handle(const QKeyEvent& event) {
    if (!editor_ || !editor_()) {
        return false;
    }
    return handleOpenCancel(event) || handleTextShortcut(event) || handleToolShortcut(event, true);
}

bool ToolShortcutMonitor::handleOpenCancel(const QKeyEvent& event) {
    EditorModel* editor = editor_();
    // Wherever the keyboard is in the editor's window (the note, a settings
    // field, a tool button), Escape gives up an image being opened first;
    // in a menu, a dialog or another window it keeps its own meaning there.
    if (!editor || !editor->isOpeningImage() || event.key() != Qt::Key_Escape ||
        (event.modifiers() & considered) != Qt::NoModifier || QApplication::activePopupWidget() ||
        QApplication::activeModalWidget() ||
        !qobject_cast<EditorWindow*>(QApplication::activeWindow())) {
        return false;
    }
    editor->cancelImageOpen();
    return true;
}

bool ToolShortcutMonitor::isTextShortcut(const QKeyEvent& event) {
    const Qt::KeyboardModifiers flags = event.modifiers() & considered;
    if (!(flags & Qt::ControlModifier) || (flags & (Qt::AltModifier | Qt::MetaModifier)) ||
        !TextEditingActions::focusedEditableTextView()) {
        return false;
    }
    const QChar k = letter(event);
    const bool shift = flags & Qt::ShiftModifier;
    return k == u'z' || (!shift && (k == u'c' || k == u'x' || k == u'v' || k == u'a'));
}

bool ToolShortcutMonitor::handleTextShortcut(const QKeyEvent& event) {
    if (!isTextShortcut(event)) {
        return false;
    }
    QWidget* view = TextEditingActions::focusedEditableTextView();
    const bool shift = event.modifiers() & Qt::ShiftModifier;
    const QChar k = letter(event);
    if (k == u'z') {
        shift ? TextEditingActions::redo(view) : TextEditingActions::undo(view);
        return true;
    }
    if (k == u'c') {
        TextEditingActions::copy(view);
    } else if (k == u'x') {
        TextEditingActions::cut(view);
    } else if (k == u'v') {
        TextEditingActions::paste(view);
    } else {
        TextEditingActions::selectAll(view);
    }
    return true;
}

bool ToolShortcutMonitor::handleToolShortcut(const QKeyEvent& event, bool perform) {
    EditorModel* editor = editor_();
    if (!editor || editor->isEditingText() || TextEditingActions::textViewHasFocus()) {
        return false;
    }
    if ((event.modifiers() & considered) != Qt::AltModifier) {
        return false;
    }
    const QChar k = letter(event);
    if (k.isNull()) {
        return false;
    }
    for (const auto& [tool, name] : EnumValues<AnnotationTool>::entries) {
        (void)name;
        if (optionShortcut(tool) == k) {
            if (perform) {
                editor->activateTool(tool, uptime_());
            }
            return true;
        }
    }
    return false;
}

} // namespace quibbet
