// Style changes of the selection and the tool defaults, the live gestures
// (appearance transactions, font-size adjustments) that group them into one
// undo step or cancel them, and the reports of style choices.

#include "editor/editor_model.h"
#include "geometry/annotation_geometry.h"
#include "geometry/text_annotation_layout.h"
#include "performance/performance_telemetry.h"
#include "stickers/sticker_catalog.h"
#include "telemetry/telemetry_clock.h"

#include <algorithm>
#include <cmath>

namespace quibbet {

namespace {

// Turns an enum into the std::string form that the telemetry attributes and the tool context take.
template <class E> std::string raw(E value) {
    return rawValue(value).toStdString();
}

// Read by recordStickerPreference to set the factory-default flags; changing it alters those
// reports, not the sticker the model starts with.
const QString factoryDefaultSticker = QStringLiteral("happy");

} // namespace

// --- Defaults --------------------------------------------------------------------

void EditorModel::setDefaultFontSize(double size) {
    // Like the other default setters here, this signals only on a real change, so observers are
    // not woken for nothing. It leaves the text appearance alone; setTextFontSize is what keeps
    // the two in proportion.
    if (defaultFontSize_ != size) {
        defaultFontSize_ = size;
        Q_EMIT defaultFontSizeChanged();
    }
}

void EditorModel::setDefaultTextAppearance(TextAppearance appearance) {
    if (!(defaultTextAppearance_ == appearance)) {
        defaultTextAppearance_ = std::move(appearance);
        Q_EMIT defaultTextAppearanceChanged();
    }
}

void EditorModel::setDefaultLinePattern(LinePattern pattern) {
    if (defaultLinePattern_ != pattern) {
        defaultLinePattern_ = pattern;
        Q_EMIT defaultLinePatternChanged();
    }
}

void EditorModel::setDefaultArrowPathStyle(ArrowPathStyle style) {
    if (defaultArrowPathStyle_ != style) {
        defaultArrowPathStyle_ = style;
        Q_EMIT defaultArrowPathStyleChanged();
    }
}

void EditorModel::setDefaultStickerAssetID(QString assetID) {
    if (defaultStickerAssetID_ != assetID) {
        defaultStickerAssetID_ = std::move(assetID);
        Q_EMIT defaultStickerAssetIDChanged();
    }
}

// A tool with no stored colour answers coral, so callers never have to handle a missing entry.
RGBA EditorModel::defaultColor(AnnotationTool tool) const {
    const auto found = defaultColors_.find(tool);
    return found == defaultColors_.end() ? RGBA::coral() : found->second;
}

void EditorModel::setDefaultColor(const RGBA& colour, AnnotationTool tool) {
    const auto found = defaultColors_.find(tool);
    // Compares with the stored entry, not with the coral fallback: setting coral on a tool that
    // has no entry still stores it and signals.
    if (found != defaultColors_.end() && found->second == colour) {
        return;
    }
    defaultColors_[tool] = colour;
    Q_EMIT defaultColorsChanged();
}

// --- Changing the selection ------------------------------------------------------

std::optional<std::size_t> EditorModel::selectedIndex() const {
    if (!selectedAnnotationID_) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < annotations_.size(); ++i) {
        if (annotations_[i].id == *selectedAnnotationID_) {
            return i;
        }
    }
    return std::nullopt;
}

// The one path by which this code alters the selected annotation. It edits a copy of the list,
// publishes it only if something differs, and then records undo and marks the document edited.
// Does nothing without a selection.
void EditorModel::updateSelected(const std::function<void(Annotation&)>& change) {
    // Runs before the index and the snapshot are taken, so both describe the canvas after the text
    // edit has been closed.
    if (isEditingText()) {
        finishInlineTextEditing();
    }
    const std::optional<std::size_t> index = selectedIndex();
    if (!index) {
        return;
    }
    // Taken before setAnnotations, because this is the state that undo goes back to.
    CanvasSnapshot before = snapshot();
    std::vector<Annotation> changed = annotations_;
    change(changed[*index]);
    // Choosing a value the annotation already has ends here, so it leaves no empty undo step and
    // does not mark the document edited.
    if (changed == before.annotations) {
        return;
    }
    setAnnotations(std::move(changed));
    recalculateCanvasExtent();
    // Inside an appearance transaction the whole gesture becomes one step when it ends.
    if (!appearanceTransaction_) {
        recordUndo(std::move(before));
    }
    markEdited();
}

