#pragma once

#include <QLoggingCategory>

namespace quibbet {

// The editor interface's log ("com.quibbet.annotation.interface").
const QLoggingCategory& interfaceLoggingCategory();

} // namespace quibbet
