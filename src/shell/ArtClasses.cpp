/*
 * Ties artwork class names to C++ types, so that creating art by such a name builds the matching
 * object. main::Create calls it before it constructs the controller.
 */
#include "l10n/ClassButLanguageName.h"
#include "rating/RatingArtClasses.h"
#include "scenery/ClassSun.h"
#include "scenery/clouds_main.h"
#include "shell/main.h"

#include "platform/ArtLibrary.h"

namespace talvani {

void RegisterArtClasses()
{
    platform::ArtLibrary::registerClass("clouds_main", [](platform::SymbolDef const& def) { return std::make_shared<clouds_main>(def); });
    platform::ArtLibrary::registerClass("ClassSun", [](platform::SymbolDef const& def) { return std::make_shared<ClassSun>(def); });
    platform::ArtLibrary::registerClass(
        "ClassButLanguageName", [](platform::SymbolDef const& def) { return std::make_shared<ClassButLanguageName>(def); });
    // The tall button shares its class with the plain one; just the symbol definition differs.
    platform::ArtLibrary::registerClass(
        "ClassButLanguageNameTall", [](platform::SymbolDef const& def) { return std::make_shared<ClassButLanguageName>(def); });
    RegisterRatingArtClasses();
}

}
