// The output commands: copying to the clipboard, saving into the export
// folder, and the telemetry each of them records.
#include "editor/editor_model.h"

#include "document/enum_values.h"
#include "document/preference_vocabulary.h"
#include "editor/editor_error.h"
#include "output/canvas_save_failure.h"
#include "output/clipboard_failure.h"
#include "output/export_folder_store.h"
#include "performance/performance_telemetry.h"
#include "rendering/image_rendering.h"

#include <QCoreApplication>
#include <QMimeData>

#include <algorithm>
#include <array>
#include <system_error>
#include <utility>

namespace quibbet {

namespace {

// The largest number any summary counter carries. A count of exactly 1000 goes out unchanged with
// countsCapped false; 1001 goes out as 1000 with countsCapped true.
constexpr std::int64_t summaryCountCap = 1000;

std::int64_t capped(std::int64_t count) {
    return std::min(count, summaryCountCap);
}

// Each row pairs a colour with the counter it feeds. A colour without a row is counted nowhere.
// The size is spelled out, so it must change together with the rows: a row too many does not
// compile, while a size too large adds value-initialised pairs that addCounts would write out as
// well.
constexpr std::array<std::pair<PreferenceColour, TelemetryAttribute>, 13> colourCounters{{
    {PreferenceColour::espresso, TelemetryAttribute::colourEspressoCount},
    {PreferenceColour::collarCoral, TelemetryAttribute::colourCollarCoralCount},
    {PreferenceColour::blue, TelemetryAttribute::colourBlueCount},
    {PreferenceColour::green, TelemetryAttribute::colourGreenCount},
    {PreferenceColour::yellow, TelemetryAttribute::colourYellowCount},
    {PreferenceColour::white, TelemetryAttribute::colourWhiteCount},
    {PreferenceColour::sky, TelemetryAttribute::colourSkyCount},
    {PreferenceColour::goldenFur, TelemetryAttribute::colourGoldenFurCount},
    {PreferenceColour::orangeFur, TelemetryAttribute::colourOrangeFurCount},
    {PreferenceColour::deepGold, TelemetryAttribute::colourDeepGoldCount},
    {PreferenceColour::peach, TelemetryAttribute::colourPeachCount},
    {PreferenceColour::rose, TelemetryAttribute::colourRoseCount},
    {PreferenceColour::other, TelemetryAttribute::colourOtherCount},
}};

// The last row also takes sticker annotations that hold no sticker, because summaryAttributes
// classifies those as other.
constexpr std::array<std::pair<PreferenceSticker, TelemetryAttribute>, 9> stickerCounters{{
    {PreferenceSticker::angry, TelemetryAttribute::stickerAngryCount},
    {PreferenceSticker::happy, TelemetryAttribute::stickerHappyCount},
    {PreferenceSticker::starEyes, TelemetryAttribute::stickerStarEyesCount},
    {PreferenceSticker::pointing, TelemetryAttribute::stickerPointingCount},
    {PreferenceSticker::pointingLeft, TelemetryAttribute::stickerPointingLeftCount},
    {PreferenceSticker::pointingUp, TelemetryAttribute::stickerPointingUpCount},
    {PreferenceSticker::stop, TelemetryAttribute::stickerStopCount},
    {PreferenceSticker::greenTick, TelemetryAttribute::stickerGreenTickCount},
    {PreferenceSticker::other, TelemetryAttribute::stickerOtherCount},
}};

// Counts annotations by a property and writes one capped counter per value,
// zeros included.
template <class Value, std::size_t N, class Classify>
void addCounts(TelemetryAttributes& attributes, const std::vector<const Annotation*>& annotations,
               const std::array<std::pair<Value, TelemetryAttribute>, N>& counters,
               Classify classify) {
    for (const auto& [value, attribute] : counters) {
        // A plain reference for the lambda: not every compiler lets a lambda
        // capture a structured binding.
        const Value& wanted = value;
        // The annotations are walked once for each row of the table, which stays cheap because the
        // tables are short and fixed.
        const auto count =
            std::count_if(annotations.begin(), annotations.end(),
                          [&](const Annotation* a) { return classify(*a) == wanted; });
        // Assigning replaces a value already stored under the same attribute, so two tables used
        // for one kind must not share an attribute.
        attributes.insert_or_assign(attribute, TelemetryValue::integer(capped(count)));
    }
}

// The attributes of one kind's output summary.
TelemetryAttributes summaryAttributes(AnnotationKind kind,
                                      const std::vector<const Annotation*>& annotations,
                                      const std::optional<std::string>& copyMode) {
    // Kept uncapped so that countsCapped can compare the true number. Each counter is capped on
    // its own: 1500 arrows, 1200 straight and 300 quadratic, give a summaryCount of 1000 but style
    // counters of 1000 and 300, so the parts need not add up to the total.
    const auto count = static_cast<std::int64_t>(annotations.size());
    TelemetryAttributes attributes{
        {TelemetryAttribute::preferenceSchema, TelemetryValue::integer(1)},
        {TelemetryAttribute::annotationKind, TelemetryValue::string(rawValue(kind).toStdString())},
        {TelemetryAttribute::outputAction, TelemetryValue::string(copyMode ? "copy" : "save")},
        {TelemetryAttribute::summaryCount, TelemetryValue::integer(capped(count))},
        {TelemetryAttribute::countsCapped, TelemetryValue::boolean(count > summaryCountCap)},
    };
    if (copyMode)
        attributes.insert_or_assign(TelemetryAttribute::copyMode,
                                    TelemetryValue::string(*copyMode));

    // For the remaining kinds the colour counters come on top of the style counters chosen below,
    // so one arrow is counted once by colour and once by path style.
    if (kind != AnnotationKind::blur && kind != AnnotationKind::sticker) {
        addCounts(attributes, annotations, colourCounters,
                  [](const Annotation& a) { return PreferenceToken::colour(a.color); });
    }
    // There is no default label, so a compiler that checks enum switches can point out a new kind
    // that was not given a case.
    switch (kind) {
    case AnnotationKind::arrow:
        // The array type is written out in full because addCounts deduces both the value type and
        // the number of rows from it.
        addCounts(attributes, annotations,
                  std::array<std::pair<ArrowPathStyle, TelemetryAttribute>, 2>{{
                      {ArrowPathStyle::straight, TelemetryAttribute::arrowStraightCount},
                      {ArrowPathStyle::quadratic, TelemetryAttribute::arrowQuadraticCount},
                  }},
                  [](const Annotation& a) { return a.arrowPathStyle; });
        break;
    case AnnotationKind::line:
        addCounts(attributes, annotations,
                  std::array<std::pair<LinePattern, TelemetryAttribute>, 3>{{
                      {LinePattern::solid, TelemetryAttribute::lineSolidCount},
                      {LinePattern::dashed, TelemetryAttribute::lineDashedCount},
                      {LinePattern::dotted, TelemetryAttribute::lineDottedCount},
                  }},
                  [](const Annotation& a) { return a.linePattern; });
        break;
    case AnnotationKind::text:
        addCounts(attributes, annotations,
                  std::array<std::pair<TextStylePreset, TelemetryAttribute>, 3>{{
                      {TextStylePreset::plain, TelemetryAttribute::textPlainCount},
                      {TextStylePreset::callout, TelemetryAttribute::textCalloutCount},
                      {TextStylePreset::note, TelemetryAttribute::textNoteCount},
                  }},
                  [](const Annotation& a) { return a.textAppearance.preset; });
        break;
    case AnnotationKind::sticker:
        addCounts(attributes, annotations, stickerCounters, [](const Annotation& a) {
            return a.sticker ? PreferenceToken::sticker(a.sticker->assetID)
                             : PreferenceSticker::other;
        });
        break;
    // These kinds have no style counters. Blur has no colour counters either, so its summary holds
    // just the common attributes set at the top.
    case AnnotationKind::blur:
    case AnnotationKind::square:
    case AnnotationKind::circle:
    case AnnotationKind::step:
    case AnnotationKind::highlighter:
    case AnnotationKind::pen:
        break;
    }
    return attributes;
}

// What the user reads after the fixed prefix of an output error.
QString userDescription(const std::exception& error) {
    // The type tests run from top to bottom and the first match wins, so a type derived from
    // another one tested here has to come before it.
    if (const auto* failure = dynamic_cast<const CanvasSaveFailure*>(&error))
        return failure->errorDescription();
    if (const auto* folderError = dynamic_cast<const ExportFolderError*>(&error))
        return folderError->description();
    // A free function has no tr(), so the class name is passed as the translation context. It must
    // stay equal to the class's own context, or the translated text is not found.
    if (dynamic_cast<const EditorError*>(&error) != nullptr)
        return QCoreApplication::translate("quibbet::EditorModel",
                                           "The operation could not be completed.");
    // The message of the code alone is used, since what() of a system_error usually puts the
    // thrower's own context text in front of it.
    if (const auto* systemError = dynamic_cast<const std::system_error*>(&error))
        return QString::fromStdString(systemError->code().message());
    return QString::fromUtf8(error.what());
}

} // namespace

// The telemetry of one copy or save: the operation itself and one prepared summary for each
// annotation kind on the canvas. On failure the callers end just the operation and let the
// summaries go without completing them.
struct EditorModel::ImageOutput {
    std::shared_ptr<TelemetryOperation> operation;
    std::vector<std::shared_ptr<DeferredTelemetryOperation>> summaries;

