#pragma once

#include "ui/stroke_tween.h"
#include "ui/toolbar_slider_configuration.h"

#include <QColor>
#include <QImage>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <optional>

namespace quibbet {

class NativeToolbarSlider;

// What the owner pushes into a slider each time its own state changes.
struct ToolbarPillSliderRepresentable {
    double value = 1;
    ToolbarSliderConfiguration configuration = ToolbarSliderConfiguration::stroke(9);
    bool enabled = true;
    bool reduceMotion = false;
    std::function<void(double)> set;
    std::function<void()> begin;
    std::function<void()> end;
    std::function<void()> cancel;
    std::function<void()> requestExact;
};

// The toolbar's hand-drawn slider (stroke width, blur strength, text sizes).
//
// Every applied value is reported at once through onChange; a gesture (a drag,
// a run of arrow keys, a burst of wheel deltas, a typed value) is bracketed by
// onBegin and exactly one of onEnd or onCancel (followed by onChange of the
// value the gesture started from). A regular slider types exact values in a
// small field riding on its knob; a compact one asks its owner instead.
class NativeToolbarSlider : public QWidget {
    Q_OBJECT

public:
    explicit NativeToolbarSlider(QWidget* parent = nullptr);
    ~NativeToolbarSlider() override;

    std::function<void(double)> onChange = [](double) {};
    std::function<void()> onBegin = [] {};
    std::function<void()> onEnd = [] {};
    std::function<void()> onCancel = [] {};
    std::function<void()> onRequestExact = [] {};

    // The owner's update: configuration, callbacks, enabled state and, unless
    // a gesture is open, the value.
    void synchronize(const ToolbarPillSliderRepresentable& state);
    // Ends any exact entry and gesture without cancelling, stops the redraw.
    void dismantle();

    const ToolbarSliderConfiguration& configuration() const { return configuration_; }
    double value() const { return value_; }
    bool isInteracting() const { return interaction_; }
    bool isDragging() const { return dragging_; }
    bool reduceMotion() const { return reduceMotion_; }
    double wheelRemainder() const { return wheelRemainder_; }
    QString spokenValue() const { return spokenValue_; }
    QLineEdit* exactField() const { return exactField_; }
    const QImage& previewImage() const { return previewImage_; }
    bool isAnimating() const { return animationTimer_.isActive(); }

    void apply(double value, bool animated);
    void beginInteraction();
    void finishInteraction(bool cancel);
    void updateAppearance(bool hoverFeedback);
    struct Surface {
        QColor color;
        double opacity = 0;
    };
    Surface interactionSurface(double time) const;
    void redrawAnimation();
    void refreshPreview();
    void startExactEntry();
    void endExactEntry(bool cancel, bool restoreFocus);
    void positionExactField();
    double visualScale() const;

    // Track geometry in widget coordinates (device-independent pixels).
    double trackInset() const;
    double usableLength() const;
    double knobCenterX(double position) const;
    QRectF barRect() const;
    QRectF knobRect(double position) const;
    double displayedPosition() const;

    QSize sizeHint() const override { return configuration_.size; }
    QSize minimumSizeHint() const override { return configuration_.size; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    friend class NativeToolbarSliderAccessible;
    friend class ExactValueField;

    void setValueQuietly(double value);
    void jumpProgress();
    void setSpokenValue();
    void applyConfigurationTexts();
    void press(QPointF at, bool doubleClick);
    void dragTo(double x);
    void deferredAppearanceUpdate();
    void warmNextPreviewStrip();
    void paintBar(QPainter& painter, double progress);
    void paintKnob(QPainter& painter, double progress, const Surface& surface);

    ToolbarSliderConfiguration configuration_ = ToolbarSliderConfiguration::stroke(9);
    double value_ = 1;
    bool reduceMotion_ = false;
    bool hover_ = false;
    bool interaction_ = false;
    double startingValue_ = 1;
    double synchronizedValue_;
    bool dragging_ = false;
    bool cancelledDrag_ = false;
    double grabOffset_ = 0;
    double wheelRemainder_ = 0;
    // Eighths of a degree of a wheel not yet making a whole notch.
    double notchRemainder_ = 0;
    QTimer wheelEnd_;
    QTimer keyboardEnd_;
    QTimer animationTimer_;
    QTimer previewWarmer_;
    StrokeTween progressTween_{};
    StrokeTween scaleTween_{1, 1, 0, 0};
    QColor surfaceFromColor_;
    QColor surfaceToColor_;
    double surfaceFromOpacity_ = 0;
    double surfaceToOpacity_ = 0;
    StrokeTween surfaceTween_{1, 1, 0, 0};
    bool lastAppearanceEnabled_ = true;
    QImage previewImage_;
    std::optional<double> previewStrength_;
    QPointer<QLineEdit> exactField_;
    bool endingExactEntry_ = false;
    bool keyAdjusting_ = false;
    QString spokenValue_;
};

// A plain container holding one slider that fills it; the exact-value field
// is laid over the slider inside it. Not itself an accessible element.
class NativeToolbarSliderHost : public QWidget {
    Q_OBJECT

public:
    explicit NativeToolbarSliderHost(QWidget* parent = nullptr);
    NativeToolbarSlider* slider() const { return slider_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    NativeToolbarSlider* slider_;
};

} // namespace quibbet
