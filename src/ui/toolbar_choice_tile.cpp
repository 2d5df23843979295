/*
 * Implements one option of a picker, turning clicks, navigation keys and accessibility actions
 * into requests while its owner decides what is selected. Clicks leave through the button's signal
 * and navigation keys through a callback; the answer comes back through setSelected. The current
 * flags are gathered afresh into one state, which sets the targets of two fades and steers the
 * painting. The chrome must therefore be updated after a flag changes, or the fades keep easing
 * towards the old state.
 */
#include "ui/toolbar_choice_tile.h"

#include "ui/quibbet_brand.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

namespace quibbet {

namespace {

// A tile speaks its label, "Selected" or "Not selected" as its value, and
// carries the selected state; pressing it chooses it.
class ToolbarChoiceTileAccessible final : public QAccessibleWidget {
public:
    explicit ToolbarChoiceTileAccessible(ToolbarChoiceTile* tile)
        : QAccessibleWidget(tile, QAccessible::Button) {
        // Objects connected to this signal are reported to accessibility clients as controlled by
        // the tile.
        addControllingSignal(QStringLiteral("clicked(bool)"));
    }

    // The cast holds because the constructor accepts nothing but a ToolbarChoiceTile.
    ToolbarChoiceTile* tile() const { return static_cast<ToolbarChoiceTile*>(widget()); }

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Value) {
            return tile()->isSelected() ? ToolbarChoiceTile::tr("Selected")
                                        : ToolbarChoiceTile::tr("Not selected");
        }
        return QAccessibleWidget::text(kind);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.selectable = true;
        state.selected = tile()->isSelected();
        state.pressed = tile()->isDown();
        return state;
    }

    QStringList actionNames() const override { return {pressAction(), setFocusAction()}; }

    void doAction(const QString& name) override {
        // The press action is listed for a disabled tile too, but does nothing there. click()
        // takes the same route as the mouse, including the move of focus.
        if (name == pressAction() && tile()->isEnabled()) {
            tile()->click();
        } else if (name == setFocusAction()) {
            tile()->setFocus(Qt::OtherFocusReason);
        }
    }
};

QAccessibleInterface* tileFactory(const QString&, QObject* object) {
    if (auto* tile = qobject_cast<ToolbarChoiceTile*>(object)) {
        return new ToolbarChoiceTileAccessible(tile);
    }
    // Null tells Qt that this factory does not serve the object, so it can look further.
    return nullptr;
}

} // namespace

ToolbarChoiceTile::ToolbarChoiceTile(QSize size, double markerHeight, Painter content,
                                     QWidget* parent)
    : ChromeButton(parent), size_(size), markerHeight_(markerHeight), content_(std::move(content)) {
    // The static initialiser runs with the first tile only, so the factory is registered once
    // however many tiles follow.
    static const bool installed = [] {
        QAccessible::installFactory(tileFactory);
        return true;
    }();
    (void)installed;
    setFixedSize(size);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    // Choosing moves keyboard focus to the tile, also after a click.
    connect(this, &QAbstractButton::clicked, this, [this] { setFocus(Qt::OtherFocusReason); });
    // Being held down is one of the state's flags, so press and release both need new fade
    // targets.
    connect(this, &QAbstractButton::pressed, this, &ToolbarChoiceTile::updateChrome);
    connect(this, &QAbstractButton::released, this, &ToolbarChoiceTile::updateChrome);
    for (ChromeFade* fade : {&wash_, &contour_}) {
        connect(fade, &ChromeFade::changed, this, qOverload<>(&QWidget::update));
    }
}

void ToolbarChoiceTile::updateChrome() {
    const ToolbarChoiceState state = choiceState();
    wash_.setTarget(state.surfaceOpacity(), !reduceMotion());
    contour_.setTarget(state.showsFocusContour() ? 1 : 0, !reduceMotion());
    // The marker and the content are not eased, so they need a repaint even if neither fade moves.
    update();
}

void ToolbarChoiceTile::setSelected(bool selected) {
    // A repeated value must not announce a change to accessibility clients.
    if (selected == selected_) {
        return;
    }
    selected_ = selected;
    updateChrome();
    if (QAccessible::isActive()) {
        QAccessible::State changed;
        // This bit names which state changed, not its new value, so it is set for deselection as
        // well.
        changed.selected = true;
        QAccessibleStateChangeEvent event(this, changed);
        QAccessible::updateAccessibility(&event);
    }
}

ToolbarChoiceState ToolbarChoiceTile::choiceState() const {
    // The order must match the fields of ToolbarChoiceState; five bools in a wrong order would
    // still compile.
    return {selected_, isHovered(), hasFocus(), isDown(), isEnabled()};
}

bool ToolbarChoiceTile::isNavigationKey(int key) {
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
        return true;
    default:
        return false;
    }
}

void ToolbarChoiceTile::keyPressEvent(QKeyEvent* event) {
    if (isNavigationKey(event->key()) && navigate && isEnabled()) {
        // The handler is copied so that it stays valid even if the call replaces navigate.
        const auto handler = navigate;
        handler(this, event->key());
        event->accept();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

bool ToolbarChoiceTile::hitButton(const QPoint& pos) const {
    QPainterPath shape;
    // Presses outside the rounded corners, such as at (0, 0), miss the tile.
    shape.addRoundedRect(QRectF(rect()), 8, 8);
    return shape.contains(pos);
}

void ToolbarChoiceTile::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ToolbarChoiceState state = choiceState();
    // Set before anything is drawn, so that it dims wash, content and marker alike.
    painter.setOpacity(ToolbarChoiceChrome::chromeOpacity(state));
    const QRectF bounds(rect());
    ToolbarChoiceChrome::paintBackground(painter, bounds, state, wash_.value());
    if (content_) {
        // The content callback may change pen, brush or opacity; restoring keeps that out of the
        // marker and contour.
        painter.save();
        content_(painter, QRectF(0, 0, width(), height() - markerHeight_), state);
        painter.restore();
    }
    ToolbarChoiceChrome::paintForeground(painter, bounds, state, markerHeight_, contour_.value());
}

} // namespace quibbet
