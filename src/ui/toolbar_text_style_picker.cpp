/*
 * Offers the text style presets as a row of tiles, each painted with a sample of its own look. The
 * order of the presets array ties the parts together: the constructor adds tiles in that order,
 * and setSelected() and chooseIndex() use it to turn a preset into a tile index and back. A choice
 * leaves through the choose_ callback.
 */
#include "ui/toolbar_text_style_picker.h"

#include "document/annotation.h"
#include "document/enum_values.h"
#include "geometry/annotation_font.h"
#include "rendering/annotation_drawing.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>

#include <array>

namespace quibbet {

namespace {

// A preset added here also needs a case in sampleWord() and presetName(), or its tile gets an
// empty sample and an empty name.
constexpr std::array<TextStylePreset, 3> presets{TextStylePreset::plain, TextStylePreset::callout,
                                                 TextStylePreset::note};

// A preset's sample word and its name, whole: languages do not build the name
// alike from the word.
QString sampleWord(TextStylePreset preset) {
    switch (preset) {
    case TextStylePreset::plain:
        return ToolbarTextStylePicker::tr("Plain");
    case TextStylePreset::callout:
        return ToolbarTextStylePicker::tr("Callout");
    case TextStylePreset::note:
        return ToolbarTextStylePicker::tr("Note");
    }
    return {};
}

QString presetName(TextStylePreset preset) {
    switch (preset) {
    case TextStylePreset::plain:
        return ToolbarTextStylePicker::tr("Plain text");
    case TextStylePreset::callout:
        return ToolbarTextStylePicker::tr("Callout text");
    case TextStylePreset::note:
        return ToolbarTextStylePicker::tr("Note text");
    }
    return {};
}

} // namespace

void drawTextStyleOptionArtwork(QPainter& painter, TextStylePreset preset, const QRectF& bounds) {
    TextAppearance appearance = TextAppearance::fromPreset(preset, 60);
    appearance.scaleMetrics(0.35);
    Annotation sample{.kind = AnnotationKind::text,
                      .rect = bounds,
                      .text = sampleWord(preset),
                      .color = preset == TextStylePreset::plain ? RGBA::coral()
                                                                : TextAppearance::espresso(),
                      .fontSize = 14,
                      .textAppearance = appearance};
    // The backing fills the whole tile area and is painted first, so the title lies on top of it.
    AnnotationDrawing::drawTextBacking(painter, sample);

    // The title alone, in a box just big enough for it, centred in the tile.
    const QFont font = annotationFont(14, appearance.fontWeight);
    // This font is measured at 14, the same size as sample.fontSize; if the two differed, the box
    // computed below would no longer fit the drawn title.
    const QFontMetricsF metrics(font);
    const QSizeF padding = appearance.padding;
    const QSizeF size(metrics.horizontalAdvance(sample.text) + 2 * padding.width() + 2,
                      lineHeight(font) + 2 * padding.height());
    Annotation text = sample;
    // The copy loses its fill and border so that the smaller title box does not appear as a second
    // box inside the backing.
    text.textAppearance.fill.reset();
    text.textAppearance.border.reset();
    // For a title 40 wide with a padding of 6, the box is 40 + 12 + 2 = 54 wide; in bounds from 0
    // to 72 it starts at 36 - 27 = 9.
    text.rect = QRectF(bounds.center().x() - size.width() / 2,
                       bounds.center().y() - size.height() / 2, size.width(), size.height());
    AnnotationDrawing::drawText(painter, text);
}

ToolbarTextStylePicker::ToolbarTextStylePicker(TextStylePreset selected,
                                               std::function<void(TextStylePreset)> choose,
                                               QWidget* parent)
    : ToolbarChoicePicker(parent), choose_(std::move(choose)) {
    setAccessibleName(tr("Text presets"));
    setObjectName(QStringLiteral("text-preset"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    for (const TextStylePreset preset : presets) {
        // The preset is captured by value because the tile paints long after this loop variable is
        // gone. The artwork keeps its 72 x 50 size whatever the content rectangle measures.
        auto paint = [preset](QPainter& painter, const QRectF& content, const ToolbarChoiceState&) {
            drawTextStyleOptionArtwork(painter, preset,
                                       QRectF(content.left(), content.top(), 72, 50));
        };
        auto* tile = new ToolbarChoiceTile(QSize(72, 64), 14, paint, this);
        const QString label = presetName(preset);
        tile->setAccessibleName(label);
        tile->setToolTip(label);
        // Built from the raw value and not from the translated label, so the name does not depend
        // on the language.
        tile->setObjectName(QStringLiteral("text-preset-") + rawValue(preset));
        row->addWidget(tile, 0, Qt::AlignVCenter);
        addTile(tile);
    }
    row->addStretch(1);
    // Comes after the loop, when the tile that the index refers to has been added.
    setSelected(selected);
}

void ToolbarTextStylePicker::setSelected(TextStylePreset preset) {
    for (std::size_t i = 0; i < presets.size(); ++i) {
        // A preset that is not in the array matches nothing and leaves the selection as it was.
        if (presets[i] == preset) {
            setSelectedIndex(static_cast<int>(i));
        }
    }
}

void ToolbarTextStylePicker::chooseIndex(int index) {
    // The copy outlives a change of choose_ or the deletion of the picker during the call; no
    // member is used afterwards.
    const auto callback = choose_;
    if (callback) {
        // at() throws for an index outside the array, and a negative one becomes a huge unsigned
        // number and throws as well.
        callback(presets.at(static_cast<std::size_t>(index)));
    }
}

} // namespace quibbet
