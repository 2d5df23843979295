#pragma once

#include <QWidget>

class QMenu;
class QPushButton;
class QToolButton;

namespace quibbet {

class EditorModel;

// The tool bar's output end: the save button titled after the export folder,
// "Copy to Clipboard", and the "More copy options" menu.
class EditorOutputButtons : public QWidget {
    Q_OBJECT

public:
    explicit EditorOutputButtons(EditorModel* model, QWidget* parent = nullptr);

    QPushButton* saveButton() const { return save_; }
    QPushButton* copyButton() const { return copy_; }
    QToolButton* copyOptionsButton() const { return options_; }
    QMenu* copyOptionsMenu() const { return menu_; }

    // Narrow windows: "Copy to Clipboard" shows its symbol alone, its name
    // kept in the tooltip and the accessible name, the menu beside it.
    bool isCompact() const { return compact_; }
    void setCompact(bool compact);

private:
    EditorModel* model_;
    QPushButton* save_;
    QPushButton* copy_;
    QToolButton* options_;
    QMenu* menu_;
    QAction* copyImageOnly_;
    QAction* copyNoteOnly_;
    bool compact_ = false;

    void refresh();
};

} // namespace quibbet
