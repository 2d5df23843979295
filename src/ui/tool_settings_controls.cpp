// The settings row's controls for shapes: the arrow and line galleries, the
// stroke width, the colour palette and the blur strength, and the rules that
// decide which controls a context gets.

#include "ui/tool_settings_controls.h"

#include "editor/editor_model.h"
#include "geometry/annotation_geometry.h"
#include "ui/annotation_preset_preview.h"
#include "ui/interface_appearance.h"
#include "ui/quibbet_brand.h"
#include "ui/toolbar_boolean_switch.h"
#include "ui/toolbar_choice_tile.h"
#include "ui/toolbar_colour_palette.h"
#include "ui/toolbar_gallery.h"
#include "ui/toolbar_numeric_control.h"
#include "ui/toolbar_slider_controls.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include <cmath>
#include <span>

namespace quibbet {

// --- Target ----------------------------------------------------------------------

ToolSettingsTarget::ToolSettingsTarget(EditorModel* model, std::optional<QUuid> selection)
    : model_(model), selection_(std::move(selection)) {}

// True while the model is alive, an id was captured at construction and that id is still the
// selected one. A target built without a selection is never current, so end, cancel and update do
// nothing on the tool defaults. The pointer is tested first because the last test goes through it.
bool ToolSettingsTarget::isCurrent() const {
    return model_ && selection_ && model_->selectedAnnotationID() == selection_;
}

// Fetches the annotation from the model on every call and hands back a copy, so writing to the
// result changes nothing in the model; edits go through update. Empty stands for two cases, no id
// captured and an id no longer selected, and the refreshers then show the tool defaults for both.
std::optional<Annotation> ToolSettingsTarget::annotation() const {
    if (!isCurrent()) {
        return std::nullopt;
    }
    return model_->selectedAnnotation();
}

// A captured id that is no longer selected takes neither branch, so no transaction is opened on
// the annotation that replaced it.
void ToolSettingsTarget::begin() const {
    if (!model_) {
        return;
    }
    if (!selection_) {
        model_->finishInlineTextEditing();
    } else if (isCurrent()) {
        model_->beginAppearanceTransaction();
    }
}

// Tests the selection again instead of relying on begin: it may have changed during the gesture,
// and the call must then leave the newly selected annotation alone.
void ToolSettingsTarget::end() const {
    if (isCurrent()) {
        model_->endAppearanceTransaction();
    }
}

void ToolSettingsTarget::cancel() const {
    if (isCurrent()) {
        model_->cancelAppearanceTransaction();
    }
}

void ToolSettingsTarget::update(const std::function<void(Annotation&)>& change) const {
    if (isCurrent()) {
        model_->updateSelected(change);
    }
}

// --- Context ---------------------------------------------------------------------

QString ToolSettingsControls::contextID(const EditorModel& model) {
    // The two forms cannot collide: a UUID consists of hexadecimal digits and hyphens, while
    // "default-" has letters outside that range. ToolSettingsRow compares this string to choose
    // between a rebuild and a refresh, so switching tools while the same annotation stays selected
    // does not rebuild the controls.
    if (const std::optional<Annotation> selected = model.selectedAnnotation()) {
        return selected->id.toString(QUuid::WithoutBraces);
    }
    return QStringLiteral("default-") + rawValue(model.activeTool());
}

AnnotationTool ToolSettingsControls::tool(const EditorModel& model) {
    if (const std::optional<Annotation> selected = model.selectedAnnotation()) {
        // Kind and tool are matched by their raw values, so the identifiers of the two enums have
        // to stay in step. A kind without a tool of the same identifier falls through to the
        // active tool.
        if (const auto tool = fromRawValue<AnnotationTool>(rawValue(selected->kind))) {
            return *tool;
        }
    }
    return model.activeTool();
}

RGBA ToolSettingsControls::previewInk() {
    using namespace QuibbetBrand;
    // The appearance is looked up on every call, so a sample drawn after a switch gets the new ink
    // without the controls being rebuilt.
    if (currentAppearance() == Appearance::dark) {
        return RGBA::fromQColor(Theme::text.resolved(Appearance::dark));
    }
    return TextAppearance::espresso();
}

// The model must not be null, as the initialisers already dereference it. Target, context id and
// tool are taken from its state at this moment and are not updated later; another selection or
// tool needs a new object.
ToolSettingsControls::ToolSettingsControls(EditorModel* model, QWidget* parent)
    : QWidget(parent), model_(model),
      target_(model, model->selectedAnnotation()
                         ? std::optional<QUuid>(model->selectedAnnotation()->id)
                         : std::nullopt),
      contextID_(contextID(*model)), tool_(tool(*model)), layout_(new QHBoxLayout(this)) {
    setObjectName(QStringLiteral("toolSettingsControls"));
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(spacing);
    // The order of the calls in a case is the order on screen, since addControl appends to the
    // layout. It also shapes the Tab order, which ToolSettingsRow derives from the order in which
    // the children were made. There is no default case, so compilers that check enum switches can
    // point out a tool that was added without controls.
    switch (tool_) {
    case AnnotationTool::select:
        buildSelectHint();
        break;
    case AnnotationTool::arrow:
        buildArrowStyles();
        buildStrokeWidth();
        buildColourPalette();
        break;
    case AnnotationTool::line:
        buildLinePatterns();
        buildStrokeWidth();
        buildColourPalette();
        break;
    case AnnotationTool::blur:
        buildBlurStrength();
        break;
    case AnnotationTool::text:
        buildTextControls();
        break;
    case AnnotationTool::square:
    case AnnotationTool::circle:
        buildStrokeWidth();
        buildColourPalette();
        break;
    case AnnotationTool::sticker:
        buildStickerControls();
        break;
    case AnnotationTool::step:
        buildStepSize();
        buildColourPalette();
        break;
    case AnnotationTool::highlighter:
        buildHighlighterWidth();
        buildColourPalette();
        break;
    case AnnotationTool::pen:
        buildStrokeWidth();
        buildColourPalette();
        break;
    case AnnotationTool::crop:
        buildCropControls();
        break;
    }
    // Has to come after the switch, which registers the refreshers. The galleries, for instance,
    // are built with an empty selected id and get their real one here.
    refresh();
}

// Pass nullptr for a control with nothing to update, such as a hint. It is not stored, because
// calling an empty std::function in refresh would throw.
void ToolSettingsControls::addControl(QWidget* control, std::function<void()> refresh) {
    layout_->addWidget(control, 0, Qt::AlignVCenter);
    if (refresh) {
        refreshers_.push_back(std::move(refresh));
    }
}

// ToolSettingsRow calls this for every model change it observes within one context, including
// those a slider causes while it is dragged. Refreshers should therefore just copy values into
// existing controls and not create or replace any.
void ToolSettingsControls::refresh() {
    for (const auto& refresh : refreshers_) {
        refresh();
    }
}

// findChildren searches the whole subtree, so tiles nested inside a gallery are found too. The
// flag is not kept here: it reaches the controls that exist at the time of the call, which is why
// the row passes it on again after building a new group.
void ToolSettingsControls::setReduceMotion(bool reduceMotion) {
    for (auto* tile : findChildren<ToolbarChoiceTile*>()) {
        tile->setReduceMotion(reduceMotion);
    }
    for (auto* slider : findChildren<ToolbarCaptionedSliderControl*>()) {
        slider->setReduceMotion(reduceMotion);
    }
    for (auto* numeric : findChildren<ToolbarNumericControl*>()) {
        numeric->setReduceMotion(reduceMotion);
    }
    for (auto* toggle : findChildren<ToolbarBooleanSwitch*>()) {
        toggle->setReduceMotion(reduceMotion);
    }
}

// --- Shapes ------------------------------------------------------------------------

void ToolSettingsControls::buildSelectHint() {
    using namespace QuibbetBrand;
    auto* hint = new QLabel(tr("Select an annotation to adjust its settings."), this);
    hint->setObjectName(QStringLiteral("selectHint"));
    hint->setFont(interfaceFont(12));
    followTheme(hint, QPalette::WindowText, [] { return Theme::textSecondary.color(); });
    addControl(hint, nullptr);
}

namespace {

// The sample arrow a style's tile shows.
Annotation arrowStyleSample(ArrowPathStyle style) {
    // The sample runs 95 units to the right and 19 upwards, as y grows downwards: from 35 to 16.
    const QPointF start(10, 35);
    const QPointF end(105, 16);
    const bool straight = style == ArrowPathStyle::straight;
    return Annotation{.kind = AnnotationKind::arrow,
                      .start = start,
                      .end = end,
                      .color = straight ? RGBA::coral() : ToolSettingsControls::previewInk(),
                      .strokeWidth = 3,
                      .linePattern = LinePattern::solid,
                      .arrowPathStyle = style,
                      .arrowHeadStyle = straight ? ArrowHeadStyle::filled : ArrowHeadStyle::open,
                      .arrowControlPoint = AnnotationGeometry::initialControl(start, end)};
}

// Draws `annotation` fitted into `frame`, turned by `degrees` about its centre.
void drawTilted(QPainter& painter, const Annotation& annotation, const QRectF& frame,
                double degrees) {
    // The steps apply to a point in reverse: the frame's centre goes to the origin, the turn
    // happens there, and the centre goes back. Without the two moves the sample would swing around
    // the painter's origin and leave its frame. Positive angles turn clockwise in Qt, so the
    // negative ones used here lift the right-hand end. The transform stays on the painter, so a
    // caller that draws more with it must save and restore it.
    painter.translate(frame.center());
    painter.rotate(degrees);
    painter.translate(-frame.center());
    AnnotationPresetPreview::draw(painter, annotation, frame);
}

// A pattern's name, whole: languages do not build it alike from the pattern's.
QString linePatternName(LinePattern pattern) {
    // A new pattern needs a case here as well: buildLinePatterns offers every enum value, and one
    // without a case would get an empty name.
    switch (pattern) {
    case LinePattern::solid:
        return ToolSettingsControls::tr("Solid line");
    case LinePattern::dashed:
        return ToolSettingsControls::tr("Dashed line");
    case LinePattern::dotted:
        return ToolSettingsControls::tr("Dotted line");
    }
    return {};
}

} // namespace

void ToolSettingsControls::buildArrowStyles() {
    EditorModel* model = model_;
    // The option ids are the raw values of ArrowPathStyle, and the click, the drawing and the
    // refresher all rely on that. With an id that does not convert, a click would do nothing and
    // the tile would show the straight arrow.
    auto* gallery = new ToolbarGallery(
        tr("Arrow presets"),
        {{QStringLiteral("straight"), tr("Straight arrow, filled head, coral"), std::nullopt},
         {QStringLiteral("quadratic"), tr("Curved arrow, open head, espresso"), std::nullopt}},
        QString(), 64, QStringLiteral("arrow-preset"),
        [model = QPointer<EditorModel>(model)](const QString& id) {
            const auto style = fromRawValue<ArrowPathStyle>(id);
            if (model && style) {
                // A choice is a single step, not a gesture, so it goes straight to the model
                // without the begin and end of target_.
                model->applyArrowStyle(*style);
            }
        },
        [](QPainter& painter, const QString& id, const QRectF& frame) {
            // A click can ignore an unknown id, but a tile has to show something, hence the
            // fallback.
            const auto style = fromRawValue<ArrowPathStyle>(id).value_or(ArrowPathStyle::straight);
            drawTilted(painter, arrowStyleSample(style), frame, -5);
        },
        this);
    addControl(gallery, [this, gallery] {
        const std::optional<Annotation> a = edited();
        gallery->setSelected(rawValue(a ? a->arrowPathStyle : model_->defaultArrowPathStyle()));
    });
}

void ToolSettingsControls::buildLinePatterns() {
    std::vector<ToolbarOption> options;
    // Taken from the enum, so the tiles follow its order and a new pattern appears without a
    // change here.
    for (const LinePattern pattern : allCases<LinePattern>()) {
        options.push_back({rawValue(pattern), linePatternName(pattern), {}});
    }
    auto* gallery = new ToolbarGallery(
        tr("Line patterns"), std::move(options), QString(), 64, QStringLiteral("linePattern"),
        [model = QPointer<EditorModel>(model_)](const QString& id) {
            const auto pattern = fromRawValue<LinePattern>(id);
            if (model && pattern) {
                // A choice has no begin that would end a running text edit, so that happens here,
                // before the pattern changes.
                model->finishInlineTextEditing();
                model->chooseLinePattern(*pattern);
            }
        },
        [](QPainter& painter, const QString& id, const QRectF& frame) {
            const auto pattern = fromRawValue<LinePattern>(id).value_or(LinePattern::solid);
            drawTilted(painter, toolbarLinePreview(pattern, previewInk()), frame, -14);
        },
        this);
    addControl(gallery, [this, gallery] {
        const std::optional<Annotation> a = edited();
        gallery->setSelected(rawValue(a ? a->linePattern : model_->defaultLinePattern()));
    });
}

void ToolSettingsControls::addScaleControl(ToolbarCaptionedSliderControl* control,
                                           ScaleBinding binding) {
    // Each callback keeps its own copy of the target, and so the id captured when the controls
    // were built. Every call compares that id with the model's current selection.
    const ToolSettingsTarget target = target_;
    control->set = [target, apply = binding.apply, setDefault = binding.setDefault](double v) {
        // Asks whether an id was captured, not whether it is still selected. If a slider was built
        // for one annotation and another is selected now, a late value of 7 reaches update and is
        // dropped there; it must not fall through and become the tool's default.
        if (target.editsSelection()) {
            // The change captures v and apply by reference, so it may only run during this call
            // and must not be kept. The box is recomputed after apply because it depends on the
            // width just set.
            target.update([&](Annotation& a) {
                apply(a, v);
                // Kinds whose box is what they paint follow the new width.
                if (a.kind == AnnotationKind::pen || a.kind == AnnotationKind::highlighter) {
                    a.rect = AnnotationGeometry::paintedBounds(a);
                }
            });
        } else if (EditorModel* model = target.model()) {
            setDefault(*model, v);
        }
    };
    control->begin = [target] { target.begin(); };
    control->end = [target] { target.end(); };
    control->cancel = [target] { target.cancel(); };
    addControl(control, [this, control, read = binding.read, readDefault = binding.readDefault] {
        const std::optional<Annotation> a = edited();
        control->setValue(a ? read(*a) : readDefault(*model_));
    });
}

void ToolSettingsControls::buildStrokeWidth() {
    // Copied so that the callbacks keep the tool the slider was built for without capturing this.
    const AnnotationTool tool = tool_;
    const bool wide = tool == AnnotationTool::arrow || tool == AnnotationTool::line;
    // The default each tool draws with; a selection carries its own width.
    addScaleControl(new ToolbarStrokeControl(wide ? 9 : 6, this),
                    {.apply = [](Annotation& a, double width) { a.strokeWidth = width; },
                     .read = [](const Annotation& a) { return a.strokeWidth; },
                     .setDefault =
                         [tool](EditorModel& model, double width) {
                             // Square and circle share the default case, so a width set with one
                             // is also the starting width of the other.
                             switch (tool) {
                             case AnnotationTool::arrow:
                                 model.setDefaultArrowWidth(width);
                                 break;
                             case AnnotationTool::line:
                                 model.setDefaultLineWidth(width);
                                 break;
                             case AnnotationTool::pen:
                                 model.setDefaultPenWidth(width);
                                 break;
                             default:
                                 model.setDefaultStrokeWidth(width);
                                 break;
                             }
                         },
                     .readDefault =
                         [tool](const EditorModel& model) {
                             // Must pair the tools with the same defaults as the setter above, or
                             // the slider would jump back to another tool's width after a change.
                             // The lambda has no declared return type, so all the getters have to
                             // return the same type.
                             switch (tool) {
                             case AnnotationTool::arrow:
                                 return model.defaultArrowWidth();
                             case AnnotationTool::line:
                                 return model.defaultLineWidth();
                             case AnnotationTool::pen:
                                 return model.defaultPenWidth();
                             default:
                                 return model.defaultStrokeWidth();
                             }
                         }});
}

void ToolSettingsControls::buildColourPalette() {
    const AnnotationTool tool = tool_;
    auto* palette = new ToolbarColourPalette(
        model_->defaultColor(tool), tool == AnnotationTool::text,
        [model = QPointer<EditorModel>(model_), tool](const RGBA& colour) {
            if (model) {
                model->finishInlineTextEditing();
                // Passes the tool the palette was built for, which can differ from the active one
                // while an annotation is selected. The refresher reads the default colour for that
                // same tool.
                model->chooseAnnotationColour(colour, tool);
            }
        },
        this,
        tool == AnnotationTool::highlighter
            ? std::span<const ToolbarPaletteSwatch>(ToolbarPaletteSwatch::highlighter())
            : std::span<const ToolbarPaletteSwatch>(ToolbarPaletteSwatch::all()));
    addControl(palette, [this, palette, tool] {
        const std::optional<Annotation> a = edited();
        palette->setSelected(a ? a->color : model_->defaultColor(tool));
    });
}

void ToolSettingsControls::buildStepSize() {
    // Steps have no size field; the width of the box serves as the diameter. Reading takes its
    // absolute value, as a box may have a negative width, and rounds to whole pixels: 47.6 shows
    // as 48.
    addScaleControl(
        new ToolbarPixelsControl(
            ToolbarSliderConfiguration::pixels(tr("Size"), stepSizeRange, 48,
                                               QStringLiteral("step-size-slider"),
                                               tr("Exact step size in whole pixels")),
            this),
        {.apply =
             [](Annotation& a, double side) {
                 // The circle grows or shrinks about its centre.
                 const QPointF centre = a.rect.normalized().center();
                 // For example, a box at (100, 100) with side 48 has its centre at (124, 124);
                 // side 60 gives a box at (94, 94) around the same centre. The side is used for
                 // width and height, so the result is a square.
                 a.rect = QRectF(centre.x() - side / 2, centre.y() - side / 2, side, side);
             },
         .read = [](const Annotation& a) { return std::round(std::abs(a.rect.width())); },
         .setDefault = [](EditorModel& model, double side) { model.setDefaultStepSize(side); },
         .readDefault = [](const EditorModel& model) { return model.defaultStepSize(); }});
}

void ToolSettingsControls::buildHighlighterWidth() {
    // Edits the same strokeWidth field as buildStrokeWidth but has a range and a tool default of
    // its own. addScaleControl then refits the annotation's box to the new width.
    addScaleControl(
        new ToolbarPixelsControl(
            ToolbarSliderConfiguration::pixels(tr("Width"), highlighterWidthRange, 24,
                                               QStringLiteral("highlighter-width-slider"),
                                               tr("Exact highlighter width in whole pixels")),
            this),
        {.apply = [](Annotation& a, double width) { a.strokeWidth = width; },
         .read = [](const Annotation& a) { return a.strokeWidth; },
         .setDefault = [](EditorModel& model,
                          double width) { model.setDefaultHighlighterWidth(width); },
         .readDefault = [](const EditorModel& model) { return model.defaultHighlighterWidth(); }});
}

void ToolSettingsControls::buildCropControls() {
    using namespace QuibbetBrand;
    auto* hint =
        new QLabel(tr("Drag over the image and adjust the handles. Escape cancels."), this);
    hint->setObjectName(QStringLiteral("cropHint"));
    hint->setFont(interfaceFont(12));
    followTheme(hint, QPalette::WindowText, [] { return Theme::textSecondary.color(); });
    addControl(hint, nullptr);
    auto* crop = new QPushButton(tr("Crop"), this);
    crop->setObjectName(QStringLiteral("cropApply"));
    // Not "Crop" alone: the tool's own button has that name.
    crop->setAccessibleName(tr("Crop to Rectangle"));
    crop->setToolTip(tr("Cut the canvas to the rectangle · Enter"));
    // Tab reaches the button, but a click does not move the keyboard focus to it. The row's Tab
    // ordering skips widgets without this flag.
    crop->setFocusPolicy(Qt::TabFocus);
    connect(crop, &QPushButton::clicked, this, [model = QPointer<EditorModel>(model_)] {
        if (model) {
            model->applyCrop();
        }
    });
    // The button is enabled just while the model holds a crop rectangle. The row observes
    // cropSelectionChanged, so this runs again when a rectangle appears or goes away.
    addControl(crop, [this, crop] { crop->setEnabled(model_->cropSelection().has_value()); });
}

void ToolSettingsControls::buildBlurStrength() {
    // The radius leaves the annotation's box as it is: the refit in addScaleControl applies to pen
    // and highlighter alone.
    addScaleControl(
        new ToolbarBlurStrengthControl(this),
        {.apply = [](Annotation& a, double radius) { a.blurRadius = radius; },
         .read = [](const Annotation& a) { return a.blurRadius; },
         .setDefault = [](EditorModel& model,
                          double radius) { model.setDefaultBlurRadius(radius); },
         .readDefault = [](const EditorModel& model) { return model.defaultBlurRadius(); }});
}

} // namespace quibbet
