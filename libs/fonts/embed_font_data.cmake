# cmake -DINPUT=<file> -DOUTPUT=<.cpp> -DSYMBOL=<name> [-DNAMESPACE=<ns>] -P embed_font_data.cmake
# Writes the bytes of a file as the C++ arrays <ns>::<name>_data and
# <name>_size (<ns> defaults to ts::fonts::embedded), so that a built-in font
# comes from the installed package and is never committed.
if(NOT NAMESPACE)
  set(NAMESPACE ts::fonts::embedded)
endif()
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" hex_length)
math(EXPR size "${hex_length} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
file(WRITE "${OUTPUT}.tmp"
  "// Generated from ${INPUT}; do not edit.\n"
  "#include <cstddef>\n#include <cstdint>\n"
  "namespace ${NAMESPACE} {\n"
  "extern const std::uint8_t ${SYMBOL}_data[] = {${bytes}};\n"
  "extern const std::size_t ${SYMBOL}_size = ${size};\n"
  "}  // namespace ${NAMESPACE}\n")
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
