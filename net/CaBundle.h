#pragma once
// The system CA bundle, embedded at build time (PEM text, NUL-terminated;
// the size counts the NUL as Mbed TLS expects for PEM input).

#include <cstddef>

namespace qz {

extern const unsigned char kBuiltinCaBundle[];
extern const std::size_t kBuiltinCaBundleSize;

}  // namespace qz
