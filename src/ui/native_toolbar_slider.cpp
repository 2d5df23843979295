/*
 * Turns pointer, keyboard and wheel input into value changes grouped in gestures. Each input path
 * calls beginInteraction(), sends values through apply(), and ends in finishInteraction(),
 * directly or from a timer, so the owner sees onBegin, then onChange calls, then onEnd or
 * onCancel. The owner pushes its state back through synchronize(), whose value is ignored while a
 * gesture is open. Changes of value, hover and focus only retarget tweens; a shared timer repaints
 * until they have finished. The host at the end keeps the slider as large as itself.
 */
#include "ui/native_toolbar_slider.h"

#include "ui/blur_preview_cache.h"
#include "ui/native_toolbar_slider_accessible.h"
#include "ui/quibbet_brand.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <limits>

namespace quibbet {

namespace {

// A run of arrow keys is one gesture until this long after the last release.
constexpr int keyboardEndMs = 750;
constexpr int frameMs = 16; // one redraw tick, about 1/60 s
// Precise (trackpad) scrolling moves one step per this many pixels.
constexpr double wheelStepDistance = 32;
// Eighths of a degree per notch of a wheel.
constexpr double wheelNotch = 120;

// Rounds instead of truncating, so a product that lands just below a whole millisecond does not
// lose one.
int milliseconds(double seconds) {
    return static_cast<int>(std::lround(seconds * 1000));
}

// Calls a copy, so a callback that makes the owner push new callbacks into
// the slider does not destroy itself while running.
template <typename Function, typename... Args> void call(const Function& function, Args... args) {
    const Function copy = function;
    if (copy) {
        copy(args...);
    }
}

} // namespace

// NaN marks that the owner has not supplied a value yet; beginInteraction() then falls back on the
// slider's own value.
NativeToolbarSlider::NativeToolbarSlider(QWidget* parent)
    : QWidget(parent), synchronizedValue_(std::numeric_limits<double>::quiet_NaN()) {
    installSliderAccessibility();
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    surfaceFromColor_ = QuibbetBrand::Theme::text.color();
    surfaceToColor_ = surfaceFromColor_;
    value_ = configuration_.range.lower;
    jumpProgress();
    applyConfigurationTexts();
    setSpokenValue();

    keyboardEnd_.setSingleShot(true);
    keyboardEnd_.setInterval(keyboardEndMs);
    connect(&keyboardEnd_, &QTimer::timeout, this, [this] { finishInteraction(false); });
    wheelEnd_.setSingleShot(true);
    wheelEnd_.setInterval(milliseconds(QuibbetBrand::Motion::transition));
    connect(&wheelEnd_, &QTimer::timeout, this, [this] { finishInteraction(false); });
    // Strips for the other strengths are made one per idle pass, a few
    // milliseconds each, so a later drag never waits for one.
    previewWarmer_.setSingleShot(true);
    // A zero timer fires once the pending events have been handled, so input goes ahead of the
    // warming.
    previewWarmer_.setInterval(0);
    connect(&previewWarmer_, &QTimer::timeout, this, &NativeToolbarSlider::warmNextPreviewStrip);
    animationTimer_.setInterval(frameMs);
    animationTimer_.setTimerType(Qt::PreciseTimer);
    connect(&animationTimer_, &QTimer::timeout, this, [this] {
        // The repaint is requested before the tweens are checked, so the tick that stops the timer
        // still paints the end state.
        QWidget::update();
        positionExactField();
        const double now = monotonicSeconds();
        if (!scaleTween_.isRunning(now) && !progressTween_.isRunning(now) &&
            !surfaceTween_.isRunning(now)) {
            animationTimer_.stop();
        }
    });
}

NativeToolbarSlider::~NativeToolbarSlider() {
    if (exactField_) {
        // The member is cleared before the field is deleted, so code that runs during the deletion
        // no longer finds a field to act on.
        QLineEdit* field = exactField_;
        exactField_ = nullptr;
        field->setProperty("quibbetDetached", true);
        delete field;
    }
}

void NativeToolbarSlider::applyConfigurationTexts() {
    setAccessibleName(configuration_.label);
    setObjectName(configuration_.valueIdentifier);
    setToolTip(configuration_.exactValueHelp);
    setAccessibleDescription(configuration_.exactValueHelp);
}

// Takes over the owner's state without calling onChange, so an owner that synchronizes in answer
// to a change starts no loop. Configuration and callbacks are replaced even during a gesture; only
// the value waits.
void NativeToolbarSlider::synchronize(const ToolbarPillSliderRepresentable& state) {
    const QSize oldSize = configuration_.size;
    configuration_ = state.configuration;
    applyConfigurationTexts();
    if (configuration_.size != oldSize) {
        updateGeometry();
    }
    QWidget::update();

    // Empty callbacks become functions that do nothing, so these members can be called without a
    // check.
    onChange = state.set ? state.set : [](double) {};
    onBegin = state.begin ? state.begin : [] {};
    onEnd = state.end ? state.end : [] {};
    onCancel = state.cancel ? state.cancel : [] {};
    onRequestExact = state.requestExact ? state.requestExact : [] {};

    if (state.reduceMotion != reduceMotion_) {
        reduceMotion_ = state.reduceMotion;
        updateAppearance(false);
    }
    // Disabling ends a gesture and an exact entry (see changeEvent).
    setEnabled(state.enabled);
    if (interaction_) {
        return; // the user is moving the slider; the owner's value waits
    }
    // Kept as it came, without clamping, because a cancelled gesture reports it back to the owner.
    synchronizedValue_ = state.value;
    if (std::isfinite(state.value)) {
        const double v =
            std::clamp(state.value, configuration_.range.lower, configuration_.range.upper);
        if (v != value_) {
            value_ = v;
            // The knob moves at once: animation is kept for the user's own steps.
            jumpProgress();
        }
    }
    refreshPreview();
    setSpokenValue();
    QWidget::update();
}

void NativeToolbarSlider::dismantle() {
    endExactEntry(false, false);
    finishInteraction(false);
    // Must come last, because finishInteraction() updates the appearance and may start this timer
    // again.
    animationTimer_.stop();
}

void NativeToolbarSlider::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::EnabledChange) {
        return;
    }
    if (!isEnabled()) {
        hover_ = false;
        // A disabled widget gets no button release; the drag ends here.
        dragging_ = false;
        if (interaction_) {
            finishInteraction(false);
        }
        if (exactField_) {
            endExactEntry(true, false);
        }
    }
    if (isEnabled() != lastAppearanceEnabled_) {
        lastAppearanceEnabled_ = isEnabled();
        updateAppearance(false);
    }
}

