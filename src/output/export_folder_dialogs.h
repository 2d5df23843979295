#pragma once

#include <QString>

#include <optional>

namespace quibbet {

// The modal questions behind the export folder store's default operations.
std::optional<QString> pickExportFolder();
void explainExportFolderRecovery();

} // namespace quibbet
