# The warnings of our own code, for the main and the fuzz builds. Libraries' headers come in
# through imported targets, as system headers, so their warnings stay theirs.
add_compile_options(-Wall -Wextra -Wno-unused-parameter -Wshadow -Wconversion
  $<$<COMPILE_LANGUAGE:CXX>:-Wold-style-cast>)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # GCC 12 reports impossible overlaps inside std::string copies at -O2 (a known false positive).
  add_compile_options(-Wno-restrict)
endif()
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  # Clang's -Wconversion also takes in signedness, which GCC's leaves to -Wsign-conversion;
  # this keeps the one set of warnings in both builds.
  add_compile_options(-Wno-sign-conversion)
endif()
if(TALVANI_WERROR)
  add_compile_options(-Werror)
endif()
