#pragma once

#include "document/rgba.h"
#include "ui/toolbar_choice_picker.h"

#include <QLabel>

#include <array>
#include <functional>
#include <span>

namespace quibbet {

struct ToolbarPaletteSwatch {
    const char* name;
    const char* hex;
    RGBA color() const;

    static const std::array<ToolbarPaletteSwatch, 12>& all();
    // The light colours of `all` that a highlighter multiplies well, yellow first.
    static const std::array<ToolbarPaletteSwatch, 6>& highlighter();
};

// The twelve swatches in a six-column grid under a header naming the colour;
// a colour outside the swatches shows as "Custom" with its hex.
class ToolbarColourPalette final : public ToolbarChoicePicker {
    Q_OBJECT

public:
    ToolbarColourPalette(
        const RGBA& selected, bool isText, std::function<void(const RGBA&)> choose,
        QWidget* parent = nullptr,
        std::span<const ToolbarPaletteSwatch> swatches = ToolbarPaletteSwatch::all());

    void setSelected(const RGBA& colour);
    RGBA selected() const { return selected_; }
    bool isCustom() const;
    QWidget* header() const;
    QWidget* grid() const { return grid_; }

    static constexpr int columns = 6;

protected:
    void chooseIndex(int index) override;
    int verticalMove() const override { return columns; }
    int fallbackIndex() const override;

private:
    class Header;

    int swatchIndex(const RGBA& colour) const;

    std::span<const ToolbarPaletteSwatch> swatches_;
    RGBA selected_;
    bool isText_;
    std::function<void(const RGBA&)> choose_;
    Header* header_;
    QWidget* grid_;
};

} // namespace quibbet