// --- Tool and style operations ---------------------------------------------------

void EditorModel::activateTool(AnnotationTool tool, double startedAt) {
    finishInlineTextEditing();
    setActiveTool(tool);
    setSelectedAnnotationID(std::nullopt);
    PerformanceSnapshot context = telemetrySnapshot();
    context.tool = raw(tool);
    services_.telemetry->recordToolAction(context.tool, (telemetryUptime() - startedAt) * 1000,
                                          context);
}

// Recolours the selected annotation if it is of the tool's kind, otherwise the tool's default
// colour; never both. Tools without an annotation kind, blur and sticker are ignored.
void EditorModel::chooseAnnotationColour(const RGBA& colour, AnnotationTool tool) {
    const std::optional<AnnotationKind> kind = annotationKind(tool);
    if (!kind || *kind == AnnotationKind::blur || *kind == AnnotationKind::sticker) {
        return;
    }
    // Dereferenced unchecked: each kind that gets past the test above needs a PreferenceColourKind
    // with the same raw value, so a new annotation kind must be added there or excluded above.
    const PreferenceColourKind colourKind = *fromRawValue<PreferenceColourKind>(rawValue(*kind));
    const std::optional<Annotation> selected = selectedAnnotation();
    if (selected && selected->kind == *kind) {
        const RGBA old = selected->color;
        if (old == colour) {
            return;
        }
        updateSelected([&](Annotation& a) { a.color = colour; });
        // The exact colour has been applied by now; only the report is skipped when both colours
        // fall under the same named token.
        if (!samePreferenceColour(old, colour)) {
            const PreferenceColour from = PreferenceToken::colour(old);
            const PreferenceColour to = PreferenceToken::colour(colour);
            recordPreference({raw(colourKind), "colour", PreferenceContext::selection, raw(from),
                              raw(to), from == PreferenceColour::collarCoral,
                              to == PreferenceColour::collarCoral});
        }
        return;
    }
    const RGBA current = defaultColor(tool);
    if (current == colour) {
        return;
    }
    setDefaultColor(colour, tool);
    if (!samePreferenceColour(current, colour)) {
        const PreferenceColour from = PreferenceToken::colour(current);
        const PreferenceColour to = PreferenceToken::colour(colour);
        recordPreference({raw(colourKind), "colour", PreferenceContext::defaults, raw(from),
                          raw(to), from == PreferenceColour::collarCoral,
                          to == PreferenceColour::collarCoral});
    }
}

// Unlike the colour and arrow choices, this changes the default as well as a selected line. Only
// the change to the line goes through updateSelected and so can be undone.
void EditorModel::chooseLinePattern(LinePattern pattern) {
    std::optional<Annotation> selected = selectedAnnotation();
    // Any other kind of selection counts as none, so then only the default changes.
    if (selected && selected->kind != AnnotationKind::line) {
        selected.reset();
    }
    const LinePattern oldDefault = defaultLinePattern_;
    const bool selectionUnchanged = !selected || selected->linePattern == pattern;
    const bool defaultsUnchanged = oldDefault == pattern;
    if (selectionUnchanged && defaultsUnchanged) {
        return;
    }
    auto report = [&](PreferenceContext context, LinePattern from) {
        recordPreference({"line", "line_pattern", context, raw(from), raw(pattern),
                          from == LinePattern::solid, pattern == LinePattern::solid});
    };
    if (!defaultsUnchanged) {
        setDefaultLinePattern(pattern);
    }
    if (!selectionUnchanged) {
        // selected is a copy made at the start, so it still holds the old pattern for the report.
        const LinePattern oldSelection = selected->linePattern;
        updateSelected([&](Annotation& a) { a.linePattern = pattern; });
        // One choice gives one report when line and default started out alike. With both solid and
        // a new pattern chosen, a single selectionAndDefaults report goes out; with a differing
        // line, one report for the selection and one for the defaults follow, each with its own
        // old value.
        if (!defaultsUnchanged && oldSelection == oldDefault) {
            report(PreferenceContext::selectionAndDefaults, oldDefault);
            return;
        }
        report(PreferenceContext::selection, oldSelection);
    }
    if (!defaultsUnchanged) {
        report(PreferenceContext::defaults, oldDefault);
    }
}

