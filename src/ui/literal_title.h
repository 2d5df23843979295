#pragma once

#include <QString>

namespace quibbet {

// A text that contains the user's words (a folder or file name) made safe to
// show as a button, action or menu title. Qt takes a single '&' there as a
// mnemonic marker, so "R&D" would show as "RD" with Alt+D bound to it; every
// ampersand is doubled so it is drawn as it is and binds nothing.
QString literalTitle(const QString& text);

} // namespace quibbet
