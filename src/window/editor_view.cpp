/*
 * Stacks the tool bar, the tool settings, the canvas and the note panel, and ties them to one
 * EditorModel. Input is passed to the model, whose change signals come back to update the tool
 * buttons, the canvas surface and the error alert. A tool press is also timed: pressTool notes
 * when it began, and activeToolChanged reports the delay to telemetry. On each resize fitToolBar
 * compares the view with the bar's remembered full width and picks the full or the symbol-only
 * forms. The constructor builds the parts before it connects and refreshes, since the slots use
 * the pointers that building sets.
 */
#include "window/editor_view.h"

#include "canvas/annotation_canvas_view.h"
#include "canvas/canvas_bridge.h"
#include "canvas/canvas_style.h"
#include "document/enum_values.h"
#include "editor/editor_model.h"
#include "note/canvas_note_panel.h"
#include "performance/performance_telemetry.h"
#include "telemetry/telemetry_clock.h"
#include "ui/interface_appearance.h"
#include "ui/quibbet_brand.h"
#include "ui/side_scroll_area.h"
#include "ui/tool_settings_row.h"
#include "window/drop_prompt.h"
#include "window/editor_output_buttons.h"
#include "window/editor_tool_button.h"
#include "window/status_toast.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace quibbet {

using namespace QuibbetBrand;

namespace {

bool isDark() {
    return currentAppearance() == Appearance::dark;
}

// A one-pixel rule at `opacity` between two bands: black on light, white on dark.
QWidget* makeRule(double opacity, QWidget* parent) {
    auto* rule = new QFrame(parent);
    rule->setFixedHeight(1);
    followThemeStyleSheet(rule, [opacity] {
        return QStringLiteral("background: rgba(%1, %1, %1, %2);")
            .arg(isDark() ? 255 : 0)
            .arg(opacity);
    });
    return rule;
}

void fillBackground(QWidget* widget, std::function<QColor()> colour) {
    widget->setAutoFillBackground(true);
    followTheme(widget, QPalette::Window, std::move(colour));
}

// Only marked for translation here, under the class's context; refreshSurface() looks it up with
// tr().
constexpr const char* blankCanvasLabel = QT_TRANSLATE_NOOP(
    "quibbet::EditorView", "Blank canvas. Open an image from the File menu or drop one here.");

} // namespace

EditorView::EditorView(EditorModel* model, QWidget* parent) : EditorView(model, {}, parent) {}

EditorView::EditorView(EditorModel* model, Options options, QWidget* parent)
    : QWidget(parent), model_(model), options_(std::move(options)) {
    // After this options_.telemetry is set, so activeToolChanged() can use it without a null
    // check.
    if (!options_.telemetry) {
        options_.telemetry = &PerformanceTelemetry::shared();
    }
    setObjectName(QStringLiteral("editorView"));
    fillBackground(this, [] { return Theme::surface.color(); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(makeToolBar());
    layout->addWidget(makeRule(0.06, this));
    settingsRow_ = new ToolSettingsRow(model_, this);
    settingsStrip_ = new SideScrollArea(settingsRow_, this);
    settingsStrip_->setObjectName(QStringLiteral("toolSettingsStrip"));
    layout->addWidget(settingsStrip_);
    layout->addWidget(makeRule(0.08, this));
    // The one band with a stretch factor, so it takes the height the others leave over.
    layout->addWidget(makeCanvasSurface(), 1);
    layout->addWidget(makeRule(0.08, this));
    notePanel_ = new CanvasNotePanel(model_, this);
    layout->addWidget(notePanel_);

    // Left out of the layout and created after the bands, so it starts above them in the stacking
    // order.
    toast_ = new StatusToast(model_, this);

    connect(model_, &EditorModel::activeToolChanged, this, &EditorView::activeToolChanged);
    connect(model_, &EditorModel::imageChanged, this, &EditorView::refreshSurface);
    connect(model_, &EditorModel::sourceURLChanged, this, &EditorView::refreshSurface);
    // Queued, so the command that failed finishes before the alert shows.
    connect(model_, &EditorModel::showingErrorChanged, this,
            [this] { QTimer::singleShot(0, this, &EditorView::showAlertIfNeeded); });
    refreshToolButtons();
    refreshSurface();
    // Keys go to the canvas first (Space to pan, Delete, Escape), not to the
    // first tool button.
    canvas_->setFocus(Qt::OtherFocusReason);
    // Installed on the application, so it sees the events of other widgets too and has to stay
    // cheap for those it does not want. It comes last because eventFilter() uses settingsRow_ and
    // canvas_. Qt drops the filter when this view is destroyed.
    qApp->installEventFilter(this);
}

// Gives the focus back to the canvas after Return or Enter in a text field of the settings row.
// The key is only watched and goes on to the field, which still has to act on it.
bool EditorView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        auto* field = qobject_cast<QLineEdit*>(watched);
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && field &&
            settingsRow_->isAncestorOf(field)) {
            // After the field has taken the value (and perhaps moved the focus).
            QTimer::singleShot(0, canvas_, [canvas = QPointer<QWidget>(canvas_)] {
                // By the time the timer runs the canvas may be gone or hidden.
                if (canvas && canvas->isVisible()) {
                    canvas->setFocus(Qt::OtherFocusReason);
                }
            });
        }
    }
    return QWidget::eventFilter(watched, event);
}

