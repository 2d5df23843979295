#pragma once

#include <QScrollArea>

namespace quibbet {

// A one-row strip that scrolls sideways when its content is wider than the
// strip, instead of cutting controls off: the wheel (either direction) and a
// focus moving with Tab bring hidden controls into view. Events the content
// takes for itself (a slider's own wheel) stay with it. No scroll bars: the
// row keeps its height.
class SideScrollArea : public QScrollArea {
    Q_OBJECT

public:
    explicit SideScrollArea(QWidget* content, QWidget* parent = nullptr);

    // Whether part of the content is out of view.
    bool overflows() const;

protected:
    void wheelEvent(QWheelEvent* event) override;
};

} // namespace quibbet
