/*
 * Puts a caption over a slider and keeps the slider in step with the control's members. Setters
 * and enabled changes call push(), which asks the subclass for its configuration() and hands the
 * slider a complete state. That function is pure virtual in the base class, so the base
 * constructor cannot push; each subclass constructor does so once its own members are ready. User
 * changes leave through the callbacks, and value_ waits for the owner's setValue().
 */
#include "ui/toolbar_slider_controls.h"

#include "ui/decorative_accessibility.h"
#include "ui/interface_appearance.h"
#include "ui/quibbet_brand.h"

#include <QEvent>
#include <QVBoxLayout>

namespace quibbet {

ToolbarCaptionedSliderControl::ToolbarCaptionedSliderControl(const QString& caption,
                                                             QWidget* parent)
    : QWidget(parent), caption_(new QLabel(caption, this)),
      host_(new NativeToolbarSliderHost(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    caption_->setFont(QuibbetBrand::interfaceFont(11));
    caption_->setFixedHeight(23);
    followTheme(caption_, QPalette::WindowText, [] { return QuibbetBrand::Theme::text.color(); });
    // The slider speaks its own label; the caption would say it twice.
    markDecorative(caption_);
    layout->addWidget(caption_);
    layout->addWidget(host_);
    // Focus given to the whole control lands on the slider, which handles the keys.
    setFocusProxy(host_->slider());
    // Follows the desktop's motion setting; the subclass pushes the first state.
    reduceMotion_ = InterfaceAppearance::shared().reduceMotion();
    connect(&InterfaceAppearance::shared(), &InterfaceAppearance::reduceMotionChanged, this,
            &ToolbarCaptionedSliderControl::setReduceMotion);
}

void ToolbarCaptionedSliderControl::setValue(double value) {
    value_ = value;
    push();
}

void ToolbarCaptionedSliderControl::setReduceMotion(bool reduceMotion) {
    reduceMotion_ = reduceMotion;
    push();
}

void ToolbarCaptionedSliderControl::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Qt also sends this event when a parent widget is enabled or disabled, so the slider follows
    // its toolbar.
    if (event->type() == QEvent::EnabledChange) {
        push();
    }
}

void ToolbarCaptionedSliderControl::push() {
    ToolbarPillSliderRepresentable state;
    state.value = value_;
    state.configuration = configuration();
    state.enabled = isEnabled();
    state.reduceMotion = reduceMotion_;
    state.set = [this](double v) { set(v); };
    state.begin = [this] { begin(); };
    state.end = [this] { end(); };
    state.cancel = [this] { cancel(); };
    state.requestExact = [] {};
    slider()->synchronize(state);
    // The size is taken again on each push. The height of the control comes from the layout: the
    // caption's 23 plus 42 for the stroke slider makes 65.
    host_->setFixedSize(state.configuration.size);
    setFixedWidth(state.configuration.size.width());
}

ToolbarStrokeControl::ToolbarStrokeControl(double centerValue, QWidget* parent)
    : ToolbarCaptionedSliderControl(tr("Stroke"), parent), centerValue_(centerValue) {
    push();
}

void ToolbarStrokeControl::setCenterValue(double centerValue) {
    centerValue_ = centerValue;
    push();
}

ToolbarSliderConfiguration ToolbarStrokeControl::configuration() const {
    return ToolbarSliderConfiguration::stroke(centerValue_);
}

// The base class is initialised before configuration_, so the label is read for the caption before
// the parameter is moved from.
ToolbarPixelsControl::ToolbarPixelsControl(ToolbarSliderConfiguration configuration,
                                           QWidget* parent)
    : ToolbarCaptionedSliderControl(configuration.label, parent),
      configuration_(std::move(configuration)) {
    push();
}

ToolbarBlurStrengthControl::ToolbarBlurStrengthControl(QWidget* parent)
    : ToolbarCaptionedSliderControl(tr("Strength"), parent) {
    push();
}

ToolbarSliderConfiguration ToolbarBlurStrengthControl::configuration() const {
    // Built anew for each push, but the preview artwork behind it is loaded only once.
    return ToolbarSliderConfiguration::blurStrength();
}

} // namespace quibbet