EditorView::~EditorView() = default;

void EditorView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fitToolBar();
}

// Chooses the forms in two steps. Each compact tool saves 54 - 30 = 24 pixels, so with 8 tools and
// a full width of 900 the tools shrink below 900 and the copy button below 900 - 192 = 708. The
// output is thus never compact while the tools are full.
void EditorView::fitToolBar() {
    // The full width can be measured only while the tools are in their full form; once they are
    // compact the last measured value stands, and tells when there is room again.
    if (!compact_) {
        fullToolBarWidth_ = toolBar_->layout()->minimumSize().width();
    }
    const bool compact = width() < fullToolBarWidth_;
    // The tools give way first; "Copy to Clipboard" only when even their
    // symbols leave no room for its title.
    const int toolsSaving =
        int(toolButtons_.size()) *
        (EditorToolButton::buttonSize.width() - EditorToolButton::compactButtonSize.width());
    const bool compactOutput = width() < fullToolBarWidth_ - toolsSaving;
    if (compactOutput != output_->isCompact()) {
        output_->setCompact(compactOutput);
        // Narrow symbols sit closer together once the outputs are small too.
        toolBar_->layout()->setSpacing(compactOutput ? 2 : 5);
    }
    // Checked after the output step, since the output's form can change while the tools stay
    // compact, as from 800 to 700 in the example above.
    if (compact == compact_) {
        return;
    }
    compact_ = compact;
    for (EditorToolButton* button : toolButtons_) {
        button->setCompact(compact);
    }
}

// Both ends of the latency measurement read this clock, so a clock supplied in the options
// replaces both together.
double EditorView::now() const {
    return options_.uptime ? options_.uptime() : telemetryUptime();
}

QWidget* EditorView::makeToolBar() {
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("toolBar"));
    toolBar_ = bar;
    // The bar narrows below its full width: the tools and "Copy to
    // Clipboard" then give way to their symbols (see fitToolBar).
    bar->setMinimumWidth(1);
    fillBackground(bar, [] { return Theme::background.color(); });
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(12, 7, 12, 7);
    row->setSpacing(5);
    for (const auto& [tool, name] : EnumValues<AnnotationTool>::entries) {
        (void)name;
        // One button for each entry, in the order of the enumeration's table.
        auto* button = new EditorToolButton(tool, bar);
        connect(button, &QAbstractButton::clicked, this, [this, button] { pressTool(button); });
        toolButtons_.push_back(button);
        row->addWidget(button, 0, Qt::AlignVCenter);
    }
    // At least 18 points between the tools and the output buttons.
    row->addSpacing(18 - 2 * row->spacing());
    // Takes up the spare width, which keeps the output buttons at the right end.
    row->addStretch(1);
    output_ = new EditorOutputButtons(model_, bar);
    row->addWidget(output_, 0, Qt::AlignVCenter);
    return bar;
}

