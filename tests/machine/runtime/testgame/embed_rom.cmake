# Writes the bytes of INPUT as a C++ array definition into OUTPUT:
#   cmake -DINPUT=testgame.bin -DOUTPUT=testgame_rom.cpp -P embed_rom.cmake
file(READ ${INPUT} hex HEX)
string(LENGTH "${hex}" hex_len)
math(EXPR size "${hex_len} / 2")
string(REGEX REPLACE "(..)" "0x\\1," bytes "${hex}")
file(WRITE ${OUTPUT}
  "// Generated from testgame.s at build time; do not edit.\n"
  "#include <cstddef>\n#include <cstdint>\n"
  "extern const std::uint8_t testgame_rom_bytes[];\n"
  "extern const std::size_t testgame_rom_bytes_size;\n"
  "const std::uint8_t testgame_rom_bytes[] = {${bytes}};\n"
  "const std::size_t testgame_rom_bytes_size = ${size};\n")
