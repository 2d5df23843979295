/*
 * Paints a flat button from a symbol and a title and reports it to assistive technology as
 * something that expands. setAppearance() stores title, symbol and state, then asks for layout,
 * accessibility events and a repaint as needed. The accessible object keeps no copies and reads
 * the button at each query, so the state must be stored before an event goes out. sizeHint() and
 * paintEvent() share the same symbol size and gap.
 */
#include "note/canvas_note_toggle.h"

#include "ui/quibbet_brand.h"
#include "ui/symbol_images.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPainter>
#include <QPainterPath>

namespace quibbet {

namespace {

class CanvasNoteToggleAccessible final : public QAccessibleWidget {
public:
    explicit CanvasNoteToggleAccessible(CanvasNoteToggle* toggle)
        : QAccessibleWidget(toggle, QAccessible::Button) {
        // Objects connected to clicked, as the panel is, are reported as controlled by this
        // button.
        addControllingSignal(QStringLiteral("clicked(bool)"));
    }

    // The cast holds because toggleFactory() creates this object only for a CanvasNoteToggle.
    CanvasNoteToggle* toggle() const { return static_cast<CanvasNoteToggle*>(widget()); }

    QString text(QAccessible::Text kind) const override {
        switch (kind) {
        case QAccessible::Name:
            return toggle()->text();
        case QAccessible::Value:
            return toggle()->isExpanded() ? CanvasNoteToggle::tr("Expanded")
                                          : CanvasNoteToggle::tr("Collapsed");
        default:
            return QAccessibleWidget::text(kind);
        }
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.expandable = true;
        state.expanded = toggle()->isExpanded();
        state.collapsed = !toggle()->isExpanded();
        state.pressed = toggle()->isDown();
        return state;
    }

    QStringList actionNames() const override { return {pressAction(), setFocusAction()}; }

    void doAction(const QString& name) override {
        if (name == pressAction() && toggle()->isEnabled()) {
            // click() takes the same path as a mouse click, so the panel's clicked handler runs.
            toggle()->click();
        } else if (name == setFocusAction()) {
            toggle()->setFocus(Qt::OtherFocusReason);
        }
    }
};

QAccessibleInterface* toggleFactory(const QString&, QObject* object) {
    if (auto* toggle = qobject_cast<CanvasNoteToggle*>(object)) {
        return new CanvasNoteToggleAccessible(toggle);
    }
    // Null leaves other objects to the other factories and Qt's own.
    return nullptr;
}

QFont titleFont() {
    return QuibbetBrand::interfaceFont(13, QFont::DemiBold);
}

} // namespace

CanvasNoteToggle::CanvasNoteToggle(QWidget* parent) : QAbstractButton(parent) {
    static const bool installed = [] {
        QAccessible::installFactory(toggleFactory);
        return true;
    }();
    (void)installed;
    setObjectName(QStringLiteral("toggleCanvasNote"));
    // Reached with Tab; a click leaves the focus where it was.
    setFocusPolicy(Qt::TabFocus);
    setFont(titleFont());
}

void CanvasNoteToggle::setAppearance(const QString& title, const QString& symbol, bool expanded) {
    const bool resized = title != text();
    const bool changed = resized || symbol != symbol_ || expanded != expanded_;
    symbol_ = symbol;
    expanded_ = expanded;
    setText(title);
    if (resized) {
        updateGeometry();
    }
    // The panel's sync() calls this on every note change; without this test typing would announce
    // an unchanged state at each keystroke.
    if (changed) {
        QAccessibleValueChangeEvent value(this, expanded ? tr("Expanded") : tr("Collapsed"));
        QAccessible::updateAccessibility(&value);
        // In a state change event these flags mark which states changed, not their new values, so
        // both are set whichever way the panel went.
        QAccessible::State states;
        states.expanded = true;
        states.collapsed = true;
        QAccessibleStateChangeEvent state(this, states);
        QAccessible::updateAccessibility(&state);
        update();
    }
}

QSize CanvasNoteToggle::sizeHint() const {
    const QFontMetrics metrics(font());
    // An 80-wide title gives 14 + 5 + 80 = 99.
    const int width = symbolSize + spacing + metrics.horizontalAdvance(text());
    const int height = std::max(symbolSize, metrics.height());
    return {width, height};
}

void CanvasNoteToggle::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF content(rect());
    QColor ink = QuibbetBrand::labelColor();
    if (isDown()) {
        ink = QuibbetBrand::withOpacity(ink, 0.6);
    }
    const QRectF symbolRect(content.left(), content.center().y() - symbolSize / 2.0, symbolSize,
                            symbolSize);
    SymbolImages::paint(painter, symbol_, symbolRect, ink);
    painter.setPen(ink);
    painter.setFont(font());
    painter.drawText(content.adjusted(symbolSize + spacing, 0, 0, 0),
                     Qt::AlignLeft | Qt::AlignVCenter, text());
    if (hasFocus()) {
        painter.setPen(QPen(QColor(QuibbetBrand::Theme::focus), 2));
        painter.setBrush(Qt::NoBrush);
        // A 2-wide pen reaches 1 to each side of its path, so the inset of 1 keeps the ring inside
        // the widget.
        painter.drawRoundedRect(content.adjusted(1, 1, -1, -1), 4, 4);
    }
}

} // namespace quibbet