QWidget* EditorView::makeCanvasSurface() {
    surface_ = new QWidget(this);
    surface_->setObjectName(QStringLiteral("annotationCanvas"));
    fillBackground(surface_, [] { return CanvasStyle::background(isDark()); });
    auto* layout = new QVBoxLayout(surface_);
    layout->setContentsMargins(0, 0, 0, 0);
    canvas_ = new AnnotationCanvasView(model_, surface_);
    layout->addWidget(canvas_);
    // Created after the canvas and left out of the layout, so it can lie over it; it takes the
    // surface's size when it is targeted.
    dropPrompt_ = new DropPrompt(surface_);
    followReduceMotion(canvas_, [this](bool reduce) { canvas_->setReduceMotion(reduce); });
    bridge_ = new CanvasBridge(model_, canvas_, this);
    bridge_->setDropTargetChanged([this](bool isTarget) {
        // Set before the prompt is shown, so the fade in starts with the right words.
        dropPrompt_->setReplacesFile(model_->sourceURL().has_value());
        dropPrompt_->setTargeted(isTarget);
    });
    return surface_;
}

void EditorView::pressTool(EditorToolButton* button) {
    const double startedAt = now();
    // Noted before activateTool(), because the change signal may arrive during that call and
    // activeToolChanged() reads this.
    lastToolAction_ = ToolAction{rawValue(button->tool()), startedAt};
    model_->activateTool(button->tool(), startedAt);
    // Needed for a press that leaves the active tool as it was, when there may be no change signal
    // to refresh the selection.
    refreshToolButtons();
}

// Reports a latency only when the last noted press was for the tool that is now active; a change
// that came another way is recorded without one. A press at 12.500 and a change at 12.508 give 8.
void EditorView::activeToolChanged() {
    const double at = now();
    const QString tool = rawValue(model_->activeTool());
    std::optional<double> latency;
    if (lastToolAction_ && lastToolAction_->tool == tool) {
        latency = (at - lastToolAction_->startedAt) * 1000;
    }
    // Cleared in either case, so a press counts once and is not matched with a later change.
    lastToolAction_.reset();
    options_.telemetry->recordToolStateChange(tool.toStdString(), latency,
                                              model_->telemetrySnapshot());
    refreshToolButtons();
}

void EditorView::refreshToolButtons() {
    for (EditorToolButton* button : toolButtons_) {
        button->setSelected(button->tool() == model_->activeTool());
    }
}

void EditorView::refreshSurface() {
    surface_->setAccessibleName(model_->image().isNull() ? tr(blankCanvasLabel) : tr("Canvas"));
    dropPrompt_->setReplacesFile(model_->sourceURL().has_value());
}

// Runs from a timer, so it reads the flag afresh instead of relying on the signal that queued it.
// Several queued calls end in one alert, as the later ones find alert_ set.
void EditorView::showAlertIfNeeded() {
    if (!model_->showingError()) {
        // Dismissed elsewhere (an image handed over has replaced what failed):
        // the alert would only speak of the past.
        if (alert_) {
            // Closing ends in the finished handler below, which resets alert_.
            alert_->close();
        }
        return;
    }
    if (alert_) {
        return;
    }
    // Window-modal, so the rest of the desktop stays usable; dismissing it
    // clears the model's flag.
    alert_ = new QMessageBox(QMessageBox::Warning, QStringLiteral("Quibbet"),
                             model_->errorMessage().value_or(tr("Something went wrong.")),
                             QMessageBox::NoButton, this);
    alert_->setObjectName(QStringLiteral("errorAlert"));
    QPushButton* ok = alert_->addButton(tr("OK"), QMessageBox::RejectRole);
    ok->setObjectName(QStringLiteral("errorAlertOK"));
    alert_->setDefaultButton(ok);
    // Escape and closing the window count as a press on this button.
    alert_->setEscapeButton(ok);
    alert_->setWindowModality(Qt::WindowModal);
    // The box deletes itself once closed, so each error gets a new one.
    alert_->setAttribute(Qt::WA_DeleteOnClose);
    connect(alert_, &QDialog::finished, this, [this] {
        // Reset before the model is told, so whatever answers the cleared flag already finds no
        // alert open.
        alert_ = nullptr;
        model_->setShowingError(false);
    });
    // Returns at once, unlike exec(); the handler above picks up the dismissal.
    alert_->open();
}

} // namespace quibbet
