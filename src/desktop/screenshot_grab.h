#pragma once

#include <QImage>
#include <QObject>

#include <chrono>
#include <functional>

namespace quibbet {

// A screenshot of the whole screen taken by the application itself, where no
// screenshot portal runs (X11 only: Wayland lets no client read the screen).
// The caller hides its own windows first and shows them again in `done`.
namespace ScreenshotGrab {

// How long the compositor is given to repaint what the hidden windows
// covered.
inline constexpr std::chrono::milliseconds repaintDelay{200};

// Whether this display lets the application read the screen.
bool isSupported();

// Waits `delay`, grabs the primary screen and calls `done` with the picture
// (null when the grab failed). Nothing is called once `context` is gone.
void grabScreen(QObject* context, std::function<void(const QImage&)> done,
                std::chrono::milliseconds delay = repaintDelay);

} // namespace ScreenshotGrab
} // namespace quibbet
