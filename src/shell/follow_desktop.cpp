/*
 * Copies the desktop's two wishes into the shared interface appearance, then keeps them in step
 * through signals. The first values are set directly, since a signal does not tell what already
 * holds. The connections end when `desktop` goes.
 */
#include "shell/follow_desktop.h"

#include "desktop/desktop_appearance.h"
#include "ui/interface_appearance.h"

namespace quibbet {

namespace {
QuibbetBrand::Appearance appearanceFor(bool dark) {
    return dark ? QuibbetBrand::Appearance::dark : QuibbetBrand::Appearance::light;
}
} // namespace

void followDesktop(const DesktopAppearance& desktop) {
    InterfaceAppearance& interface = InterfaceAppearance::shared();
    interface.setAppearance(appearanceFor(desktop.prefersDark()));
    interface.setReduceMotion(desktop.reduceMotion());
    QObject::connect(&desktop, &DesktopAppearance::appearanceChanged, &interface,
                     [&interface](bool dark) { interface.setAppearance(appearanceFor(dark)); });
    QObject::connect(&desktop, &DesktopAppearance::reduceMotionChanged, &interface,
                     &InterfaceAppearance::setReduceMotion);
}

} // namespace quibbet
