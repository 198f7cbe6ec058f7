# cmake -DINPUT=<file> -DOUTPUT=<.cpp> -DNAMESPACE=<ns> -DSYMBOL=<name> -P embed_bytes.cmake
# Writes the bytes of a file as the C++ arrays <ns>::<name>_data and
# <name>_size, so that data from an installed package (fonts) or from the
# source tree (catalogs) is compiled in rather than read at run time.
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
