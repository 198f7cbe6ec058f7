# cmake -DINPUT=<font file> -DOUTPUT=<.cpp> -DSYMBOL=<name> -P embed_font_data.cmake
# Writes the bytes of a font file as the C++ arrays ts::fonts::embedded::<name>_data
# and <name>_size, so that a built-in font comes from the installed package and
# is never committed.
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" hex_length)
math(EXPR size "${hex_length} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
file(WRITE "${OUTPUT}.tmp"
  "// Generated from ${INPUT}; do not edit.\n"
  "#include <cstddef>\n#include <cstdint>\n"
  "namespace ts::fonts::embedded {\n"
  "extern const std::uint8_t ${SYMBOL}_data[] = {${bytes}};\n"
  "extern const std::size_t ${SYMBOL}_size = ${size};\n"
  "}  // namespace ts::fonts::embedded\n")
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
