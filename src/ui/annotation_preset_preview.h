#pragma once

#include "document/annotation.h"

#include <QWidget>

#include <optional>

namespace quibbet {

// A small drawing of one annotation fitted into the widget with at least 3
// pixels of margin (gallery previews of arrow styles and line patterns).
class AnnotationPresetPreview final : public QWidget {
    Q_OBJECT

public:
    explicit AnnotationPresetPreview(std::optional<Annotation> annotation = std::nullopt,
                                     QWidget* parent = nullptr);
    void setAnnotation(std::optional<Annotation> annotation);

    // The annotation moved and scaled to sit centred in `size`; none when
    // its painted bounds are empty.
    static std::optional<Annotation> fitted(const Annotation& annotation, QSizeF size);
    // Draws `annotation` fitted into `frame`.
    static void draw(QPainter& painter, const Annotation& annotation, const QRectF& frame);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<Annotation> annotation_;
};

// The line the line-pattern gallery shows for `pattern`.
Annotation toolbarLinePreview(LinePattern pattern, const RGBA& color = TextAppearance::espresso());

} // namespace quibbet
