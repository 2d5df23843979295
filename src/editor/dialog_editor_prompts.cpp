/*
 * Asks the user for an image file to open, or for leave to discard changes, with dialogs that
 * block the caller until they are answered. Each dialog lives on the stack for one call and is
 * modal to parentWindow_ when there is one. Anything short of a clear acceptance counts as a no:
 * no file, or nothing discarded.
 */
#include "editor/dialog_editor_prompts.h"

#include "editor/raster_image_formats.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QPushButton>
#include <QStringList>

namespace quibbet {

QString DialogEditorPrompts::imageNameFilter() {
    // One filter for every raster type the installed decoders read, so the
    // panel offers all images at once.
    const QMimeDatabase types;
    QStringList patterns;
    for (const QString& name : RasterImageFormats::openableMimeTypes()) {
        patterns << types.mimeTypeForName(name).globPatterns();
    }
    // Types can share a glob pattern, which should be listed once.
    patterns.removeDuplicates();
    // QFileDialog reads the patterns from the parentheses, separated by spaces, as in "Images
    // (*.png *.gif)", so a translation has to keep "(%1)".
    return QCoreApplication::translate("DialogEditorPrompts", "Images (%1)")
        .arg(patterns.join(u' '));
}

std::optional<QString> DialogEditorPrompts::chooseImageFile() {
    QFileDialog dialog(parentWindow_,
                       QCoreApplication::translate("DialogEditorPrompts", openPanelTitle));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setNameFilter(imageNameFilter());
    dialog.setLabelText(QFileDialog::Accept,
                        QCoreApplication::translate("DialogEditorPrompts", openPanelButton));
    if (parentWindow_ != nullptr) {
        // Limits the blocking to the parent window and its ancestors; without a parent, exec()
        // makes the dialog application modal.
        dialog.setWindowModality(Qt::WindowModal);
    }
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty() || files.first().isEmpty()) {
        return std::nullopt;
    }
    return files.first();
}

bool DialogEditorPrompts::confirmDiscard(const QString& message) {
    QMessageBox alert(parentWindow_);
    alert.setIcon(QMessageBox::Warning);
    alert.setWindowTitle(QCoreApplication::translate("DialogEditorPrompts", discardTitle));
    alert.setText(QCoreApplication::translate("DialogEditorPrompts", discardTitle));
    alert.setInformativeText(message);
    QPushButton* keep =
        alert.addButton(QCoreApplication::translate("DialogEditorPrompts", continueEditingButton),
                        QMessageBox::RejectRole);
    QPushButton* discard =
        alert.addButton(QCoreApplication::translate("DialogEditorPrompts", discardChangesButton),
                        QMessageBox::DestructiveRole);
    // Enter and Escape both lead to keeping the changes, so discarding takes a deliberate choice
    // of the other button.
    alert.setDefaultButton(keep);
    alert.setEscapeButton(keep);
    if (parentWindow_ != nullptr) {
        alert.setWindowModality(Qt::WindowModal);
    }
    alert.exec();
    // With custom buttons the result of exec() doesn't identify the choice, so the clicked button
    // is compared instead; closing the box counts as the escape button and returns false.
    return alert.clickedButton() == discard;
}

} // namespace quibbet