void NativeToolbarSlider::jumpProgress() {
    const double position =
        ToolbarSliderScale::position(value_, configuration_.range, configuration_.centerValue);
    // With both ends equal, the tween yields this position at any time, which also drops an
    // animation under way.
    progressTween_ = {position, position, monotonicSeconds(), 0};
}

void NativeToolbarSlider::setSpokenValue() {
    spokenValue_ = toolbarNumber(value_) + u' ' + configuration_.spokenUnit;
    // The event is built only while an assistive client is listening; the text above is kept up to
    // date regardless.
    if (QAccessible::isActive()) {
        QAccessibleValueChangeEvent event(this, value_);
        QAccessible::updateAccessibility(&event);
    }
}

void NativeToolbarSlider::apply(double value, bool animated) {
    if (!std::isfinite(value)) {
        return;
    }
    // Compared after snapping, so pointer movement within one step neither redraws nor calls
    // onChange.
    const double v = configuration_.snapped(value);
    if (v == value_) {
        return;
    }
    const double now = monotonicSeconds();
    // The position shown now, perhaps halfway through an earlier animation. Starting there keeps
    // repeated key presses from making the knob jump.
    const double from = progressTween_.value(now);
    value_ = v;
    const double to =
        ToolbarSliderScale::position(v, configuration_.range, configuration_.centerValue);
    const double duration = animated && !reduceMotion_ ? QuibbetBrand::Motion::feedback : 0;
    progressTween_ = {from, to, now, duration};
    refreshPreview();
    setSpokenValue();
    // The owner is told after value, tween and preview agree, so a callback that reads or
    // synchronizes the slider meets the new state.
    call(onChange, v);
    redrawAnimation();
}