// Sets path style, head and colour together: straight gets a filled head and coral, the others an
// open head and espresso. A selected arrow takes them and the defaults stay as they are; otherwise
// the arrow defaults take path style and colour.
void EditorModel::applyArrowStyle(ArrowPathStyle style) {
    finishInlineTextEditing();
    auto report = [&](PreferenceContext context, ArrowPathStyle from) {
        recordPreference({"arrow", "arrow_preset", context, raw(from), raw(style),
                          from == ArrowPathStyle::straight, style == ArrowPathStyle::straight});
    };
    const RGBA colour =
        style == ArrowPathStyle::straight ? RGBA::coral() : TextAppearance::espresso();
    const std::optional<Annotation> selected = selectedAnnotation();
    if (selected && selected->kind == AnnotationKind::arrow) {
        const ArrowPathStyle old = selected->arrowPathStyle;
        // Applied even when the style is unchanged: choosing a style resets
        // the head and colour that go with it.
        updateSelected([&](Annotation& a) {
            a.arrowPathStyle = style;
            a.arrowHeadStyle =
                style == ArrowPathStyle::straight ? ArrowHeadStyle::filled : ArrowHeadStyle::open;
            // A control point that is already there is kept, so reapplying the curved style does
            // not undo the user's bend.
            if (style == ArrowPathStyle::quadratic && !a.arrowControlPoint) {
                a.arrowControlPoint = AnnotationGeometry::initialControl(a.start, a.end);
            }
            a.color = colour;
        });
        if (old != style) {
            report(PreferenceContext::selection, old);
        }
        return;
    }
    const ArrowPathStyle old = defaultArrowPathStyle_;
    setDefaultArrowPathStyle(style);
    setDefaultColor(colour, AnnotationTool::arrow);
    if (old != style) {
        report(PreferenceContext::defaults, old);
    }
}

// Works like applyArrowStyle: a selected text annotation is restyled, otherwise the defaults are.
// The appearance is rebuilt from the preset at the font size in force, which replaces earlier
// single adjustments to it.
void EditorModel::applyTextStyle(TextStylePreset preset) {
    finishInlineTextEditing();
    auto report = [&](PreferenceContext context, TextStylePreset from) {
        recordPreference({"text", "text_preset", context, raw(from), raw(preset),
                          from == TextStylePreset::plain, preset == TextStylePreset::plain});
    };
    const RGBA colour =
        preset == TextStylePreset::plain ? RGBA::coral() : TextAppearance::espresso();
    const std::optional<Annotation> selected = selectedAnnotation();
    if (selected && selected->kind == AnnotationKind::text) {
        const TextStylePreset old = selected->textAppearance.preset;
        updateSelected([&](Annotation& a) {
            a.textAppearance = TextAppearance::fromPreset(preset, a.fontSize);
            a.color = colour;
            // Comes last because the fitted rectangle is computed from the annotation with its new
            // appearance.
            a.rect = TextAnnotationLayout::fittedRect(a, false);
        });
        if (old != preset) {
            report(PreferenceContext::selection, old);
        }
        return;
    }
    const TextStylePreset old = defaultTextAppearance_.preset;
    setDefaultTextAppearance(TextAppearance::fromPreset(preset, defaultFontSize_));
    setDefaultColor(colour, AnnotationTool::text);
    if (old != preset) {
        report(PreferenceContext::defaults, old);
    }
}

