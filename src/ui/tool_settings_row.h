#pragma once

#include "editor/editor_model.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

namespace quibbet {

class ClearCanvasButton;
class ToolbarActionButton;
class ToolSettingsControls;

// The second band of the editor's tool bar. On the left the settings of what
// the user is about to change: the selected annotation, or else the defaults
// of the active tool. On the right undo, redo and clear canvas.
//
// Every change goes to the model; the row keeps only hover, press, focus and
// the clear-canvas confirmation of its own. The left group is built afresh
// when the context (the selection, or the active tool) changes and otherwise
// follows the model's values in place, so a slider being dragged survives the
// model changes its own drag causes.
class ToolSettingsRow : public QWidget {
    Q_OBJECT

public:
    explicit ToolSettingsRow(EditorModel* model, QWidget* parent = nullptr);
    ~ToolSettingsRow() override;

    EditorModel* model() const { return model_; }
    // "default-arrow" and the like without a selection, else the selected
    // annotation's id; the left group is rebuilt whenever it changes.
    QString contextID() const;
    ToolSettingsControls* controls() const { return controls_; }
    ToolbarActionButton* undoButton() const { return undo_; }
    ToolbarActionButton* redoButton() const { return redo_; }
    ClearCanvasButton* clearCanvasButton() const { return clear_; }
    std::optional<QString> hoveredTextToggle() const;

    bool reduceMotion() const { return reduceMotion_; }
    // Without motion, hover and state changes show at once.
    void setReduceMotion(bool reduceMotion);

    static constexpr int rowHeight = 100;
    static constexpr int horizontalPadding = 18;
    static constexpr int verticalPadding = 6;
    static constexpr int minimumGap = 12;
    static constexpr int actionSpacing = 2;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Brings the row up to date with the model: a new left group for a new
    // context, else the current values; and the undo and redo buttons.
    void synchronize();
    void rebuildControls();
    // Puts the new controls into the keyboard order before undo, where they
    // stand on screen; new widgets would otherwise join at the end.
    void placeControlsInTabOrder();

    QPointer<EditorModel> model_;
    QWidget* controlsHost_;
    ToolSettingsControls* controls_ = nullptr;
    ToolbarActionButton* undo_;
    ToolbarActionButton* redo_;
    ClearCanvasButton* clear_;
    bool reduceMotion_ = false;
    bool synchronizing_ = false;
    bool synchronizeAgain_ = false;
};

} // namespace quibbet
