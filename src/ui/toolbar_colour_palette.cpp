/*
 * Shows a grid of colour swatches under a header that names the current colour, and reports the
 * swatch the user picks. A choice arrives as a tile index, is turned into a colour and handed to
 * the owner's callback; the palette does not record it itself. The owner passes the current colour
 * back through setSelected, which marks the matching tile, or none for a custom colour, and
 * refreshes the header. Tiles, swatches and indices share one order, and the swatch table is only
 * viewed, so it has to outlive the palette.
 */
#include "ui/toolbar_colour_palette.h"

#include "ui/quibbet_brand.h"

#include <QGridLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace quibbet {

using namespace QuibbetBrand;

RGBA ToolbarPaletteSwatch::color() const {
    // Black stands in for a hex text that cannot be parsed.
    return RGBA::fromHex(QString::fromLatin1(hex)).value_or(RGBA::black());
}

// The names are only marked for translation here and are looked up when a palette is built, so
// their context must stay the palette's class name. Each hex text has to be spelled just as
// hexString prints it, because swatchIndex compares the two as text.
const std::array<ToolbarPaletteSwatch, 12>& ToolbarPaletteSwatch::all() {
    static const std::array<ToolbarPaletteSwatch, 12> swatches{{
        {QT_TRANSLATE_NOOP("quibbet::ToolbarColourPalette", "Espresso"), "#2C1B17"},
        {QT_TRANSLATE_NOOP("quibbet::ToolbarColourPalette", "Collar coral"), "#F34D43"},
        {QT_TRANSLATE_NOOP("quibbet::ToolbarColourPalette", "Blue"), "#2B91D8"},
        {QT_TRANSLATE_NOOP("quibbet::ToolbarColourPalette", "Green"), "#43B86B"},
        {QT_TRANSLATE_NOOP("quibbet::ToolbarColourPalette", "Yellow"), "#FFD84D"},
        {QT_TRANSLATE_NOOP("quibbet::ToolbarColourPalette", "White"), "#FFFFFF"},
        {QT_TRANSLATE_NOOP("quibbet::ToolbarColourPalette", "Sky"), "#53B7F4"},
        {QT_TRANSLATE_NOOP("quibbet::ToolbarColourPalette", "Golden fur"), "#F3A64C"},
        {QT_TRANSLATE_NOOP("quibbet::ToolbarColourPalette", "Orange fur"), "#E98E42"},
        {QT_TRANSLATE_NOOP("quibbet::ToolbarColourPalette", "Deep gold"), "#CF7634"},
        {QT_TRANSLATE_NOOP("quibbet::ToolbarColourPalette", "Peach"), "#F6AD86"},
        {QT_TRANSLATE_NOOP("quibbet::ToolbarColourPalette", "Rose"), "#E77C61"},
    }};
    return swatches;
}

// All six colours also occur in the longer list but in another order, so an index belongs to its
// own list: Yellow is 0 here and 4 there.
const std::array<ToolbarPaletteSwatch, 6>& ToolbarPaletteSwatch::highlighter() {
    static const std::array<ToolbarPaletteSwatch, 6> swatches{{
        {QT_TRANSLATE_NOOP("quibbet::ToolbarColourPalette", "Yellow"), "#FFD84D"},
        {QT_TRANSLATE_NOOP("quibbet::ToolbarColourPalette", "Green"), "#43B86B"},
        {QT_TRANSLATE_NOOP("quibbet::ToolbarColourPalette", "Sky"), "#53B7F4"},
        {QT_TRANSLATE_NOOP("quibbet::ToolbarColourPalette", "Peach"), "#F6AD86"},
        {QT_TRANSLATE_NOOP("quibbet::ToolbarColourPalette", "Golden fur"), "#F3A64C"},
        {QT_TRANSLATE_NOOP("quibbet::ToolbarColourPalette", "Rose"), "#E77C61"},
    }};
    return swatches;
}

namespace {

// The toolkit's primary (label) colour, used for the swatch rims.
QColor primary(double opacity) {
    return withOpacity(Theme::text.color(), opacity);
}

} // namespace

