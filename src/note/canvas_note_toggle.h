#pragma once

#include <QAbstractButton>
#include <QString>

namespace quibbet {

// The note panel's header toggle, a plain button: a symbol and a semibold
// 13-point title with no bezel. Assistive technology reads its title, its
// value "Expanded" or "Collapsed", and the expanded state.
class CanvasNoteToggle : public QAbstractButton {
    Q_OBJECT

public:
    explicit CanvasNoteToggle(QWidget* parent = nullptr);

    // `title` beside `symbol` (a name from the symbol set), for a panel that
    // is `expanded`.
    void setAppearance(const QString& title, const QString& symbol, bool expanded);

    bool isExpanded() const { return expanded_; }
    const QString& symbol() const { return symbol_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    static constexpr int symbolSize = 14;
    static constexpr int spacing = 5;

    QString symbol_;
    bool expanded_ = false;
};

} // namespace quibbet
