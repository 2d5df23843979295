/*
 * Drives toolbar pickers, a switch and a preset preview through real Qt events and checks what
 * they report, draw and tell screen readers. Input goes into a tile or switch, which calls the
 * callback given at construction; the look of the selection then depends on the owner passing the
 * choice back. Tests of the pickers and the switch share a fixture whose window must be shown and
 * active before focus and keys work. Eased looks are read right after an event, before the event
 * loop runs, and then waited for until they settle.
 */
#include "support/test_support.h"
#include "ui/annotation_preset_preview.h"
#include "ui/toolbar_boolean_switch.h"
#include "ui/toolbar_choice_tile.h"
#include "ui/toolbar_colour_palette.h"
#include "ui/toolbar_gallery.h"
#include "ui/toolbar_text_style_picker.h"

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace quibbet {
namespace {

TEST(ToolbarChoiceTileTest, HoverAndFocusEaseInAndOut) {
    ToolbarChoiceTile tile(QSize(64, 64), 14, nullptr);
    tile.show();
    QApplication::setActiveWindow(&tile);

    // The event is made by hand and sent straight to the tile, so the result does not hang on
    // where the real pointer is. sendEvent returns before the event loop turns, which is why the
    // wash can still be caught below its end value.
    QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), tile.mapToGlobal(QPointF(10, 10)));
    QApplication::sendEvent(&tile, &enter);
    // The wash starts from nothing and reaches the hover value a moment later.
    EXPECT_LT(tile.washOpacity(), 0.055);
    // Exact equality is meant: the ease has to land on 0.055 itself, not just come near it.
    EXPECT_TRUE(test::spinUntil([&] { return tile.washOpacity() == 0.055; }, 2000));

    tile.setFocus(Qt::TabFocusReason);
    // This stops the test early, because without focus the wait for the contour below could not
    // succeed.
    ASSERT_TRUE(tile.hasFocus());
    EXPECT_TRUE(test::spinUntil([&] { return tile.contourOpacity() == 1; }, 2000));
    tile.clearFocus();
    // Read in the same turn as clearFocus, the contour is still fading down from 1. A value of 0
    // here would mean it jumped.
    EXPECT_GT(tile.contourOpacity(), 0);
    EXPECT_TRUE(test::spinUntil([&] { return tile.contourOpacity() == 0; }, 2000));

    // Without motion the chrome follows at once.
    tile.setReduceMotion(true);
    // The tile still counts as hovered from the enter event above, so its wash has something to
    // drop. With motion reduced it must be 0 by the time sendEvent returns, with no waiting.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&tile, &leave);
    EXPECT_EQ(tile.washOpacity(), 0);
}

TEST(ToolbarChoiceStateTest, WashMarkerAndContourFollowTheFlags) {
    // Each row gives the flags that are set, then the four results expected from them. Flags left
    // out keep their defaults, and the rows without an enabled entry rely on that default being
    // true.
    struct Case {
        ToolbarChoiceState state;
        double surface;
        bool marker;
        bool hoverMarker;
        bool contour;
    };
    // The rows fix which flag wins. Selected beats hovered and pressed, so the surface stays 0 and
    // the hover marker is off. Pressed beats hovered, giving 0.09 instead of 0.055. Disabled
    // removes the hover look and the focus contour alike.
    const Case cases[] = {
        {{.selected = true, .pressed = true}, 0, true, false, false},
        {{.hovered = true, .enabled = false}, 0, false, false, false},
        {{.hovered = true, .pressed = true}, 0.09, true, true, false},
        {{.hovered = true}, 0.055, true, true, false},
        {{.focused = true}, 0, false, false, true},
        {{.focused = true, .enabled = false}, 0, false, false, false},
        {{.selected = true, .hovered = true}, 0, true, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.state.surfaceOpacity(), c.surface);
        EXPECT_EQ(c.state.showsMarker(), c.marker);
        EXPECT_EQ(c.state.showsHoverMarker(), c.hoverMarker);
        EXPECT_EQ(c.state.showsFocusContour(), c.contour);
    }
    // A chosen tile and a merely hovered one both show a marker, so the colour is what tells them
    // apart.
    EXPECT_EQ(ToolbarChoiceChrome::markerColour({.selected = true}), QColor(0x076CB8));
    EXPECT_EQ(ToolbarChoiceChrome::markerColour({.hovered = true}), QColor(0x4CB2FD));
}