void NativeToolbarSlider::beginInteraction() {
    if (interaction_) {
        return;
    }
    // Set before onBegin runs, so a synchronize() made from that callback cannot move the value
    // under the user.
    interaction_ = true;
    startingValue_ = std::isfinite(synchronizedValue_) ? synchronizedValue_ : value_;
    call(onBegin);
    updateAppearance(false);
}

// Safe to call with no gesture open: it then only clears the timers and remainders and refreshes
// the spoken value and the surface. That is why focus loss and Escape call it without checking.
void NativeToolbarSlider::finishInteraction(bool cancel) {
    wheelEnd_.stop();
    keyboardEnd_.stop();
    wheelRemainder_ = 0;
    notchRemainder_ = 0;
    if (interaction_) {
        // Cleared before the callbacks, so a synchronize() from one of them may set the value
        // again and a nested call does not report the end twice.
        interaction_ = false;
        if (cancel) {
            value_ =
                std::clamp(startingValue_, configuration_.range.lower, configuration_.range.upper);
            jumpProgress();
            refreshPreview();
            call(onCancel);
            // Sends the unclamped starting value. With a range of 0 to 100 and an owner's value of
            // 120, the slider shows 100 but the owner gets its 120 back.
            call(onChange, startingValue_);
        } else {
            call(onEnd);
        }
    }
    setSpokenValue();
    updateAppearance(false);
}

void NativeToolbarSlider::updateAppearance(bool hoverFeedback) {
    using namespace QuibbetBrand;
    const double now = monotonicSeconds();
    const double d = reduceMotion_ ? 0 : (hoverFeedback ? Motion::feedback : Motion::transition);
    scaleTween_ = {scaleTween_.value(now), 1, now, d};

    // Freezes the mix on screen as the new starting point, so a fade interrupted halfway goes on
    // without a jump. It must be read before the target members below change, as it is computed
    // from them.
    const Surface current = interactionSurface(now);
    surfaceFromColor_ = current.color;
    surfaceFromOpacity_ = current.opacity;
    // Hover takes precedence over focus, so a focused slider under the pointer uses the text
    // colour, not the action colour. An open gesture strengthens either tint.
    if (isEnabled() && hover_) {
        surfaceToColor_ = Theme::text.color();
        surfaceToOpacity_ = interaction_ ? 0.09 : 0.055;
    } else if (isEnabled() && hasFocus()) {
        surfaceToColor_ = Theme::action.color();
        surfaceToOpacity_ = interaction_ ? 0.16 : 0.1;
    } else {
        surfaceToColor_ = Theme::text.color();
        surfaceToOpacity_ = 0;
    }
    // A disabled slider loses its tint at once instead of fading.
    const double fade = reduceMotion_ || !isEnabled() ? 0 : Motion::feedback;
    surfaceTween_ = {0, 1, now, fade};
    redrawAnimation();
}

NativeToolbarSlider::Surface NativeToolbarSlider::interactionSurface(double time) const {
    // At f = 0.5, going from opacity 0 to 0.1 gives 0.05.
    const double f = surfaceTween_.value(time);
    return {QuibbetBrand::blended(surfaceFromColor_, surfaceToColor_, f),
            surfaceFromOpacity_ + f * (surfaceToOpacity_ - surfaceFromOpacity_)};
}

