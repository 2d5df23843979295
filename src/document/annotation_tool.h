#pragma once

#include "document/annotation_styles.h"

#include <QChar>
#include <QString>

#include <optional>

namespace quibbet {

// The tool active in the editor, in tool bar order.
enum class AnnotationTool {
    select,
    arrow,
    line,
    blur,
    text,
    square,
    circle,
    sticker,
    step,
    highlighter,
    pen,
    crop
};

template <> struct EnumValues<AnnotationTool> {
    static constexpr std::array<std::pair<AnnotationTool, std::string_view>, 12> entries{{
        {AnnotationTool::select, "select"},
        {AnnotationTool::arrow, "arrow"},
        {AnnotationTool::line, "line"},
        {AnnotationTool::blur, "blur"},
        {AnnotationTool::text, "text"},
        {AnnotationTool::square, "square"},
        {AnnotationTool::circle, "circle"},
        {AnnotationTool::sticker, "sticker"},
        {AnnotationTool::step, "step"},
        {AnnotationTool::highlighter, "highlighter"},
        {AnnotationTool::pen, "pen"},
        {AnnotationTool::crop, "crop"},
    }};
};

QString title(AnnotationTool tool);
// Name of the symbol image that stands for the tool in the tool bar.
QString symbol(AnnotationTool tool);
// The letter that selects the tool together with the Alt key.
QChar optionShortcut(AnnotationTool tool);
// The kind the tool draws: the kind with the tool's identifier; none for
// select and crop, which draw nothing.
std::optional<AnnotationKind> annotationKind(AnnotationTool tool);

} // namespace quibbet
