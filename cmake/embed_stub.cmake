# Writes OUTPUT, a C++ source defining the byte array NAME and NAME_SIZE with
# the bytes of the file INPUT; with INPUT empty, an array of size 0 (a tool
# built without that stub).
if(INPUT)
  file(READ "${INPUT}" hex HEX)
  string(LENGTH "${hex}" digits)
  math(EXPR size "${digits} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  # Sixteen bytes a line keep the generated file readable to the compiler and to people.
  string(REGEX REPLACE "((0x..,){16})" "\\1\n" bytes "${bytes}")
else()
  set(size 0)
  set(bytes "0")
endif()
file(WRITE "${OUTPUT}.new"
  "// Generated from ${INPUT}.\n#include <cstddef>\n\n"
  "extern const unsigned char ${NAME}[] = {\n${bytes}};\n"
  "extern const std::size_t ${NAME}_SIZE = ${size};\n")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
