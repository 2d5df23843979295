#pragma once

#include <QColor>
#include <QFont>
#include <QRgb>

namespace quibbet::QuibbetBrand {

// The appearance a colour is drawn in. Anything that is neither light nor dark
// (a high-contrast theme, an unknown one) resolves like light.
enum class Appearance { light, dark, other };

// The appearance the interface draws in now: light until the shell, which
// follows the desktop (see InterfaceAppearance), or a test says otherwise.
Appearance currentAppearance();
void setCurrentAppearance(Appearance appearance);

// A fixed brand colour: the same in every appearance.
struct BrandColour {
    QRgb rgb;
    QColor color() const { return QColor::fromRgb(rgb); }
    operator QColor() const { return color(); } // NOLINT: tokens read as colours
};

// A semantic colour with one value per appearance; resolved when drawn.
struct ThemeColour {
    QRgb light;
    QRgb dark;
    QColor resolved(Appearance appearance) const {
        return QColor::fromRgb(appearance == Appearance::dark ? dark : light);
    }
    QColor color() const { return resolved(currentAppearance()); }
    operator QColor() const { return color(); } // NOLINT: tokens read as colours
};

namespace Palette {
inline constexpr BrandColour sky{0xFF4CB2FD};
inline constexpr BrandColour gold{0xFFFDCF92};
inline constexpr BrandColour peach{0xFFF9B590};
inline constexpr BrandColour coral{0xFFFF7454};
inline constexpr BrandColour cream{0xFFF5D9B9};
inline constexpr BrandColour ink{0xFF4E2C22};
} // namespace Palette

namespace Theme {
inline constexpr ThemeColour background{0xFFFFFCF7, 0xFF211A16};
inline constexpr ThemeColour surface{0xFFFFFFFF, 0xFF2E241E};
inline constexpr ThemeColour surfaceSoft{0xFFFFF3E2, 0xFF3B2E25};
inline constexpr ThemeColour text{0xFF38261F, 0xFFFFF3E2};
inline constexpr ThemeColour textSecondary{0xFF765C50, 0xFFD6BAA4};
inline constexpr ThemeColour border{0xFFDDCDBF, 0xFF5A4538};
inline constexpr ThemeColour controlBorder{0xFF92786A, 0xFFAD8A73};
inline constexpr ThemeColour action{0xFF076CB8, 0xFF4CB2FD};
inline constexpr ThemeColour actionHover{0xFF055691, 0xFF81C9FF};
inline constexpr ThemeColour onAction{0xFFFFFFFF, 0xFF211A16};
inline constexpr ThemeColour selection{0xFFE6F4FF, 0xFF173A54};
inline constexpr ThemeColour onSelection{0xFF076CB8, 0xFF81C9FF};
inline constexpr ThemeColour focus{0xFF076CB8, 0xFF81C9FF};
inline constexpr ThemeColour danger{0xFFB63E2E, 0xFFFF987E};
inline constexpr ThemeColour success{0xFF28734D, 0xFF8FD0A6};
inline constexpr ThemeColour disabled{0xFFEDE5DC, 0xFF3B2E25};
inline constexpr ThemeColour onDisabled{0xFF765C50, 0xFFD6BAA4};
} // namespace Theme

// Spacing in device-independent pixels; the suffix counts units of 4.
namespace Space {
inline constexpr double s1 = 4;
inline constexpr double s2 = 8;
inline constexpr double s3 = 12;
inline constexpr double s4 = 16;
inline constexpr double s5 = 20;
inline constexpr double s6 = 24;
inline constexpr double s8 = 32;
inline constexpr double s12 = 48;
inline constexpr double s16 = 64;
} // namespace Space

namespace Radius {
inline constexpr double control = 8;
inline constexpr double card = 16;
inline constexpr double feature = 24;
// Larger than any control, so a rectangle drawn with it is a capsule.
inline constexpr double pill = 999;
} // namespace Radius

struct TypeStyle {
    enum class Design { standard, rounded, monospaced };
    double size; // device-independent pixels
    QFont::Weight weight;
    Design design;
    QFont font() const;
};

namespace Typography {
inline constexpr TypeStyle display{48, QFont::Bold, TypeStyle::Design::rounded};
inline constexpr TypeStyle title{28, QFont::Bold, TypeStyle::Design::rounded};
inline constexpr TypeStyle heading{20, QFont::DemiBold, TypeStyle::Design::standard};
inline constexpr TypeStyle body{15, QFont::Normal, TypeStyle::Design::standard};
inline constexpr TypeStyle control{13, QFont::Medium, TypeStyle::Design::standard};
inline constexpr TypeStyle caption{11, QFont::Medium, TypeStyle::Design::standard};
inline constexpr TypeStyle mono{11, QFont::Medium, TypeStyle::Design::monospaced};
} // namespace Typography

// Durations in seconds.
namespace Motion {
inline constexpr double feedback = 0.12;
inline constexpr double transition = 0.18;
} // namespace Motion

// The family of monospaced text: DejaVu Sans Mono when installed, else the
// platform's fixed-pitch family if its glyphs really are all one width, else
// the first installed family that is.
QString monospacedFontFamily();

// The interface font: Inter when installed (as for annotation text), else the
// platform's; monospaced designs use monospacedFontFamily(). Sizes are
// device-independent pixels, so a 13 here is 13 pixels at 1x and 26 at 2x.
QFont interfaceFont(double size, QFont::Weight weight = QFont::Normal,
                    TypeStyle::Design design = TypeStyle::Design::standard);

// The platform colours the controls draw on: a control's background and the
// primary label colour, resolved like the theme (dark or else light).
QColor controlBackgroundColor(Appearance appearance = currentAppearance());
QColor labelColor(Appearance appearance = currentAppearance());
// Label colours for text of less weight: secondary for hints and captions,
// tertiary for placeholders.
QColor secondaryLabelColor(Appearance appearance = currentAppearance());
QColor tertiaryLabelColor(Appearance appearance = currentAppearance());

// `from` blended toward `to` by `fraction` (0...1), components and alpha.
QColor blended(const QColor& from, const QColor& to, double fraction);
// `colour` with its alpha multiplied by `opacity`.
QColor withOpacity(QColor colour, double opacity);

} // namespace quibbet::QuibbetBrand