void NativeToolbarSlider::redrawAnimation() {
    QWidget::update();
    positionExactField();
    const double now = monotonicSeconds();
    // If nothing is running, the single repaint requested above is enough. The timer stops itself,
    // so it is only started here.
    if (!animationTimer_.isActive() &&
        (scaleTween_.isRunning(now) || progressTween_.isRunning(now) ||
         surfaceTween_.isRunning(now))) {
        animationTimer_.start();
    }
}

void NativeToolbarSlider::refreshPreview() {
    if (!configuration_.hasPreview()) {
        previewImage_ = QImage();
        // Forgetting the strength too makes the next preview fetch a strip even if the value is
        // the same as before.
        previewStrength_.reset();
        return;
    }
    if (previewStrength_ && *previewStrength_ == value_) {
        return;
    }
    previewImage_ = BlurPreviewCache::strip(configuration_.previewSource, value_);
    previewStrength_ = value_;
    previewWarmer_.start();
}

void NativeToolbarSlider::warmNextPreviewStrip() {
    // A step of zero or less would keep the loop below from ever reaching the upper bound; the
    // negated comparison rejects NaN as well.
    if (!configuration_.hasPreview() || !(configuration_.step > 0)) {
        return;
    }
    const ClosedRange range = configuration_.range;
    for (double strength = range.lower; strength <= range.upper; strength += configuration_.step) {
        if (!BlurPreviewCache::contains(configuration_.previewSource, strength)) {
            BlurPreviewCache::strip(configuration_.previewSource, strength);
            // Rearms the timer and leaves after one strip, so events are handled in between. The
            // chain ends when a pass finds every strength in the cache.
            previewWarmer_.start();
            return;
        }
    }
}

double NativeToolbarSlider::visualScale() const {
    return scaleTween_.value(monotonicSeconds());
}

// --- Geometry -------------------------------------------------------------

double NativeToolbarSlider::trackInset() const {
    // Leaves room for half a knob and a margin: a compact knob, 12 wide, spans 3 to 15 at position
    // 0, and a full one, 44 wide, spans 7 to 51.
    return configuration_.isCompact ? 9 : 29;
}

double NativeToolbarSlider::usableLength() const {
    return std::max(0.0, width() - 2 * trackInset());
}

double NativeToolbarSlider::knobCenterX(double position) const {
    // For a full slider 144 wide, the usable length is 86, so position 0.5 puts the centre at 29 +
    // 43 = 72.
    return trackInset() + position * usableLength();
}

// The numbers repeat trackInset(), 18 being twice 9 and 58 twice 29, so the bar ends where the
// knob's centre can go. Change them together.
QRectF NativeToolbarSlider::barRect() const {
    const double w = width();
    const double h = height();
    if (configuration_.isCompact) {
        return {9, (h - 2) / 2, std::max(0.0, w - 18), 2};
    }
    return {29, (h - 4) / 2, std::max(0.0, w - 58), 4};
}

QRectF NativeToolbarSlider::knobRect(double position) const {
    const double c = knobCenterX(position);
    const QSizeF size = configuration_.isCompact ? QSizeF(12, 12) : QSizeF(44, 26);
    return {c - size.width() / 2, (height() - size.height()) / 2, size.width(), size.height()};
}

double NativeToolbarSlider::displayedPosition() const {
    return progressTween_.value(monotonicSeconds());
}

// --- Pointer --------------------------------------------------------------

void NativeToolbarSlider::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    press(event->position(), false);
}

void NativeToolbarSlider::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseDoubleClickEvent(event);
        return;
    }
    press(event->position(), true);
}

