/*
 * Maps each editor tool to its translated title, symbol name, shortcut letter and the annotation
 * kind it draws. Titles and kinds are mostly found through the tool's raw value, so that text
 * links the tool to both the translations and AnnotationKind; symbols and letters are listed case
 * by case. A new tool therefore needs a raw value, a symbol and a letter, and a title entry for
 * translation.
 */
#include "document/annotation_tool.h"

#include <QCoreApplication>

namespace quibbet {

namespace {
// The titles made from the raw values below, for the translations.
[[maybe_unused]] constexpr const char* toolTitles[] = {
    QT_TRANSLATE_NOOP("AnnotationTool", "Select"),
    QT_TRANSLATE_NOOP("AnnotationTool", "Arrow"),
    QT_TRANSLATE_NOOP("AnnotationTool", "Line"),
    QT_TRANSLATE_NOOP("AnnotationTool", "Blur"),
    QT_TRANSLATE_NOOP("AnnotationTool", "Text"),
    QT_TRANSLATE_NOOP("AnnotationTool", "Sticker"),
    QT_TRANSLATE_NOOP("AnnotationTool", "Step"),
    QT_TRANSLATE_NOOP("AnnotationTool", "Highlighter"),
    QT_TRANSLATE_NOOP("AnnotationTool", "Pen"),
    QT_TRANSLATE_NOOP("AnnotationTool", "Crop")};
} // namespace

QString title(AnnotationTool tool) {
    switch (tool) {
    case AnnotationTool::square:
        return QCoreApplication::translate("AnnotationTool", "Rectangle");
    case AnnotationTool::circle:
        return QCoreApplication::translate("AnnotationTool", "Ellipse");
    default:
        // The source text is built at run time, "pen" becoming "Pen", where the translation
        // extractor cannot see it. It must match an entry of toolTitles exactly; without a
        // matching translation Qt returns the English text.
        return QCoreApplication::translate("AnnotationTool",
                                           qPrintable(capitalisedRawValue(rawValue(tool))));
    }
}

QString symbol(AnnotationTool tool) {
    switch (tool) {
    case AnnotationTool::select:
        return QStringLiteral("cursorarrow");
    case AnnotationTool::arrow:
        return QStringLiteral("arrow.up.right");
    case AnnotationTool::line:
        return QStringLiteral("line.diagonal");
    case AnnotationTool::blur:
        return QStringLiteral("drop.halffull");
    case AnnotationTool::text:
        return QStringLiteral("textformat");
    case AnnotationTool::square:
        return QStringLiteral("rectangle");
    case AnnotationTool::circle:
        return QStringLiteral("oval");
    case AnnotationTool::sticker:
        return QStringLiteral("face.smiling");
    case AnnotationTool::step:
        return QStringLiteral("number.circle");
    case AnnotationTool::highlighter:
        return QStringLiteral("highlighter");
    case AnnotationTool::pen:
        return QStringLiteral("scribble");
    case AnnotationTool::crop:
        return QStringLiteral("crop");
    }
    return {};
}

// Each letter may appear only once, so some tools don't use their initial: square has 's' and
// circle has 'c', which leaves 'k' for sticker, 'n' for step and 'r' for crop.
QChar optionShortcut(AnnotationTool tool) {
    switch (tool) {
    case AnnotationTool::select:
        return u'x';
    case AnnotationTool::arrow:
        return u'a';
    case AnnotationTool::line:
        return u'l';
    case AnnotationTool::blur:
        return u'b';
    case AnnotationTool::text:
        return u't';
    case AnnotationTool::square:
        return u's';
    case AnnotationTool::circle:
        return u'c';
    case AnnotationTool::sticker:
        return u'k';
    case AnnotationTool::step:
        return u'n';
    case AnnotationTool::highlighter:
        return u'h';
    case AnnotationTool::pen:
        return u'p';
    case AnnotationTool::crop:
        return u'r';
    }
    // A value outside the enumeration yields a null QChar.
    return {};
}

std::optional<AnnotationKind> annotationKind(AnnotationTool tool) {
    // The two enumerations are matched by raw text, not by position: "arrow" is found in both,
    // while "select" and "crop" have no AnnotationKind entry and give nullopt. Changing a raw
    // value in only one of them breaks the match.
    return fromRawValue<AnnotationKind>(rawValue(tool));
}

} // namespace quibbet
