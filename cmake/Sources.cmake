# Which sources make up each part of the program, for the main build and for the fuzz build,
# which compiles them again with its own instrumentation.
get_filename_component(TALVANI_SRC_DIR ${CMAKE_CURRENT_LIST_DIR}/../src ABSOLUTE)
# Two small folders beside src/ that the server uses too, so it never sees the app's headers.
get_filename_component(TALVANI_CLI_INCLUDE_DIR ${CMAKE_CURRENT_LIST_DIR}/../cli/src ABSOLUTE)
get_filename_component(TALVANI_THREADING_INCLUDE_DIR ${CMAKE_CURRENT_LIST_DIR}/../threading/src ABSOLUTE)
set(TALVANI_EMBED_TEXT ${CMAKE_CURRENT_LIST_DIR}/EmbedText.cmake)

# The shared core: the runtime and the shared state, one copy for the launcher and the main module.
function(talvani_core_sources out)
  set(s ${TALVANI_SRC_DIR})
  file(GLOB_RECURSE found CONFIGURE_DEPENDS
    ${s}/platform/*.cpp
    ${s}/state/*.cpp
    ${s}/l10n/Languages*.cpp
    ${s}/l10n/ElementScanner*.cpp
    ${s}/l10n/TextFitting*.cpp)
  list(FILTER found EXCLUDE REGEX "/platform/host/")
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# The SDL host: window, input, renderer, command line and the module loader, for the programs.
function(talvani_host_sources out)
  file(GLOB found CONFIGURE_DEPENDS ${TALVANI_SRC_DIR}/platform/host/*.cpp)
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# The main module: the controller and every screen, without the module's entry point.
function(talvani_app_sources out)
  set(s ${TALVANI_SRC_DIR})
  file(GLOB_RECURSE found CONFIGURE_DEPENDS
    ${s}/shell/*.cpp ${s}/l10n/*.cpp ${s}/reader/*.cpp ${s}/music/*.cpp ${s}/rating/*.cpp ${s}/scenery/*.cpp)
  talvani_core_sources(core)
  list(REMOVE_ITEM found ${core})
  list(FILTER found EXCLUDE REGEX "/shell/ModuleEntry\\.cpp$")
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# The launcher: splash and country lookup, without the programs' entry points.
function(talvani_launcher_sources out)
  file(GLOB found CONFIGURE_DEPENDS ${TALVANI_SRC_DIR}/launcher/*.cpp)
  list(FILTER found EXCLUDE REGEX "/launcher/(LauncherMain|MainAlone)\\.cpp$")
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# The texts carried inside the program as generated constants: the UI catalogue in the core,
# the texts beyond it in the main module. Sets the generated files' paths in the two variables.
function(talvani_embedded_texts core_out app_out)
  set(s ${TALVANI_SRC_DIR})
  set(catalogue ${CMAKE_CURRENT_BINARY_DIR}/l10n/CatalogueText.cpp)
  add_custom_command(OUTPUT ${catalogue}
    COMMAND ${CMAKE_COMMAND} -DIN=${s}/l10n/catalogue.xml -DOUT=${catalogue} -P ${TALVANI_EMBED_TEXT}
    DEPENDS ${s}/l10n/catalogue.xml ${TALVANI_EMBED_TEXT})
  set(extra ${CMAKE_CURRENT_BINARY_DIR}/l10n/ExtraTextsText.cpp)
  add_custom_command(OUTPUT ${extra}
    COMMAND ${CMAKE_COMMAND} -DIN=${s}/l10n/extra_texts.xml -DOUT=${extra} -DNAME=ExtraTextsText -P ${TALVANI_EMBED_TEXT}
    DEPENDS ${s}/l10n/extra_texts.xml ${TALVANI_EMBED_TEXT})
  set(${core_out} ${catalogue} PARENT_SCOPE)
  set(${app_out} ${extra} PARENT_SCOPE)
endfunction()

# The command-line reader both programs share.
function(talvani_cli_sources out)
  file(GLOB found CONFIGURE_DEPENDS ${TALVANI_CLI_INCLUDE_DIR}/cli/*.cpp)
  set(${out} ${found} PARENT_SCOPE)
endfunction()
