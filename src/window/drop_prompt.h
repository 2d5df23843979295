#pragma once

#include "ui/soft_shadow.h"

#include <QVariantAnimation>
#include <QWidget>

namespace quibbet {

// The prompt over the canvas while an image is dragged over it: the canvas
// dimmed inside an accent frame, and a card saying what a drop will do. It
// fades in and out and never takes the pointer or the drop itself.
class DropPrompt : public QWidget {
    Q_OBJECT

public:
    explicit DropPrompt(QWidget* parent = nullptr);

    // Over a canvas opened from a file the drop replaces it; otherwise it
    // opens the image.
    void setReplacesFile(bool replacesFile);
    // Fades in (true) or out (false).
    void setTargeted(bool targeted);

    bool isTargeted() const { return targeted_; }
    QString title() const;
    QString detail() const;
    double opacity() const { return opacity_; }
    // The card's rectangle in this widget.
    QRectF cardRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool replacesFile_ = false;
    bool targeted_ = false;
    double opacity_ = 0;
    QVariantAnimation fade_;
    SoftShadow cardShadow_;

    void updateAccessibleName();
};

} // namespace quibbet
