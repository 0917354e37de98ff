/*
 * Opens a module file, looks up its entry point and lets it fill in a ModuleContent, giving up at
 * the first step that fails. The handle is never unloaded, because the root's code lives in the
 * module.
 */
#include "platform/host/ModuleLoader.h"

#include "platform/Log.h"

#include <SDL_loadso.h>

namespace platform {

std::optional<ModuleContent> loadModule(std::string const& path)
{
    void* handle = SDL_LoadObject(path.c_str());
    if (!handle) {
        log("Module load failed: " + path + ": " + SDL_GetError());
        return std::nullopt;
    }
    auto create = reinterpret_cast<ModuleCreate>(SDL_LoadFunction(handle, ModuleCreateSymbol));
    if (!create) {
        log("Module has no entry point: " + path);
        return std::nullopt;
    }
    ModuleContent content;
    create(&content);
    if (!content.root) {
        log("Module made no content: " + path);
        return std::nullopt;
    }
    return content;
}

}
