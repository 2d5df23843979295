/*
 * Connects a row or grid of choice tiles to one choosing step: clicks and navigation keys both end
 * in chooseIndex. Tiles are known by their position in the list, and the selection is read from
 * the tiles themselves.
 */
#include "ui/toolbar_choice_picker.h"

#include <algorithm>

namespace quibbet {

void ToolbarChoicePicker::addTile(ToolbarChoiceTile* tile) {
    // Taken before the tile is added, so it equals the tile's position. The click handler keeps
    // it, so the tiles must not be reordered.
    const int index = count();
    tiles_.push_back(tile);
    tile->navigate = [this](ToolbarChoiceTile* from, int key) { navigate(from, key); };
    connect(tile, &QAbstractButton::clicked, this, [this, index] { chooseIndex(index); });
}

int ToolbarChoicePicker::selectedIndex() const {
    for (int i = 0; i < count(); ++i) {
        if (tiles_[static_cast<std::size_t>(i)]->isSelected()) {
            return i;
        }
    }
    return -1;
}

// An index that matches no tile, such as -1, clears the selection.
void ToolbarChoicePicker::setSelectedIndex(int index) {
    for (int i = 0; i < count(); ++i) {
        tiles_[static_cast<std::size_t>(i)]->setSelected(i == index);
    }
}

void ToolbarChoicePicker::navigate(ToolbarChoiceTile* from, int key) {
    const int n = count();
    if (n == 0) {
        return;
    }
    const auto found = std::find(tiles_.begin(), tiles_.end(), from);
    const int i =
        found != tiles_.end() ? static_cast<int>(found - tiles_.begin()) : fallbackIndex();
    int next = 0;
    if (key == Qt::Key_Home) {
        next = 0;
    } else if (key == Qt::Key_End) {
        next = n - 1;
    } else {
        int move = 0;
        switch (key) {
        case Qt::Key_Left:
            move = -1;
            break;
        case Qt::Key_Right:
            move = 1;
            break;
        case Qt::Key_Up:
            move = -verticalMove();
            break;
        case Qt::Key_Down:
            move = verticalMove();
            break;
        default:
            return;
        }
        // Wraps at both ends. C++ remainders can be negative, hence the added n: with 5 tiles,
        // left from 0 gives -1, then 4.
        next = ((i + move) % n + n) % n;
    }
    chooseIndex(next);
    tile(next)->setFocus(Qt::TabFocusReason);
}

} // namespace quibbet
