#include "ui/tool_settings_row.h"

#include "editor/editor_model.h"
#include "ui/clear_canvas_button.h"
#include "ui/quibbet_brand.h"
#include "ui/tool_settings_controls.h"
#include "ui/toolbar_action_buttons.h"

#include <QHBoxLayout>
#include <QPainter>

#include <algorithm>

#include <vector>

namespace quibbet {

ToolSettingsRow::ToolSettingsRow(EditorModel* model, QWidget* parent)
    : QWidget(parent), model_(model), controlsHost_(new QWidget(this)),
      undo_(new ToolbarActionButton(QStringLiteral("undo"), tr("Undo"),
                                    QStringLiteral("arrow.uturn.backward"), tr("Undo · Ctrl+Z"))),
      redo_(new ToolbarActionButton(QStringLiteral("redo"), tr("Redo"),
                                    QStringLiteral("arrow.uturn.forward"),
                                    tr("Redo · Shift+Ctrl+Z"))),
      clear_(new ClearCanvasButton([model = QPointer<EditorModel>(model)] {
          if (model) {
              model->clearCanvas();
          }
      })) {
    setObjectName(QStringLiteral("toolSettingsRow"));
    setFixedHeight(rowHeight);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(horizontalPadding, verticalPadding, horizontalPadding, verticalPadding);
    row->setSpacing(0);

    controlsHost_->setObjectName(QStringLiteral("toolSettingsControlsHost"));
    auto* hostLayout = new QHBoxLayout(controlsHost_);
    hostLayout->setContentsMargins(0, 0, 0, 0);
    hostLayout->setSpacing(0);
    row->addWidget(controlsHost_, 0, Qt::AlignLeft | Qt::AlignVCenter);
    row->addSpacing(minimumGap);
    row->addStretch(1);

    auto* actions = new QWidget(this);
    actions->setObjectName(QStringLiteral("toolbarActions"));
    auto* actionRow = new QHBoxLayout(actions);
    actionRow->setContentsMargins(0, 0, 0, 0);
    actionRow->setSpacing(actionSpacing);
    actionRow->addWidget(undo_, 0, Qt::AlignVCenter);
    actionRow->addWidget(redo_, 0, Qt::AlignVCenter);
    actionRow->addWidget(new ToolbarActionRule(actions), 0, Qt::AlignVCenter);
    actionRow->addWidget(clear_, 0, Qt::AlignVCenter);
    row->addWidget(actions, 0, Qt::AlignVCenter);
    clear_->setOverlayHost(this);

    connect(undo_, &QAbstractButton::clicked, this, [this] {
        if (model_) {
            model_->undo();
        }
    });
    connect(redo_, &QAbstractButton::clicked, this, [this] {
        if (model_) {
            model_->redo();
        }
    });

    // Everything the left group shows, and the history for undo and redo.
    const auto observed = {
        &EditorModel::selectedAnnotationIDChanged,
        &EditorModel::activeToolChanged,
        &EditorModel::annotationsChanged,
        &EditorModel::defaultStickerAssetIDChanged,
        &EditorModel::canvasDisplayScaleChanged,
        &EditorModel::defaultColorsChanged,
        &EditorModel::defaultArrowWidthChanged,
        &EditorModel::defaultLineWidthChanged,
        &EditorModel::defaultLinePatternChanged,
        &EditorModel::defaultStrokeWidthChanged,
        &EditorModel::defaultBlurRadiusChanged,
        &EditorModel::defaultArrowPathStyleChanged,
        &EditorModel::defaultTextAppearanceChanged,
        &EditorModel::defaultFontSizeChanged,
        &EditorModel::historyRevisionChanged,
        &EditorModel::defaultPenWidthChanged,
        &EditorModel::defaultHighlighterWidthChanged,
        &EditorModel::defaultStepSizeChanged,
        &EditorModel::cropSelectionChanged,
    };
    for (const auto signal : observed) {
        connect(model, signal, this, &ToolSettingsRow::synchronize);
    }
    synchronize();
}

ToolSettingsRow::~ToolSettingsRow() = default;

QString ToolSettingsRow::contextID() const {
    return controls_ != nullptr ? controls_->contextID() : QString();
}

std::optional<QString> ToolSettingsRow::hoveredTextToggle() const {
    return controls_ != nullptr ? controls_->hoveredTextToggle() : std::nullopt;
}

void ToolSettingsRow::setReduceMotion(bool reduceMotion) {
    // Remembered because a group built later has to be given the same setting.
    reduceMotion_ = reduceMotion;
    // The cast gives the list one element type, as the clear button has a class of its own.
    for (ToolbarActionButton* button : {undo_, redo_, static_cast<ToolbarActionButton*>(clear_)}) {
        button->setReduceMotion(reduceMotion);
    }
    if (controls_ != nullptr) {
        controls_->setReduceMotion(reduceMotion);
    }
}

void ToolSettingsRow::synchronize() {
    if (!model_) {
        return;
    }
    // A control that reacts to being updated (a field that commits when it
    // is hidden) may change the model again; that change is taken up after
    // this pass instead of inside it.
    if (synchronizing_) {
        synchronizeAgain_ = true;
        return;
    }
    synchronizing_ = true;
    do {
        // Cleared before the work, not after it, so a change arriving during this round is not
        // lost. However many arrive, they cost one further round.
        synchronizeAgain_ = false;
        // Editing the selected annotation keeps its id and leads to a refresh, so a running drag
        // survives. Selecting another annotation, or switching tools with nothing selected,
        // changes the id and leads to a rebuild.
        if (controls_ == nullptr ||
            controls_->contextID() != ToolSettingsControls::contextID(*model_)) {
            rebuildControls();
        } else {
            controls_->refresh();
        }
        // Updated in both cases, since the history can change without the context changing.
        undo_->setEnabled(model_->canUndo());
        redo_->setEnabled(model_->canRedo());
    } while (synchronizeAgain_ && model_);
    synchronizing_ = false;
}

void ToolSettingsRow::rebuildControls() {
    if (controls_ != nullptr) {
        // The old group may be the sender of the change that led here, so it
        // goes once control is back in the event loop.
        ToolSettingsControls* old = controls_;
        // Cleared before the old group is hidden, because hiding can make a field commit. A model
        // signal from that commit finds synchronizing_ set and waits for the next round.
        controls_ = nullptr;
        controlsHost_->layout()->removeWidget(old);
        old->hide();
        old->deleteLater();
    }
    controls_ = new ToolSettingsControls(model_, controlsHost_);
    controls_->setReduceMotion(reduceMotion_);
    static_cast<QHBoxLayout*>(controlsHost_->layout())
        ->addWidget(controls_, 0, Qt::AlignLeft | Qt::AlignVCenter);
    // A child added to a parent that is already visible stays hidden until it is shown.
    controls_->show();
    // New widgets join the end of the window's focus chain, which would put these controls after
    // the actions.
    placeControlsInTabOrder();
}

void ToolSettingsRow::placeControlsInTabOrder() {
    std::vector<QWidget*> focusable;
    // Children come in the order they were made, which is left to right,
    // each before its own children.
    for (QWidget* widget : controls_->findChildren<QWidget*>()) {
        // A compound control hands its focus to a child (its proxy). Tab
        // reaches it wherever it sits in the window's chain, so it must move
        // into place together with its children: it takes its proxy's policy
        // (which leaves the proxy as it is) so that the ordering moves it.
        if (const QWidget* proxy = widget->focusProxy();
            proxy != nullptr && widget->focusPolicy() == Qt::NoFocus) {
            widget->setFocusPolicy(proxy->focusPolicy());
        }
        if ((widget->focusPolicy() & Qt::TabFocus) == 0) {
            continue;
        }
        // A child of a control already placed moves with it.
        const bool placed = std::any_of(focusable.begin(), focusable.end(), [&](QWidget* outer) {
            return outer->isAncestorOf(widget);
        });
        if (!placed) {
            focusable.push_back(widget);
        }
    }
    if (focusable.empty()) {
        return;
    }
    // The widget that takes focus before undo, not counting the controls of
    // this or the group being replaced (both are in controlsHost_).
    QWidget* previous = undo_->previousInFocusChain();
    while (previous != undo_ && ((previous->focusPolicy() & Qt::TabFocus) == 0 ||
                                 controlsHost_->isAncestorOf(previous))) {
        previous = previous->previousInFocusChain();
    }
    if (previous == undo_) {
        // Nothing else takes focus: the actions simply follow the controls.
        previous = focusable.back();
        for (QWidget* action : {static_cast<QWidget*>(undo_), static_cast<QWidget*>(redo_),
                                static_cast<QWidget*>(clear_)}) {
            QWidget::setTabOrder(previous, action);
            previous = action;
        }
        return;
    }
    for (QWidget* widget : focusable) {
        QWidget::setTabOrder(previous, widget);
        previous = widget;
    }
}

void ToolSettingsRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QuibbetBrand::Theme::surfaceSoft.color());
}

} // namespace quibbet
