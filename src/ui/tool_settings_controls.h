#pragma once

#include "document/annotation.h"
#include "document/annotation_tool.h"
#include "document/value_scales.h"

#include "editor/editor_model.h"

#include <QPointer>
#include <QString>
#include <QUuid>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QHBoxLayout;

namespace quibbet {

class StickerAsset;
class ToolbarCaptionedSliderControl;

// Where the controls of one context send their edits: the annotation that was
// selected when they were built, for as long as it stays selected, or the tool
// defaults when nothing was selected. Once another annotation is selected the
// operations do nothing, so a control that outlives its context for a moment
// cannot edit the wrong annotation.
class ToolSettingsTarget {
public:
    ToolSettingsTarget(EditorModel* model, std::optional<QUuid> selection);

    EditorModel* model() const { return model_; }
    bool editsSelection() const { return selection_.has_value(); }
    // The annotation the controls were built for, while it is still selected.
    std::optional<Annotation> annotation() const;

    // A live edit: with a selection one appearance transaction from begin to
    // end or cancel; on the defaults, begin only ends running text edits.
    void begin() const;
    void end() const;
    void cancel() const;
    void update(const std::function<void(Annotation&)>& change) const;

private:
    bool isCurrent() const;

    QPointer<EditorModel> model_;
    std::optional<QUuid> selection_;
};

// The left group of the tool settings row for one context: the settings of
// the selected annotation, or the defaults of the active tool. It is built
// once per context and afterwards only follows the model's values, so a
// control keeps its focus and a running drag while the model changes under it.
class ToolSettingsControls final : public QWidget {
    Q_OBJECT

public:
    explicit ToolSettingsControls(EditorModel* model, QWidget* parent = nullptr);

    const QString& contextID() const { return contextID_; }
    AnnotationTool tool() const { return tool_; }
    // Shows the model's current values in the controls.
    void refresh();
    void setReduceMotion(bool reduceMotion);
    // The text box switch under the pointer ("textBackground", "textBorder").
    const std::optional<QString>& hoveredTextToggle() const { return hoveredTextToggle_; }

    // "default-" and the active tool's identifier without a selection, else
    // the selected annotation's id.
    static QString contextID(const EditorModel& model);
    // The selected annotation's tool, else the active one.
    static AnnotationTool tool(const EditorModel& model);
    // The ink of the arrow and line previews in the current appearance.
    static RGBA previewInk();
    // The short caption under a sticker's picture.
    static QString stickerCaption(const StickerAsset& asset);

    static constexpr int spacing = 12;
    // Step diameters and highlighter widths the sliders offer, canvas pixels.
    static constexpr ClosedRange stepSizeRange{16, 160};
    static constexpr ClosedRange highlighterWidthRange{6, 80};

private:
    void addControl(QWidget* control, std::function<void()> refresh);
    // A slider's value: how it changes and reads a selected annotation, and
    // the tool default it changes and reads otherwise.
    struct ScaleBinding {
        std::function<void(Annotation&, double)> apply;
        std::function<double(const Annotation&)> read;
        std::function<void(EditorModel&, double)> setDefault;
        std::function<double(const EditorModel&)> readDefault;
    };
    // Adds `control` sending its gestures to the target as one live edit.
    void addScaleControl(ToolbarCaptionedSliderControl* control, ScaleBinding binding);
    // The annotation being edited, when there is one.
    std::optional<Annotation> edited() const { return target_.annotation(); }

    void buildSelectHint();
    void buildArrowStyles();
    void buildLinePatterns();
    void buildStrokeWidth();
    void buildColourPalette();
    void buildBlurStrength();
    void buildStepSize();
    void buildHighlighterWidth();
    void buildCropControls();
    // In tool_settings_text_controls.cpp.
    void buildTextControls();
    void buildTextBoxOptions();
    void buildStickerControls();

    EditorModel* model_;
    ToolSettingsTarget target_;
    QString contextID_;
    AnnotationTool tool_;
    QHBoxLayout* layout_;
    std::vector<std::function<void()>> refreshers_;
    std::optional<QString> hoveredTextToggle_;
};

} // namespace quibbet
