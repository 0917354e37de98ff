# Reads the table of the books (content/books/books.csv) once for every CMake reader, checks it,
# and makes CMake run again whenever it changes. Sets, one entry per book in the roller's order:
#   TALVANI_BOOK_FOLDERS      the book folders (content/books/<folder>, Books/<folder> when built)
#   TALVANI_BOOK_PREVIEWS     the preview symbols of art/library.xml
#   TALVANI_BOOK_COVERS       the cover modules of art/tools/covers
#   TALVANI_BOOK_STATS_NAMES  the books' names in the statistics requests
include_guard(GLOBAL)

get_filename_component(TALVANI_BOOKS_TABLE ${CMAKE_CURRENT_LIST_DIR}/../content/books/books.csv ABSOLUTE)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${TALVANI_BOOKS_TABLE})

set(TALVANI_BOOK_FOLDERS)
set(TALVANI_BOOK_PREVIEWS)
set(TALVANI_BOOK_COVERS)
set(TALVANI_BOOK_STATS_NAMES)

file(STRINGS ${TALVANI_BOOKS_TABLE} _talvani_book_lines ENCODING UTF-8)
set(_talvani_book_header TRUE)
foreach(_line IN LISTS _talvani_book_lines)
  if(_line MATCHES "^[ \t]*(#|$)")
    continue()
  endif()
  if(_talvani_book_header)
    if(NOT _line STREQUAL "folder,preview,cover")
      message(FATAL_ERROR "${TALVANI_BOOKS_TABLE}: the first line must be \"folder,preview,cover\", not \"${_line}\"")
    endif()
    set(_talvani_book_header FALSE)
    continue()
  endif()
  # The names go into paths, C++ and Python text unquoted, so only plain names pass.
  if(NOT _line MATCHES "^([A-Za-z0-9]([A-Za-z0-9 '-]*[A-Za-z0-9])?),(ClassPreview[A-Za-z0-9]+),([a-z][a-z0-9_]*)$")
    message(FATAL_ERROR "${TALVANI_BOOKS_TABLE}: \"${_line}\" is no line of folder (letters, digits, "
                        "spaces, ' and -), preview symbol (ClassPreview...) and cover module (lower case)")
  endif()
  set(_folder "${CMAKE_MATCH_1}")
  set(_preview "${CMAKE_MATCH_3}")
  set(_cover "${CMAKE_MATCH_4}")
  # The server shows a statistics name as a title by turning "_" back into spaces.
  string(REPLACE " " "_" _stats "${_folder}")
  foreach(_pair "_folder;TALVANI_BOOK_FOLDERS" "_preview;TALVANI_BOOK_PREVIEWS" "_cover;TALVANI_BOOK_COVERS"
                "_stats;TALVANI_BOOK_STATS_NAMES")
    list(GET _pair 0 _value_var)
    list(GET _pair 1 _list_var)
    if("${${_value_var}}" IN_LIST ${_list_var})
      message(FATAL_ERROR "${TALVANI_BOOKS_TABLE}: \"${${_value_var}}\" stands for two books")
    endif()
  endforeach()
  list(APPEND TALVANI_BOOK_FOLDERS "${_folder}")
  list(APPEND TALVANI_BOOK_PREVIEWS "${_preview}")
  list(APPEND TALVANI_BOOK_COVERS "${_cover}")
  list(APPEND TALVANI_BOOK_STATS_NAMES "${_stats}")
endforeach()
if(NOT TALVANI_BOOK_FOLDERS)
  message(FATAL_ERROR "${TALVANI_BOOKS_TABLE} lists no book")
endif()

# Writes the controller's rows, { "preview symbol", "folder" } one a line, into OUT; the file is
# rewritten only when the table changed, so an unchanged table rebuilds nothing.
function(talvani_write_book_rows out)
  set(rows "")
  foreach(folder preview IN ZIP_LISTS TALVANI_BOOK_FOLDERS TALVANI_BOOK_PREVIEWS)
    string(APPEND rows "{ \"${preview}\", \"${folder}\" },\n")
  endforeach()
  file(CONFIGURE OUTPUT ${out} CONTENT "// Written by the build from content/books/books.csv.\n${rows}" @ONLY)
endfunction()

# Writes the server's statistics names, "name" one a line, into OUT.
function(talvani_write_book_stats_names out)
  set(rows "")
  foreach(name IN LISTS TALVANI_BOOK_STATS_NAMES)
    string(APPEND rows "\"${name}\",\n")
  endforeach()
  file(CONFIGURE OUTPUT ${out} CONTENT "// Written by the build from content/books/books.csv.\n${rows}" @ONLY)
endfunction()
