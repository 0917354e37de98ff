# The libraries of the runtime, shared by the main build and the fuzz build.
find_package(SDL2 REQUIRED CONFIG)
find_package(SDL2_image REQUIRED CONFIG)
find_package(SDL2_mixer REQUIRED CONFIG)
find_package(Freetype REQUIRED)
find_package(harfbuzz REQUIRED CONFIG)
find_package(ICU REQUIRED COMPONENTS uc i18n data)
find_package(libjpeg-turbo REQUIRED CONFIG)
find_package(pugixml REQUIRED CONFIG)
find_package(CURL REQUIRED)
find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(ESPEAK REQUIRED IMPORTED_TARGET espeak-ng)

# What the runtime links, in both builds.
set(TALVANI_RUNTIME_LIBRARIES
  SDL2::SDL2 SDL2_image::SDL2_image SDL2_mixer::SDL2_mixer Freetype::Freetype harfbuzz::harfbuzz
  ICU::uc ICU::i18n ICU::data libjpeg-turbo::turbojpeg pugixml::pugixml CURL::libcurl Threads::Threads ${CMAKE_DL_LIBS})
