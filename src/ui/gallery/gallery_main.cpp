// A developer window showing every toolbar control with a live owner, for
// looking at the controls at 1x and 2x (QT_SCALE_FACTOR) and trying them by
// hand. Not part of the application.
#include "document/enum_values.h"
#include "ui/annotation_preset_preview.h"
#include "ui/burning_bin_icon.h"
#include "ui/quibbet_brand.h"
#include "ui/symbol_images.h"
#include "ui/toolbar_boolean_switch.h"
#include "ui/toolbar_colour_palette.h"
#include "ui/toolbar_gallery.h"
#include "ui/toolbar_numeric_control.h"
#include "ui/toolbar_slider_controls.h"
#include "ui/toolbar_text_style_picker.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

using namespace quibbet;

namespace {

// Returns a label without a parent; the layout it is added to hands it to the window. Only the
// WindowText role is replaced in the copied palette, so the other roles stay as they were.
QLabel* sectionTitle(const QString& text) {
    auto* label = new QLabel(text);
    label->setFont(QuibbetBrand::Typography::caption.font());
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QuibbetBrand::Theme::textSecondary.color());
    label->setPalette(palette);
    return label;
}

// Swatches of the brand palette and the light theme, for comparing colours.
class TokenStrip final : public QWidget {
public:
    // Eighteen swatches at a pitch of 30 pixels end at 17 * 30 + 28 = 538, inside the width of
    // 560. Adding a nineteenth would need a wider strip.
    TokenStrip() { setFixedSize(560, 20); }

protected:
    void paintEvent(QPaintEvent*) override {
        using namespace QuibbetBrand;
        const QColor colours[] = {Palette::sky,         Palette::gold,      Palette::peach,
                                  Palette::coral,       Palette::cream,     Palette::ink,
                                  Theme::background,    Theme::surfaceSoft, Theme::text,
                                  Theme::textSecondary, Theme::border,      Theme::controlBorder,
                                  Theme::action,        Theme::actionHover, Theme::selection,
                                  Theme::danger,        Theme::success,     Theme::disabled};
        QPainter painter(this);
        int x = 0;
        for (const QColor& colour : colours) {
            painter.fillRect(x, 0, 28, 20, colour);
            // Each swatch is 28 pixels wide, so a step of 30 leaves a gap of 2.
            x += 30;
        }
    }
};

class SymbolStrip final : public QWidget {
public:
    // The width follows the number of names, 26 pixels for each, so a new symbol gets room by
    // itself; ten names would give 260. The same 26 is the step in paintEvent, and the two must
    // change together.
    SymbolStrip() { setFixedSize(static_cast<int>(SymbolImages::names().size()) * 26, 20); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        int x = 0;
        for (const QString& name : SymbolImages::names()) {
            // A 17-pixel square in a 26-pixel cell leaves 9 pixels between neighbours.
            SymbolImages::paint(painter, name, QRectF(x, 1, 17, 17),
                                QuibbetBrand::Theme::text.color());
            x += 26;
        }
    }
};

// Builds a short arrow rising from the lower left to the upper right, with y pointing down. Only
// the path style varies, so the gallery cells differ in nothing else.
Annotation arrowPreview(ArrowPathStyle style) {
    return Annotation{.kind = AnnotationKind::arrow,
                      .start = {4, 30},
                      .end = {36, 6},
                      .color = TextAppearance::espresso(),
                      .strokeWidth = 3,
                      .arrowPathStyle = style};
}

} // namespace

