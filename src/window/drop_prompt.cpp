/*
 * Dims the parent widget and draws an accent frame and a text card over it, all scaled by a single
 * opacity value. setTargeted starts a fade, the animation's valueChanged handler writes opacity_
 * and asks for a repaint, and paintEvent draws at that opacity. So targeted_ holds the wanted
 * state while opacity_ holds what is on screen, and the two differ while a fade runs. The title
 * and detail both follow replacesFile_, and cardRect measures them to size the card that
 * paintEvent fills.
 */
#include "window/drop_prompt.h"

#include "canvas/canvas_style.h"
#include "ui/interface_appearance.h"
#include "ui/quibbet_brand.h"
#include "ui/symbol_images.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace quibbet {

using namespace QuibbetBrand;

namespace {
constexpr double cardMaxWidth = 330;
constexpr double cardPaddingX = 26;
constexpr double cardPaddingY = 20;
constexpr double cardSpacing = 9;
constexpr double cardCorner = 16;
constexpr double symbolSize = 28;
// Also the least margin left at each side of the card, see cardRect().
constexpr double frameInset = 18;
constexpr double frameCorner = 16;
constexpr int fadeMilliseconds = 150;

QFont titleFont() { return interfaceFont(17, QFont::DemiBold); }
QFont detailFont() { return interfaceFont(12); }

QColor secondaryLabel() { return secondaryLabelColor(); }

// Height of `text` wrapped to `width` in `font`.
double wrappedHeight(const QString& text, const QFont& font, double width) {
    // The box is far taller than the texts need, so wrapping can run downward and the height that
    // comes back is that of the wrapped lines. The flags match those of the drawText calls in
    // paintEvent; with other flags the lines could break elsewhere and no longer fit the card.
    const QRectF bounds = QFontMetricsF(font).boundingRect(
        QRectF(0, 0, width, 10000), Qt::AlignHCenter | Qt::TextWordWrap, text);
    return bounds.height();
}
} // namespace

