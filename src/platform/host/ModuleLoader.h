#pragma once

#include "platform/DisplayObject.h"

#include <memory>
#include <optional>
#include <string>

namespace platform {

// What the main module declares: its frame rate and its display content (the controller).
struct ModuleContent {
    double frameRate = 60;
    std::shared_ptr<DisplayObject> root;
};

// The module's entry point, exported with C linkage from the module file.
using ModuleCreate = void (*)(ModuleContent* out);
inline constexpr char const* ModuleCreateSymbol = "talvani_module_create";

// Loads a module file into this process and runs its entry point, which constructs its root.
// The module stays loaded for the life of the process. nullopt (and a log line) on failure.
std::optional<ModuleContent> loadModule(std::string const& path);

}
