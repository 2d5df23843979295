#include "ui/side_scroll_area.h"

#include <QScrollBar>
#include <QWheelEvent>

#include <cstdlib>

namespace quibbet {

SideScrollArea::SideScrollArea(QWidget* content, QWidget* parent) : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(true);
    // The strip is a view, not a stop of its own in the Tab chain.
    setFocusPolicy(Qt::NoFocus);
    viewport()->setAutoFillBackground(false);
    setSizePolicy(QSizePolicy::Preferred, content->sizePolicy().verticalPolicy());
    setFixedHeight(content->minimumHeight() > 0 ? content->minimumHeight()
                                                : content->sizeHint().height());
    setWidget(content);
}

bool SideScrollArea::overflows() const {
    return horizontalScrollBar()->maximum() > 0;
}

void SideScrollArea::wheelEvent(QWheelEvent* event) {
    QScrollBar* bar = horizontalScrollBar();
    if (bar->maximum() <= 0) {
        event->ignore();
        return;
    }
    const QPoint pixels = event->pixelDelta();
    const QPoint angle = event->angleDelta();
    // A precise device gives pixels; a wheel gives eighths of a degree, and
    // one notch (15 degrees) moves a third of the strip's usual step.
    int delta = 0;
    if (!pixels.isNull()) {
        delta = std::abs(pixels.x()) > std::abs(pixels.y()) ? pixels.x() : pixels.y();
    } else {
        delta = (std::abs(angle.x()) > std::abs(angle.y()) ? angle.x() : angle.y()) / 2;
    }
    bar->setValue(bar->value() - delta);
    event->accept();
}

} // namespace quibbet
