# Turns a text file into a C++ constant, byte for byte.
file(READ ${IN} hex HEX)
string(LENGTH "${hex}" len)
math(EXPR bytes "${len} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," body "${hex}")
get_filename_component(dir ${OUT} DIRECTORY)
file(MAKE_DIRECTORY ${dir})
file(WRITE ${OUT} "#include <string_view>\nnamespace talvani {\nextern const std::string_view CatalogueText;\nstatic const char data[] = {${body} 0};\nconst std::string_view CatalogueText(data, ${bytes});\n}\n")