// A window that shows a picker and can send keys to its tiles.
class ChoiceTest : public ::testing::Test {
protected:
    // Parenting to the window hands over ownership, so tests create pickers with new and do not
    // delete them. It comes before window.show() so that the picker becomes visible together with
    // the window. The window is made active because hasFocus() on a tile depends on it.
    void show(QWidget* picker) {
        picker->setParent(&window);
        window.show();
        QApplication::setActiveWindow(&window);
    }

    // Reads the value a screen reader would get. The widget must have an accessible interface,
    // since the result is used without a null check.
    QString accessibleValue(QWidget* widget) {
        return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Value);
    }

    // Declared before the window so that it is destroyed after it: the pickers die with the
    // window, and their callbacks hold a reference to this list.
    std::vector<QString> chosen;
    QWidget window;
};

TEST_F(ChoiceTest, GalleryKeysWrapAndChooseAtOnce) {
    // Declared apart from its construction so the callback can capture the variable by reference.
    // It is null until the constructor returns, so the callback relies on not being called before
    // then.
    ToolbarGallery* gallery = nullptr;
    gallery = new ToolbarGallery(
        QStringLiteral("Line pattern"),
        {{QStringLiteral("solid"), QStringLiteral("Solid line"), QStringLiteral("Solid")},
         {QStringLiteral("dashed"), QStringLiteral("Dashed line"), std::nullopt},
         {QStringLiteral("dotted"), QStringLiteral("Dotted line"), std::nullopt}},
        QStringLiteral("solid"), 64, QStringLiteral("linePattern"),
        [&](const QString& id) {
            // Acts as an owner that accepts each choice: it records the id, then passes it back so
            // the selection moves.
            chosen.push_back(id);
            gallery->setSelected(id);
        },
        nullptr);
    show(gallery);
    gallery->tile(0)->setFocus();
    // Left on the first of three tiles wraps to index 2. The later keys go 2 to 0 (Right), 0 to 2
    // (End), 2 to 0 (Home) and 0 to 1 (Down), which gives the five ids expected below. Each key is
    // sent to the tile that the previous one should have focused.
    QTest::keyClick(gallery->tile(0), Qt::Key_Left);
    EXPECT_TRUE(gallery->tile(2)->hasFocus());
    QTest::keyClick(gallery->tile(2), Qt::Key_Right);
    QTest::keyClick(gallery->tile(0), Qt::Key_End);
    QTest::keyClick(gallery->tile(2), Qt::Key_Home);
    QTest::keyClick(gallery->tile(0), Qt::Key_Down);
    EXPECT_EQ(chosen, (std::vector<QString>{"dotted", "solid", "dotted", "solid", "dashed"}));
    EXPECT_EQ(gallery->selectedIndex(), 1);

    // A click takes the same route as a key: the callback records the id and calls setSelected,
    // and that is how the selected index becomes 2. The clicked tile also takes the focus.
    QTest::mouseClick(gallery->tile(2), Qt::LeftButton);
    EXPECT_EQ(chosen.back(), QStringLiteral("dotted"));
    EXPECT_TRUE(gallery->tile(2)->hasFocus());
    // The owner has not passed the choice back: the picker leaves it alone.
    EXPECT_EQ(gallery->selectedIndex(), 2);
    // An id that matches no option clears the selection instead of keeping the old one.
    gallery->setSelected(QStringLiteral("none"));
    EXPECT_EQ(gallery->selectedIndex(), -1);
}

