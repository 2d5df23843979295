#pragma once

#include <QPointer>
#include <QWidget>

class QGridLayout;
class QLabel;
class QPushButton;

namespace quibbet {

class CanvasNoteEditor;
class CanvasNoteToggle;
class EditorModel;

// The collapsible panel below the canvas that holds the canvas note.
//
// Collapsed it is one header row: the toggle ("Add canvas note", or "Canvas
// note" once there is text) and, when the note has content, "Included when
// copying". Expanded the header carries "Clear note" and "Hide", and below it
// sit the note's editor with its placeholder and a hint. Its height follows
// the state; it is as wide as it is given.
//
// Everything the panel changes goes through the model's note operations; it
// only decides when to call them.
class CanvasNotePanel : public QWidget {
    Q_OBJECT

public:
    explicit CanvasNotePanel(EditorModel* model, QWidget* parent = nullptr);
    ~CanvasNotePanel() override;

    // The editor while the panel is expanded; null while it is collapsed.
    CanvasNoteEditor* editor() const { return editor_; }
    // How many times the panel asked its editor to take the keyboard focus.
    int focusRequest() const { return focusRequest_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void toggleExpanded();
    void hideNote();
    // Brings every part of the panel up to the model.
    void sync();
    void makeEditor();
    void dismantleEditor();

    QPointer<EditorModel> model_;
    int focusRequest_ = 0;

    CanvasNoteToggle* toggle_;
    QPushButton* clearButton_;
    QPushButton* hideButton_;
    QLabel* includedLabel_;
    QWidget* editorCell_;
    QGridLayout* editorCellLayout_;
    QLabel* placeholder_;
    QLabel* hint_;
    CanvasNoteEditor* editor_ = nullptr;
};

} // namespace quibbet
