# Turns the PEM bundle IN into a C++ source OUT defining qz::kBuiltinCaBundle
# (NUL-terminated, as Mbed TLS wants for PEM input).
if(EXISTS "${IN}")
  file(READ "${IN}" hex HEX)
else()
  set(hex "")
endif()
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
file(WRITE "${OUT}" "// Generated at build time from the system CA bundle.\n#include <cstddef>\nnamespace qz {\nextern const unsigned char kBuiltinCaBundle[] = {${bytes}0x00};\nextern const std::size_t kBuiltinCaBundleSize = sizeof(kBuiltinCaBundle);\n}\n")
