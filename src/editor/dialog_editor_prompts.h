#pragma once

#include "editor/editor_prompts.h"

#include <QPointer>
#include <QWidget>

namespace quibbet {

// The prompts as real dialogs: a QFileDialog for images and a warning
// QMessageBox for discarding. Window-modal over `parentWindow` when one is set.
class DialogEditorPrompts : public EditorPrompts {
public:
    static constexpr const char* openPanelTitle = "Open Image";
    static constexpr const char* openPanelButton = "Open";
    static constexpr const char* discardTitle = "Unsaved annotations";
    static constexpr const char* continueEditingButton = "Continue Editing";
    static constexpr const char* discardChangesButton = "Discard Changes";

    void setParentWindow(QWidget* window) { parentWindow_ = window; }

    std::optional<QString> chooseImageFile() override;
    bool confirmDiscard(const QString& message) override;

    // "Images (*.png *.jpg ...)" from every type the installed plugins read.
    static QString imageNameFilter();

private:
    QPointer<QWidget> parentWindow_;
};

} // namespace quibbet