// Colours match when their hex texts are equal. #F34D43 gives 1 in the full list, and a colour
// that is not in the list gives -1, which the other methods read as custom.
int ToolbarColourPalette::swatchIndex(const RGBA& colour) const {
    const QString hex = colour.hexString();
    for (std::size_t i = 0; i < swatches_.size(); ++i) {
        if (hex == QString::fromLatin1(swatches_[i].hex)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// The 13-high row naming the selected colour; one accessible element.
class ToolbarColourPalette::Header final : public QWidget {
public:
    // Runs from the palette's initialiser list, so it must only store the pointer and not read the
    // palette's state yet.
    Header(ToolbarColourPalette* palette) : QWidget(palette), palette_(palette) {
        setFixedHeight(13);
    }

    QString title() const {
        if (palette_->isCustom()) {
            return ToolbarColourPalette::tr("Custom");
        }
        return palette_->isText_ ? ToolbarColourPalette::tr("Text colour")
                                 : ToolbarColourPalette::tr("Colour");
    }

    // Has to follow every change of the selected colour. Name and tooltip are stored in the widget
    // here, while painting reads the palette directly and only needs the repaint.
    void refresh() {
        const QString hex = palette_->selected_.hexString();
        setAccessibleName(palette_->isCustom()
                              ? ToolbarColourPalette::tr("Custom colour, %1").arg(hex)
                              : title());
        setToolTip(hex);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        double x = 0;
        const double midY = height() / 2.0;
        const bool custom = palette_->isCustom();
        if (custom) {
            // Centred in the row: at a height of 13 the middle is 6.5, so the dot runs from 2 to
            // 11.
            const QRectF dot(x, midY - 4.5, 9, 9);
            painter.setPen(Qt::NoPen);
            painter.setBrush(palette_->selected_.toQColor());
            painter.drawEllipse(dot);
            painter.setPen(QPen(primary(0.22), 0.75));
            painter.setBrush(Qt::NoBrush);
            // Moved in by half the pen's width, 0.375 of 0.75, so the rim stays inside the dot.
            painter.drawEllipse(dot.adjusted(0.375, 0.375, -0.375, -0.375));
            // The title starts after the dot and a gap of 5, at 14; without a dot it starts at 0.
            x += 9 + 5;
        }
        const QFont titleFont = interfaceFont(13);
        painter.setFont(titleFont);
        painter.setPen(Theme::text.color());
        const double titleWidth = QFontMetricsF(titleFont).horizontalAdvance(title());
        // The spare pixel keeps a fractional text width from cutting off the last letter.
        painter.drawText(QRectF(x, 0, titleWidth + 1, height()), Qt::AlignVCenter | Qt::AlignLeft,
                         title());
        x += titleWidth + 5;
        if (custom) {
            painter.setFont(interfaceFont(10, QFont::Normal, TypeStyle::Design::monospaced));
            painter.setPen(Theme::textSecondary.color());
            painter.drawText(QRectF(x, 0, width() - x, height()), Qt::AlignVCenter | Qt::AlignLeft,
                             palette_->selected_.hexString());
        }
    }

private:
    ToolbarColourPalette* palette_;
};

ToolbarColourPalette::ToolbarColourPalette(const RGBA& selected, bool isText,
                                           std::function<void(const RGBA&)> choose, QWidget* parent,
                                           std::span<const ToolbarPaletteSwatch> swatches)
    : ToolbarChoicePicker(parent), swatches_(swatches), isText_(isText), choose_(std::move(choose)),
      header_(new Header(this)), grid_(new QWidget(this)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addWidget(header_);
    auto* layout = new QGridLayout(grid_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setHorizontalSpacing(4);
    layout->setVerticalSpacing(4);
    grid_->setAccessibleName(isText ? tr("Text colour choices") : tr("Colour choices"));
    // Tiles are added in swatch order, which lets chooseIndex and setSelected use a tile's index
    // as a swatch index.
    for (std::size_t i = 0; i < swatches.size(); ++i) {
        const ToolbarPaletteSwatch& swatch = swatches[i];
        const QColor fill = swatch.color().toQColor();
        // The colour is captured by value because the tile keeps this callback long after the loop
        // has moved on.
        auto paint = [fill](QPainter& painter, const QRectF& content, const ToolbarChoiceState&) {
            // The 24 x 34 tile gives up 10 for the marker, leaving 24 x 24 of content. The circle
            // of 18 then sits at (3, 3) with 3 free on each side.
            const QRectF circle(content.center().x() - 9, content.top() + 3, 18, 18);
            painter.setPen(Qt::NoPen);
            painter.setBrush(fill);
            painter.drawEllipse(circle);
            painter.setPen(QPen(primary(0.16), 1));
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(circle.adjusted(0.5, 0.5, -0.5, -0.5));
        };
        auto* tile = new ToolbarChoiceTile(QSize(24, 34), 10, paint, grid_);
        const QString name = tr(swatch.name);
        const QString hex = QString::fromLatin1(swatch.hex);
        tile->setToolTip(tr("%1 · %2").arg(name, hex));
        tile->setAccessibleName(tr("%1, %2").arg(name, hex));
        // The leading # is dropped, so Espresso's tile is named palette-2C1B17.
        tile->setObjectName(QStringLiteral("palette-") + hex.mid(1));
        // Fills row by row, with the quotient as the row and the remainder as the column.
        layout->addWidget(tile, static_cast<int>(i) / columns, static_cast<int>(i) % columns);
        addTile(tile);
    }
    column->addWidget(grid_);
    // Room for six tiles of 24 and the five gaps of 4 between them: 144 + 20 = 164.
    setFixedWidth(164);
    // Comes last because it marks a tile and refreshes the header, so both must exist.
    setSelected(selected);
}

// Header is defined only in this source file, so callers get it as a plain QWidget.
QWidget* ToolbarColourPalette::header() const {
    return header_;
}

bool ToolbarColourPalette::isCustom() const {
    return swatchIndex(selected_) < 0;
}

// The colour is stored first because the header works out its title from it. The choose callback
// is not called, so the owner can pass a value in without getting it back as a new choice.
void ToolbarColourPalette::setSelected(const RGBA& colour) {
    selected_ = colour;
    setSelectedIndex(swatchIndex(colour));
    header_->refresh();
}

int ToolbarColourPalette::fallbackIndex() const {
    // A custom colour has index -1, so keyboard movement then starts from the first swatch.
    return std::max(0, swatchIndex(selected_));
}

void ToolbarColourPalette::chooseIndex(int index) {
    // The call runs on a copy, so it does not depend on the member staying unchanged meanwhile.
    // The index is not range-checked and must be that of an existing tile.
    const auto callback = choose_;
    if (callback) {
        callback(swatches_[static_cast<std::size_t>(index)].color());
    }
}

} // namespace quibbet
