/*
 * Runs a table of cases through WindowPlacement::chooseFrame, which picks the opening frame from a
 * saved frame, the frame the window system gave, the free area and the list of screens. A saved
 * frame that lies wholly within one screen comes back unchanged; otherwise the default size is
 * centred across the given frame and fitted to the free area.
 */
#include "window/window_placement.h"

#include <gtest/gtest.h>

namespace quibbet {
namespace {

// Frames include the title bar; the default frame is 900 x 1000.
TEST(WindowPlacement, OpensWhereItWasLeftWhenThatFitsAScreenElseAtTheDefaultFrame) {
    // QRect takes x, y, width and height, so this area spans y 32 to 1080 and the side screen x
    // 1920 to 3200.
    const QRect laptop(0, 32, 1920, 1048); // a panel at the top
    const QRect side(1920, 0, 1280, 1024);
    struct Case {
        const char* name;
        std::optional<QRect> saved;
        QRect placed;
        std::optional<QRect> available;
        QRect expected;
    };
    // For the left edge case, the centre is x 150, so a 900 wide frame would start at -300; it
    // moves to 0, and the top drops to 32.
    const Case cases[] = {
        {"first start: centred on where the window system put it, top kept", std::nullopt,
         QRect(510, 40, 900, 1000), laptop, QRect(510, 40, 900, 1000)},
        {"placed at the left edge: kept inside the free area", std::nullopt, QRect(0, 0, 300, 200),
         laptop, QRect(0, 32, 900, 1000)},
        {"shortened to a small screen, title bar included", std::nullopt, QRect(100, 0, 900, 1000),
         QRect(0, 0, 1366, 768), QRect(100, 0, 900, 768)},
        {"where it was left", QRect(300, 100, 1000, 800), QRect(510, 40, 900, 1000), laptop,
         QRect(300, 100, 1000, 800)},
        {"left on the second screen", QRect(2000, 10, 1100, 900), QRect(510, 40, 900, 1000), laptop,
         QRect(2000, 10, 1100, 900)},
        {"left on a screen that has gone", QRect(3300, 10, 900, 900), QRect(510, 40, 900, 1000),
         laptop, QRect(510, 40, 900, 1000)},
        {"left across two screens", QRect(1500, 100, 900, 800), QRect(510, 40, 900, 1000), laptop,
         QRect(510, 40, 900, 1000)},
        {"left under the panel", QRect(300, 0, 900, 800), QRect(510, 40, 900, 1000), laptop,
         QRect(510, 40, 900, 1000)},
        {"nonsense stored", QRect(), QRect(510, 40, 900, 1000), laptop, QRect(510, 40, 900, 1000)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WindowPlacement::chooseFrame(c.saved, c.placed, c.available, {laptop, side}),
                  c.expected)
            << c.name;
    }
}

} // namespace
} // namespace quibbet
