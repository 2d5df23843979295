#pragma once

#include "editor/editor_model.h"
#include "editor/editor_prompts.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace quibbet::test {

// Answers the model's questions from the test and remembers what was asked.
class FakePrompts : public EditorPrompts {
public:
    std::optional<QString> fileToChoose;
    bool discard = true;
    std::vector<QString> discardQuestions;
    int fileQuestions = 0;

    std::optional<QString> chooseImageFile() override {
        ++fileQuestions;
        return fileToChoose;
    }
    bool confirmDiscard(const QString& message) override {
        discardQuestions.push_back(message);
        return discard;
    }
};

inline EditorServices fakeServices(const std::shared_ptr<FakePrompts>& prompts) {
    EditorServices services;
    services.prompts = prompts;
    return services;
}

} // namespace quibbet::test