DropPrompt::DropPrompt(QWidget* parent)
    : QWidget(parent), cardShadow_(QColor::fromRgbF(0, 0, 0, 0.28f), 24, QPointF(0, 11)) {
    setObjectName(QStringLiteral("dropPrompt"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    fade_.setDuration(fadeMilliseconds);
    fade_.setEasingCurve(QEasingCurve::InOutQuad);
    connect(&fade_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        opacity_ = value.toDouble();
        update();
    });
    connect(&fade_, &QVariantAnimation::finished, this, [this] {
        // The signal also comes at the end of a fade in, when the prompt has to stay.
        if (!targeted_) {
            hide();
        }
    });
    updateAccessibleName();
    // Hidden explicitly, so that showing the parent does not show the prompt along with it.
    hide();
}

QString DropPrompt::title() const {
    return replacesFile_ ? tr("Drop to open image") : tr("Drop an image here");
}

QString DropPrompt::detail() const {
    return replacesFile_ ? tr("This will replace the current canvas.")
                         : tr("Release to open it in Quibbet.");
}

void DropPrompt::setReplacesFile(bool replacesFile) {
    if (replacesFile == replacesFile_) {
        return;
    }
    replacesFile_ = replacesFile;
    updateAccessibleName();
    update();
}

void DropPrompt::updateAccessibleName() {
    setAccessibleName(tr("%1. %2").arg(title(), detail()));
}

// Fades from the opacity on screen, so a drag that leaves and comes back in mid-fade turns round
// without a jump: leaving at 0.4 runs from 0.4 to 0. A repeated call with the same value returns
// early and leaves a running fade alone.
void DropPrompt::setTargeted(bool targeted) {
    if (targeted == targeted_) {
        return;
    }
    targeted_ = targeted;
    if (targeted) {
        // Taken afresh each time, as the parent may have been resized while the prompt was hidden.
        if (parentWidget()) {
            setGeometry(parentWidget()->rect());
        }
        show();
        raise();
    }
    // start() does nothing on a running animation, and under reduced motion a fade still running
    // would overwrite the opacity set below.
    fade_.stop();
    if (InterfaceAppearance::shared().reduceMotion()) {
        opacity_ = targeted ? 1.0 : 0.0;
        // No animation runs here, so no finished signal will come to hide the widget.
        setVisible(targeted);
        update();
        return;
    }
    fade_.setStartValue(opacity_);
    fade_.setEndValue(targeted ? 1.0 : 0.0);
    fade_.start();
}

// Centres the card in the widget. At a width of 800 the card is 330 wide and its text wraps at 330
// - 52 = 278; at 300 the card shrinks to 300 - 36 = 264 and the text to 212. The lower bounds keep
// the widths from going negative in a tiny widget.
QRectF DropPrompt::cardRect() const {
    const double width = std::min(cardMaxWidth, std::max(0.0, double(this->width()) - 2 * frameInset));
    const double textWidth = std::max(1.0, width - 2 * cardPaddingX);
    const double height = 2 * cardPaddingY + symbolSize + cardSpacing +
                          wrappedHeight(title(), titleFont(), textWidth) + cardSpacing +
                          wrappedHeight(detail(), detailFont(), textWidth);
    return {(this->width() - width) / 2, (this->height() - height) / 2, width, height};
}

void DropPrompt::paintEvent(QPaintEvent*) {
    if (opacity_ <= 0) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(opacity_);
    const QColor accent = CanvasStyle::systemBlue();

    // The canvas dims, and an accent frame with a soft glow marks the target.
    painter.fillRect(rect(), QColor::fromRgbF(0, 0, 0, 0.12f));
    const QRectF frame = QRectF(rect()).adjusted(frameInset, frameInset, -frameInset, -frameInset);
    // Four faint strokes, 14, 10.5, 7 and 3.5 wide, lie on one another, so the glow is strongest
    // along the frame, where all overlap, and falls off to both sides.
    for (int ring = 4; ring >= 1; --ring) {
        QColor glow = accent;
        glow.setAlphaF(float(0.34 / 4));
        painter.setPen(QPen(glow, ring * 3.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(frame, frameCorner, frameCorner);
    }
    painter.setPen(QPen(accent, 2));
    painter.drawRoundedRect(frame, frameCorner, frameCorner);

    // The card: a light panel with a white rim over its shadow.
    const QRectF card = cardRect();
    cardShadow_.paint(painter, card, cardCorner);
    QPainterPath cardPath;
    cardPath.addRoundedRect(card, cardCorner, cardCorner);
    const bool dark = currentAppearance() == Appearance::dark;
    painter.fillPath(cardPath, dark ? withOpacity(Theme::surfaceSoft, 0.96)
                                    : QColor::fromRgbF(0.965f, 0.965f, 0.97f, 0.96f));
    painter.setPen(QPen(QColor::fromRgbF(1, 1, 1, dark ? 0.12f : 0.85f), 1));
    // Half a pixel inwards, so the one-pixel rim lies wholly within the card's edge.
    painter.drawRoundedRect(card.adjusted(0.5, 0.5, -0.5, -0.5), cardCorner, cardCorner);

    const double textWidth = card.width() - 2 * cardPaddingX;
    // From here y walks down through the paddings, spacings and text heights that cardRect() added
    // up; a change to one needs the same change in the other.
    double y = card.top() + cardPaddingY;
    SymbolImages::paint(painter, u"arrow.down.doc.fill",
                        QRectF(card.center().x() - symbolSize / 2, y, symbolSize, symbolSize),
                        accent);
    y += symbolSize + cardSpacing;
    const double titleHeight = wrappedHeight(title(), titleFont(), textWidth);
    painter.setFont(titleFont());
    painter.setPen(labelColor());
    painter.drawText(QRectF(card.left() + cardPaddingX, y, textWidth, titleHeight),
                     Qt::AlignHCenter | Qt::TextWordWrap, title());
    y += titleHeight + cardSpacing;
    painter.setFont(detailFont());
    painter.setPen(secondaryLabel());
    painter.drawText(QRectF(card.left() + cardPaddingX, y, textWidth,
                            wrappedHeight(detail(), detailFont(), textWidth)),
                     Qt::AlignHCenter | Qt::TextWordWrap, detail());
}

} // namespace quibbet
