// PIX payloads for tests.
#pragma once

#include <cstdio>
#include <string>

#include "util/brcode.hpp"

namespace wexo::test {

// without_crc followed by its CRC field ("6304" and the four hex digits of the check value).
inline std::string WithCrc(const std::string& without_crc) {
    char hex[5];
    std::snprintf(hex, sizeof hex, "%04X", Crc16CcittFalse(without_crc + "6304"));
    return without_crc + "6304" + hex;
}

}  // namespace wexo::test
