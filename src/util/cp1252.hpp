// Windows-1252, the code page of bank files and of the ERP's desktop tables.
#pragma once

#include <string>
#include <string_view>

namespace wexo {

// UTF-8 to Windows-1252 bytes: one byte per character; a character the code page cannot hold
// (and an invalid UTF-8 byte) becomes "?".
std::string Utf8ToCp1252(std::string_view utf8);
// The same, written at out, which has room for utf8.size() bytes (it never writes more); returns
// the end of what it wrote. The remittance writer converts each record into its buffer.
char* CopyUtf8AsCp1252(char* out, std::string_view utf8);

// Windows-1252 bytes to UTF-8. The five bytes the code page leaves undefined map to the C1
// control characters of the same value, so every byte round-trips.
std::string Cp1252ToUtf8(std::string_view bytes);
// The character of one Windows-1252 byte, by the same rule.
char32_t Cp1252CodePoint(unsigned char byte);

// Appends the UTF-8 form of code point cp to out.
void AppendUtf8(std::string& out, char32_t cp);

}  // namespace wexo
