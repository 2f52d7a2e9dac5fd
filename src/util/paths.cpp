/*
 * Finds the folder of the running executable and joins, splits and converts paths as plain
 * strings. Only the executable lookup asks the system; the others never check that a path exists.
 */
#include "util/paths.hpp"

#include <filesystem>
#include <system_error>

namespace wexo {

std::string ExecutableFolder() {
    std::error_code ec;
#ifdef _WIN32
    std::filesystem::path exe;  // the Windows build fills this from GetModuleFileNameW
#else
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
#endif
    // The error_code forms report failure without throwing. If the current folder cannot be read
    // either, the result is a lone separator.
    std::filesystem::path folder =
        (!ec && !exe.empty()) ? exe.parent_path() : std::filesystem::current_path(ec);
    std::string out = folder.string();
    if (out.empty() || out.back() != kPathSeparator) out.push_back(kPathSeparator);
    return out;
}

std::string JoinPath(std::string_view folder, std::string_view name) {
    std::string out(folder);
    // An empty folder gets no separator, so the name stays relative.
    if (!out.empty() && out.back() != '\\' && out.back() != '/') out.push_back(kPathSeparator);
    out.append(name);
    return out;
}

SplitPathResult SplitPath(std::string_view path) {
    std::size_t cut = path.find_last_of("\\/");
    // "C:file" splits into "C:" and "file".
    if (cut == std::string_view::npos && path.size() >= 2 && path[1] == ':') cut = 1;
    if (cut == std::string_view::npos) return {"", std::string(path)};
    return {std::string(path.substr(0, cut + 1)), std::string(path.substr(cut + 1))};
}

std::string NativePath(std::string_view path) {
    std::string out(path);
    if (kPathSeparator == '/') {
        for (char& c : out) {
            if (c == '\\') c = '/';
        }
    }
    return out;
}

}  // namespace wexo
