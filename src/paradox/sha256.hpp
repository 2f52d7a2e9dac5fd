// SHA-256 digests, used to identify binary values (pictures, formatted memos) in listings
// without printing them.
#pragma once

#include <string>
#include <string_view>

namespace wexo::paradox {

// The digest of data as 64 lower-case hexadecimal digits.
std::string Sha256Hex(std::string_view data);

}  // namespace wexo::paradox
