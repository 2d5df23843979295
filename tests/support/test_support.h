#pragma once

#include <QString>
#include <QTemporaryDir>

#include <functional>

namespace quibbet::test {

// Runs the Qt event loop until `done` holds or `timeoutMs` passes; returns
// whether `done` held.
bool spinUntil(const std::function<bool()>& done, int timeoutMs = 5000);

// The source tree's root, for tests that read committed files.
QString sourceDir();

} // namespace quibbet::test
