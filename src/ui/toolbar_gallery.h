#pragma once

#include "ui/toolbar_choice_picker.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace quibbet {

// One option of a gallery.
struct ToolbarOption {
    QString id;                     // unique within the gallery
    QString label;                  // spoken, and shown as help
    std::optional<QString> caption; // shown under the preview
};

// A row of picture tiles (arrow styles, line patterns, stickers).
class ToolbarGallery final : public ToolbarChoicePicker {
    Q_OBJECT

public:
    using Preview = std::function<void(QPainter&, const QString& id, const QRectF& frame)>;

    ToolbarGallery(const QString& name, std::vector<ToolbarOption> options, const QString& selected,
                   double tileWidth, const QString& identifier,
                   std::function<void(const QString&)> choose, Preview preview,
                   QWidget* parent = nullptr);

    void setSelected(const QString& id);
    QString selected() const { return selected_; }
    // The width previews are framed at: 30 for 44-wide tiles, else width - 8.
    static double previewWidth(double tileWidth);

protected:
    void chooseIndex(int index) override;

private:
    std::vector<ToolbarOption> options_;
    QString selected_;
    std::function<void(const QString&)> choose_;
};

} // namespace quibbet
