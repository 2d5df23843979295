#pragma once

namespace quibbet {

class DesktopAppearance;

// Feeds what the desktop asks (dark or light, less motion) to the interface,
// now and at every change, so every window repaints without a restart.
void followDesktop(const DesktopAppearance& desktop);

} // namespace quibbet