TEST_F(ChoiceTest, GalleryTilesSpeakTheirOptions) {
    // This callback records without calling setSelected, so the first option stays selected
    // throughout the test.
    auto* gallery = new ToolbarGallery(
        QStringLiteral("Line pattern"),
        {{QStringLiteral("solid"), QStringLiteral("Solid line"), QStringLiteral("Solid")},
         {QStringLiteral("dashed"), QStringLiteral("Dashed line"), QStringLiteral("Dashed")}},
        QStringLiteral("solid"), 64, QStringLiteral("linePattern"),
        [&](const QString& id) { chosen.push_back(id); }, nullptr);
    show(gallery);
    EXPECT_EQ(gallery->accessibleName(), QStringLiteral("Line pattern"));
    EXPECT_EQ(gallery->objectName(), QStringLiteral("linePattern"));
    QAccessibleInterface* solid = QAccessible::queryAccessibleInterface(gallery->tile(0));
    EXPECT_EQ(solid->role(), QAccessible::Button);
    EXPECT_EQ(solid->text(QAccessible::Name), QStringLiteral("Solid line"));
    EXPECT_EQ(solid->text(QAccessible::Value), QStringLiteral("Selected"));
    EXPECT_TRUE(solid->state().selected);
    // The tile's object name is the gallery's identifier, a hyphen and the option's id. Anything
    // that looks tiles up by name depends on this form.
    EXPECT_EQ(gallery->tile(0)->objectName(), QStringLiteral("linePattern-solid"));
    EXPECT_EQ(gallery->tile(0)->toolTip(), QStringLiteral("Solid line"));
    EXPECT_EQ(gallery->tile(0)->size(), QSize(64, 64));
    QAccessibleInterface* dashed = QAccessible::queryAccessibleInterface(gallery->tile(1));
    EXPECT_EQ(dashed->text(QAccessible::Value), QStringLiteral("Not selected"));
    EXPECT_FALSE(dashed->state().selected);
    // Pressing through the accessibility interface must reach the same callback as a click. The
    // list then holds just this one id, so showing the gallery and reading its texts reported
    // nothing.
    dashed->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(chosen, (std::vector<QString>{"dashed"}));

    // The preview is not the tile less a fixed margin: it is 14 narrower at 44 but 8 narrower at
    // 64.
    EXPECT_EQ(ToolbarGallery::previewWidth(44), 30);
    EXPECT_EQ(ToolbarGallery::previewWidth(64), 56);
}

