# `cmake --install` lays out the same tree as the build's install dir (build/app/): the programs,
# the shared core and the main module side by side, each finding the core beside itself, and the
# content folders the build renders there. Without --prefix it installs into one folder of its own.
if(CMAKE_INSTALL_PREFIX_INITIALIZED_TO_DEFAULT)
  set(CMAKE_INSTALL_PREFIX /opt/talvani CACHE PATH "Install directory" FORCE)
endif()
set_target_properties(talvani talvani-main Talvani1 PROPERTIES INSTALL_RPATH "$ORIGIN")
install(TARGETS talvani talvani-main talvani-server RUNTIME DESTINATION .)
install(TARGETS talvani_core LIBRARY DESTINATION .)
install(TARGETS Talvani1 LIBRARY DESTINATION .)
# The content is rendered into the build's install dir, or linked there from another build's;
# a build without content has none of these folders.
foreach(d Books art assets fonts)
  file(REAL_PATH ${TALVANI_APP_DIR}/${d} from)
  install(DIRECTORY ${from}/ DESTINATION ${d} OPTIONAL)
endforeach()
