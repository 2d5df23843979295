/*
 * Asks the user for an export folder and explains why a remembered one has to be replaced. Both
 * dialogs are modal and block until closed, and neither stores anything: the picked path goes back
 * to the caller, which checks and remembers it.
 */
#include "output/export_folder_dialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QStandardPaths>

namespace quibbet {

std::optional<QString> pickExportFolder() {
    // Qt's own dialog, because only it can carry the explanation of what the
    // folder is for; portal and desktop dialogs have no message area.
    QFileDialog dialog(QApplication::activeWindow(),
                       QCoreApplication::translate("ExportFolderDialogs", "Choose Export Folder"));
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setLabelText(QFileDialog::Accept,
                        QCoreApplication::translate("ExportFolderDialogs", "Choose Folder"));
    // The desktop is merely a starting point; when it is not known or does not exist, the dialog
    // keeps its own default directory.
    const QStringList desktops = QStandardPaths::standardLocations(QStandardPaths::DesktopLocation);
    if (!desktops.isEmpty() && QDir(desktops.first()).exists())
        dialog.setDirectory(desktops.first());

    auto* message =
        new QLabel(QCoreApplication::translate(
                       "ExportFolderDialogs",
                       "Quibbet saves an annotated PNG and, when present, a matching text note. "
                       "This folder will be remembered for future saves."),
                   &dialog);
    message->setWordWrap(true);
    // Row rowCount() is one past the last, so the text lands below the dialog's own controls and
    // spans their full width. The cast guards against a layout that is not a grid.
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout()))
        grid->addWidget(message, grid->rowCount(), 0, 1, grid->columnCount());

    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // An accepted dialog without a usable path counts as a cancel, so a returned value is never an
    // empty string.
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty() || chosen.first().isEmpty())
        return std::nullopt;
    return chosen.first();
}

void explainExportFolderRecovery() {
    QMessageBox alert(QApplication::activeWindow());
    alert.setIcon(QMessageBox::Warning);
    alert.setText(
        QCoreApplication::translate("ExportFolderDialogs", "Choose an export folder again"));
    alert.setInformativeText(QCoreApplication::translate(
        "ExportFolderDialogs",
        "Your previous folder is unavailable or Quibbet no longer has permission to "
        "save there. Choose a folder to continue. Your canvas is unchanged."));
    alert.setStandardButtons(QMessageBox::Ok);
    alert.exec();
}

} // namespace quibbet
