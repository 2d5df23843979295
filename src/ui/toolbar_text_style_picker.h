#pragma once

#include "document/annotation_styles.h"
#include "ui/toolbar_choice_picker.h"

#include <functional>

class QPainter;

namespace quibbet {

// Draws a preset's sample ("Plain", "Callout", "Note") in `bounds`: the box
// of the preset at toolbar scale with the title centred in it.
void drawTextStyleOptionArtwork(QPainter& painter, TextStylePreset preset, const QRectF& bounds);

// The three text style presets as 72 x 64 tiles.
class ToolbarTextStylePicker final : public ToolbarChoicePicker {
    Q_OBJECT

public:
    ToolbarTextStylePicker(TextStylePreset selected, std::function<void(TextStylePreset)> choose,
                           QWidget* parent = nullptr);
    void setSelected(TextStylePreset preset);

protected:
    void chooseIndex(int index) override;

private:
    std::function<void(TextStylePreset)> choose_;
};

} // namespace quibbet
