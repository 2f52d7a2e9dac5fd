// BackgroundSync: makes a file's written data durable on a thread of its own while more is
// written, so that the flush that ends a large file has only its tail left to wait for.
#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>

namespace wexo {

class BackgroundSync {
  public:
    // fd is the open file's descriptor. REQUIRES: it stays open until Finish or destruction.
    explicit BackgroundSync(int fd) : fd_(fd) {}
    // Waits for a flush under way.
    ~BackgroundSync();
    BackgroundSync(const BackgroundSync&) = delete;
    BackgroundSync& operator=(const BackgroundSync&) = delete;

    // Asks for the data written so far to reach the disk; returns at once. A request made
    // while a flush runs is served by one more flush after it.
    void Request();
    // Waits for the flushes asked for; returns the system's error number of the first that
    // failed, 0 when none did. A failed flush may not fail again later: its error must be
    // reported from here.
    int Finish();

  private:
    void Run();

    int fd_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool wanted_ = false;
    bool stopping_ = false;
    int error_ = 0;
    std::thread thread_;  // started by the first request
};

}  // namespace wexo
