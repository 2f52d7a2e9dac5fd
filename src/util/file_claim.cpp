#include "util/file_claim.hpp"

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <random>

#ifdef _WIN32
#include <io.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace wexo {
namespace {

namespace fs = std::filesystem;

std::error_code LastError() {
    return {errno, std::generic_category()};
}

// FNV-1a: the temporary files of one target share a recognisable prefix.
std::uint32_t NameHash(const std::string& text) {
    std::uint32_t hash = 2166136261u;
    for (const char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return hash;
}

std::string Hex8(std::uint32_t value) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out(8, '0');
    for (int i = 7; i >= 0; --i, value >>= 4)
        out[static_cast<std::size_t>(i)] = kDigits[value & 0xF];
    return out;
}

#ifndef _WIN32
bool ErrnoIsOneOf(std::initializer_list<int> codes) {
    for (const int code : codes) {
        if (errno == code) return true;
    }
    return false;
}
#endif

}  // namespace

std::FILE* CreateTemporaryBeside(const std::string& target, std::string& temporary) {
    const fs::path path(target);
    const std::string prefix = "." + Hex8(NameHash(path.filename().string())) + ".tmp";
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = (path.parent_path() / (prefix + std::to_string(random() % 1000000))).string();
        std::FILE* file = std::fopen(temporary.c_str(), "wbx");
        if (file != nullptr || errno != EEXIST) return file;
    }
    return nullptr;
}

bool ClaimFileName(const std::string& temporary, const std::string& target, std::error_code& ec) {
    ec.clear();
#ifdef _WIN32
    // MoveFileEx without MOVEFILE_REPLACE_EXISTING fails on a taken name.
    if (fs::exists(target, ec)) return false;
    fs::rename(temporary, target, ec);
    return !ec;
#else
    if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) {
        return true;
    }
    if (errno == EEXIST) return false;
    if (!ErrnoIsOneOf({EINVAL, ENOSYS, ENOTSUP})) {
        ec = LastError();
        return false;
    }
    // A file system that cannot rename without replacing: a second link to the file is made
    // only under a free name.
    if (::link(temporary.c_str(), target.c_str()) == 0) {
        ::unlink(temporary.c_str());
        return true;
    }
    if (errno == EEXIST) return false;
    if (!ErrnoIsOneOf({EPERM, ENOTSUP, ENOSYS, EMLINK})) {
        ec = LastError();
        return false;
    }
    // Nor links: an empty file created exclusively holds the name until the rename replaces it.
    const int placeholder =
        ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (placeholder < 0) {
        if (errno == EEXIST) return false;
        ec = LastError();
        return false;
    }
    ::close(placeholder);
    if (::rename(temporary.c_str(), target.c_str()) == 0) return true;
    ec = LastError();
    ::unlink(target.c_str());
    return false;
#endif
}

bool ReplaceFile(const std::string& temporary, const std::string& target, std::error_code& ec) {
    ec.clear();
#ifndef _WIN32
    // The replaced file's readers keep their access (a file only its owner may read stays so).
    struct stat old {};
    if (::lstat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode) &&
        ::chmod(temporary.c_str(), old.st_mode & 07777) != 0) {
        ec = LastError();
        return false;
    }
#endif
    fs::rename(temporary, target, ec);
    return !ec;
}

bool SyncFolderOf(const std::string& path, std::error_code& ec) {
    ec.clear();
#ifdef _WIN32
    (void)path;  // NTFS writes the name with the file's metadata.
    return true;
#else
    std::string folder = fs::path(path).parent_path().string();
    if (folder.empty()) folder = ".";
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        ec = LastError();
        return false;
    }
    // Some file systems cannot sync a folder (EINVAL): they keep names without it.
    const bool synced = ::fsync(fd) == 0 || errno == EINVAL;
    if (!synced) ec = LastError();
    ::close(fd);
    return synced;
#endif
}

}  // namespace wexo