void NativeToolbarSlider::press(QPointF at, bool doubleClick) {
    if (!isEnabled()) {
        return;
    }
    setFocus(Qt::MouseFocusReason);
    // Uses the place where the value comes to rest, not displayedPosition(), so the grab offset
    // fits the arithmetic in dragTo() even while the knob is still moving.
    const double position =
        ToolbarSliderScale::position(value_, configuration_.range, configuration_.centerValue);
    const QRectF knob = knobRect(position);
    // Returns without opening a gesture or a drag, so the release that follows goes to the base
    // class.
    if (doubleClick && knob.contains(at)) {
        if (configuration_.isCompact) {
            call(onRequestExact);
        } else {
            startExactEntry();
        }
        return;
    }
    beginInteraction();
    dragging_ = true;
    cancelledDrag_ = false;
    if (knob.contains(at)) {
        // Keeps an off-centre grab from changing the value. With the centre at 72 and a press at
        // 80, the offset is 8, and dragTo(80) works out 72 again.
        grabOffset_ = at.x() - knobCenterX(position);
    } else {
        grabOffset_ = 0;
        dragTo(at.x());
    }
}

void NativeToolbarSlider::dragTo(double x) {
    const double length = usableLength();
    // Dividing is skipped when the track is shorter than a pixel, which avoids a division by zero;
    // the clamp below still bounds the result.
    double p =
        length >= 1 ? (x - grabOffset_ - trackInset()) / length : x - grabOffset_ - trackInset();
    p = std::clamp(p, 0.0, 1.0);
    // Not animated, so the knob keeps up with the pointer.
    apply(ToolbarSliderScale::value(p, configuration_.range, configuration_.centerValue), false);
}

void NativeToolbarSlider::mouseMoveEvent(QMouseEvent* event) {
    if (dragging_ && !cancelledDrag_) {
        dragTo(event->position().x());
    }
}

void NativeToolbarSlider::mouseReleaseEvent(QMouseEvent* event) {
    if (!dragging_ || event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    // After Escape this flag is still set although the gesture is over; finishInteraction() then
    // reports nothing to the owner.
    dragging_ = false;
    finishInteraction(false);
}

// --- Keyboard -------------------------------------------------------------

void NativeToolbarSlider::keyPressEvent(QKeyEvent* event) {
    if (dragging_) {
        // Keys pressed during a drag are swallowed; Escape cancels it.
        if (event->key() == Qt::Key_Escape && !cancelledDrag_) {
            // dragging_ stays set until the button is released, so further movement and keys are
            // swallowed instead of starting a new gesture.
            cancelledDrag_ = true;
            finishInteraction(true);
        }
        return;
    }
    if (!isEnabled()) {
        event->ignore();
        return;
    }
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
        QWidget::keyPressEvent(event);
        return;
    }
    const double step = configuration_.step;
    std::optional<double> target;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (configuration_.isCompact) {
            call(onRequestExact);
        } else {
            startExactEntry();
        }
        return;
    case Qt::Key_Escape:
        // Takes back a keyboard or wheel gesture that is still waiting for its end timer.
        finishInteraction(true);
        return;
    case Qt::Key_Home:
        target = configuration_.range.lower;
        break;
    case Qt::Key_End:
        target = configuration_.range.upper;
        break;
    case Qt::Key_PageUp:
        target = value_ + 10 * step;
        break;
    case Qt::Key_PageDown:
        target = value_ - 10 * step;
        break;
    case Qt::Key_Left:
    case Qt::Key_Down:
        target = value_ - step;
        break;
    case Qt::Key_Right:
    case Qt::Key_Up:
        target = value_ + step;
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    keyAdjusting_ = true;
    // A press within the waiting time keeps the gesture open, so several taps end in one onEnd and
    // Escape undoes them together.
    keyboardEnd_.stop();
    beginInteraction();
    apply(*target, true);
}

void NativeToolbarSlider::keyReleaseEvent(QKeyEvent* event) {
    // A held key sends auto-repeat releases as well; only the real one starts the countdown to the
    // end of the gesture.
    if (keyAdjusting_ && !event->isAutoRepeat()) {
        keyAdjusting_ = false;
        keyboardEnd_.start();
        return;
    }
    QWidget::keyReleaseEvent(event);
}

// --- Wheel ----------------------------------------------------------------