void EditorModel::updateTextAppearance(const std::function<void(TextAppearance&)>& change) {
    finishInlineTextEditing();
    const std::optional<Annotation> selected = selectedAnnotation();
    if (selected && selected->kind == AnnotationKind::text) {
        updateSelected([&](Annotation& a) { change(a.textAppearance); });
        return;
    }
    // The change runs on a copy, so the setter can compare old with new and signal only if they
    // differ.
    TextAppearance appearance = defaultTextAppearance_;
    change(appearance);
    setDefaultTextAppearance(std::move(appearance));
}

void EditorModel::chooseDefaultSticker(const QString& assetID) {
    // Ids the catalogue does not know are ignored, so this path cannot make one the default.
    if (!stickerCatalog().asset(assetID) || assetID == defaultStickerAssetID_) {
        return;
    }
    const QString old = defaultStickerAssetID_;
    setDefaultStickerAssetID(assetID);
    recordStickerPreference(PreferenceContext::defaults, old, assetID);
}

// --- Preference reports ----------------------------------------------------------

bool EditorModel::samePreferenceColour(const RGBA& a, const RGBA& b) {
    const PreferenceColour token = PreferenceToken::colour(a);
    if (token != PreferenceColour::other && token == PreferenceToken::colour(b)) {
        return true;
    }
    return a == b;
}

void EditorModel::recordStickerPreference(PreferenceContext context, const QString& from,
                                          const QString& to) {
    recordPreference({"sticker", "sticker", context, raw(PreferenceToken::sticker(from)),
                      raw(PreferenceToken::sticker(to)), from == factoryDefaultSticker,
                      to == factoryDefaultSticker});
}

void EditorModel::recordPreference(const PreferenceChange& change) {
    const TelemetryAttributes attributes{
        {TelemetryAttribute::preferenceSchema, TelemetryValue::integer(1)},
        {TelemetryAttribute::annotationKind, TelemetryValue::string(change.annotationKind)},
        {TelemetryAttribute::preferenceProperty, TelemetryValue::string(change.property)},
        {TelemetryAttribute::preferenceContext, TelemetryValue::string(raw(change.context))},
        {TelemetryAttribute::preferenceFrom, TelemetryValue::string(change.from)},
        {TelemetryAttribute::preferenceTo, TelemetryValue::string(change.to)},
        {TelemetryAttribute::fromFactoryDefault,
         TelemetryValue::boolean(change.fromFactoryDefault)},
        {TelemetryAttribute::toFactoryDefault, TelemetryValue::boolean(change.toFactoryDefault)},
    };
    // The operation is ended as soon as it begins: it marks a moment and carries its data in the
    // attributes.
    services_.telemetry
        ->beginOperation(TelemetryEvent::annotationPreferenceChanged, std::nullopt, attributes)
        ->end();
}

// --- Appearance transactions -----------------------------------------------------

void EditorModel::beginAppearanceTransaction() {
    if (isEditingText()) {
        finishInlineTextEditing();
    }
    if (appearanceTransaction_) {
        return;
    }
    // Kept apart because edits during the gesture mark the document edited, and a cancel has to
    // bring the earlier state back.
    appearanceWasDirty_ = hasUnsavedChanges_;
    appearanceTransaction_ = snapshot();
}

void EditorModel::endAppearanceTransaction() {
    commitAppearanceTransaction();
}

void EditorModel::commitAppearanceTransaction() {
    if (!appearanceTransaction_) {
        return;
    }
    // The snapshot is moved out and the transaction closed first, so commitTransaction runs with
    // no gesture open.
    CanvasSnapshot previous = std::move(*appearanceTransaction_);
    appearanceTransaction_.reset();
    commitTransaction(previous);
}

