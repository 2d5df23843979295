/*
 * Tags widgets with a dynamic property and gives tagged ones an accessible interface with no role,
 * no text and an invisible state. The factory is installed by the first markDecorative() call.
 */
#include "ui/decorative_accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>

namespace quibbet {

namespace {

const char* const decorativeProperty = "quibbetDecorative";

class DecorativeAccessible final : public QAccessibleWidget {
public:
    explicit DecorativeAccessible(QWidget* widget)
        : QAccessibleWidget(widget, QAccessible::NoRole) {}

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.invisible = true;
        state.focusable = false;
        return state;
    }

    QString text(QAccessible::Text) const override { return {}; }
};

// Null for an untagged object lets Qt try its other factories.
QAccessibleInterface* decorativeFactory(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget != nullptr && isDecorative(widget)) {
        return new DecorativeAccessible(widget);
    }
    return nullptr;
}

} // namespace

// Mark a widget before its interface is first requested, because Qt caches that interface per
// object.
void markDecorative(QWidget* widget) {
    static const bool installed = [] {
        QAccessible::installFactory(decorativeFactory);
        return true;
    }();
    (void)installed;
    widget->setProperty(decorativeProperty, true);
}

bool isDecorative(const QWidget* widget) {
    return widget->property(decorativeProperty).toBool();
}

} // namespace quibbet
