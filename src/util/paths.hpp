// File paths as the engine's settings hold them.
//
// Settings may come from Windows-era configurations, so both "\" and "/" separate folders in
// a path given to a setter; paths the system builds use the platform's separator.
#pragma once

#include <string>
#include <string_view>

namespace wexo {

#ifdef _WIN32
inline constexpr char kPathSeparator = '\\';
#else
inline constexpr char kPathSeparator = '/';
#endif

// Folder of the running executable, ending in the separator; the current folder when it cannot
// be found.
std::string ExecutableFolder();

// folder + separator + name (no separator doubled when folder already ends in one).
std::string JoinPath(std::string_view folder, std::string_view name);

// Splits path after its last "\" or "/" (or a drive's "C:") into the folder part, which keeps
// that character, and the name part.
struct SplitPathResult {
    std::string folder;
    std::string name;
};
SplitPathResult SplitPath(std::string_view path);

// The path with "\" turned into the platform separator where the platform does not use it.
std::string NativePath(std::string_view path);

}  // namespace wexo
