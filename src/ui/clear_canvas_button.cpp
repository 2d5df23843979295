/*
 * Runs a two-click confirmation as a small state machine and keeps two overlay widgets lined up
 * with the button. Clicks reach handleClick and the end of a wait reaches the timer's callback;
 * both go through changeState, which passes the new state to the bin, the accent, the accessible
 * name, the wait and the hint. Separately, attachOverlays picks the host and reparents the
 * overlays, and placeOverlays then follows the button's geometry. Placement does nothing until
 * both overlays are in the current host, so attaching has to come first.
 */
#include "ui/clear_canvas_button.h"

#include "ui/decorative_accessibility.h"
#include "ui/quibbet_brand.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace quibbet {

using namespace QuibbetBrand;

namespace {

// The warning tint of an armed or burning bin.
const QColor orange(255, 149, 0);
// Shared by the armed and completed states, so the confirming click leaves the accent's strength
// unchanged.
constexpr double accentOpacity = 0.13;

// Timings of the state changes, in seconds.
constexpr double armingDuration = 0.16;
constexpr double completingDuration = 0.18;
constexpr double settlingDuration = 0.2;

QFont hintFont() {
    return interfaceFont(11, QFont::Medium);
}

} // namespace

// --- Hint bubble -----------------------------------------------------------------

ClearCanvasHintBubble::ClearCanvasHintBubble(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    markDecorative(this);
    setFont(hintFont());
    // Visibility follows the opacity, not the target: a bubble fading out stays visible until the
    // value reaches 0 and is hidden then.
    connect(&opacity_, &ChromeFade::changed, this, [this] {
        setVisible(opacity_.value() > 0);
        update();
    });
    hide();
}

void ClearCanvasHintBubble::setText(const QString& text) {
    if (text == text_) {
        return;
    }
    text_ = text;
    // The width depends on the text, so the bubble is resized here; placeAbove has to run again to
    // centre the new size.
    resize(sizeHint());
    update();
}

void ClearCanvasHintBubble::setShown(bool shown, bool animated) {
    opacity_.setTarget(shown ? 1 : 0, animated);
    if (shown) {
        raise();
    }
}

QSize ClearCanvasHintBubble::sizeHint() const {
    const QFontMetricsF metrics(font());
    // Rounds the text size up before padding so that no glyph is cut: text 120.3 wide and 13.2
    // high gives 121 + 16 = 137 by 14 + 10 = 24.
    return QSizeF(std::ceil(metrics.horizontalAdvance(text_)) + 2 * horizontalPadding,
                  std::ceil(metrics.height()) + 2 * verticalPadding)
        .toSize();
}

void ClearCanvasHintBubble::placeAbove(const QRect& anchor, double lift) {
    const QSize size = sizeHint();
    resize(size);
    // For a 32 by 32 anchor at (100, 50) and a lift of 34, the bubble's centre is (116, 32); a
    // bubble of 80 by 24 then lands at (76, 20).
    const QPointF centre = QRectF(anchor).center() - QPointF(0, lift);
    int x = static_cast<int>(std::lround(centre.x() - size.width() / 2.0));
    const int y = static_cast<int>(std::lround(centre.y() - size.height() / 2.0));
    if (const QWidget* host = parentWidget()) {
        // Just x is limited. In a host 200 wide, a bubble 150 wide may start between 4 and 46. The
        // inner max keeps the upper bound from falling below the lower one, which std::clamp
        // requires, so a bubble too wide for its host starts at 4.
        x = std::clamp(x, edgeMargin,
                       std::max(edgeMargin, host->width() - size.width() - edgeMargin));
    }
    move(x, y);
}

void ClearCanvasHintBubble::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Applies to the plate and the text alike, so they fade together; the plate's own alpha of 219
    // is multiplied by it.
    painter.setOpacity(opacity_.value());
    QPainterPath plate;
    plate.addRoundedRect(QRectF(rect()), 6, 6);
    painter.fillPath(plate, QColor(0, 0, 0, static_cast<int>(std::lround(0.86 * 255))));
    painter.setPen(Qt::white);
    painter.setFont(font());
    painter.drawText(QRectF(rect()), Qt::AlignCenter | Qt::TextSingleLine, text_);
}

// --- Button ------------------------------------------------------------------------

