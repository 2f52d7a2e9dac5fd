#include "util/background_sync.hpp"

#include <cerrno>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace wexo {
namespace {

// The file's data, not necessarily its times, on the disk; 0 or the system's error number.
int FlushData(int fd) {
#ifdef _WIN32
    return _commit(fd) == 0 ? 0 : errno;
#elif defined(__linux__)
    return ::fdatasync(fd) == 0 ? 0 : errno;
#else
    return ::fsync(fd) == 0 ? 0 : errno;
#endif
}

}  // namespace

BackgroundSync::~BackgroundSync() {
    Finish();
}

void BackgroundSync::Request() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (stopping_) return;  // after Finish: nothing more is written
        wanted_ = true;
    }
    if (!thread_.joinable()) {
        thread_ = std::thread([this] { Run(); });
    } else {
        wake_.notify_one();
    }
}

int BackgroundSync::Finish() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
    return error_;
}

void BackgroundSync::Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return wanted_ || stopping_; });
        if (!wanted_) return;  // stopping, every flush asked for made
        wanted_ = false;
        lock.unlock();
        const int failed = FlushData(fd_);
        lock.lock();
        if (error_ == 0) error_ = failed;
    }
}

}  // namespace wexo
