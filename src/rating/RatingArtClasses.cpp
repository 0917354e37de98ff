/*
 * Registers the same factory for four symbol names, so that a clip made from any of them is a
 * ClassRatingLabel.
 */
#include "rating/RatingArtClasses.h"

#include "platform/ArtLibrary.h"
#include "rating/ClassRatingLabel.h"

namespace talvani {

void RegisterRatingArtClasses()
{
    for (char const* symbol : { "ClassRatingTextCanYouRateUs", "ClassRatingLabelOk", "ClassRatingLabelLater", "ClassRatingLabelNever" }) {
        platform::ArtLibrary::registerClass(symbol, [](platform::SymbolDef const& def) { return std::make_shared<ClassRatingLabel>(def); });
    }
}

}
