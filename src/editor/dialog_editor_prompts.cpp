/*
 * Asks the user, through modal Qt dialogs, which image to open and whether to discard changes.
 * Both questions block until answered, and backing out yields the harmless result: no file, or
 * false.
 */
#include "editor/dialog_editor_prompts.h"

#include "editor/raster_image_formats.h"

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
    // MIME types can share glob patterns, so repeats are dropped before joining.
    patterns.removeDuplicates();
    // Qt reads the space-separated patterns inside the parentheses, as in "Images (*.png *.jpg)".
    return QStringLiteral("Images (%1)").arg(patterns.join(u' '));
}

std::optional<QString> DialogEditorPrompts::chooseImageFile() {
    QFileDialog dialog(parentWindow_, QString::fromUtf8(openPanelTitle));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setNameFilter(imageNameFilter());
    dialog.setLabelText(QFileDialog::Accept, QString::fromUtf8(openPanelButton));
    // With a parent, only that window and its ancestors are blocked; otherwise exec() makes the
    // dialog modal to the whole application.
    if (parentWindow_ != nullptr) {
        dialog.setWindowModality(Qt::WindowModal);
    }
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    const QStringList files = dialog.selectedFiles();
    // Even after acceptance, an empty selection counts as no choice, so a returned path is never
    // empty.
    if (files.isEmpty() || files.first().isEmpty()) {
        return std::nullopt;
    }
    return files.first();
}

bool DialogEditorPrompts::confirmDiscard(const QString& message) {
    QMessageBox alert(parentWindow_);
    alert.setIcon(QMessageBox::Warning);
    alert.setWindowTitle(QString::fromUtf8(discardTitle));
    alert.setText(QString::fromUtf8(discardTitle));
    alert.setInformativeText(message);
    QPushButton* keep =
        alert.addButton(QString::fromUtf8(continueEditingButton), QMessageBox::RejectRole);
    QPushButton* discard =
        alert.addButton(QString::fromUtf8(discardChangesButton), QMessageBox::DestructiveRole);
    // Enter and Escape both lead to keeping the changes; discarding takes a deliberate choice of
    // the other button.
    alert.setDefaultButton(keep);
    alert.setEscapeButton(keep);
    if (parentWindow_ != nullptr) {
        alert.setWindowModality(Qt::WindowModal);
    }
    alert.exec();
    // Compares the button itself, since exec() returns no standard button code for custom buttons.
    return alert.clickedButton() == discard;
}

} // namespace quibbet
