// Track and knob drawing of NativeToolbarSlider.
#include "ui/native_toolbar_slider.h"

#include "ui/quibbet_brand.h"

#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>

namespace quibbet {

namespace {

using namespace QuibbetBrand;

QColor tinted(const QColor& colour, bool enabled, double enabledOpacity, double disabledOpacity) {
    // The chosen opacity multiplies the colour's own alpha: the label colour at 0.85, disabled
    // with 0.5, is drawn at 0.425.
    return withOpacity(colour, enabled ? enabledOpacity : disabledOpacity);
}

QFont knobFont() {
    return interfaceFont(11.5, QFont::DemiBold, TypeStyle::Design::monospaced);
}

} // namespace

void NativeToolbarSlider::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // One time and one progress value serve the whole frame, so the end of the fill and the knob
    // do not drift apart. The bar comes first because the knob lies over it.
    const double now = monotonicSeconds();
    const double progress = progressTween_.value(now);
    paintBar(painter, progress);
    paintKnob(painter, progress, interactionSurface(now));
}

void NativeToolbarSlider::paintBar(QPainter& painter, double progress) {
    const bool enabled = isEnabled();
    const QRectF bar = barRect();
    QRectF fill = bar;
    // The left edge stays put: a bar 200 wide at progress 0.25 gets a fill 50 wide.
    fill.setWidth(bar.width() * progress);
    if (!configuration_.hasPreview()) {
        QPainterPath track;
        track.addRoundedRect(bar, 2, 2);
        painter.fillPath(track, tinted(Theme::controlBorder, enabled, 0.6, 0.3));
        QPainterPath filled;
        filled.addRoundedRect(fill, 2, 2);
        painter.fillPath(filled, tinted(Theme::action, enabled, 1, 0.5));
        return;
    }
    // Leaves 4 pixels at the sides and 3 above and below, so a 120 by 36 widget gets a 112 by 30
    // frame; a tiny widget gets an empty one, not a negative size.
    const QRectF frame(4, 3, std::max(0, width() - 8), std::max(0, height() - 6));
    QPainterPath framePath;
    framePath.addRoundedRect(frame, 8, 8);
    // The clip must end before the outline is drawn: the pen is centred on the same path, and the
    // clip would cut off its outer half.
    painter.save();
    painter.setClipPath(framePath);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Without an image the veil, outline and track are still drawn. The image is stretched to the
    // frame whatever its own size.
    if (!previewImage_.isNull()) {
        painter.drawImage(frame, previewImage_);
    }
    // A black veil over the strip, faint when enabled and ten times as strong when disabled.
    painter.fillRect(frame, QColor::fromRgbF(0, 0, 0, enabled ? 0.035f : 0.35f));
    painter.restore();
    painter.setPen(QPen(tinted(Theme::controlBorder, enabled, 0.82, 0.41), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(framePath);
    QPainterPath track;
    track.addRoundedRect(bar, 2, 2);
    painter.fillPath(track, QColor::fromRgbF(0, 0, 0, enabled ? 0.22f : 0.4f));
    QPainterPath filled;
    filled.addRoundedRect(fill, 2, 2);
    painter.fillPath(filled, tinted(Theme::action, enabled, 0.82, 0.41));
}

void NativeToolbarSlider::paintKnob(QPainter& painter, double progress, const Surface& surface) {
    const bool enabled = isEnabled();
    const bool focused = hasFocus() && enabled;
    const double c = knobCenterX(progress);
    const double m = height() / 2.0;
    const double scale = visualScale();
    painter.save();
    // Scales about the knob's centre: the centre is moved to the origin, scaled and moved back. At
    // scale 1.1 an edge 22 pixels from the centre lands 24.2 away, and the code below can use
    // unscaled coordinates.
    painter.translate(c, m);
    painter.scale(scale, scale);
    painter.translate(-c, -m);
    painter.setPen(Qt::NoPen);

    if (configuration_.isCompact) {
        // The compact knob is built outside in: an 18 pixel halo for hover or press feedback, a 12
        // pixel disc in the background colour, then a 9 pixel disc in the action colour, which
        // leaves a 1.5 pixel rim.
        const QRectF halo(c - 9, m - 9, 18, 18);
        if (surface.opacity > 0) {
            painter.setBrush(withOpacity(surface.color, surface.opacity));
            painter.drawEllipse(halo);
        }
        if (focused) {
            painter.setPen(QPen(Theme::action.color(), 1.5));
            painter.setBrush(Qt::NoBrush);
            // Inset by half the pen width, so the ring's outer edge meets the halo's edge.
            painter.drawEllipse(halo.adjusted(0.75, 0.75, -0.75, -0.75));
            painter.setPen(Qt::NoPen);
        }
        const QRectF knob(c - 6, m - 6, 12, 12);
        painter.setBrush(controlBackgroundColor());
        painter.drawEllipse(knob);
        painter.setBrush(tinted(Theme::action, enabled, 1, 0.5));
        painter.drawEllipse(knob.adjusted(1.5, 1.5, -1.5, -1.5));
        painter.restore();
        return;
    }

    const QRectF knob(c - 22, (height() - 26) / 2.0, 44, 26);
    if (focused) {
        // The ring stands 6 pixels clear of the knob at the sides and 5 above and below, less
        // nothing for the pen, which is inset to stay within it.
        const QRectF ring = QRectF(c - 28, m - 18, 56, 36).adjusted(0.75, 0.75, -0.75, -0.75);
        painter.setPen(QPen(Theme::action.color(), 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(ring, ring.height() / 2, ring.height() / 2);
        painter.setPen(Qt::NoPen);
    }
    // The half-pixel inset keeps the 1 pixel outline within 44 by 26. The capsule is then 25 high,
    // so a radius of 12.5 makes its ends full half circles.
    const QRectF capsule = knob.adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath capsulePath;
    capsulePath.addRoundedRect(capsule, 12.5, 12.5);
    // The opaque base goes under the translucent feedback colour, otherwise the track would show
    // through the knob.
    painter.fillPath(capsulePath, controlBackgroundColor());
    if (surface.opacity > 0) {
        painter.fillPath(capsulePath, withOpacity(surface.color, surface.opacity));
    }
    // The control background is white like the window, so a hairline keeps
    // the knob visible where the platform would have drawn a shadow.
    painter.strokePath(capsulePath, QPen(tinted(Theme::controlBorder, enabled, 0.45, 0.25), 1));
    // The open field shows the number in this place. The label uses the value itself, not the
    // animated progress, so it does not count through in-between numbers while the knob glides.
    if (!exactField_) {
        painter.setFont(knobFont());
        painter.setPen(tinted(labelColor(), enabled, 1, 0.5));
        painter.drawText(knob, Qt::AlignCenter, knobLabel(value_));
    }
    painter.restore();
}

} // namespace quibbet