TEST_F(ChoiceTest, PaletteMovesByOneOrOneRowAndWraps) {
    ToolbarColourPalette* palette = nullptr;
    std::vector<QString> hexes;
    palette = new ToolbarColourPalette(RGBA::coral(), false, [&](const RGBA& colour) {
        // The colour is passed back after it is recorded, so selectedIndex() can be checked after
        // each key.
        hexes.push_back(colour.hexString());
        palette->setSelected(colour);
    });
    show(palette);
    struct Case {
        int from;
        Qt::Key key;
        int to;
    };
    // There are twelve swatches in rows of six. Down adds 6, so 3 goes to 9; Up from 2 gives -4,
    // which wraps to 8; Right from 11 gives 12, which wraps to 0.
    const Case cases[] = {
        {11, Qt::Key_Right, 0}, // Rose to Espresso
        {3, Qt::Key_Down, 9},   // Green to Deep gold, one row down
        {2, Qt::Key_Up, 8},     // Blue to Orange fur, wrapping upward
        {0, Qt::Key_Left, 11},  {5, Qt::Key_Home, 0}, {5, Qt::Key_End, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        // Each case sets its own starting focus, and the move counts from there, not from the
        // selected swatch. After the first case swatch 0 is selected, yet the second starts at 3.
        palette->tile(c.from)->setFocus();
        QTest::keyClick(palette->tile(c.from), c.key);
        EXPECT_EQ(hexes.back(), QString::fromLatin1(ToolbarPaletteSwatch::all()[c.to].hex));
        EXPECT_EQ(palette->selectedIndex(), c.to);
        EXPECT_TRUE(palette->tile(c.to)->hasFocus());
    }
}

TEST_F(ChoiceTest, PaletteShowsACustomColourAndNamesItsSwatches) {
    // The colour matches no swatch, so the palette counts as custom, has no selected index and
    // puts the hex value in its header. The true argument switches the wording from "Colour" to
    // "Text colour".
    auto* palette = new ToolbarColourPalette(*RGBA::fromHex(u"#123456"), true, [](const RGBA&) {});
    show(palette);
    EXPECT_TRUE(palette->isCustom());
    EXPECT_EQ(palette->selectedIndex(), -1);
    EXPECT_EQ(palette->header()->accessibleName(), QStringLiteral("Custom colour, #123456"));
    EXPECT_EQ(palette->header()->toolTip(), QStringLiteral("#123456"));
    EXPECT_EQ(palette->grid()->accessibleName(), QStringLiteral("Text colour choices"));
    EXPECT_EQ(palette->width(), 164);

    // Passing in a colour that is one of the swatches ends the custom state, and the header drops
    // the hex value from its name.
    palette->setSelected(RGBA::coral()); // #F34D43
    EXPECT_FALSE(palette->isCustom());
    EXPECT_EQ(palette->header()->accessibleName(), QStringLiteral("Text colour"));
    QWidget* coral = palette->tile(1);
    EXPECT_EQ(coral->objectName(), QStringLiteral("palette-F34D43"));
    EXPECT_EQ(coral->toolTip(), QStringLiteral("Collar coral \u00B7 #F34D43"));
    EXPECT_EQ(coral->accessibleName(), QStringLiteral("Collar coral, #F34D43"));
    EXPECT_EQ(accessibleValue(coral), QStringLiteral("Selected"));
    EXPECT_EQ(coral->size(), QSize(24, 34));

    // The same names with the flag off. They are read straight from the widgets, so this palette
    // needs no focus or input.
    auto* plain = new ToolbarColourPalette(RGBA::white(), false, [](const RGBA&) {});
    show(plain);
    EXPECT_EQ(plain->header()->accessibleName(), QStringLiteral("Colour"));
    EXPECT_EQ(plain->grid()->accessibleName(), QStringLiteral("Colour choices"));
}

TEST_F(ChoiceTest, TextStylePickerTiles) {
    std::vector<TextStylePreset> presets;
    // The callback records without passing the preset back. Callout is tile 1 and note is tile 2,
    // so one Down from the callout tile must report note.
    auto* picker = new ToolbarTextStylePicker(
        TextStylePreset::callout, [&](TextStylePreset preset) { presets.push_back(preset); });
    show(picker);
    EXPECT_EQ(picker->objectName(), QStringLiteral("text-preset"));
    EXPECT_EQ(picker->accessibleName(), QStringLiteral("Text presets"));
    EXPECT_EQ(picker->tile(1)->objectName(), QStringLiteral("text-preset-callout"));
    EXPECT_EQ(picker->tile(1)->accessibleName(), QStringLiteral("Callout text"));
    EXPECT_EQ(accessibleValue(picker->tile(1)), QStringLiteral("Selected"));
    EXPECT_EQ(accessibleValue(picker->tile(2)), QStringLiteral("Not selected"));
    EXPECT_EQ(picker->tile(0)->size(), QSize(72, 64));
    picker->tile(1)->setFocus();
    QTest::keyClick(picker->tile(1), Qt::Key_Down);
    EXPECT_EQ(presets, (std::vector<TextStylePreset>{TextStylePreset::note}));
}

TEST_F(ChoiceTest, SwitchAsksTheOwnerAndNamesItself) {
    std::vector<bool> asked;
    ToolbarBooleanSwitch* toggle = nullptr;
    // The callback notes the request and changes nothing, which keeps the owner's part separate
    // from the switch's own.
    toggle =
        new ToolbarBooleanSwitch(QStringLiteral("Background"), QStringLiteral("text-background"),
                                 false, [&](bool on) { asked.push_back(on); });
    show(toggle);
    QTest::mouseClick(toggle, Qt::LeftButton);
    EXPECT_EQ(asked, (std::vector<bool>{true}));
    EXPECT_FALSE(toggle->isOn()); // until the owner passes it back
    // The switch asks for the opposite of its current state, so after this the space key asks for
    // false. The list below has no extra entry, which shows that a value set by the owner is not
    // reported back to it.
    toggle->setOnFromOwner(true);
    toggle->setFocus();
    QTest::keyClick(toggle, Qt::Key_Space);
    EXPECT_EQ(asked, (std::vector<bool>{true, false}));
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(toggle);
    EXPECT_EQ(accessible->text(QAccessible::Name), QStringLiteral("Background"));
    // Still checked, because the owner has not passed the false back.
    EXPECT_TRUE(accessible->state().checked);
    EXPECT_EQ(toggle->objectName(), QStringLiteral("text-background"));
}

TEST_F(ChoiceTest, SwitchEasesItsHoverAndFocusLooks) {
    auto* toggle = new ToolbarBooleanSwitch(QStringLiteral("Border"), QStringLiteral("textBorder"),
                                            false, [](bool) {});
    show(toggle);
    // Showing may already have put the pointer over it: start from rest.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(toggle, &leave);
    ASSERT_TRUE(test::spinUntil([&] { return toggle->hoverWash() == 0; }));

    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), toggle->mapToGlobal(QPointF(5, 5)));
    QApplication::sendEvent(toggle, &enter);
    EXPECT_LT(toggle->hoverWash(), 1); // eases in, does not jump
    EXPECT_TRUE(test::spinUntil([&] { return toggle->hoverWash() == 1; }));
    QApplication::sendEvent(toggle, &leave);
    // The fade-out has just begun from 1, so it has not reached 0 yet.
    EXPECT_GT(toggle->hoverWash(), 0);
    EXPECT_TRUE(test::spinUntil([&] { return toggle->hoverWash() == 0; }));

    // Showing the window may have given the switch focus, so the focus look is also brought to
    // rest before its ease-in is measured.
    toggle->clearFocus();
    ASSERT_TRUE(test::spinUntil([&] { return toggle->focusLook() == 0; }));
    toggle->setFocus();
    ASSERT_TRUE(toggle->hasFocus());
    EXPECT_LT(toggle->focusLook(), 1);
    EXPECT_TRUE(test::spinUntil([&] { return toggle->focusLook() == 1; }));

    // Without motion the looks change at once.
    toggle->setReduceMotion(true);
    toggle->clearFocus();
    EXPECT_EQ(toggle->focusLook(), 0);
    // The last leave event brought the wash to 0, so a value of 1 right after this event shows the
    // jump.
    QApplication::sendEvent(toggle, &enter);
    EXPECT_EQ(toggle->hoverWash(), 1);
}

