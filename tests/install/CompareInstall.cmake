# Installs BUILD_DIR into PREFIX and fails unless PREFIX holds the same files as APP_DIR and its
# programs load their libraries from there.
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
  RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${rc}")
endif()

file(GLOB_RECURSE built RELATIVE ${APP_DIR} FOLLOW_SYMLINKS ${APP_DIR}/*)
file(GLOB_RECURSE installed RELATIVE ${PREFIX} ${PREFIX}/*)
list(SORT built)
list(SORT installed)
set(missing ${built})
list(REMOVE_ITEM missing ${installed})
set(extra ${installed})
list(REMOVE_ITEM extra ${built})
if(missing OR extra)
  message(FATAL_ERROR "install tree differs from ${APP_DIR}\n  not installed: ${missing}\n  only installed: ${extra}")
endif()

# Every file but the ELF ones (whose run path the install rewrites) is the same byte for byte.
foreach(f ${built})
  file(READ ${APP_DIR}/${f} magic LIMIT 4 HEX)
  if(NOT magic STREQUAL "7f454c46")
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${APP_DIR}/${f} ${PREFIX}/${f} RESULT_VARIABLE same)
    if(NOT same EQUAL 0)
      message(FATAL_ERROR "${f} differs after install")
    endif()
  endif()
endforeach()

# Loading a program fails when it cannot find the shared core beside it.
foreach(p talvani talvani-main talvani-server)
  execute_process(COMMAND ${PREFIX}/${p} --help RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${p} --help from the install tree: ${rc} ${err}")
  endif()
endforeach()
file(REMOVE_RECURSE ${PREFIX})
