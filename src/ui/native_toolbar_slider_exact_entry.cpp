// The exact-value field of a regular NativeToolbarSlider.
#include "ui/native_toolbar_slider.h"

#include "ui/quibbet_brand.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QLineEdit>

namespace quibbet {

// The single-line field riding on the knob. Escape cancels, Return commits,
// and leaving it commits without taking focus back.
class ExactValueField final : public QLineEdit {
public:
    ExactValueField(NativeToolbarSlider* slider, QWidget* parent)
        : QLineEdit(parent), slider_(slider) {}

protected:
    // The keys handled here return without reaching QLineEdit, so the event stays accepted and
    // does not travel on to the parent widget.
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Escape) {
            end(true, true);
            return;
        }
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            end(false, true);
            return;
        }
        QLineEdit::keyPressEvent(event);
    }

    void focusOutEvent(QFocusEvent* event) override {
        QLineEdit::focusOutEvent(event);
        // Focus has already gone elsewhere, so the typed text is committed but focus is not pulled
        // back to the slider.
        end(false, false);
    }

private:
    void end(bool cancel, bool restoreFocus) {
        // A detached field has already been dealt with. The flag keeps its late focus-out from
        // ending a newer field that may have been opened since.
        if (slider_ && !property("quibbetDetached").toBool()) {
            slider_->endExactEntry(cancel, restoreFocus);
        }
    }

    // The field belongs to the slider's parent, not to the slider, so it can outlive the slider;
    // the pointer then reads as null.
    QPointer<NativeToolbarSlider> slider_;
};

namespace {

void postLayoutChanged(QWidget* widget) {
    // The event says that the container's children changed, and is skipped when no assistive
    // client is listening.
    if (widget != nullptr && QAccessible::isActive()) {
        QAccessibleEvent event(widget, QAccessible::ObjectReorder);
        QAccessible::updateAccessibility(&event);
    }
}

QFont exactFieldFont() {
    return QuibbetBrand::interfaceFont(11.5, QFont::DemiBold,
                                       QuibbetBrand::TypeStyle::Design::monospaced);
}

} // namespace

void NativeToolbarSlider::startExactEntry() {
    // A second call while a field is open does nothing, and a slider without a parent has nowhere
    // to put one.
    if (!isEnabled() || exactField_ || parentWidget() == nullptr || configuration_.isCompact) {
        return;
    }
    // Closes a gesture still open, so that the typed value gets a begin and end of its own.
    finishInteraction(false);
    auto* field = new ExactValueField(this, parentWidget());
    field->setText(toolbarNumber(value_));
    field->setFrame(false);
    field->setAlignment(Qt::AlignCenter);
    field->setFont(exactFieldFont());
    field->setTextMargins(0, 0, 0, 0);
    // A tenth of the action colour over white: in the light appearance about #E6F0F8. It is
    // opaque, so its plain name is enough below, while the translucent label colour needs the form
    // with alpha.
    const QColor background = QuibbetBrand::blended(QuibbetBrand::controlBackgroundColor(),
                                                    QuibbetBrand::Theme::action, 0.1);
    field->setStyleSheet(
        QStringLiteral("QLineEdit { border: none; border-radius: 5px; padding: 0px;"
                       " background: %1; color: %2; }")
            .arg(background.name(), QuibbetBrand::labelColor().name(QColor::HexArgb)));
    field->setAccessibleName(configuration_.exactValueLabel);
    field->setObjectName(configuration_.hasPreview() ? QStringLiteral("value-strength")
                                                     : QStringLiteral("stroke-exact-value"));
    // Set before the calls below: positionExactField returns early without it, and paintKnob
    // leaves out its number once it is set.
    exactField_ = field;
    field->show();
    field->raise();
    updateAppearance(false);
    positionExactField();
    field->setFocus(Qt::OtherFocusReason);
    field->selectAll();
    postLayoutChanged(parentWidget());
}

void NativeToolbarSlider::positionExactField() {
    if (!exactField_ || parentWidget() == nullptr) {
        return;
    }
    // The centre stays 29 pixels from either end. At width 158 and position 0.5 it is 29 + 0.5 *
    // 100 = 79, so the field spans 59 to 99; below width 58 the travel is held at 0.
    const double c = 29 + displayedPosition() * std::max(0.0, width() - 58.0);
    const QRectF local(c - 20, (height() - 18) / 2.0, 40, 18);
    // The field is a sibling of the slider, so its geometry has to be in the parent's coordinates.
    const QPoint origin = mapTo(parentWidget(), QPoint(0, 0));
    exactField_->setGeometry(local.translated(origin).toRect());
}

void NativeToolbarSlider::endExactEntry(bool cancel, bool restoreFocus) {
    // Moving focus or hiding the field can bring its focus-out back into this method; the flag and
    // the cleared pointer stop that second pass.
    if (endingExactEntry_ || !exactField_) {
        return;
    }
    endingExactEntry_ = true;
    QLineEdit* field = exactField_;
    const QString text = field->text();
    exactField_ = nullptr;
    // Untouched text is not parsed, so opening and closing the field cannot replace the value with
    // its own formatted form.
    if (!cancel && text != toolbarNumber(value_)) {
        const std::optional<double> v = configuration_.parsedValue(text);
        // Unreadable text, or the same number written differently, closes the field without a
        // gesture.
        if (v && *v != value_) {
            beginInteraction();
            apply(*v, false);
            finishInteraction(false);
        }
    }
    field->setProperty("quibbetDetached", true);
    // Done before hiding, because Qt passes focus on to some other widget when the focused one is
    // hidden.
    if (restoreFocus) {
        setFocus(Qt::OtherFocusReason);
    }
    field->hide();
    // This call may come from the field's own event handler, so the field must live until control
    // is back in the event loop.
    field->deleteLater();
    endingExactEntry_ = false;
    updateAppearance(false);
    postLayoutChanged(parentWidget());
}

} // namespace quibbet
