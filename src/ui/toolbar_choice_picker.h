#pragma once

#include "ui/toolbar_choice_tile.h"

#include <QWidget>

#include <vector>

namespace quibbet {

// What the pickers share: a list of tiles, one of them selected by the owner,
// and keyboard movement that chooses at once and wraps around at both ends.
class ToolbarChoicePicker : public QWidget {
    Q_OBJECT

public:
    using QWidget::QWidget;

    int count() const { return static_cast<int>(tiles_.size()); }
    ToolbarChoiceTile* tile(int index) const { return tiles_.at(static_cast<std::size_t>(index)); }
    int selectedIndex() const;

protected:
    void addTile(ToolbarChoiceTile* tile);
    void setSelectedIndex(int index); // -1 for none
    // Called with the chosen tile's index; the picker then focuses it.
    virtual void chooseIndex(int index) = 0;
    // How far Up and Down move: one, or one grid row.
    virtual int verticalMove() const { return 1; }
    // The index to move from when the tile is not found.
    virtual int fallbackIndex() const { return 0; }

private:
    void navigate(ToolbarChoiceTile* from, int key);

    std::vector<ToolbarChoiceTile*> tiles_;
};

} // namespace quibbet
