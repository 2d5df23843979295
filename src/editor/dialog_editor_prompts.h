#pragma once

#include "editor/editor_prompts.h"

#include <QPointer>
#include <QWidget>

namespace quibbet {

// The prompts as real dialogs: a QFileDialog for images and a warning
// QMessageBox for discarding. Window-modal over `parentWindow` when one is set.
class DialogEditorPrompts : public EditorPrompts {
public:
    static constexpr const char* openPanelTitle =
        QT_TRANSLATE_NOOP("DialogEditorPrompts", "Open Image");
    static constexpr const char* openPanelButton = QT_TRANSLATE_NOOP("DialogEditorPrompts", "Open");
    static constexpr const char* discardTitle =
        QT_TRANSLATE_NOOP("DialogEditorPrompts", "Unsaved annotations");
    static constexpr const char* continueEditingButton =
        QT_TRANSLATE_NOOP("DialogEditorPrompts", "Continue Editing");
    static constexpr const char* discardChangesButton =
        QT_TRANSLATE_NOOP("DialogEditorPrompts", "Discard Changes");

    void setParentWindow(QWidget* window) { parentWindow_ = window; }

    std::optional<QString> chooseImageFile() override;
    bool confirmDiscard(const QString& message) override;

    // "Images (*.png *.jpg ...)" from every type the installed plugins read.
    static QString imageNameFilter();

private:
    QPointer<QWidget> parentWindow_;
};

} // namespace quibbet
