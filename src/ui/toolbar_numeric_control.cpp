/*
 * Keeps one number and shows it in an editable field and on a slider below it. Each change of
 * value, centre, motion setting or enabled state ends in push(), which hands the slider a complete
 * new state built from the members. Edits travel the other way: the slider's callbacks and
 * commit() report through begin, set, end and cancel without touching value_. After construction
 * only setValue() changes value_, so the owner has to call it for an edit to stay.
 */
#include "ui/toolbar_numeric_control.h"

#include "ui/interface_appearance.h"
#include "ui/quibbet_brand.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace quibbet {

ToolbarNumericControl::ToolbarNumericControl(const QString& title, ClosedRange range,
                                             double centerValue, const QString& unit,
                                             const QString& identifier, QWidget* parent)
    : QWidget(parent), title_(title), range_(range), centerValue_(centerValue), unit_(unit),
      identifier_(identifier), value_(range.lower), field_(new QLineEdit(this)),
      slider_(new NativeToolbarSlider(this)) {
    using namespace QuibbetBrand;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto* row = new QHBoxLayout();
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(3);

    auto* titleLabel = new QLabel(title, this);
    titleLabel->setFont(interfaceFont(11));
    auto* unitLabel = new QLabel(unit, this);
    unitLabel->setFont(interfaceFont(10));
    followTheme(titleLabel, QPalette::WindowText, [] { return Theme::text.color(); });
    followTheme(unitLabel, QPalette::WindowText, [] { return Theme::textSecondary.color(); });

    field_->setFixedSize(48, 23);
    field_->setFont(interfaceFont(11, QFont::Normal, TypeStyle::Design::monospaced));
    field_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    field_->setFrame(false);
    field_->setAccessibleName(tr("%1, exact value").arg(title));
    field_->setObjectName(QStringLiteral("value-") + identifier);
    field_->setToolTip(
        tr("Enter an exact value; Enter or leave the field to apply, Escape to cancel"));
    field_->installEventFilter(this);
    connect(field_, &QLineEdit::returnPressed, this, &ToolbarNumericControl::commit);
    followTheme(this, [this] { updateFieldLook(); });

    row->addWidget(titleLabel);
    row->addStretch(1);
    row->addWidget(field_);
    row->addWidget(unitLabel);
    auto* rowWidget = new QWidget(this);
    rowWidget->setFixedHeight(23);
    rowWidget->setLayout(row);
    column->addWidget(rowWidget);
    column->addWidget(slider_);
    setFixedWidth(120);
    reduceMotion_ = InterfaceAppearance::shared().reduceMotion();
    connect(&InterfaceAppearance::shared(), &InterfaceAppearance::reduceMotionChanged, this,
            &ToolbarNumericControl::setReduceMotion);
    // Until the owner calls setValue(), the field and the slider show the lower bound of the
    // range.
    push();
    field_->setText(toolbarNumber(value_));
}

void ToolbarNumericControl::setValue(double value) {
    value_ = value;
    // Text being typed is not overwritten while the field has focus; commit() or Escape brings the
    // field back to value_ later.
    if (!field_->hasFocus()) {
        field_->setText(toolbarNumber(value_));
    }
    push();
}

void ToolbarNumericControl::setCenterValue(double centerValue) {
    if (centerValue == centerValue_) {
        return;
    }
    centerValue_ = centerValue;
    push();
}

void ToolbarNumericControl::setReduceMotion(bool reduceMotion) {
    reduceMotion_ = reduceMotion;
    push();
}

void ToolbarNumericControl::push() {
    ToolbarPillSliderRepresentable state;
    state.value = value_;
    state.configuration =
        ToolbarSliderConfiguration::numeric(title_, range_, centerValue_, unit_, identifier_);
    state.enabled = isEnabled();
    state.reduceMotion = reduceMotion_;
    // These lambdas look up the public callbacks when they run, so the owner can assign them after
    // construction without another push.
    state.set = [this](double v) { set(v); };
    state.begin = [this] {
        sliderEditing_ = true;
        begin();
    };
    state.end = [this] {
        // An end or cancel passes only while a slider gesture is open. The flag is cleared first,
        // so isSliderEditing() is already false inside the callback and a second closing call is
        // dropped.
        if (sliderEditing_) {
            sliderEditing_ = false;
            end();
        }
    };
    state.cancel = [this] {
        if (sliderEditing_) {
            sliderEditing_ = false;
            cancel();
        }
    };
    // Selecting the whole text lets the first typed digit replace the old number.
    state.requestExact = [this] {
        field_->setFocus(Qt::OtherFocusReason);
        field_->selectAll();
    };
    slider_->synchronize(state);
    slider_->setFixedSize(state.configuration.size);
}

void ToolbarNumericControl::commit() {
    const std::optional<double> typed = readCLocaleNumber(field_->text());
    if (typed && std::isfinite(*typed)) {
        const double v = std::min(std::max(*typed, range_.lower), range_.upper);
        // An unchanged value opens no gesture. Enter followed by leaving the field therefore
        // reports once, provided the owner stored the value through setValue().
        if (v != value_) {
            // Local copies keep the running function objects alive if a callback assigns new ones
            // to the members.
            const auto callBegin = begin;
            const auto callSet = set;
            const auto callEnd = end;
            callBegin();
            callSet(v);
            callEnd();
        }
    }
    // Needed after a successful edit too: with the field focused, setValue() left the text alone.
    // A typed 200 in a range ending at 96 becomes 96 here once the owner has stored it.
    field_->setText(toolbarNumber(value_));
}

bool ToolbarNumericControl::eventFilter(QObject* watched, QEvent* event) {
    if (watched == field_) {
        if (event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            // The old text goes back before the focus is cleared, because losing focus runs
            // commit(), which would otherwise apply the abandoned text.
            field_->setText(toolbarNumber(value_));
            const auto callCancel = cancel;
            callCancel();
            field_->clearFocus();
            return true;
        }
        if (event->type() == QEvent::FocusOut) {
            commit();
            updateFieldLook();
        } else if (event->type() == QEvent::FocusIn) {
            updateFieldLook();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ToolbarNumericControl::updateFieldLook() {
    using namespace QuibbetBrand;
    const QColor background =
        field_->hasFocus() ? withOpacity(Theme::action, 0.1) : withOpacity(Theme::text, 0.055);
    // HexArgb carries the low opacity into the style sheet; a plain name() would drop the alpha
    // and paint the field solid.
    field_->setStyleSheet(
        QStringLiteral("QLineEdit { border: none; border-radius: 5px; padding: 0px 4px;"
                       " background: %1; color: %2; }")
            .arg(background.name(QColor::HexArgb), Theme::text.color().name()));
}

void ToolbarNumericControl::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) {
        push();
    }
}

void ToolbarNumericControl::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // Sent on each hide, whether or not a gesture is open, so calls of end can outnumber calls of
    // begin.
    const auto callEnd = end;
    callEnd();
}

} // namespace quibbet
