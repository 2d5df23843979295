#pragma once

class QWidget;

namespace quibbet {

// Hides `widget` from assistive technology: it reports itself invisible and
// without a role, so a screen reader skips it and reads its owner instead.
void markDecorative(QWidget* widget);
bool isDecorative(const QWidget* widget);

} // namespace quibbet
