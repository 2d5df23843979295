#pragma once

#include <QByteArray>

namespace quibbet {

// An xdg-activation token that this process asks the Wayland compositor for
// over a connection of its own, for a launch that got none from its launcher
// (one typed in a terminal): the running instance raises its window with it.
// The request names no surface and no input event, since this process has
// neither; compositors take such a token, if as a weaker proof than a
// launcher's.
//
// Plain library calls, so it works before any application object exists.
// Empty when WAYLAND_DISPLAY is unset, the compositor has no xdg-activation,
// or it does not answer within `timeoutMs`.
QByteArray makeWaylandActivationToken(const char* appId, int timeoutMs);

} // namespace quibbet