ClearCanvasButton::ClearCanvasButton(std::function<void()> purge, QWidget* parent)
    : ToolbarActionButton(QStringLiteral("clearCanvas"),
                          accessibleLabel(ClearCanvasIconState::idle), QString(), QString(),
                          parent),
      purge_(std::move(purge)), icon_(new BurningBinIcon(parent)),
      hint_(new ClearCanvasHintBubble(parent)) {
    icon_->setFixedSize(side, side);
    quiet_.setSingleShot(true);
    // A coarse timer may end the wait up to 5 % early; the confirmation
    // window is a promise to the user, so it is kept to the millisecond.
    quiet_.setTimerType(Qt::PreciseTimer);
    connect(&quiet_, &QTimer::timeout, this, [this] {
        // Each change of state restarts the wait, so a wait that ends belongs
        // to the state that is shown now.
        changeState(ClearCanvasIconState::idle, settlingDuration, QEasingCurve::OutQuad);
    });
    connect(this, &QAbstractButton::clicked, this, &ClearCanvasButton::handleClick);
    attachOverlays();
}

ClearCanvasButton::~ClearCanvasButton() {
    // The overlays belong to the host, not to the button, so they would outlive it there. If the
    // host has already destroyed them, the QPointers are null and the deletes do nothing.
    delete icon_.data();
    delete hint_.data();
}

void ClearCanvasButton::setOverlayHost(QWidget* host) {
    overlayHost_ = host;
    attachOverlays();
}

QWidget* ClearCanvasButton::overlayHost() const {
    // A host that does not hold the button is passed over in favour of the parent, because mapTo
    // in placeOverlays needs an ancestor. This is checked on each call, as reparenting can change
    // the answer.
    if (overlayHost_ && overlayHost_->isAncestorOf(this)) {
        return overlayHost_;
    }
    return parentWidget();
}

void ClearCanvasButton::attachOverlays() {
    QWidget* host = overlayHost();
    for (QWidget* watched : {watchedParent_.data(), overlayHost_.data()}) {
        if (watched != nullptr) {
            watched->removeEventFilter(this);
        }
    }
    // The button moves in the host when its parent moves or the host resizes.
    watchedParent_ = parentWidget();
    // The parent and the host can be the same widget; Qt keeps one installation of a filter per
    // object, so its events still arrive once.
    for (QWidget* watched : {watchedParent_.data(), host}) {
        if (watched != nullptr) {
            watched->installEventFilter(this);
        }
    }
    if (icon_->parentWidget() != host) {
        icon_->setParent(host);
    }
    if (hint_->parentWidget() != host) {
        hint_->setParent(host);
        hint_->hide();
    }
    // setParent hides a widget, so the bin's visibility is set again after a move. Without a host
    // the bin must stay hidden, or it would open as a window of its own.
    icon_->setVisible(host != nullptr && isVisibleTo(host));
    updateHint();
}

ClearCanvasButton::Milliseconds ClearCanvasButton::quietPeriod(ClearCanvasIconState state) const {
    switch (state) {
    case ClearCanvasIconState::armed:
        return armedPeriod_;
    case ClearCanvasIconState::completed:
        return completedPeriod_;
    case ClearCanvasIconState::idle:
        break;
    }
    return Milliseconds{0};
}

void ClearCanvasButton::setQuietPeriods(Milliseconds armed, Milliseconds completed) {
    // Takes effect at the next change of state; a wait already running keeps its length.
    armedPeriod_ = armed;
    completedPeriod_ = completed;
}

QString ClearCanvasButton::accessibleLabel(ClearCanvasIconState state) {
    switch (state) {
    case ClearCanvasIconState::armed:
        return tr("Clear canvas, click again to confirm");
    case ClearCanvasIconState::completed:
        return tr("Canvas cleared");
    case ClearCanvasIconState::idle:
        break;
    }
    return tr("Clear canvas");
}

QString ClearCanvasButton::hintText(ClearCanvasIconState state) {
    switch (state) {
    case ClearCanvasIconState::armed:
        return tr("Click again to clear canvas");
    case ClearCanvasIconState::completed:
        return tr("Canvas cleared");
    case ClearCanvasIconState::idle:
        break;
    }
    return tr("Double click to clear canvas");
}

ToolbarActionSurface ClearCanvasButton::surfaceTarget() const {
    // While armed or burning the orange accent replaces the regular wash.
    if (state_ != ClearCanvasIconState::idle) {
        return {};
    }
    return ToolbarActionButton::surfaceTarget();
}

void ClearCanvasButton::setReduceMotion(bool reduceMotion) {
    ToolbarActionButton::setReduceMotion(reduceMotion);
    // The bin holds its own flag and has to be told. The hint needs no call, since updateHint
    // passes the setting along each time.
    icon_->setReduceMotion(reduceMotion);
}