// The application object is created before the window because Qt needs it before a widget exists,
// and it is therefore destroyed after it.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Quibbet toolbar controls"));
    QPalette windowPalette = window.palette();
    windowPalette.setColor(QPalette::Window, QuibbetBrand::Theme::background.color());
    window.setPalette(windowPalette);
    window.setAutoFillBackground(true);

    // The column layout belongs to the window. Rows below are built as layouts without a parent,
    // and addLayout() passes them and their widgets to the window, which deletes them at the end.
    auto* column = new QVBoxLayout(&window);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(10);

    column->addWidget(sectionTitle(QStringLiteral("Brand palette and theme")));
    column->addWidget(new TokenStrip);
    column->addWidget(sectionTitle(QStringLiteral("Symbols")));
    column->addWidget(new SymbolStrip);

    // Sliders, each with an owner that keeps the value.
    auto* sliders = new QHBoxLayout;
    sliders->setSpacing(24);
    auto* stroke = new ToolbarStrokeControl(9);
    // The callback is assigned after construction because it captures the control's own pointer.
    // It hands the reported value straight back through setValue(), standing in for an owner that
    // accepts each change.
    stroke->set = [stroke](double v) { stroke->setValue(v); };
    stroke->setValue(6);
    auto* blur = new ToolbarBlurStrengthControl;
    blur->set = [blur](double v) { blur->setValue(v); };
    blur->setValue(10);
    auto* size = new ToolbarNumericControl(QStringLiteral("Size"), {12, 240}, 60,
                                           QStringLiteral("pt"), QStringLiteral("font-size"));
    size->set = [size](double v) { size->setValue(v); };
    size->setValue(48);
    // This control keeps the fixed value 14 and gets no callback here, since it is disabled right
    // after.
    auto* disabledStroke = new ToolbarStrokeControl(9);
    disabledStroke->setValue(14);
    disabledStroke->setEnabled(false);
    sliders->addWidget(stroke, 0, Qt::AlignTop);
    sliders->addWidget(blur, 0, Qt::AlignTop);
    sliders->addWidget(size, 0, Qt::AlignTop);
    sliders->addWidget(disabledStroke, 0, Qt::AlignTop);
    sliders->addStretch(1);
    column->addWidget(sectionTitle(QStringLiteral("Sliders")));
    column->addLayout(sliders);

    // Galleries.
    auto* galleries = new QHBoxLayout;
    galleries->setSpacing(24);
    // The pointer is declared first because the callback is passed to the constructor, before the
    // object has an address to capture. Capturing by reference means the callback reads the
    // pointer when it runs, by which time it is assigned. The variable lives in main and so
    // outlasts app.exec().
    ToolbarGallery* arrows = nullptr;
    arrows = new ToolbarGallery(
        QStringLiteral("Arrow style"),
        {{QStringLiteral("straight"), QStringLiteral("Straight arrow"), std::nullopt},
         {QStringLiteral("quadratic"), QStringLiteral("Curved arrow"), std::nullopt}},
        QStringLiteral("straight"), 44, QStringLiteral("arrowStyle"),
        [&arrows](const QString& id) { arrows->setSelected(id); },
        [](QPainter& painter, const QString& id, const QRectF& frame) {
            // The ids listed above must be raw values that fromRawValue() knows. An unknown id is
            // drawn as a straight arrow without an error, so a typo shows up only as a wrong
            // picture.
            const auto style = fromRawValue<ArrowPathStyle>(id).value_or(ArrowPathStyle::straight);
            AnnotationPresetPreview::draw(painter, arrowPreview(style), frame);
        });
    ToolbarGallery* lines = nullptr;
    // The same pattern as the arrows, with a third string per item and a wider 64 in place of 44.
    lines = new ToolbarGallery(
        QStringLiteral("Line pattern"),
        {{QStringLiteral("solid"), QStringLiteral("Solid line"), QStringLiteral("Solid")},
         {QStringLiteral("dashed"), QStringLiteral("Dashed line"), QStringLiteral("Dashed")},
         {QStringLiteral("dotted"), QStringLiteral("Dotted line"), QStringLiteral("Dotted")}},
        QStringLiteral("dashed"), 64, QStringLiteral("linePattern"),
        [&lines](const QString& id) { lines->setSelected(id); },
        [](QPainter& painter, const QString& id, const QRectF& frame) {
            // An id with no matching pattern is drawn as a solid line.
            const auto pattern = fromRawValue<LinePattern>(id).value_or(LinePattern::solid);
            AnnotationPresetPreview::draw(painter, toolbarLinePreview(pattern), frame);
        });
    ToolbarTextStylePicker* presets = nullptr;
    // Here the callback receives the preset itself, so no id has to be converted.
    presets =
        new ToolbarTextStylePicker(TextStylePreset::callout, [&presets](TextStylePreset preset) {
            presets->setSelected(preset);
        });
    galleries->addWidget(arrows, 0, Qt::AlignTop);
    galleries->addWidget(lines, 0, Qt::AlignTop);
    galleries->addWidget(presets, 0, Qt::AlignTop);
    galleries->addStretch(1);
    column->addWidget(sectionTitle(QStringLiteral("Galleries")));
    column->addLayout(galleries);

    // Palettes and switches.
    auto* choices = new QHBoxLayout;
    choices->setSpacing(24);
    ToolbarColourPalette* colours = nullptr;
    // The two palettes differ in their starting colour and in the second argument, false here and
    // true for the text colours.
    colours = new ToolbarColourPalette(RGBA::coral(), false,
                                       [&colours](const RGBA& c) { colours->setSelected(c); });
    ToolbarColourPalette* textColours = nullptr;
    // The result of fromHex() is dereferenced at once, so this literal must stay one that it can
    // parse.
    textColours =
        new ToolbarColourPalette(*RGBA::fromHex(u"#123456"), true,
                                 [&textColours](const RGBA& c) { textColours->setSelected(c); });
    auto* switches = new QVBoxLayout;
    ToolbarBooleanSwitch* background = nullptr;
    // The switch reports its new state and the callback returns it through setOnFromOwner(), the
    // route by which an owner sets it.
    background =
        new ToolbarBooleanSwitch(QStringLiteral("Background"), QStringLiteral("text-background"),
                                 true, [&background](bool on) { background->setOnFromOwner(on); });
    ToolbarBooleanSwitch* border = nullptr;
    border = new ToolbarBooleanSwitch(QStringLiteral("Border"), QStringLiteral("text-border"),
                                      false, [&border](bool on) { border->setOnFromOwner(on); });
    switches->addWidget(background);
    switches->addWidget(border);
    switches->addStretch(1);
    choices->addWidget(colours, 0, Qt::AlignTop);
    choices->addWidget(textColours, 0, Qt::AlignTop);
    choices->addLayout(switches);
    choices->addStretch(1);
    column->addWidget(sectionTitle(QStringLiteral("Colours and switches")));
    column->addLayout(choices);

    // The bin in each state, at toolbar size and enlarged, and the fallback.
    auto* bins = new QHBoxLayout;
    bins->setSpacing(16);
    // The outer loop runs over sizes, so the row shows the three states at 22 pixels and then the
    // same three at 64. Bottom alignment stands the small and large icons on one line.
    for (const int side : {22, 64}) {
        for (const auto state : {ClearCanvasIconState::idle, ClearCanvasIconState::armed,
                                 ClearCanvasIconState::completed}) {
            auto* icon = new BurningBinIcon;
            icon->setFixedSize(side, side);
            icon->setState(state);
            bins->addWidget(icon, 0, Qt::AlignBottom);
        }
    }
    // Unlike the six icons above, this one is built with a null first argument and a function that
    // returns a constant 0.0. No state is set, so it shows the one it starts in.
    auto* fallback = new BurningBinIcon(nullptr, [] { return 0.0; });
    fallback->setFixedSize(22, 22);
    bins->addWidget(fallback, 0, Qt::AlignBottom);
    bins->addStretch(1);
    column->addWidget(sectionTitle(QStringLiteral("Clear canvas: idle, armed, burning; fallback")));
    column->addLayout(bins);
    // The last stretch takes up spare height, which keeps the rows together at the top when the
    // window is enlarged.
    column->addStretch(1);

    window.show();
    // Focus is given explicitly to the first stroke control, so the window does not depend on the
    // tab order for where it starts.
    stroke->setFocus();
    return app.exec();
}