void EditorModel::cancelAppearanceTransaction() {
    if (!appearanceTransaction_) {
        return;
    }
    CanvasSnapshot previous = std::move(*appearanceTransaction_);
    appearanceTransaction_.reset();
    restore(previous);
    // Set after restore, so the flag from before the gesture is what remains: a document that was
    // unmodified then is unmodified again.
    setHasUnsavedChanges(appearanceWasDirty_);
    bumpCanvasRevision();
}

// --- Text size adjustment --------------------------------------------------------

void EditorModel::beginTextSizeAdjustment() {
    if (textSizeAdjustment_) {
        return;
    }
    finishInlineTextEditing();
    const std::optional<Annotation> selected = selectedAnnotation();
    if (selected && selected->kind == AnnotationKind::text) {
        beginAppearanceTransaction();
        textSizeAdjustment_ = TextSizeOnAnnotation{selected->id};
    } else if (!selectedAnnotationID_) {
        textSizeAdjustment_ = TextSizeOnDefaults{defaultFontSize_, defaultTextAppearance_};
    }
}

void EditorModel::setTextFontSize(double size) {
    // std::clamp would let NaN through, and would turn infinity into a limit instead of ignoring
    // it.
    if (!std::isfinite(size)) {
        return;
    }
    const double clamped = std::clamp(size, TextAnnotationLayout::sizeRange.lower,
                                      TextAnnotationLayout::sizeRange.upper);
    const std::optional<Annotation> selected = selectedAnnotation();
    if (selected && selected->kind == AnnotationKind::text) {
        const auto* onAnnotation = textSizeAdjustment_
                                       ? std::get_if<TextSizeOnAnnotation>(&*textSizeAdjustment_)
                                       : nullptr;
        // A running gesture touches only the annotation it began on, not one selected midway. With
        // no gesture running, the resize goes straight through.
        if (!textSizeAdjustment_ || (onAnnotation != nullptr && onAnnotation->id == selected->id)) {
            updateSelected([&](Annotation& a) { a = TextAnnotationLayout::resized(a, clamped); });
        }
        return;
    }
    if (selectedAnnotationID_) {
        return;
    }
    // The annotation being resized has been deselected, so the rest of the gesture must not spill
    // over into the defaults.
    if (textSizeAdjustment_ && std::holds_alternative<TextSizeOnAnnotation>(*textSizeAdjustment_)) {
        return;
    }
    if (clamped != defaultFontSize_) {
        // The appearance is scaled from the old size to the new one, so it has to be set before
        // defaultFontSize_ changes.
        setDefaultTextAppearance(TextAnnotationLayout::resizedAppearance(
            defaultTextAppearance_, defaultFontSize_, clamped));
        setDefaultFontSize(clamped);
    }
}

void EditorModel::endTextSizeAdjustment() {
    if (!textSizeAdjustment_) {
        return;
    }
    const bool onAnnotation = std::holds_alternative<TextSizeOnAnnotation>(*textSizeAdjustment_);
    textSizeAdjustment_.reset();
    // Changes to the defaults took effect as they were made, so only an annotation has something
    // to commit.
    if (onAnnotation) {
        endAppearanceTransaction();
    }
}

// Puts back the state from beginTextSizeAdjustment: the canvas through the appearance transaction,
// or the saved default size and appearance.
void EditorModel::cancelTextSizeAdjustment() {
    if (!textSizeAdjustment_) {
        return;
    }
    auto adjustment = std::move(*textSizeAdjustment_);
    textSizeAdjustment_.reset();
    if (std::holds_alternative<TextSizeOnAnnotation>(adjustment)) {
        cancelAppearanceTransaction();
    } else {
        auto& before = std::get<TextSizeOnDefaults>(adjustment);
        setDefaultFontSize(before.fontSize);
        setDefaultTextAppearance(std::move(before.appearance));
    }
}

} // namespace quibbet
