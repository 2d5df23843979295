/*
 * Draws a small card in its parent's bottom-right corner that mirrors the model's status message.
 * Model signals lead to follow(), which picks the text, the lifetime and the direction of the
 * motion; the motion drives presence_, from which place() derives the position and paintEvent()
 * the opacity. When its time is up the toast clears the message in the model, and the change
 * signal that comes back starts the fade out. The visibility of undo_ is shared state read by
 * sizeHint(), place() and paintEvent(), so it has to be settled before they run.
 */
#include "window/status_toast.h"

#include "editor/editor_model.h"
#include "ui/interface_appearance.h"
#include "ui/quibbet_brand.h"
#include "ui/symbol_images.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

#include <cmath>

namespace quibbet {

using namespace QuibbetBrand;

namespace {
constexpr double paddingX = 15;
constexpr double paddingY = 11;
constexpr double corner = 12;
constexpr double symbolSize = 15;
constexpr double symbolGap = 7;
// Room around the card for its shadow.
constexpr double shadowRoom = 20;
constexpr int motionMilliseconds = 180;
constexpr double actionGap = 10;

QFont toastFont() {
    return interfaceFont(13, QFont::Medium);
}
} // namespace

StatusToast::StatusToast(EditorModel* model, QWidget* parent)
    : QWidget(parent), model_(model), shadow_(QColor::fromRgbF(0, 0, 0, 0.12f), 14, QPointF(0, 5)),
      undo_(new QToolButton(this)) {
    undo_->setObjectName(QStringLiteral("statusToastUndo"));
    undo_->setText(tr("Undo"));
    undo_->setAccessibleName(tr("Undo"));
    undo_->setAutoRaise(true);
    undo_->setFont(toastFont());
    undo_->hide();
    connect(undo_, &QToolButton::clicked, model_, [this] { model_->undoClear(); });
    // Once the clear can no longer be undone, the button has to go even if the message stays.
    // Without the isVisible() test, a change with no button on show would restart the timer of an
    // unrelated message.
    connect(model_, &EditorModel::clearedDocumentChanged, this, [this] {
        if (!model_->canUndoClear() && undo_->isVisible()) {
            follow(model_->statusMessage());
        }
    });
    setObjectName(QStringLiteral("statusToast"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    expiry_.setSingleShot(true);
    expiry_.setInterval(visibleMilliseconds);
    // The message goes away in the model; the toast follows it out.
    connect(&expiry_, &QTimer::timeout, model_, [this] {
        // The cleared document is dropped first, while the message is still there: offersUndo()
        // compares the message text and would be false once it is gone.
        if (offersUndo()) {
            model_->forgetClearedDocument();
        }
        model_->setStatusMessage(std::nullopt);
    });
    motion_.setDuration(motionMilliseconds);
    motion_.setEasingCurve(QEasingCurve::OutCubic);
    connect(&motion_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        presence_ = value.toDouble();
        place();
        update();
    });
    connect(&motion_, &QVariantAnimation::finished, this, [this] {
        // The motion also finishes after the rise, at 1; only a finished fall hides the widget.
        if (presence_ <= 0) {
            hide();
        }
    });
    connect(model_, &EditorModel::statusMessageChanged, this,
            [this] { follow(model_->statusMessage()); });
    // place() positions the toast by hand, so it must hear of the parent's resizes; parent may not
    // be null here.
    parent->installEventFilter(this);
    hide();
    // Picks up a message the model already had before the signals were connected.
    follow(model_->statusMessage());
}

// Both halves matter: another message may replace the confirmation while the clear can still be
// undone, and that toast must not carry the button.
bool StatusToast::offersUndo() const {
    return model_->canUndoClear() &&
           model_->statusMessage() == EditorModel::tr(EditorModel::canvasClearedMessage);
}

// Starts from the presence reached so far, so a message that arrives halfway through a fade out
// rises from there without a jump. text_ is kept when the message goes, and the card fades out
// with its last words.
void StatusToast::follow(const std::optional<QString>& message) {
    // Every new message gets its full three seconds.
    expiry_.stop();
    motion_.stop();
    motion_.setStartValue(presence_);
    const bool undoable = offersUndo();
    // Set before place(), because the button's width counts in sizeHint().
    undo_->setVisible(undoable);
    // Only a toast with a button takes clicks; any other lets them through.
    setAttribute(Qt::WA_TransparentForMouseEvents, !undoable);
    if (message) {
        text_ = *message;
        setAccessibleName(text_);
        expiry_.start(undoable ? EditorModel::clearUndoMilliseconds : visibleMilliseconds);
        place();
        show();
        raise();
        motion_.setEndValue(1.0);
    } else {
        motion_.setEndValue(0.0);
    }
    if (InterfaceAppearance::shared().reduceMotion()) {
        // No rise and fade: the card is simply there, or gone.
        presence_ = motion_.endValue().toDouble();
        place();
        // Without a motion there is no finished signal, so hiding has to happen here.
        setVisible(presence_ > 0);
    } else {
        motion_.start();
    }
    update();
}

QSize StatusToast::sizeHint() const {
    const QFontMetricsF metrics(toastFont());
    // isVisibleTo() rather than isVisible(): follow() measures before show(), when a child of the
    // hidden toast is not visible yet.
    const double action = undo_->isVisibleTo(this) ? actionGap + undo_->sizeHint().width() : 0.0;
    const double width = paddingX * 2 + symbolSize + symbolGap + metrics.horizontalAdvance(text_) +
                         action + 2 * shadowRoom;
    const double height = paddingY * 2 + std::max(symbolSize, metrics.height()) + 2 * shadowRoom;
    // Rounded up, as a fraction lost here would cut the text short. Text 100 wide without a button
    // gives 30 + 15 + 7 + 100 + 40 = 192.
    return QSizeF(std::ceil(width), std::ceil(height)).toSize();
}

void StatusToast::place() {
    const QWidget* host = parentWidget();
    if (!host) {
        return;
    }
    QSize size = sizeHint();
    // A narrow window keeps the whole card inside; a long message is cut
    // short with an ellipsis rather than leave the window.
    size.setWidth(
        std::min(size.width(), host->width() - 2 * int(edgeDistance) + 2 * int(shadowRoom)));
    // Fully in, the card sits 18 points from the right and bottom edges; it
    // rises from below the bottom edge.
    const double travel = edgeDistance + size.height() - shadowRoom;
    // In a host 300 wide the widget gets at most 300 - 36 + 40 = 304, so x is 300 - 18 - 304 + 20
    // = -2 and the card inside its shadow room spans 18 to 282.
    const int x = host->width() - edgeDistance - size.width() + int(shadowRoom);
    // At presence 0 the terms cancel to the host's height, which puts the widget, shadow included,
    // just below the edge.
    const int y = host->height() - edgeDistance - size.height() + int(shadowRoom) +
                  int(std::lround((1 - presence_) * travel));
    setGeometry(QRect(QPoint(x, y), size));
    if (undo_->isVisibleTo(this)) {
        const QSize button = undo_->sizeHint();
        // The button runs 6 into the right padding and so ends 9 from the card's edge.
        undo_->setGeometry(size.width() - int(shadowRoom + paddingX) - button.width() + 6,
                           (size.height() - button.height()) / 2, button.width(), button.height());
    }
}

bool StatusToast::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        place();
    }
    return QWidget::eventFilter(watched, event);
}

