# cmake -DINPUT=FILE -DOUTPUT=SOURCE -DNAME=SYMBOL -P embed_bytes.cmake: the
# bytes of FILE as a C++ array SYMBOL (and SYMBOL"Size"), for a program that
# carries a file inside itself (the web page its pictures).
file(READ ${INPUT} hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x..,){24})" "\\1\n  " bytes "${bytes}")
file(WRITE ${OUTPUT} "// Made by the build from ${INPUT}; do not edit.\n#include <cstddef>\n\n"
  "extern const unsigned char ${NAME}[] = {\n  ${bytes}\n};\n"
  "extern const std::size_t ${NAME}Size = ${size};\n")
