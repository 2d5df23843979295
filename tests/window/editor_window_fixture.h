#pragma once

#include "editor/editor_model.h"
#include "editor/editor_prompts.h"
#include "performance/performance_telemetry.h"
#include "window/editor_window.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace quibbet::test {

// Prompts that never answer yes: no file is chosen and nothing is discarded.
class NoPrompts : public EditorPrompts {
public:
    std::optional<QString> chooseImageFile() override { return std::nullopt; }
    bool confirmDiscard(const QString&) override { return false; }
};

// A real editor window on a model with its own performance log in a
// temporary folder, as the application builds it.
class EditorWindowFixture : public ::testing::Test {
protected:
    QTemporaryDir folder;
    PerformanceTelemetry telemetry{PerformanceTelemetry::Options{
        .fileURL = (folder.path() + QStringLiteral("/performance.jsonl")).toStdString()}};
    EditorModel model{[this] {
        EditorServices services;
        services.telemetry = &telemetry;
        services.prompts = std::make_shared<NoPrompts>();
        return services;
    }()};
    EditorWindow window{model};
};

} // namespace quibbet::test