void StatusToast::paintEvent(QPaintEvent*) {
    if (presence_ <= 0 || text_.isEmpty()) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(std::clamp(presence_, 0.0, 1.0));
    const QRectF card = QRectF(rect()).adjusted(shadowRoom, shadowRoom, -shadowRoom, -shadowRoom);
    shadow_.paint(painter, card, corner);
    QPainterPath path;
    path.addRoundedRect(card, corner, corner);
    const bool dark = currentAppearance() == Appearance::dark;
    painter.fillPath(path, dark ? withOpacity(Theme::surfaceSoft, 0.97)
                                : QColor::fromRgbF(0.975f, 0.975f, 0.98f, 0.97f));
    painter.setPen(
        QPen(dark ? QColor::fromRgbF(1, 1, 1, 0.1f) : QColor::fromRgbF(0, 0, 0, 0.06f), 1));
    // The pen is centred on its path; half a unit inwards keeps the stroke inside the card.
    painter.drawRoundedRect(card.adjusted(0.5, 0.5, -0.5, -0.5), corner, corner);

    const QRectF symbol(card.left() + paddingX, card.center().y() - symbolSize / 2, symbolSize,
                        symbolSize);
    SymbolImages::paint(painter, u"checkmark.circle.fill", symbol, labelColor());
    painter.setFont(toastFont());
    painter.setPen(labelColor());
    const double action = undo_->isVisibleTo(this) ? actionGap + undo_->sizeHint().width() : 0.0;
    // The same sums as in sizeHint(), so text fits whenever place() did not narrow the toast;
    // change both together.
    const QRectF textRect(symbol.right() + symbolGap, card.top(),
                          card.right() - paddingX - symbol.right() - symbolGap - action,
                          card.height());
    const QString shown =
        QFontMetricsF(toastFont()).elidedText(text_, Qt::ElideRight, textRect.width());
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, shown);
}

} // namespace quibbet
