/*
 * Checks colours by grabbing rendered pixels from real widgets and comparing them with the
 * expected values or with a contrast limit. Tests switch the shared InterfaceAppearance while the
 * windows are open and then grab again, so a surface that kept its old colours fails. The fixture
 * waits for a first image before pixels are read, and puts the light appearance back afterwards.
 * The tray icon test needs no window: it paints the glyph onto plain panels and counts pixels.
 */
#include "canvas/annotation_canvas_view.h"
#include "canvas/canvas_style.h"
#include "editor/editor_model.h"
#include "editor/editor_prompts.h"
#include "note/canvas_note_panel.h"
#include "note/canvas_note_toggle.h"
#include "performance/performance_telemetry.h"
#include "settings/analytics_consent.h"
#include "settings/privacy_settings.h"
#include "shell/quib_menu_bar_icon.h"
#include "support/test_support.h"
#include "ui/interface_appearance.h"
#include "window/editor_view.h"
#include "window/editor_window.h"
#include "window/editor_window_fixture.h"
#include "window/pixel_contrast.h"

#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace quibbet {
namespace {

using QuibbetBrand::Appearance;

class AppearanceTest : public test::EditorWindowFixture {
protected:
    // The appearance is shared by the whole process, so a test that ended in the dark would change
    // what later tests see.
    void TearDown() override { InterfaceAppearance::shared().setAppearance(Appearance::light); }

    void showWindow() {
        window.resize(900, 760);
        window.show();
        ASSERT_TRUE(test::spinUntil([&] { return model.imageRevision() > 0; }));
    }

    // What `widget` looks like inside the window now, as the screen shows it.
    QImage shotOf(const QWidget* widget) {
        // Grabbed through the window, not from the widget alone, so that a background painted by a
        // parent is included.
        const QRect area(widget->mapTo(&window, QPoint(0, 0)), widget->size());
        QImage image = window.grab(area).toImage();
        // Changes only the ratio recorded with the image, no pixels: a widget 100 wide on a screen
        // of ratio 2 still gives 200.
        image.setDevicePixelRatio(1);
        return image;
    }
};

TEST_F(AppearanceTest, ThemedSurfacesRepaintInEachAppearancesValues) {
    showWindow();
    struct Case {
        const char* surface;
        // Looked up when the case runs, after the appearance has changed, so each pass checks the
        // widget the window has then.
        std::function<QWidget*()> widget;
        QPoint at; // in the widget, clear of any control
        std::function<QColor(Appearance)> expected;
    };
    const Case cases[] = {
        {"tool bar", [&] { return window.findChild<QWidget*>(QStringLiteral("toolBar")); },
         QPoint(3, 3), [](Appearance a) { return QuibbetBrand::Theme::background.resolved(a); }},
        {"canvas ground", [&] { return static_cast<QWidget*>(window.canvas()); }, QPoint(5, 5),
         [](Appearance a) { return CanvasStyle::background(a == Appearance::dark); }},
        {"note panel", [&] { return static_cast<QWidget*>(window.view()->notePanel()); },
         QPoint(3, 3), [](Appearance a) { return QuibbetBrand::Theme::background.resolved(a); }},
    };
    // Dark first, then back: both directions repaint without a new window.
    for (const Appearance appearance : {Appearance::dark, Appearance::light}) {
        InterfaceAppearance::shared().setAppearance(appearance);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.surface);
            QWidget* widget = c.widget();
            ASSERT_NE(widget, nullptr);
            const QImage shot = shotOf(widget);
            // rgb() leaves alpha out, so only the colour itself is compared.
            EXPECT_EQ(shot.pixelColor(c.at).rgb(), c.expected(appearance).rgb())
                << (appearance == Appearance::dark ? "dark" : "light");
        }
    }
}

TEST_F(AppearanceTest, TheImageKeepsItsColoursInTheDark) {
    showWindow();
    InterfaceAppearance::shared().setAppearance(Appearance::dark);
    // The middle of the canvas view lies on the image, while its corner shows the ground, which
    // does change with the appearance.
    const QImage shot = shotOf(window.canvas());
    // The blank canvas is white paper, whatever the desktop's appearance.
    EXPECT_EQ(shot.pixelColor(shot.width() / 2, shot.height() / 2), QColor(Qt::white));
}

