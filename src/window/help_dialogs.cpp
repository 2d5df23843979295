/*
 * Shows two small modeless windows, a table of shortcuts and a box with the application's name,
 * version and licence, and turns menu texts into plain words for the table. Both windows take the
 * same path: look among the parent's direct children for a dialog of that object name, and
 * otherwise build one, fill its layout from the top down and finish it. The object name is all
 * that ties a later call to the open window, so the two names must differ.
 */
#include "window/help_dialogs.h"

#include "platform/build_info.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace quibbet::HelpDialogs {

namespace {

// The dialog named `name` already open over `parent`, brought forward.
QDialog* raiseOpen(QWidget* parent, const QString& name) {
    // With a null parent there is nowhere to search, so the result is null and the caller builds a
    // new dialog.
    QDialog* open =
        parent ? parent->findChild<QDialog*>(name, Qt::FindDirectChildrenOnly) : nullptr;
    if (open) {
        open->show();
        open->raise();
        open->activateWindow();
    }
    return open;
}

// A dialog over `parent` (transient for it, so the window manager places it
// there) that goes away when closed.
QDialog* makeDialog(QWidget* parent, const QString& name, const QString& title) {
    auto* dialog = new QDialog(parent);
    dialog->setObjectName(name);
    dialog->setWindowTitle(title);
    // Closing deletes the dialog, so a pointer returned to a caller must not be kept past that
    // point.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    new QVBoxLayout(dialog);
    return dialog;
}

// Call this last: the button row goes below whatever the layout already holds. The Close button
// has the reject role, so a click arrives as rejected() and ends the dialog.
void finish(QDialog* dialog) {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, dialog);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    dialog->layout()->addWidget(buttons);
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

} // namespace

// "Save && E&xit…" becomes "Save & Exit": at each marker the index steps on to the next character,
// which is copied as it is, and the ellipsis goes at the end. A lone "&" at the very end is
// dropped.
QString plainTitle(const QString& itemText) {
    QString plain;
    plain.reserve(itemText.size());
    for (qsizetype index = 0; index < itemText.size(); ++index) {
        // "&&" is a drawn ampersand, a single "&" marks the mnemonic.
        if (itemText.at(index) == QLatin1Char('&')) {
            ++index;
            if (index == itemText.size()) {
                break;
            }
        }
        plain.append(itemText.at(index));
    }
    if (plain.endsWith(QChar(0x2026))) {
        // Some languages set the ellipsis off by a space ("Bild öffnen …").
        plain = plain.chopped(1).trimmed();
    }
    return plain;
}

QString versionText() {
    return QCoreApplication::translate("HelpDialogs", "Version %1 (build %2)")
        .arg(QString::fromUtf8(build::version), QString::fromUtf8(build::buildNumber));
}

// While the window is open, a further call returns it before looking at `shortcuts`, so it keeps
// the rows it was built with.
QDialog* showKeyboardShortcuts(QWidget* parent, const QList<Shortcut>& shortcuts) {
    const QString name = QStringLiteral("keyboardShortcuts");
    if (QDialog* open = raiseOpen(parent, name)) {
        return open;
    }
    QDialog* dialog =
        makeDialog(parent, name, QCoreApplication::translate("HelpDialogs", shortcutsTitle));
    auto* list = new QTreeWidget(dialog);
    list->setAccessibleName(QCoreApplication::translate("HelpDialogs", shortcutsTitle));
    list->setColumnCount(2);
    list->setHeaderLabels({QCoreApplication::translate("HelpDialogs", "Command"),
                           QCoreApplication::translate("HelpDialogs", "Shortcut")});
    list->setRootIsDecorated(false);
    list->setSelectionMode(QAbstractItemView::NoSelection);
    for (const Shortcut& shortcut : shortcuts) {
        list->addTopLevelItem(new QTreeWidgetItem({shortcut.title, shortcut.keys}));
    }
    list->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    list->header()->setStretchLastSection(true);
    dialog->layout()->addWidget(list);
    dialog->resize(420, 520);
    finish(dialog);
    return dialog;
}

QDialog* showAbout(QWidget* parent) {
    const QString name = QStringLiteral("aboutQuibbet");
    if (QDialog* open = raiseOpen(parent, name)) {
        return open;
    }
    QDialog* dialog =
        makeDialog(parent, name, QCoreApplication::translate("HelpDialogs", aboutTitle));
    auto* heading = new QLabel(QString::fromUtf8(build::applicationName), dialog);
    QFont font = heading->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.4);
    heading->setFont(font);
    dialog->layout()->addWidget(heading);
    dialog->layout()->addWidget(new QLabel(versionText(), dialog));
    dialog->layout()->addWidget(
        new QLabel(QCoreApplication::translate("HelpDialogs", licenceText), dialog));
    // The address fills both the link target and the visible text, and is escaped because the
    // label reads it as rich text.
    auto* address = new QLabel(
        QStringLiteral("<a href=\"%1\">%1</a>").arg(projectAddress.toHtmlEscaped()), dialog);
    address->setTextFormat(Qt::RichText);
    address->setOpenExternalLinks(true);
    address->setTextInteractionFlags(Qt::TextBrowserInteraction);
    dialog->layout()->addWidget(address);
    finish(dialog);
    return dialog;
}

} // namespace quibbet::HelpDialogs