void NativeToolbarSlider::wheelEvent(QWheelEvent* event) {
    if (!isEnabled() || !hasFocus() ||
        (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
        // Ignoring the event lets a parent scroll, so a wheel passing over an unfocused slider
        // does not change its value.
        event->ignore();
        return;
    }
    const bool precise = !event->pixelDelta().isNull();
    const QPointF delta = precise ? QPointF(event->pixelDelta()) : QPointF(event->angleDelta());
    // Vertical movement wins; the horizontal part counts only when there is none.
    const double d = delta.y() != 0 ? delta.y() : delta.x();
    if (d != 0) {
        beginInteraction();
        if (precise) {
            const double a = d + wheelRemainder_;
            const double n = std::trunc(a / wheelStepDistance);
            // Carries the unused pixels over: two events of 20 make 40, which is one step with 8
            // left. Truncating toward zero treats both directions alike.
            wheelRemainder_ = a - wheelStepDistance * n;
            if (n != 0) {
                apply(value_ + n * configuration_.step, true);
            }
        } else {
            // A high-resolution wheel sends fractions of a notch (120): they
            // add up to whole notches, one step each.
            if ((d > 0) != (notchRemainder_ > 0)) {
                notchRemainder_ = 0; // turning back starts a new notch
            }
            const double a = d + notchRemainder_;
            const double n = std::trunc(a / wheelNotch);
            // Three events of 40 add up to 120, giving one step and a remainder of 0.
            notchRemainder_ = a - wheelNotch * n;
            if (n != 0) {
                apply(value_ + n * configuration_.step, true);
            }
        }
        // Restarted by each event that moves, so the gesture ends only after a pause.
        wheelEnd_.start();
    }
    // Qt reports the end of a burst (after any momentum) as ScrollEnd; it
    // has no cancelled phase.
    if (event->phase() == Qt::ScrollEnd) {
        // Ends the gesture without waiting for the pause, and stops the timer just started.
        finishInteraction(false);
    }
    event->accept();
}

// --- Focus and hover ------------------------------------------------------

void NativeToolbarSlider::deferredAppearanceUpdate() {
    // Queued, so the surface is worked out again from hasFocus() after the current event has been
    // handled.
    QMetaObject::invokeMethod(
        this,
        [slider = QPointer<NativeToolbarSlider>(this)] {
            if (slider) {
                slider->updateAppearance(false);
            }
        },
        Qt::QueuedConnection);
}

void NativeToolbarSlider::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    updateAppearance(false);
    deferredAppearanceUpdate();
    if (QAccessible::isActive()) {
        QAccessibleEvent focus(this, QAccessible::Focus);
        QAccessible::updateAccessibility(&focus);
    }
}

void NativeToolbarSlider::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    // Without focus the key release may never arrive, so an open gesture is ended here and its
    // value kept.
    finishInteraction(false);
    deferredAppearanceUpdate();
}

void NativeToolbarSlider::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    // Hover is not recorded while disabled, so enabling the slider under a resting pointer shows
    // no hover tint until the pointer enters again.
    if (isEnabled()) {
        hover_ = true;
    }
    updateAppearance(true);
}

void NativeToolbarSlider::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    hover_ = false;
    updateAppearance(true);
}

// --- Host -----------------------------------------------------------------

NativeToolbarSliderHost::NativeToolbarSliderHost(QWidget* parent)
    : QWidget(parent), slider_(new NativeToolbarSlider(this)) {
    resize(144, 42);
    slider_->setGeometry(rect());
    // Focus given to the host goes to the slider, which handles the keys.
    setFocusProxy(slider_);
}

QSize NativeToolbarSliderHost::sizeHint() const {
    return slider_->configuration().size;
}

void NativeToolbarSliderHost::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    slider_->setGeometry(rect());
    // Comes after the slider has its new geometry, so the field is placed by the current size.
    slider_->positionExactField();
}

} // namespace quibbet
