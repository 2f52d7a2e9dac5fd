// One batch run per program folder at a time: a run holds an exclusive lock on the file
// wexoboleto-batch.lock in the folder for as long as it lives. The operating system releases
// the lock when the run ends, also when it is killed, so a crash never leaves the folder locked.
// The file itself stays; only the lock on it counts.
#pragma once

#include <memory>
#include <string>

namespace wexo {

inline constexpr const char* kRunLockFileName = "wexoboleto-batch.lock";

class RunLock {
  public:
    // Takes the lock of folder without waiting. Raises a wexo::Error naming the folder when
    // another run holds it, or naming the lock file when it cannot be created or locked.
    static std::unique_ptr<RunLock> Acquire(const std::string& folder);
    ~RunLock();
    RunLock(const RunLock&) = delete;
    RunLock& operator=(const RunLock&) = delete;

  private:
    RunLock() = default;
#ifdef _WIN32
    void* handle_ = nullptr;
#else
    int fd_ = -1;
#endif
};

}  // namespace wexo
