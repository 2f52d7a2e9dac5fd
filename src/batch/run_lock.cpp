/*
 * Opens or creates the lock file in the folder and asks for an exclusive lock on it without
 * waiting, through LockFileEx on Windows and flock elsewhere. Acquire returns an object that owns
 * the open handle or descriptor, and its destructor closes it, which drops the lock. The caller
 * must therefore keep that object for the whole run. A lock already held and a file that cannot be
 * opened or locked raise different errors.
 */
#include "batch/run_lock.hpp"

#include <cerrno>
#include <filesystem>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

#include "util/error.hpp"
#include "util/paths.hpp"
#include "util/system_error.hpp"

namespace wexo {
namespace {

[[noreturn]] void AlreadyRunning(const std::string& folder) {
    throw Error("Outra execução do wexoboleto-batch já está em andamento na pasta " + folder +
                "; esta execução não fez nada");
}

[[noreturn]] void CannotLock(const std::string& file, const std::string& reason) {
    throw Error("Não foi possível travar o arquivo " + file + ": " + reason);
}

}  // namespace

#ifdef _WIN32

std::unique_ptr<RunLock> RunLock::Acquire(const std::string& folder) {
    const std::string file = JoinPath(folder, kRunLockFileName);
    // The path bytes are read as UTF-8 and widened, so accented folder names do not depend on the
    // ANSI code page.
    const std::wstring wide =
        std::filesystem::path(std::u8string(file.begin(), file.end())).wstring();
    HANDLE handle =
        CreateFileW(wide.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        CannotLock(file, "erro " + std::to_string(GetLastError()));
    }
    OVERLAPPED whole{};
    // Runs compete for the same single byte at offset 0, which may lie past the end of an empty
    // file. The share flags above let a second run open the file, so the conflict shows up here.
    if (!LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &whole)) {
        const DWORD error = GetLastError();
        CloseHandle(handle);
        if (error == ERROR_LOCK_VIOLATION) AlreadyRunning(folder);
        CannotLock(file, "erro " + std::to_string(error));
    }
    std::unique_ptr<RunLock> lock(new RunLock());
    lock->handle_ = handle;
    return lock;
}

RunLock::~RunLock() {
    if (handle_ != nullptr) CloseHandle(static_cast<HANDLE>(handle_));
}

#else

std::unique_ptr<RunLock> RunLock::Acquire(const std::string& folder) {
    const std::string file = JoinPath(folder, kRunLockFileName);
    // Not inherited by programs the run may start: they must not keep the folder locked.
    const int fd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) CannotLock(file, SystemErrorText(errno));
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved before close, which may overwrite errno.
        const int error = errno;
        close(fd);
        if (error == EWOULDBLOCK) AlreadyRunning(folder);
        CannotLock(file, SystemErrorText(error));
    }
    std::unique_ptr<RunLock> lock(new RunLock());
    lock->fd_ = fd;
    return lock;
}

RunLock::~RunLock() {
    if (fd_ >= 0) close(fd_);
}

#endif

}  // namespace wexo
