#pragma once

namespace talvani {

// Links the rating panel's label symbols to the class that fills them by name.
void RegisterRatingArtClasses();

}
