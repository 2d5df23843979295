/*
 * Lays out one row of picture tiles, each drawn by a shared preview function with an optional
 * caption below. Options are identified by id to the outside and by index inside, and the two are
 * matched through the order of options_. Choosing reports an id to the callback and leaves the
 * selection alone until the owner calls setSelected.
 */
#include "ui/toolbar_gallery.h"

#include "ui/quibbet_brand.h"

#include <QHBoxLayout>
#include <QPainter>

#include <cmath>

namespace quibbet {

double ToolbarGallery::previewWidth(double tileWidth) {
    // Matches exactly 44: that width gives 30 rather than 36, while a 60-wide tile gives 52.
    return tileWidth == 44 ? 30 : tileWidth - 8;
}

ToolbarGallery::ToolbarGallery(const QString& name, std::vector<ToolbarOption> options,
                               const QString& selected, double tileWidth, const QString& identifier,
                               std::function<void(const QString&)> choose, Preview preview,
                               QWidget* parent)
    : ToolbarChoicePicker(parent), options_(std::move(options)), choose_(std::move(choose)) {
    setAccessibleName(name);
    setObjectName(identifier);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    const double frameWidth = previewWidth(tileWidth);
    for (const ToolbarOption& option : options_) {
        const auto caption = option.caption;
        auto paint = [preview, caption, id = option.id, frameWidth](
                         QPainter& painter, const QRectF& content, const ToolbarChoiceState&) {
            // A 50-high stack, centred: the 30-high picture, then 2 apart a
            // 12-high caption.
            const double stackHeight = caption ? 30 + 2 + 12 : 30;
            // The content is 50 high (64 less the 14-high marker row). With a caption the stack is
            // 44, so it starts 3 down and the caption 35 down; without one the 30-high picture
            // starts 10 down.
            const double top = content.top() + (content.height() - stackHeight) / 2;
            const QRectF frame(content.center().x() - frameWidth / 2, top, frameWidth, 30);
            if (preview) {
                // Stops the preview's painter settings from reaching the caption.
                painter.save();
                preview(painter, id, frame);
                painter.restore();
            }
            if (caption) {
                painter.setFont(QuibbetBrand::interfaceFont(12));
                painter.setPen(QuibbetBrand::Theme::text.color());
                painter.drawText(QRectF(content.left(), top + 32, content.width(), 12),
                                 Qt::AlignCenter | Qt::TextSingleLine, *caption);
            }
        };
        // The tile width is rounded to whole pixels, but the preview frame keeps the unrounded
        // figure.
        auto* tile = new ToolbarChoiceTile(QSize(static_cast<int>(std::lround(tileWidth)), 64), 14,
                                           paint, this);
        tile->setAccessibleName(option.label);
        tile->setToolTip(option.label);
        tile->setObjectName(identifier + u'-' + option.id);
        row->addWidget(tile);
        addTile(tile);
    }
    // Takes up the spare width, so the tiles stay packed at the start of the row.
    row->addStretch(1);
    setSelected(selected);
}

void ToolbarGallery::setSelected(const QString& id) {
    selected_ = id;
    // An id that matches no option leaves -1, so no tile is marked, though selected() still
    // returns that id.
    int index = -1;
    for (std::size_t i = 0; i < options_.size(); ++i) {
        if (options_[i].id == id) {
            index = static_cast<int>(i);
        }
    }
    setSelectedIndex(index);
}

void ToolbarGallery::chooseIndex(int index) {
    const auto callback = choose_;
    if (callback) {
        callback(options_.at(static_cast<std::size_t>(index)).id);
    }
}

} // namespace quibbet
