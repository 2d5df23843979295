#pragma once

#include "editor/editor_prompts.h"

#include <memory>

namespace quibbet {

// The services an EditorModel works through. Tests pass fakes; whatever is
// left empty gets the application's default when the model is made.
struct EditorServices {
    // Modal questions; default: DialogEditorPrompts.
    std::shared_ptr<EditorPrompts> prompts;

    // Output services (clipboard writer, export folder store) are added here
    // by the output module.
};

} // namespace quibbet