TEST_F(AppearanceTest, TextReadsAtFourAndAHalfToOneInBothAppearances) {
    showWindow();
    std::shared_ptr<InMemorySettingsStore> store = std::make_shared<InMemorySettingsStore>();
    PrivacyPreferences preferences{store};
    // A QPointer turns null if the dialog is deleted. The fresh in-memory store holds no earlier
    // answer that could keep the dialog from showing.
    QPointer<AnalyticsConsent> consent = AnalyticsConsent::presentIfNeeded(&window, preferences);
    ASSERT_NE(consent, nullptr);
    PrivacySettings privacy(preferences);
    privacy.show();
    // The note's hints show while it is open.
    window.findChild<CanvasNoteToggle*>()->click();

    struct Text {
        QWidget* top; // the window the text is shown in
        QString text;
    };
    const Text texts[] = {
        {&window, QStringLiteral("Copied as text with your image. Saved as a matching .txt file.")},
        {consent, AnalyticsConsent::bodyText},
        {consent, AnalyticsConsent::optionalText},
        {&privacy, PrivacySettings::explanationText},
    };
    for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
        InterfaceAppearance::shared().setAppearance(appearance);
        for (const Text& t : texts) {
            SCOPED_TRACE(t.text.toStdString());
            QLabel* label = nullptr;
            // Text and visibility must both match, since a hidden label would be grabbed as
            // whatever is drawn in its place. The last match is taken.
            for (QLabel* candidate : t.top->findChildren<QLabel*>()) {
                if (candidate->text() == t.text && candidate->isVisible()) {
                    label = candidate;
                }
            }
            ASSERT_NE(label, nullptr);
            const QRect area(label->mapTo(t.top, QPoint(0, 0)), label->size());
            const QImage shot = t.top->grab(area).toImage();
            EXPECT_GE(test::textContrast(shot), 4.5)
                << (appearance == Appearance::dark ? "dark" : "light");
        }
    }
    consent->close();
}

TEST(TrayIcon, ReadsOnBlackAndOnWhitePanels) {
    // Either glyph (the one for a light desktop and the one for a dark one)
    // on either panel: a panel need not match the desktop's appearance.
    for (const QColor ink : {QColor(Qt::black), QColor(Qt::white)}) {
        QImage glyph = QuibMenuBarIcon::image(ink, 2);
        glyph.setDevicePixelRatio(1); // pixel for pixel onto the panel
        for (const QColor panel : {QColor(Qt::black), QColor(Qt::white)}) {
            SCOPED_TRACE((ink.name() + QStringLiteral(" on ") + panel.name()).toStdString());
            // Opaque, so the half-transparent edge pixels of the glyph blend with the panel and
            // are measured as they would be seen.
            QImage onPanel(glyph.size(), QImage::Format_RGB32);
            onPanel.fill(panel);
            QPainter painter(&onPanel);
            painter.drawImage(0, 0, glyph);
            painter.end();
            // Enough of the glyph stands out at 4.5:1 to read its shape: the
            // stroke or its rim, at least a quarter of the pixels it covers.
            int covered = 0;
            int standingOut = 0;
            for (int y = 0; y < glyph.height(); ++y) {
                for (int x = 0; x < glyph.width(); ++x) {
                    if (qAlpha(glyph.pixel(x, y)) == 0) {
                        continue;
                    }
                    ++covered;
                    // Compared with the bare panel: ink of the panel's own colour gives 1:1, which
                    // counts as covered but not as standing out.
                    if (test::contrastRatio(onPanel.pixelColor(x, y), panel) >= 4.5) {
                        ++standingOut;
                    }
                }
            }
            // Without any ink the next check would pass as 0 >= 0.
            ASSERT_GT(covered, 0);
            // Kept in whole numbers: of 400 covered pixels, 100 standing out are enough, while 99
            // give 396 and fail.
            EXPECT_GE(standingOut * 4, covered);
        }
    }
}

} // namespace
} // namespace quibbet