void ClearCanvasButton::handleClick() {
    switch (state_) {
    case ClearCanvasIconState::idle:
        changeState(ClearCanvasIconState::armed, reduceMotion() ? 0 : armingDuration,
                    QEasingCurve::InOutQuad);
        break;
    case ClearCanvasIconState::armed: {
        const auto purge = purge_;
        // The callback runs while state() is still armed. With an empty callback the button goes
        // on to completed all the same.
        if (purge) {
            purge();
        }
        changeState(ClearCanvasIconState::completed, reduceMotion() ? 0 : completingDuration,
                    QEasingCurve::OutQuad);
        break;
    }
    case ClearCanvasIconState::completed:
        // The canvas is already clear; the bin finishes burning first.
        break;
    }
}

void ClearCanvasButton::changeState(ClearCanvasIconState state, double seconds,
                                    QEasingCurve::Type curve) {
    // Set before the calls below because surfaceTarget() and updateHint() read it.
    state_ = state;
    icon_->setState(state);
    setAccessibleName(accessibleLabel(state));
    setAccentWash(orange, state == ClearCanvasIconState::idle ? 0 : accentOpacity, seconds, curve);
    updateChrome();
    // Drops the wait of the state being left. Armed at 0 ms and confirmed at 2000 ms, the button
    // returns to idle at 4000 ms with the default periods, not at the 2500 ms where arming alone
    // would have ended.
    quiet_.stop();
    if (state != ClearCanvasIconState::idle) {
        quiet_.start(quietPeriod(state));
    }
    updateHint();
}

void ClearCanvasButton::updateHint() {
    // Right after a reparenting the bubble may still sit in the old host; attachOverlays moves it
    // and calls here again.
    if (hint_->parentWidget() == nullptr || hint_->parentWidget() != overlayHost()) {
        return;
    }
    // The text goes in before the placement, which centres the bubble by the size of its text.
    hint_->setText(hintText(state_));
    placeOverlays();
    // Outside idle the hint stays up even when the pointer has left, so the request to confirm
    // remains readable. A hidden button shows no hint in any state.
    const bool shown = isVisible() && (isHovered() || state_ != ClearCanvasIconState::idle);
    hint_->setShown(shown, !reduceMotion());
}

void ClearCanvasButton::placeOverlays() {
    QWidget* host = overlayHost();
    if (host == nullptr || icon_->parentWidget() != host || hint_->parentWidget() != host) {
        return;
    }
    // The button's square in host coordinates, since it may be nested several widgets deep. A
    // button at (10, 40) puts the bin at (10, 36).
    const QRect frame(mapTo(host, QPoint(0, 0)), size());
    icon_->setGeometry(frame.translated(0, -iconLift));
    icon_->raise();
    hint_->placeAbove(frame, hintLift);
    // Raised after the bin, so the bubble is on top where the two overlap.
    hint_->raise();
}

bool ClearCanvasButton::event(QEvent* event) {
    // The base class goes first: its enter and leave handlers update the hover flag that
    // updateHint reads below.
    const bool handled = ToolbarActionButton::event(event);
    switch (event->type()) {
    case QEvent::ParentChange:
        attachOverlays();
        break;
    case QEvent::Move:
    case QEvent::Resize:
        placeOverlays();
        break;
    case QEvent::Show:
        // Showing a bin without a parent would open it as a separate window.
        if (icon_->parentWidget() != nullptr) {
            icon_->show();
        }
        updateHint();
        break;
    case QEvent::Hide:
        // The bin is not a child of the button, so Qt does not hide it along with the button.
        icon_->hide();
        updateHint();
        break;
    case QEvent::Enter:
    case QEvent::Leave:
        updateHint();
        break;
    default:
        break;
    }
    return handled;
}

bool ClearCanvasButton::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::LayoutRequest:
        // Confirms that the sender still matters, as the parent or host may have changed since the
        // filter was installed. The event is not consumed here; the base class decides.
        if (watched == watchedParent_ || watched == overlayHost()) {
            placeOverlays();
        }
        break;
    default:
        break;
    }
    return ToolbarActionButton::eventFilter(watched, event);
}

void ClearCanvasButton::paintPlate(QPainter& painter) {
    if (currentAppearance() != Appearance::dark) {
        return;
    }
    // Keeps the dark bin legible on a dark toolbar.
    QPainterPath plate;
    plate.addRoundedRect(QRectF(rect()), 8, 8);
    painter.fillPath(plate, QColor::fromRgbF(1, 0.988f, 0.969f));
}

} // namespace quibbet
