#pragma once

#include <QColor>
#include <QImage>
#include <QString>

// Deterministic 4K test pictures shared by the blur and PNG benchmarks.
namespace quibbet::bench {

// The colours of a screenshot's desktop (a diagonal gradient) and of its
// windows' content panels.
struct ScreenshotColours {
    QColor desktopFrom{38, 70, 120};
    QColor desktopTo{150, 90, 140};
    QColor panel{248, 248, 250};
};

// Windows with flat panels, title bars, lines of text, icons and gradients.
QImage screenshotLike(int width = 3840, int height = 2160, const ScreenshotColours& colours = {});

// Smooth shapes and colour ramps under fine grain, like a camera picture.
QImage photoLike(int width = 3840, int height = 2160);

// Handles `--write-inputs DIR`: saves both pictures there as PNG for the peer
// tools of compare.sh and returns DIR; empty when not asked.
QString writeInputsIfAsked(int argc, char** argv);

} // namespace quibbet::bench