    // Summaries go out only for output that really happened.
    void succeed() {
        operation->end();
        for (const auto& summary : summaries)
            summary->complete();
    }
};

// Fills in only what is empty, so a writer or folder store supplied beforehand is kept. It has to
// run before the commands below when either is absent, because they use both pointers without a
// check.
void EditorModel::prepareOutputServices() {
    if (!services_.clipboardWriter)
        services_.clipboardWriter = std::make_shared<SystemClipboardWriter>();
    if (!services_.exportFolder)
        services_.exportFolder = std::make_shared<ExportFolderStore>();
}

ExportFolderStore& EditorModel::exportFolder() const {
    return *services_.exportFolder;
}

QString EditorModel::saveButtonTitle() const {
    const std::optional<QString>& name = services_.exportFolder->folderName();
    return name ? tr("Save to %1").arg(*name) : tr("Save…");
}

// An absent copyMode means a save. A parent that is passed in becomes the operation as it is,
// without the snapshot and attributes a new one gets here. Summaries are worked out now, before
// rendering, so they describe the annotations as they stand at the start of the output.
EditorModel::ImageOutput EditorModel::beginImageOutput(const std::optional<std::string>& copyMode,
                                                       std::shared_ptr<TelemetryOperation> parent) {
    ImageOutput output;
    output.operation = std::move(parent);
    if (!output.operation) {
        TelemetryAttributes attributes{
            {TelemetryAttribute::preferenceSchema, TelemetryValue::integer(1)}};
        if (copyMode)
            attributes.insert_or_assign(TelemetryAttribute::copyMode,
                                        TelemetryValue::string(*copyMode));
        output.operation = services_.telemetry->beginOperation(
            copyMode ? TelemetryEvent::clipboardCopied : TelemetryEvent::canvasSaved,
            telemetrySnapshot(), attributes);
    }
    for (AnnotationKind kind : allCases<AnnotationKind>()) {
        // These pointers lead into annotations_ and hold only while it is unchanged. They are
        // turned into plain counts before this round of the loop ends.
        std::vector<const Annotation*> ofKind;
        for (const Annotation& annotation : annotations_) {
            if (annotation.kind == kind)
                ofKind.push_back(&annotation);
        }
        // A kind that is not on the canvas gets no summary at all, whereas an unused colour or
        // style of a kind that is present is reported as zero.
        if (ofKind.empty())
            continue;
        output.summaries.push_back(services_.telemetry->deferredOutputSummary(
            *output.operation, summaryAttributes(kind, ofKind, copyMode)));
    }
    return output;
}

// Rendering is recorded as an operation of its own beneath the parent. A failure ends that
// operation here and is thrown on, and the caller then ends the parent, so both carry a failure.
QByteArray EditorModel::renderedPNG(const TelemetryOperation* parent) {
    const auto operation = services_.telemetry->beginOperation(TelemetryEvent::pngRendered,
                                                               telemetrySnapshot(), {}, parent);
    try {
        // Checked inside the try so that a missing picture also ends the operation that was just
        // begun.
        if (image_.isNull())
            throw EditorError(EditorError::Kind::noImage);
        std::optional<QByteArray> png =
            ImageRendering::png(image_, imageSize_, canvasOrigin_, annotations_);
        if (!png)
            throw EditorError(EditorError::Kind::renderFailed);
        operation->end();
        // The move is needed: returning the content of the optional without it would copy the byte
        // array, as the returned expression is not the local variable itself.
        return std::move(*png);
    } catch (const std::exception& error) {
        operation->end({}, telemetryFailure(error, TelemetryFailure::renderFailed));
        // A bare throw keeps the exception's real type, which userDescription later tests to
        // choose its text.
        throw;
    }
}

// The result is reversed from what one might expect: nothing means the copy worked, and a string
// is the reason it failed. It does not finish inline text editing itself, so callers do that
// first.
std::optional<QString> EditorModel::copyImage(const std::string& copyMode, const QString& note,
                                              QClipboard::Mode mode) {
    ImageOutput output = beginImageOutput(copyMode, nullptr);
    try {
        const QByteArray png = renderedPNG(output.operation.get());
        try {
            services_.clipboardWriter->write(CanvasExport::clipboardItem(png, note), mode);
        } catch (const ClipboardFailure&) {
            // This lands in the outer catch below, which ends the operation. Since the error is
            // now an EditorError, the user reads the general sentence from userDescription instead
            // of the clipboard's own.
            throw EditorError(EditorError::Kind::clipboardFailed);
        }
        output.succeed();
        return std::nullopt;
    } catch (const std::exception& error) {
        output.operation->end({}, telemetryFailure(error, TelemetryFailure::clipboardFailed));
        return userDescription(error);
    }
}

void EditorModel::copyAnnotatedImage(QClipboard::Mode mode) {
    finishInlineTextEditing();
    if (const auto failure = copyImage("image_and_note", canvasNote_, mode)) {
        presentError(tr("The canvas could not be copied to the clipboard. %1").arg(*failure));
        return;
    }
    setStatusMessage(hasCanvasNote() ? tr("Copied image and canvas note")
                                     : tr("Copied to Clipboard"));
}

void EditorModel::copyImageOnly(QClipboard::Mode mode) {
    finishInlineTextEditing();
    // A true condition means failure here. The reason is dropped because this message is fixed,
    // and the empty note keeps the canvas note out of the copied item.
    if (copyImage("image_only", QString(), mode)) {
        presentError(tr("The image could not be copied to the clipboard."));
        return;
    }
    setStatusMessage(tr("Copied image only"));
}

void EditorModel::copyNoteOnly(QClipboard::Mode mode) {
    finishInlineTextEditing();
    // Without a note nothing happens: no telemetry is begun, no message appears and the clipboard
    // is not written.
    if (!hasCanvasNote())
        return;
    const auto operation = services_.telemetry->beginOperation(
        TelemetryEvent::clipboardCopied, telemetrySnapshot(),
        {{TelemetryAttribute::copyMode, TelemetryValue::string("note_only")}});
    try {
        // Nothing is rendered for a note, so this path works without a picture and does not go
        // through ImageOutput or produce any annotation summaries.
        services_.clipboardWriter->write(CanvasExport::noteClipboardItem(canvasNote_), mode);
    } catch (const std::exception&) {
        operation->end({}, TelemetryFailure::clipboardFailed);
        presentError(tr("The canvas note could not be copied to the clipboard."));
        return;
    }
    setStatusMessage(tr("Copied canvas note"));
    operation->end();
}

// Returns the paths that were written and throws when the save fails, leaving it to the caller to
// tell the user. A caller that already has an operation running can hand it over to be ended here.
QStringList EditorModel::saveCanvas(const QString& folder, const std::optional<QString>& baseName,
                                    std::shared_ptr<TelemetryOperation> operation,
                                    const CanvasExport::WriteOperation& write) {
    finishInlineTextEditing();
    ImageOutput output = beginImageOutput(std::nullopt, std::move(operation));
    try {
        const QByteArray png = renderedPNG(output.operation.get());
        const QString base = baseName ? *baseName : CanvasExport::generatedBaseName(sourceURL_);
        QStringList written = CanvasExport::save(png, canvasNote_, folder, base, write);
        // Reached only once the save has returned. An earlier error leaves the unsaved mark as it
        // was, so confirmDiscardIfNeeded still asks before this work is replaced.
        setHasUnsavedChanges(false);
        output.succeed();
        // front() must not be called on an empty list, so no signal is sent when no file is
        // reported. Otherwise it carries the first path only.
        if (!written.isEmpty()) {
            Q_EMIT canvasSaved(png, written.front());
        }
        return written;
    } catch (const std::exception& error) {
        output.operation->end({}, telemetryFailure(error, TelemetryFailure::saveFailed));
        throw;
    }
}

void EditorModel::saveToExportFolder() {
    finishInlineTextEditing();
    try {
        // The status is set inside the callback, so it appears only when a folder was handed over
        // and saveCanvas returned without throwing.
        services_.exportFolder->withFolder([this](const QString& folder) {
            QStringList names;
            for (const QString& file : saveCanvas(folder))
                names << lastPathComponent(file);
            setStatusMessage(
                tr("Saved to %1 · %2")
                    .arg(lastPathComponent(folder), names.join(QStringLiteral(" + "))));
        });
    } catch (const std::exception& error) {
        presentError(tr("Could not save the canvas. %1").arg(userDescription(error)));
    }
}

void EditorModel::changeExportFolder() {
    try {
        services_.exportFolder->chooseFolder();
    } catch (const std::exception& error) {
        presentError(tr("Could not use this export folder. %1").arg(userDescription(error)));
    }
}

} // namespace quibbet