TEST(AnnotationPresetPreviewTest, FitsWithAThreePixelMarginAndSkipsEmptyBounds) {
    const Annotation line = toolbarLinePreview(LinePattern::dashed);
    const auto placed = AnnotationPresetPreview::fitted(line, QSizeF(56, 30));
    ASSERT_TRUE(placed.has_value());
    // Starts fully transparent, so a pixel with any alpha must have been drawn by the preview.
    QImage image(56, 30, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    AnnotationPresetPreview::draw(painter, line, QRectF(0, 0, 56, 30));
    // The painter is closed before the pixels are read, so the drawing is finished and the image
    // is free.
    painter.end();
    int inked = 0;
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 56; ++x) {
            const bool ink = qAlpha(image.pixel(x, y)) > 0;
            inked += ink ? 1 : 0;
            // With a margin of 3 the line belongs in columns 3 to 52. Columns 2 and 53 may hold
            // soft edges, so 0, 1, 54 and 55 must stay blank.
            if (x < 2 || x >= 54) {
                EXPECT_FALSE(ink) << x << "," << y; // margin (one pixel of antialiasing allowed)
            }
        }
    }
    // Without this a preview that drew nothing would pass the margin check.
    EXPECT_GT(inked, 20);

    // No size and no stroke width leave nothing to scale, so fitted has to give no placement.
    const Annotation empty{
        .kind = AnnotationKind::square, .rect = QRectF(5, 5, 0, 0), .strokeWidth = 0};
    EXPECT_FALSE(AnnotationPresetPreview::fitted(empty, QSizeF(56, 30)).has_value());
}

} // namespace
} // namespace quibbet
